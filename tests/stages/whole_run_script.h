// The player's side of the whole game in one run: from the title through
// the mode and ship select (ORIGINAL, ship type 0) to the all-clear ending,
// by pad input through the real frame loop. The whole-run test plays it and
// checks what it leaves; the play benchmark plays it and times every frame.
//
// The help runs inside the ship's own step, so it comes in every logic
// step, as often in a fast-forwarded viewing as in the run: the ship cannot
// be hit, and the bodies a section waits for (mid-bosses, bosses, the final
// boss, the large ships) lose a fixed amount of life while they can be hit.
// It reads nothing but the world, and records each step in the trace.
#pragma once
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/hooks.h"
#include "core/run_state.h"
#include "frontend/front_end_driver.h"
#include "frontend/stage_clear.h"
#include "platform/trig.h"
#include "player/boss_rewards.h"
#include "stages/final_boss.h"
#include "stages/stage1_objects.h"
#include "stages/stage2_objects.h"
#include "stages/stage3_objects.h"
#include "stages/stage4_objects.h"
#include "stages/stage5_objects.h"
#include "step_trace.h"

namespace whole_run {

constexpr InputBits SHOT = PAD_BUTTON1;
constexpr InputBits LOCK = PAD_BUTTON2;
constexpr int32_t WEAR = 2000; // life taken from each body every step

// The bodies in the order the run meets them; a trace names one by its
// place here plus one.
inline const MoverRoutine BODY_DEATHS[] = {
    Stage1BossDeath,    Stage2MidBossDeath, Stage2BossDeath,      Stage3MidBossDeath,
    Stage3BossDeath,    Stage4MidBossDeath, Stage4BossDeath,      Stage5MidBossDeath,
    Stage5BossDeath,    FinalBossRollingDeath, FinalBossDeath,
};
constexpr int32_t BODY_KINDS = std::size(BODY_DEATHS);

inline int32_t BodyKind(const CEnemy& e) {
    if (!e.IsActive()) return 0;
    for (int32_t i = 0; i < BODY_KINDS; i++)
        if (e.onDestroyed == BODY_DEATHS[i]) return i + 1;
    return 0;
}

// Every enemy of the pools a body may sit in; large tells largeEnemies.
template <class F>
void ForEachEnemy(F f) {
    const auto each = [&](auto& pool, bool large) {
        for (CEnemy& e : pool) f(e, large);
    };
    each(gameWorld.bosses, false);
    each(gameWorld.largeEnemies, true);
    each(gameWorld.airEnemies, false);
    each(gameWorld.groundEnemies, false);
}

// The first body on the field and its kind, or none.
inline const CMover* Body(int32_t* kind) {
    const CMover* found = nullptr;
    *kind = 0;
    ForEachEnemy([&](CEnemy& e, bool) {
        if (found) return;
        if (const int32_t k = BodyKind(e)) {
            found = &e;
            *kind = k;
        }
    });
    return found;
}

inline void (*shipStep)(CMyShip*) = nullptr; // the game's own

inline void HelpedShipStep(CMyShip* ship) {
    ship->hitRoutine = IgnoreShipHit;
    int32_t kind = 0;
    const CMover* body = Body(&kind);
    trace.push_back(CaptureStep(kind, body));
    ForEachEnemy([](CEnemy& e, bool large) {
        if (!e.IsActive() || e.hitMode != HIT_NORMAL || e.life <= 0) return;
        if (large || BodyKind(e)) e.Damage(WEAR, WEAPON_MAIN, 0);
    });
    shipStep(ship);
}

inline void InstallHelp() {
    shipStep = gameHooks.updateShip;
    gameHooks.updateShip = HelpedShipStep;
    trace.clear();
}
inline void RemoveHelp() { gameHooks.updateShip = shipStep; }

inline const CMover* RewardPickup() {
    for (const CMover& s : gameWorld.stars)
        if (s.IsActive() && s.update == RewardItemFloat) return &s;
    return nullptr;
}

// The player's hands for this frame: a fresh shot now and then to leave
// a stage clear, nothing while the ship is not flying, into a boss's
// reward, else firing under the body on the field or sweeping the lower
// screen.
inline InputBits Hands(int frame) {
    if (const CMover* clear = FrontEndDriver::Find(gameWorld.screenObjects, ToBeContinuedWait))
        return clear->age > 160 && frame % 2 ? SHOT : 0;
    const CMyShip& ship = gameWorld.playerShip;
    if (ship.processRoutine != ShipProcess && ship.processRoutine != ShipInvinciblePhase) return 0;
    if (const CMover* pickup = RewardPickup()) return SteerTo(pickup->x, pickup->y, 4);
    int32_t kind = 0;
    if (const CMover* body = Body(&kind); body && body->hitMode != HIT_NONE)
        return SHOT | SteerTo(body->x, std::min(body->y + 160, 440.0), 6);
    return SHOT | SteerTo(360 + 150 * Sin(frame / 120.0), 390, 6);
}

// Title, mode select (ORIGINAL), ship select (type 0), until stage 1 runs.
inline bool StartFromTheTitle() {
    return FrontEndDriver::ReachMainMenu() && FrontEndDriver::ChooseOriginalAndFirstShip() &&
           FrontEndDriver::RunUntil([] { return currentStage == 1 && gameWorld.scene == GameplayFrame; }, 3000);
}

} // namespace whole_run
