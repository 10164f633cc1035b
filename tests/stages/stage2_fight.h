// Stage 2's fights: finding the mid-boss and boss, and what the scripted
// hands aim at.
#pragma once
#include "boss_fight.h"
#include "stages/stage2_objects.h"

class Stage2Fight : public BossFight {
protected:
    static CMover* FindBody(MoverRoutine death) { return FindIn(gameWorld.bosses, death); }
    static CMover* MidBoss() { return FindBody(Stage2MidBossDeath); }
    static CMover* Boss() { return FindBody(Stage2BossDeath); }

    // What to aim at: a part of the mid-boss that can be hit (core, then
    // pods), else its body or the boss; a pickup once no body is left.
    static const CMover* Target() {
        if (CMover* mid = MidBoss()) {
            for (CEnemy& e : gameWorld.bosses)
                if (e.IsActive() && &e != mid && e.hitMode == HIT_NORMAL) return &e;
            return mid;
        }
        if (CMover* boss = Boss()) return boss;
        return Pickup();
    }

    static InputBits Hands(int step) {
        const CMover* t = Target();
        return BossFight::Hands(step, t, t && !MidBoss() && !Boss());
    }
};
