/*
 * Applies a player shot's hit on an enemy. Armour swallows the shot and pays nothing. Otherwise
 * the ship gains multiplier, gauge and score, and a shot under three steps old earns the
 * point-blank bonus that PointBlank picks by phase and break state. The enemy then takes the
 * damage, break modes add blasts, stars and more multiplier, and the shot's own hit routine runs
 * last.
 */
#include "core/common_assets.h"
#include "core/field.h"
#include "core/mover.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "platform/random.h"
#include "player/shots.h"
#include "player/stars.h"
#include "presentation/hit_blasts.h"
#include "presentation/particles.h"

namespace {

// What a point-blank hit pays in one break state and phase.
struct PointBlankReward {
    bool quarterMore;   // damage x 1.25 instead of doubled
    int32_t hundredths; // multiplier gain
    int32_t stars;
};

// r is the rate display's lock count. Outside mid-boss and boss fights, DOUBLE_BREAK_STARTING pays
// as break mode does, while BREAK_STARTING gets the plain r / 2. Outside those fights, double
// break with r = 8 pays 8 / 2 + 32 = 36 hundredths and two stars.
PointBlankReward PointBlank(int32_t phase, int32_t breakState, int32_t r) {
    const bool breakMode = breakState == BREAK_MODE;
    const bool doubleMode = breakState == DOUBLE_BREAK_MODE;
    if (phase == PHASE_BOSS) {
        if (breakMode) return {true, 5, 1};
        if (doubleMode) return {true, 15, 2};
        return {false, r, 0};
    }
    if (phase == PHASE_MIDBOSS) {
        if (breakMode) return {true, 10, 1};
        if (doubleMode) return {true, 30, 2};
        return {false, r / 2, 0};
    }
    if (breakMode || breakState == DOUBLE_BREAK_STARTING) return {false, r / 3 + 18, 1};
    if (doubleMode) return {false, r / 2 + 32, 2};
    return {false, r / 2, 0};
}

// The second of two stars lands a little beside the first; y is drawn first.
void SpawnSecondStar(double x, double y) {
    const int32_t dy = RandomRange(-5, 5);
    const int32_t dx = RandomRange(-5, 5);
    SpawnShotHitStar(x + dx, y + dy);
}

} // namespace

void CMyShot::HitEnemy(CMover* enemy) {
    // An inactive enemy or a non-hitting shot returns before the lock counters are released.
    if (!enemy->IsActive() || hitMode == HIT_NONE) return;
    CMyShip& ship = gameWorld.playerShip;
    if (weaponKind == WEAPON_LOCK_LASER) {
        // A lock laser frees its parent's lock and its in-flight count whether it hits armour or
        // not; neither count goes below 0.
        if (parent && parent->lockCount > 0) parent->lockCount--;
        if (ship.lasersInFlight > 0) ship.lasersInFlight--;
    }

    // Armour absorbs the shot and pays nothing.
    if (enemy->hitMode == HIT_ARMOURED || enemy->hitMode == HIT_ARMOURED_NO_LOCK) {
        Vanish();
        if (RandomUpTo(1) == 0) PlaySe(hitSounds[5]);
        ScatterSparksSpread(x, y, 4, 4, 0.95, 0.95, 0.8, particle06, 1);
        return;
    }

    ship.AddMultiplier(1);
    ship.AddBreakGauge(2);
    // Above half gauge, type 2 gets 10 gauge per hit in all.
    if (ship.shipType == 2 && ship.breakGauge > GAUGE_HALF) ship.AddBreakGauge(8);
    AddScore(scoreValue);
    // Integer division: a starTotal of 4500 pays 4500 / 2000 * 10 = 20.
    if (gameMode == MODE_SIMPLE && ship.breakGauge == GAUGE_FULL) AddScore(starTotal / 2000 * 10);

    const int32_t phase = gameWorld.stageContext.stagePhase;
    // With no rate display, r is 1.
    const int32_t r = rateDisplay ? rateDisplay->lockCount : 1;
    int32_t d = damage;
    // A shot younger than three steps counts as point-blank. Its gauge bonus depends on the phase,
    // and outside mid-boss and boss fights it applies only up to stage 5.
    if (age < 3) {
        if (phase == PHASE_BOSS) ship.AddBreakGauge(1.2);
        else if (phase == PHASE_MIDBOSS) ship.AddBreakGauge(2);
        else if (currentStage <= 5) ship.AddBreakGauge(4);

        const PointBlankReward reward = PointBlank(phase, ship.breakState, r);
        // With damage 30, point-blank gives 37 when quarterMore is set and 60 otherwise.
        d = reward.quarterMore ? int32_t(d * 1.25) : 2 * d;
        ship.AddMultiplier(reward.hundredths);
        if (reward.stars >= 1) SpawnShotHitStar(x, y);
        if (reward.stars >= 2) SpawnSecondStar(x, y);

        // scoreValue is paid a second time for a point-blank hit.
        AddScore(scoreValue);
        SpawnShotHitSpark(x, y, 2 * vx, -vy, 1);
        if (gameMode == MODE_SIMPLE && ship.breakGauge == GAUGE_FULL) {
            const int32_t starVy = RandomRange(-50, -70);
            const int32_t starVx = RandomRange(25, -25);
            SpawnSmallStar(x, y, starVx / 10.0, starVy / 10.0);
        }
        PlaySe(hitSounds[0]);
    }

    // Near the top edge only mid-boss and boss fights take damage.
    if (phase == PHASE_MIDBOSS || phase == PHASE_BOSS || enemy->y >= 10)
        enemy->Damage(d, weaponKind, volleyLocks);

    if (ship.breakState == BREAK_MODE) {
        SpawnBreakHitBlast(x, y, vx / 5, -vy / 5);
        PlaySe(hitSounds[6]);
        SpawnShotHitStar(x + RandomRange(-5, 5), y);
        // With r = 8, break mode adds 8 / 4 + 14 = 16 hundredths.
        ship.AddMultiplier(r / 4 + 14);
    } else if (ship.breakState == DOUBLE_BREAK_MODE) {
        SpawnBreakHitBlast(x, y, vx / 5, -vy / 5);
        PlaySe(hitSounds[6]);
        ship.AddMultiplier(r / 2 + 28);
        SpawnShotHitStar(x + RandomRange(-5, 5), y);
        SpawnSecondStar(x, y);
    }

    // Runs after all rewards; the default ShotHitVanish removes the shot here.
    shotHit(this, enemy);
}
