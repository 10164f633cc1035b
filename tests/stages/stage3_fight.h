// Stage 3's fights: finding the mid-boss and the boss, and what the
// scripted hands aim at.
#pragma once
#include "boss_fight.h"
#include "stages/stage3_objects.h"

class Stage3Fight : public BossFight {
protected:
    static CMover* MidBoss() { return FindIn(gameWorld.bosses, Stage3MidBossDeath); }
    static CMover* Boss() { return FindIn(gameWorld.largeEnemies, Stage3BossDeath); }

    // The weakest leaf pod while the ring shields the boss (one at a time:
    // the ring turns), else the body itself, or a pickup once no body is left.
    static const CMover* WeakestPod() {
        const CMover* low = nullptr;
        for (const CEnemy& e : gameWorld.airEnemies)
            if (e.IsActive() && e.onDestroyed == Stage3BossLeafDestroyed && e.hitMode != HIT_NONE &&
                (!low || e.life < low->life))
                low = &e;
        return low;
    }
    static const CMover* Target() {
        if (CMover* mid = MidBoss()) return mid;
        if (CMover* boss = Boss()) {
            const CMover* pod = WeakestPod();
            return pod ? pod : boss;
        }
        return Pickup();
    }

    static InputBits Hands(int step) {
        const CMover* t = Target();
        // Half the time locked, and a break or burst whenever the gauge
        // allows: the ring of pods is long work for plain shots.
        return BossFight::Hands(step, t, t && !MidBoss() && !Boss(), 60, 60);
    }
};
