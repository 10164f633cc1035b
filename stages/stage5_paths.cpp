// The convoy paths of stage 5: draw layers among the building strips,
// untouchable stretches where the road runs behind a wall, timed turns, and
// the ends of the roads.
#include <cmath>
#include "core/angles.h"
#include "core/movement.h"
#include "core/world.h"
#include "enemies/tanks.h"
#include "stages/stage5_objects.h"

namespace {

void Layer(CMover* t, int32_t layer) {
    t->layer = layer;
    if (t->shadow) t->shadow->layer = layer;
}

void HitNoneWhen(CMover* t, bool untouchable) { t->hitMode = untouchable ? HIT_NONE : HIT_NORMAL; }

void VanishWhen(CMover* t, bool gone) {
    if (gone) t->Vanish();
}

// A turn written with a decimal step goes through DegToRadF, a whole one
// through the degree table.
void TurnF(CMover* t, double d, int32_t from, int32_t to) {
    TurnHeadingDuring(t, DegToRadF(d), from, to);
}
void TurnI(CMover* t, int32_t d, int32_t from, int32_t to) {
    TurnHeadingDuring(t, DegToRad(d), from, to);
}

// The tank spawners keep the mirrored heading, pi - heading.
double StoredAngle(int32_t heading) { return PI_F - DegToRad(heading); }

// Paths 29 and 30: the two roads that curve in from the sides.
void SideRoad(CMover* t, int32_t d) {
    Layer(t, 3);
    BobInWindow(t, 0, 100);
    // A side-road tank cannot be hit until age 140, when its first turn begins; the four 8-step
    // turns all use the same sign, so path 29 and path 30 curve the opposite way, and the tank
    // leaves once y passes 504.
    HitNoneWhen(t, t->age < 140);
    TurnI(t, d, 140, 148);
    TurnI(t, d, 180, 188);
    TurnI(t, d, 460, 468);
    TurnI(t, d, 500, 508);
    VanishWhen(t, t->y > 504);
}

// Paths 27 and 28 hold still for their first 20 steps, then drive on with
// the speed they were spawned with.
void WaitAndGo(CMover* t, bool frame8) {
    // At age 1 this block and the next both run, so the spawn velocity is saved into
    // factorX/factorY before it is zeroed. Without frame8 (path 27) the tank is made untouchable
    // only here and stays so until age 20; with frame8 (path 28) it is made untouchable on every
    // step below 20.
    if (t->age == 1) {
        t->factorX = t->vx;
        t->factorY = t->vy;
        if (frame8) t->imageIndex = 8;
        else t->hitMode = HIT_NONE;
    }
    if (t->age < 20) {
        t->vx = 0;
        t->vy = 0;
        if (frame8) t->hitMode = HIT_NONE;
    }
    // At age 20 the saved velocity comes back and the tank becomes hittable again.
    if (t->age == 20) {
        t->vx = t->factorX;
        t->vy = t->factorY;
        t->hitMode = HIT_NORMAL;
    }
}

} // namespace

void PickStage5TankFrame(CMover* t) {
    // The exact == test only matches a heading built by StoredAngle itself. age % 3 cycles 0, 1,
    // 2, so heading 157 shows frames 11, 43 and 75, and heading 337 shows 27, 59 and 91. Other
    // headings keep their imageIndex.
    if (t->angle == StoredAngle(157)) t->imageIndex = (t->age % 3) * 32 + 11;
    else if (t->angle == StoredAngle(337)) t->imageIndex = (t->age % 3) * 32 + 27;
    BobInWindow(t, 0, 1000);
}

void Stage5EnemyPath01(CMover* t) {
    Layer(t, 7);
    VanishWhen(t, t->y > 480);
}

void Stage5EnemyPath02(CMover* t) {
    Layer(t, 7);
    VanishWhen(t, t->y > 580);
}

void Stage5EnemyPath03(CMover* t) {
    Layer(t, 7);
    PickStage5TankFrame(t);
    // Layer 7 is set on every step, then replaced by layer 5 from age 141 on, so the tank moves
    // behind the strips partway along its road.
    if (t->age > 140) Layer(t, 5);
    // HitNoneWhen rewrites hitMode on every step, so this window closes by itself: hittable again
    // from age 340.
    HitNoneWhen(t, 230 < t->age && t->age < 340);
    VanishWhen(t, t->y > 512);
}

void Stage5EnemyPath04(CMover* t) {
    Layer(t, 3);
    PickStage5TankFrame(t);
    HitNoneWhen(t, 79 < t->age && t->age < 232);
    VanishWhen(t, t->age > 350);
}

void Stage5EnemyPath05(CMover* t) {
    Layer(t, 3);
    PickStage5TankFrame(t);
    // Two untouchable windows: the start up to age 94, then ages 118 to 271.
    HitNoneWhen(t, t->age < 95 || (117 < t->age && t->age < 272));
    VanishWhen(t, t->age > 350);
}

void Stage5EnemyPath06(CMover* t) {
    Layer(t, 5);
    PickStage5TankFrame(t);
    VanishWhen(t, t->age > 350);
}

void Stage5EnemyPath07(CMover* t) {
    Layer(t, 7);
    PickStage5TankFrame(t);
    // Either edge ends path 7, whichever is crossed first.
    VanishWhen(t, t->x > 650);
    VanishWhen(t, t->y > 580);
}

void Stage5EnemyPath08(CMover* t) {
    Layer(t, 7);
    PickStage5TankFrame(t);
    VanishWhen(t, t->age > 350);
}

void Stage5EnemyPath09(CMover* t) { Stage5EnemyPath08(t); }

// Paths 10 and 11 never call Layer, so the tank keeps the layer it was spawned with.
void Stage5EnemyPath10(CMover* t) {
    PickStage5TankFrame(t);
    VanishWhen(t, t->age > 350);
}

void Stage5EnemyPath11(CMover* t) {
    PickStage5TankFrame(t);
    VanishWhen(t, t->age > 400);
}

void Stage5EnemyPath12(CMover* t) { Stage5EnemyPath08(t); }

void Stage5EnemyPath13(CMover* t) {
    Layer(t, 7);
    PickStage5TankFrame(t);
    VanishWhen(t, t->age > 400);
}

void Stage5EnemyPath14(CMover* t) {
    Layer(t, 5);
    PickStage5TankFrame(t);
    HitNoneWhen(t, 228 < t->age && t->age < 310);
    VanishWhen(t, t->age > 560);
}

void Stage5EnemyPath15(CMover* t) {
    Layer(t, 5);
    PickStage5TankFrame(t);
    HitNoneWhen(t, 222 < t->age && t->age < 324);
    VanishWhen(t, t->age > 630);
}

void Stage5EnemyPath16(CMover* t) {
    Layer(t, 3);
    PickStage5TankFrame(t);
    HitNoneWhen(t, t->age > 280);
    VanishWhen(t, t->age > 370);
}

void Stage5EnemyPath17(CMover* t) {
    Layer(t, 3);
    PickStage5TankFrame(t);
    HitNoneWhen(t, t->age < 140);
    VanishWhen(t, t->age > 460);
}

void Stage5EnemyPath18(CMover* t) {
    Layer(t, 3);
    // Several turn windows overlap here, for example ages 100 to 160, where the -0.3 and -0.2
    // steps are both requested on the same step.
    TurnF(t, -0.3, 30, 160);
    TurnF(t, -0.2, 100, 500);
    TurnF(t, -0.1, 160, 180);
    TurnF(t, -0.1, 308, 500);
    TurnF(t, -0.2, 370, 500);
    VanishWhen(t, t->age > 500);
}

void Stage5EnemyPath19(CMover* t) {
    Layer(t, 3);
    TurnF(t, 0.3, 30, 150);
    TurnF(t, 0.1, 150, 600);
    TurnF(t, 0.2, 170, 300);
    TurnF(t, 0.1, 230, 600);
    HitNoneWhen(t, 223 < t->age && t->age < 380);
    VanishWhen(t, t->age > 500);
}

void Stage5EnemyPath20(CMover* t) {
    Layer(t, 7);
    TurnF(t, 0.5, 0, 350);
    TurnF(t, 0.4, 222, 300);
    TurnF(t, 0.2, 350, 600);
    TurnF(t, 0.4, 385, 600);
    VanishWhen(t, t->y > 480);
    VanishWhen(t, t->age > 540);
}

void Stage5EnemyPath21(CMover* t) {
    Layer(t, 3);
    TurnF(t, -0.2, 40, 160);
    TurnF(t, -0.4, 160, 500);
    HitNoneWhen(t, (180 < t->age && t->age < 255) || t->age > 420);
    VanishWhen(t, t->age > 500);
}

void Stage5EnemyPath22(CMover* t) {
    Layer(t, 7);
    TurnF(t, 0.4, 0, 800);
    TurnF(t, 0.4, 190, 300);
    TurnF(t, 0.1, 300, 600);
    VanishWhen(t, t->y > 480);
    VanishWhen(t, t->age > 540);
}

void Stage5EnemyPath23(CMover* t) {
    Layer(t, 5);
    TurnF(t, -0.5, 40, 190);
    TurnF(t, -0.3, 190, 400);
    HitNoneWhen(t, t->age < 76 || t->age > 280);
    VanishWhen(t, t->y > 480);
}

void Stage5EnemyPath24(CMover* t) {
    TurnF(t, 4.65, 138, 147);
    TurnF(t, -4.3, 335, 344);
    // Paths 24 to 26 end at the left boundary x < 122 instead of by age.
    VanishWhen(t, t->x < 122);
}

void Stage5EnemyPath25(CMover* t) {
    TurnF(t, -6.15, 10, 17);
    TurnI(t, 5, 190, 199);
    TurnI(t, -5, 380, 389);
    VanishWhen(t, t->x < 122);
}

void Stage5EnemyPath26(CMover* t) {
    HitNoneWhen(t, t->age < 150);
    TurnI(t, 5, 160, 167);
    TurnF(t, 6.3, 200, 207);
    VanishWhen(t, t->x < 122);
}

void Stage5EnemyPath27(CMover* t) {
    // Paths 27 and 28 have no end condition in this routine.
    WaitAndGo(t, false);
    TurnI(t, 5, 160, 168);
    TurnI(t, -5, 182, 190);
    TurnI(t, 5, 295, 303);
    TurnI(t, -5, 317, 325);
}

void Stage5EnemyPath28(CMover* t) {
    WaitAndGo(t, true);
    TurnI(t, 5, 110, 118);
    TurnI(t, -5, 132, 140);
    TurnI(t, 5, 245, 253);
    TurnI(t, -5, 267, 275);
}

void Stage5EnemyPath29(CMover* t) { SideRoad(t, 5); }
void Stage5EnemyPath30(CMover* t) { SideRoad(t, -5); }

void ParkTank(CMover* t) {
    Layer(t, 5);
    // For the first 75 steps the tank brakes gently and keeps bobbing. x decays more slowly than y
    // (0.98 against 0.96).
    if (t->age < 75) {
        t->vx *= 0.98;
        t->vy *= 0.96;
        BobInWindow(t, 0, 100);
        return;
    }
    // After age 75 both components decay by 6% per step until they fall under 0.05.
    t->vx *= 0.94;
    t->vy *= 0.94;
    // Signed on x: a tank driving left stops at once.
    const bool stopX = t->vx < 0.05;
    const bool stopY = std::fabs(t->vy) < 0.05;
    if (stopX) t->vx = 0;
    if (stopY) t->vy = 0;
    // Once both components are zero they stay zero, so this assignment repeats on every later
    // step.
    if (stopX && stopY) t->animPeriod = 10000;
}

namespace {

using TankSpawner = CMover* (*)(double, double, double, double, MoverRoutine, int32_t, CMover*);

// Slot k gets a tank at the carrier's first step, and again whenever the
// tank it holds has gone; a slot whose spawn found the pool full stays
// empty.
bool SlotDue(const CMover* carrier, int32_t k) {
    // The first step fills every slot, whatever the children array holds.
    if (carrier->age == 1) return true;
    const CMover* held = carrier->children[k];
    return held && !held->IsActive();
}

void Refill(CMover* carrier, int32_t k, TankSpawner spawn, double x, double y, int32_t heading,
            double speed) {
    // The slot takes the spawner's result, so a null from a full pool empties it. Every refilled
    // tank runs ParkTank.
    carrier->children[k] = spawn(x, y, DegToRad(heading), speed, ParkTank, 3, nullptr);
}

const StageContext& Scroll() { return gameWorld.stageContext; }

} // namespace

void RefillTankSquadA(CMover* c) {
    // Eight tanks in a diagonal, each 45 right and 33 up from the one before. For k = 2: x =
    // scrollX + 68, y = scrollY - 5888.
    for (int32_t k = 0; k < 8; k++)
        if (SlotDue(c, k))
            Refill(c, k, SpawnTank01, Scroll().scrollX - 22 + 45 * k,
                   -33 * k - 22 + Scroll().scrollY - 5800, 45, 3.6);
}

void RefillTankSquadB(CMover* c) {
    for (int32_t k = 0; k < 16; k++) {
        if (!SlotDue(c, k)) continue;
        // Slots 0 to 7 enter from scrollX + 650 heading 180, and slots 8 to 15 from scrollX + 70
        // heading 0. Both columns share rows 47 apart. For row 3, y = scrollY - 4959.
        const int32_t row = k < 8 ? k : k - 8;
        const double y = 47 * row - 100 + Scroll().scrollY - 5000;
        // A slot whose row would start at y 480 or lower on screen is not refilled on this step.
        // It stays due and is tried again on the next one.
        if (y >= 480) continue;
        if (k < 8) Refill(c, k, SpawnTank01, Scroll().scrollX + 650, y, 180, 3.4);
        else Refill(c, k, SpawnTank01, Scroll().scrollX + 70, y, 0, 3.4);
    }
}

void RefillTankSquadC(CMover* c) {
    // Seven tank02s, 47 right and 35 up per slot. For k = 6: x = scrollX + 938, y = scrollY -
    // 6464.
    for (int32_t k = 0; k < 7; k++)
        if (SlotDue(c, k))
            Refill(c, k, SpawnTank02, Scroll().scrollX + 656 + 47 * k,
                   -35 * k - 454 + Scroll().scrollY - 5800, 45, 3.4);
}

void RefillTankSquadD(CMover* c) {
    // The same spacing as squad C, but placed further right and heading 225 at the higher speed
    // 6.6.
    for (int32_t k = 0; k < 7; k++)
        if (SlotDue(c, k))
            Refill(c, k, SpawnTank02, Scroll().scrollX + 1030 + 47 * k,
                   -35 * k - 22 + Scroll().scrollY - 5650, 225, 6.6);
}
