// What each logic step of a played run leaves behind, captured the same way
// in a recording and in every viewing of it, so the two can be compared step
// by step.
#pragma once
#include <ostream>
#include <vector>

#include "core/input.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "platform/bits_digest.h"
#include "platform/random.h"

// What one logic step left behind.
struct StepState {
    int32_t counter;
    InputBits input;
    double shipX, shipY;
    int32_t scoreLow, scoreHigh, destroyed;
    int32_t body;                         // 1 the mid-boss, 2 the boss, 0 none
    int32_t bodyLife, bodyAge, bodyTimer;
    double bodyX, bodyY, scrollX, scrollY;
    int32_t airEnemies, bullets, stars, serial;
    int32_t nextDraw; // a draw from the generator stands for its state
    // The ship's scoring weapons.
    double gauge, overflow;
    int32_t multiplier, hundredths;
    int32_t lockMode, lockedCount, lasersInFlight, cancelLevel;
    int32_t breakState, burstActive, shotLevel;
    // Active objects of the other pools.
    int32_t hitStars, lasers, groundEnemies, parts, largeEnemies, bosses;
    int32_t explosions, effects, particles, shadows, layers;
    uint64_t movers; // MoversDigest
    bool operator==(const StepState&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const StepState& s) {
    return os << "counter " << s.counter << " input " << s.input << " ship " << s.shipX << ","
              << s.shipY << " score " << s.scoreHigh << ":" << s.scoreLow << " destroyed "
              << s.destroyed << " body " << s.body << " life " << s.bodyLife << " age " << s.bodyAge << " timer "
              << s.bodyTimer << " at " << s.bodyX << "," << s.bodyY << " scroll " << s.scrollX << ","
              << s.scrollY << " air " << s.airEnemies << " bullets " << s.bullets << " stars "
              << s.stars << " serial " << s.serial << " draw " << s.nextDraw << " gauge " << s.gauge
              << "/" << s.overflow << " multiplier " << s.multiplier << "." << s.hundredths << " lock "
              << s.lockMode << " locked " << s.lockedCount << " lasers " << s.lasersInFlight
              << " cancel " << s.cancelLevel << " break " << s.breakState << " burst " << s.burstActive
              << " level " << s.shotLevel << " hit stars " << s.hitStars << " enemy lasers " << s.lasers
              << " ground " << s.groundEnemies << " parts " << s.parts << " large " << s.largeEnemies
              << " bosses " << s.bosses << " explosions " << s.explosions << " effects " << s.effects
              << " particles " << s.particles << " shadows " << s.shadows << " layers " << s.layers
              << " movers " << std::hex << s.movers << std::dec;
}

inline std::vector<StepState> trace;

// Where every enemy, bullet, laser, shot, option and star is and where it
// heads, to the bit: one bit of a bullet's speed shows here long before it
// could change a count.
inline uint64_t MoversDigest() {
    BitsDigest digest;
    const auto add = [&digest](const CMover& o) {
        for (double v : {o.x, o.y, o.vx, o.vy, o.angle}) digest.Add(v);
    };
    const auto pool = [&add](const auto& objects) {
        for (const CMover& o : objects)
            if (o.IsActive()) add(o);
    };
    const GameWorld& w = gameWorld;
    pool(w.airEnemies);
    pool(w.airParts);
    pool(w.groundEnemies);
    pool(w.groundParts);
    pool(w.largeEnemies);
    pool(w.bosses);
    pool(w.enemyBullets);
    pool(w.enemyBulletsLower);
    pool(w.enemyLaserBeams);
    pool(w.enemyLaserEmitters);
    pool(w.playerShots);
    pool(w.lockLasers);
    pool(w.playerShip.options);
    pool(w.stars);
    return digest.value;
}

// The state of this step, with the fight's body (which: 0 none) if any.
// Takes one draw from the generator, the same in every viewing.
inline StepState CaptureStep(int32_t which, const CMover* b) {
    const GameWorld& w = gameWorld;
    const CMyShip& ship = w.playerShip;
    const StageContext& stage = w.stageContext;
    StepState s{.counter = stage.STAGE_COUNTER,
                .input = inputBits,
                .shipX = ship.x,
                .shipY = ship.y,
                .scoreLow = runScore.low,
                .scoreHigh = runScore.high,
                .destroyed = enemiesDestroyed,
                .body = 0,
                .bodyLife = -1,
                .bodyAge = -1,
                .bodyTimer = -1,
                .bodyX = 0,
                .bodyY = 0,
                .scrollX = stage.scrollX,
                .scrollY = stage.scrollY,
                .airEnemies = CountActive(w.airEnemies),
                .bullets = CountActive(w.enemyBullets) + CountActive(w.enemyBulletsLower),
                .stars = CountActive(w.stars),
                .serial = moverSerial,
                .nextDraw = RandomUpTo(1 << 30),
                .gauge = ship.breakGauge,
                .overflow = ship.overflowGauge,
                .multiplier = ship.multiplier,
                .hundredths = ship.multiplierHundredths,
                .lockMode = ship.lockMode,
                .lockedCount = ship.lockedCount,
                .lasersInFlight = ship.lasersInFlight,
                .cancelLevel = CancelLevel,
                .breakState = ship.breakState,
                .burstActive = ship.burstActive,
                .shotLevel = ship.shotLevel,
                .hitStars = CountActive(w.shotHitStars),
                .lasers = CountActive(w.enemyLaserEmitters) + CountActive(w.enemyLaserBeams),
                .groundEnemies = CountActive(w.groundEnemies),
                .parts = CountActive(w.airParts) + CountActive(w.groundParts),
                .largeEnemies = CountActive(w.largeEnemies),
                .bosses = CountActive(w.bosses),
                .explosions = CountActive(w.explosions),
                .effects = CountActive(w.effects),
                .particles = CountActive(w.particles),
                .shadows = CountActive(w.shadows),
                .layers = CountActive(w.backgroundLayers),
                .movers = MoversDigest()};
    if (which && b) {
        s.body = which;
        s.bodyLife = b->life;
        s.bodyAge = b->age;
        s.bodyTimer = b->timer;
        s.bodyX = b->x;
        s.bodyY = b->y;
    }
    return s;
}
