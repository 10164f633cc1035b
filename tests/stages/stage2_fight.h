// Stage 2's fights played through the real frame loop: finding the mid-boss
// and boss, a ship that cannot die (the test-only switch is its hit routine,
// put back every step), and scripted hands that keep firing, tap the lock
// button and steer under the current target or to a dropped pickup.
#pragma once
#include <algorithm>

#include "core/my_ship.h"
#include "core/run_state.h"
#include "platform/input.h"
#include "stage_run.h"
#include "stages/stage2_objects.h"

class Stage2Fight : public StageRun {
protected:
    static CMover* FindBody(MoverRoutine death) {
        for (CEnemy& e : gameWorld.bosses)
            if (e.IsActive() && e.onDestroyed == death) return &e;
        return nullptr;
    }
    static CMover* MidBoss() { return FindBody(Stage2MidBossDeath); }
    static CMover* Boss() { return FindBody(Stage2BossDeath); }

    static void Invincible() { gameWorld.playerShip.hitRoutine = IgnoreShipHit; }
    // As a ship that earned its levels: the stars they took are counted, so
    // the stars it picks up on the way bring no level beyond them (a third
    // level would stop its main shot).
    static void PowerUpShip(int levels) {
        for (int i = 0; i < levels; i++) gameWorld.playerShip.PowerUp();
        const int32_t marks[] = {0, 1000, gameMode == MODE_SIMPLE ? 3000 : 5000};
        starTotal = std::max(starTotal, marks[std::min(levels, 2)]);
    }

    // What to aim at: a part of the mid-boss that can be hit (core, then
    // pods), else its body or the boss; a pickup once no body is left.
    static const CMover* Target() {
        if (CMover* mid = MidBoss()) {
            for (CEnemy& e : gameWorld.bosses)
                if (e.IsActive() && &e != mid && e.hitMode == HIT_NORMAL) return &e;
            return mid;
        }
        if (CMover* boss = Boss()) return boss;
        for (CMover& item : gameWorld.stars)
            if (item.IsActive()) return &item;
        return nullptr;
    }

    // The hands' own flags beside the directions.
    static constexpr InputBits FIRE = 1u << 20, LOCK = 1u << 21;

    // The hands for one step, from what the screen shows.
    static InputBits Hands(int step) {
        const CMyShip& ship = gameWorld.playerShip;
        const CMover* t = Target();
        const bool pickup = t && !MidBoss() && !Boss();
        const double tx = t ? t->x : 360;
        const double ty = !t ? 400 : pickup ? t->y : std::min(t->y + 150, 420.0);
        InputBits bits = 0;
        if (ship.x > tx + 4) bits |= PAD_LEFT;
        if (ship.x < tx - 4) bits |= PAD_RIGHT;
        if (ship.y > ty + 8) bits |= PAD_UP;
        if (ship.y < ty - 8) bits |= PAD_DOWN;
        return bits | (step % 120 < 100 ? FIRE : LOCK); // fire; lock and release now and then
    }

    // Keys for the input word of Hands (shot Z, lock X with the default buttons).
    static void PressHands(InputBits bits) {
        Press(KEY_LEFT, bits & PAD_LEFT);
        Press(KEY_RIGHT, bits & PAD_RIGHT);
        Press(KEY_UP, bits & PAD_UP);
        Press(KEY_DOWN, bits & PAD_DOWN);
        Press(KEY_Z, bits & FIRE);
        Press(KEY_X, bits & LOCK);
    }

    static bool Cleared() { return Stage().stagePhase == PHASE_STAGE_CLEAR; }

    // Plays until the stage clear (or the cap); the steps it took.
    int PlayToClear(int cap) {
        int step = 0;
        for (; step < cap && !Cleared(); step++) {
            Invincible();
            PressHands(Hands(step));
            if (!Frame()) break;
        }
        plat::test::ReleaseAllKeys();
        return step;
    }
};
