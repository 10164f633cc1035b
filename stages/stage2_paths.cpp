/*
 * Stage 2 enemy paths as per-step scripts on the enemy's age. Each one bobs or rumbles through
 * shared steps, turns in fixed age windows with TurnDuring, and brakes by damping velocity. It
 * also sets touchability with Untouchable or hitMode. The scripts keep no state of their own and
 * read only the enemy.
 */
#include "stages/stage2_paths.h"

#include "core/movement.h"
#include "stages/path_steps.h"

namespace {

// A tank rumbles over the ground for its first 1000 steps.
void Rumble(CMover* e) { BobInWindow(e, 0, 1000); }

} // namespace

// The big tank brakes, backs off a little and settles.
void Stage2EnemyPath01(CMover* e) {
    if (e->age < 170) return;
    // Until age 389, vy falls by 0.01 per step, about 2.2 in all from age 170. After that it
    // decays by 1% per step.
    if (e->age < 390) e->vy -= 0.01;
    else e->vy *= 0.99;
}

void Stage2EnemyPath02(CMover* e) {
    BobInWindow(e, 0, 100);
    // Past age 100 both velocity parts decay by 2% per step.
    if (e->age <= 100) return;
    e->vx *= 0.98;
    e->vy *= 0.98;
}

// Gunboats slow to a stop and then only bob, keeping their last box and mode.
void Stage2EnemyPath03(CMover* e) {
    // The box is rewritten on every step this path runs, overriding the spawn's box.
    e->boxLeft = 48;
    e->boxRight = 64;
    e->boxTop = 24;
    e->boxBottom = 40;
    if (e->age < 50) {
        e->hitMode = HIT_NONE;
    } else {
        e->hitMode = HIT_NORMAL;
        e->vx *= 0.99;
        // Switching pathRoutine ends this script, so from the next step only BobSine runs.
        if (e->vx > -0.01) e->pathRoutine = BobSine;
    }
    BobSine(e);
}

void Stage2EnemyPath04(CMover* e) {
    BobSine(e);
    if (e->age >= 416) e->hitMode = HIT_NONE;
}

void Stage2EnemyPath05(CMover* e) {
    BobSine(e);
    Untouchable(e, e->age < 40);
}

void Stage2EnemyPath06(CMover* e) {
    BobSine(e);
    TurnDuring(e, {{1, 150, 180}, {-1, 250, 280}});
    Untouchable(e, e->age < 50);
}

void Stage2EnemyPath07(CMover* e) {
    BobSine(e);
    TurnDuring(e, {{-0.5, 40, 120}, {-1, 240, 275}, {-1, 330, 345}, {1, 470, 550}, {1, 680, 690}});
    if (e->age >= 631) e->hitMode = HIT_NONE;
}

void Stage2EnemyPath08(CMover* e) {
    Untouchable(e, e->age < 220 || (410 < e->age && e->age < 600));
    BobSine(e);
    TurnDuring(e, {{-0.6, 230, 330}, {-0.6, 550, 560}, {-0.6, 630, 650}, {1, 750, 840}});
}

void Stage2EnemyPath09(CMover* e) {
    Untouchable(e, e->age < 405 || (500 < e->age && e->age < 555));
    BobSine(e);
    TurnDuring(e, {{0.1, 420, 550}});
}

void Stage2EnemyPath10(CMover* e) {
    Untouchable(e, 125 <= e->age && e->age < 330);
    BobSine(e);
    TurnDuring(e, {{0.1, 330, 550}});
}

void Stage2EnemyPath11(CMover* e) {
    BobSine(e);
    TurnDuring(e, {{0.6, 60, 360}});
}

void Stage2EnemyPath12(CMover* e) {
    BobSine(e);
    TurnDuring(e, {{0.1, 50, 320}, {-0.1, 320, 370}, {0.1, 420, 470}});
}

void Stage2EnemyPath13(CMover* e) {
    Untouchable(e, e->age < 20);
    Rumble(e);
    // A turn of 4 per step over ages 43 to 45 makes a sharp corner.
    TurnDuring(e, {{4, 43, 45}});
}

void Stage2EnemyPath14(CMover* e) {
    Untouchable(e, e->age < 30);
    Rumble(e);
    TurnDuring(e, {{-4, 90, 91}});
}

void Stage2EnemyPath15(CMover* e) {
    Untouchable(e, e->age < 40);
    Rumble(e);
    TurnDuring(e, {{4, 93, 94}, {-4, 159, 160}, {-1, 160, 250}});
}

void Stage2EnemyPath16(CMover* e) {
    Rumble(e);
    TurnDuring(e, {{0.2, 350, 480}});
}

void Stage2EnemyPath17(CMover* e) {
    Rumble(e);
    TurnDuring(e, {{-1, 250, 260}, {-1, 300, 310}, {1, 380, 390}});
}

void Stage2EnemyPath18(CMover* e) {
    Untouchable(e, e->age < 200);
    Rumble(e);
    TurnDuring(e, {{-1, 300, 320}, {-1, 405, 415}});
}

void Stage2EnemyPath19(CMover* e) {
    Rumble(e);
    TurnDuring(e, {{-1, 100, 120}, {-1, 300, 320}, {1, 350, 370}, {1, 420, 441}});
}

void Stage2EnemyPath20(CMover* e) {
    Untouchable(e, e->age < 70);
    Rumble(e);
    TurnDuring(e, {{1, 200, 240}, {-1, 270, 280}, {-1, 400, 410}, {-1, 420, 440}});
}

void Stage2EnemyPath21(CMover* e) {
    Stage2EnemyPath19(e);
    // Path19 plus forcing HIT_NORMAL each step, so this enemy can always be hit.
    e->hitMode = HIT_NORMAL;
}
