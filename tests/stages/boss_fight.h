// A boss fight played through the real frame loop: a ship that cannot die
// (the test-only switch is its hit routine, put back every step) and
// scripted hands that keep firing, now and then hold the lock button (and
// break), and steer under the target the fight names, or onto a dropped
// pickup.
#pragma once
#include <algorithm>

#include "core/my_ship.h"
#include "core/run_state.h"
#include "platform/input.h"
#include "stage_run.h"

class BossFight : public StageRun {
protected:
    static CMover* FindIn(CEnemy* pool, size_t n, MoverRoutine death) {
        for (size_t i = 0; i < n; i++)
            if (pool[i].IsActive() && pool[i].onDestroyed == death) return &pool[i];
        return nullptr;
    }
    template <size_t N>
    static CMover* FindIn(CEnemy (&pool)[N], MoverRoutine death) {
        return FindIn(pool, N, death);
    }

    static void Invincible() { gameWorld.playerShip.hitRoutine = IgnoreShipHit; }
    // As a ship that earned its levels: the stars they took are counted, so
    // the stars it picks up on the way bring no level beyond them (a third
    // level would stop its main shot).
    static void PowerUpShip(int levels) {
        for (int i = 0; i < levels; i++) gameWorld.playerShip.PowerUp();
        const int32_t marks[] = {0, 1000, gameMode == MODE_SIMPLE ? 3000 : 5000};
        starTotal = std::max(starTotal, marks[std::min(levels, 2)]);
    }

    // The first pickup on the field, or none.
    static const CMover* Pickup() {
        for (CMover& item : gameWorld.stars)
            if (item.IsActive()) return &item;
        return nullptr;
    }

    // The hands' own flags beside the directions.
    static constexpr InputBits FIRE = 1u << 20, LOCK = 1u << 21, BREAK = 1u << 22;

    // The hands for one step: under the target (150 below it, at most down
    // to 420), onto the pickup, or to the lower middle without either.
    static InputBits Hands(int step, const CMover* target, bool pickup, int lockSteps = 20,
                           int breakEvery = 0) {
        const CMyShip& ship = gameWorld.playerShip;
        const double tx = target ? target->x : 360;
        const double ty = !target ? 400 : pickup ? target->y : std::min(target->y + 150, 420.0);
        InputBits bits = 0;
        if (ship.x > tx + 4) bits |= PAD_LEFT;
        if (ship.x < tx - 4) bits |= PAD_RIGHT;
        if (ship.y > ty + 8) bits |= PAD_UP;
        if (ship.y < ty - 8) bits |= PAD_DOWN;
        // Fire throughout; lock for lockSteps of every 120 and release; break
        // (or burst) every breakEvery steps when the gauge allows.
        const bool lock = step % 120 >= 120 - lockSteps;
        const bool brk = breakEvery > 0 && step % breakEvery == 0;
        return bits | FIRE | (lock ? LOCK : 0) | (brk ? BREAK : 0);
    }

    // Keys for the input word of Hands (shot Z, lock X with the default buttons).
    static void PressHands(InputBits bits) {
        Press(KEY_LEFT, bits & PAD_LEFT);
        Press(KEY_RIGHT, bits & PAD_RIGHT);
        Press(KEY_UP, bits & PAD_UP);
        Press(KEY_DOWN, bits & PAD_DOWN);
        Press(KEY_Z, bits & FIRE);
        Press(KEY_X, bits & LOCK);
        Press(KEY_C, bits & BREAK);
    }

    static bool Cleared() { return Stage().stagePhase == PHASE_STAGE_CLEAR; }
};
