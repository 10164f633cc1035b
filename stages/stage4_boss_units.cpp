// The stage 4 boss's two side units, the only parts that outlive the first
// phase, and the reload carriers that bring them a cannon of one of four
// kinds during the second-phase attack. A unit's launch counter is its fade.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/launched_mine.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/shadows_marks.h"
#include "stages/stage4_objects.h"

namespace {

// fade counts the mines a unit has launched in the third-phase cruise; mines keep coming while it
// is at most 115, after which the unit switches to shells.
constexpr int32_t LAST_MINE = 115; // the launch counter's last mine
// Single-precision pi, used to mirror the carrier's angle before and after TurnFrameTowardAngle.
constexpr float PI_SINGLE = 3.1415927f;

void ShotSound() { PlaySe(enemyFireSounds[4]); } // bosu27

struct RingPoint {
    double x, y;
};
// Twelve points round a unit, turning with its spinning picture.
RingPoint UnitRingPoint(const CMover* u, int32_t i) {
    const double a = DegToRad(5 * u->imageIndex - 30 * i);
    return {u->x + 40 * Cos(a), u->y - 10 + 30 * Sin(a)};
}

// Puts a unit into its open state: unhittable, age and brightness reset, and full life again. It
// gets a six-frame animation that runs backward for a unit right of the body. IsSideUnitOpen tests
// for exactly this six-frame count.
void Open(CMover* u) {
    u->hitMode = HIT_NONE;
    u->age = 0;
    u->brightness = 0;
    u->imageCount = u->animFrames = 6;
    u->animPeriod = u->parent->x < u->x ? -1.0 : 1.0;
    u->imageIndex = 0;
    u->life = u->maxLife;
}

// An empty plate slot counts as a plate gone.
bool PlateGone(const CMover* body, int32_t i) {
    const CMover* p = body->children[i];
    return !p || !p->IsActive();
}

// Does nothing in simple mode. Each of the twelve ring points fires at the angle from the unit's
// centre to the ship, so the bullets leave in parallel: one bullet each in original, three spread
// 60 degrees otherwise. The sound is played once per point.
void FirstPhaseRings(CMover* u) {
    if (gameMode == MODE_SIMPLE) return;
    for (int i = 0; i < 12; i++) {
        const RingPoint p = UnitRingPoint(u, i);
        ShotSound();
        if (gameMode == MODE_ORIGINAL)
            FireBulletFan(p.x, p.y, AngleToShip(u->x, u->y), 5, 1, 0, bullet10_R, 4, 1, 1.0, 0, u,
                          0.5, false);
        else
            FireBulletFan(p.x, p.y, AngleToShip(u->x, u->y), 5, 3, DegToRad(60), bullet43, 4, 1,
                          1.0, 0, u, 0.5, false);
    }
}

void MinesAndShells(CMover* u, int32_t t) {
    // Each call draws a launch angle of 270 degrees plus a random offset counted in tenths of a
    // degree.
    const double b = DegToRadF(RandomRange(100, -100) / 10.0 + 270);
    int32_t& launched = u->fade;
    // Mine stage: every 6 steps, one mine with a flash 10 px above the unit; the mine's value is
    // drawn in tenths.
    if (launched <= LAST_MINE) {
        if (t % 6 != 0) return;
        PlaySe(enemyFireSounds[1]); // bigTank01/don02
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        SpawnEnemyMuzzleFlash(u->x, u->y - 10, b, 2.5, 1, u);
        SpawnLaunchedMine(u->x, u->y, b, RandomRange(100, 40) / 10.0, u);
        launched += 1;
        return;
    }
    // Shell stage: every 4 steps, one accelerating bullet with its direction looked up in
    // DegreeTable; unlimited adds a second fan of four, 30 degrees apart.
    if (t % 4 != 0) return;
    ShotSound();
    const int32_t f = RandomRange(120, 100);
    const int32_t g = RandomRange(110, 80);
    const int32_t h = RandomRange(290, 250);
    FireBehaviourFan(u->x, u->y, DegreeTable[h].rad, g / 10.0, 1, 0, bullet10_R, 4, 1, 2.0, 0, u,
                     f / 100.0, BulletMoveAccel, 0, 0.2, false);
    if (gameMode != MODE_UNLIMITED) return;
    const int32_t l = RandomRange(80, 60);
    const int32_t o = RandomRange(110, 80);
    const int32_t h2 = RandomRange(290, 250);
    FireBehaviourFan(u->x, u->y, DegreeTable[h2].rad, o / 10.0, 4, DegToRad(30), bullet10_R, 4, 1,
                     2.0, 0, u, l / 100.0, BulletMoveAccel, 0, 0.2, false);
}

void ThirdPhaseRings(CMover* u, const CMover* body, int32_t t) {
    // A unit right of the body watches plate slots 0 and 1, and one on the left watches slots 2
    // and 3; it fires only once both are gone.
    const int32_t first = u->x > body->x ? 0 : 2;
    if (!PlateGone(body, first) || !PlateGone(body, first + 1)) return;
    // After step 300 it fires every 25 steps in original, every 18 in unlimited and every 40
    // otherwise.
    const int32_t period = gameMode == MODE_ORIGINAL ? 25 : gameMode == MODE_UNLIMITED ? 18 : 40;
    if (t <= 300 || t % period != 0) return;
    ShotSound();
    const double aim = AngleToShip(u->x, u->y);
    // Simple fires twelve bullets, one per ring point, all at the ship's angle. Other modes repeat
    // the ring six times at 60-degree turns, 72 bullets a volley.
    if (gameMode == MODE_SIMPLE) {
        for (int i = 0; i < 12; i++) {
            const RingPoint p = UnitRingPoint(u, i);
            FireBulletFan(p.x, p.y, aim, 3, 1, 0, bullet10_B, 4, 1, 1.0, 0, u, 0.6, false);
        }
        return;
    }
    ImageHandle* images = gameMode == MODE_ORIGINAL ? bullet10_R : bullet43;
    for (int k = 0; k < 6; k++)
        for (int i = 0; i < 12; i++) {
            const RingPoint p = UnitRingPoint(u, i);
            FireBulletFan(p.x, p.y, aim + DegToRad(60 * k), 4, 1, 0, images, 4, 1, 1.0, 0, u, 0.5,
                          false);
        }
}

// A cannon kind: life, score, frames, turn rate, box, its place on the
// carrier and on the unit, and its update.
struct CannonKind {
    ImageHandle* picture;
    int32_t life, score, animFrames, imageCount;
    double turnDegrees;
    int32_t box[4];
    // carriedDy places the cannon on its carrier; dockedDy replaces it when ReloadCarrierUpdate
    // hands the cannon to the unit.
    double carriedDy, dockedDy;
    MoverRoutine update;
};
// SpawnReloadCarrier indexes this with RandomUpTo(3); KindOf finds an entry again by picture and
// returns the first match.
const CannonKind kCannonKinds[4] = {
    {reloadCannon01, 9000, 22000, 1, 32, 2, {32, 32, 56, 16}, 20, -20, ReloadCannon01Update},
    {reloadCannon02, 8000, 13400, 4, 128, 2, {48, 48, 32, 32}, 25, -28, ReloadCannon02Update},
    {reloadCannon03, 10000, 18000, 1, 1, 1, {40, 40, 64, 24}, 35, -15, ReloadCannon03Update},
    {reloadCannon04, 8000, 15600, 1, 32, 1.5, {40, 40, 24, 24}, 20, -15, ReloadCannon04Update}};
// Called right after Init was given the picture; a picture not in the table falls back to the
// first kind.
const CannonKind& KindOf(const CMover* cannon) {
    for (const CannonKind& k : kCannonKinds)
        if (k.picture == cannon->images) return k;
    return kCannonKinds[0];
}

// The body above a reload cannon: through its unit once docked, through its
// carrier's unit before.
CMover* BodyOf(const CMover* cannon) {
    const CMover* p = cannon->parent;
    return p->update == SideUnitUpdate ? p->parent : p->parent->parent;
}
// A cannon counts as docked once its parent is a side unit, which ReloadCarrierUpdate sets at the
// dock point.
bool Docked(const CMover* cannon) { return cannon->parent->update == SideUnitUpdate; }

// The cannon's own step count once docked; 0 while carried.
int32_t DockedStep(CMover* c) {
    if (!ReloadCannonFollow(c) || !Docked(c)) return 0;
    return ++c->timer;
}

// Per-mode bullet settings for ReloadCannon01Update: each fan's count and spread, the picture,
// frames, size, and the last FireBulletFan flag.
struct Reload01Mode {
    int32_t count;
    double spreadDeg;
    ImageHandle* images;
    int32_t frames;
    double size;
    bool lower;
};

} // namespace

// Open is the only code here that sets six frames, so this is true once a unit has been opened, by
// destruction or by the phase-two breakup.
bool IsSideUnitOpen(const CMover* u) { return u->animFrames == 6; }

// A unit starts closed on picture 6, as a single still frame, with 60000 life, 30000 score and up
// to 64 locks. Its offset from the body is kept in factorX/factorY.
void SpawnStage4BossSideUnit(CMover* body, double dx, double dy) {
    CMover* u = AllocObject(world.bosses);
    if (!u) return;
    u->Init(body->x, body->y, 0, 0, redome);
    u->layer = 18;
    u->SetLife(60000);
    u->scoreValue = 30000;
    u->itemDrops = 15;
    u->boxLeft = u->boxRight = u->boxTop = 44;
    u->boxBottom = 30;
    u->scoreValue2 = 400;
    u->maxLocks = 64;
    u->animFrames = u->imageCount = 1;
    u->animPeriod = 1.0;
    u->imageIndex = 6; // closed
    u->parent = body;
    u->factorX = dx;
    u->factorY = dy;
    u->update = SideUnitUpdate;
    u->draw = DrawObjectDamaged;
    u->onDestroyed = SideUnitDestroyed;
}

// The unit stays in play. It knocks the body 0.8 along 270 degrees minus its own angle and shifts
// the body's factorX by 4. It then doubles its own box, becomes unhittable, calls
// KillRewarded(false) and opens, which refills its life.
void SideUnitDestroyed(CMover* u) {
    CMover* body = u->parent;
    body->factorX += 4;
    const double a = DegToRad(270) - u->angle;
    body->vx += Cos(a) * 0.8;
    body->vy += Sin(a) * 0.8;
    u->boxLeft *= 2;
    u->boxRight *= 2;
    u->boxTop *= 2;
    u->boxBottom *= 2;
    u->hitMode = HIT_NONE;
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
    Stage4PartBurst(u, 0.3, 0.3);
    StartScreenShake(10, 1);
    u->KillRewarded(false);
    Open(u);
}

// Each step the unit follows the body, copies its velocity, and acts by the body's routine and
// timer t.
void SideUnitUpdate(CMover* u) {
    CMover* body = u->parent;
    Stage4BossPartFollow(u);
    u->vx = body->vx;
    u->vy = body->vy;
    const MoverRoutine r = body->update;
    const int32_t t = body->timer;
    // First-phase rings come only from an open unit at least 120 steps after opening, on t of 60,
    // 70, 80 and 90 in each 100: four volleys per 100 steps.
    if (IsStage4BossPhase1(r) && IsSideUnitOpen(u) && u->age > 120 && t % 10 == 0 &&
        t % 100 > 50)
        FirstPhaseRings(u);
    // Phase-two breakup opens any unit still closed; once it is open this test fails, so this
    // happens once.
    if (r == Stage4BossPhase2Breakup && !IsSideUnitOpen(u)) {
        Stage4PartBurst(u, 0.3, 0.3);
        Open(u);
        return;
    }
    // During the second-phase attack, after step 60, a new carrier is sent whenever the unit's
    // target is missing or inactive. The target is the carrier at first and the cannon after
    // docking, so the next carrier comes once either is gone. A failed spawn leaves target null
    // and is retried next step.
    if (r == Stage4BossPhase2Attack && t > 60 && (!u->target || !u->target->IsActive())) {
        const int32_t y = RandomRange(100, -100);
        u->target = SpawnReloadCarrier(u, body->x < u->x ? 650 : 70, y, 0, -40);
    }
    // The cruise starts mines once t passes 1.
    if (r == Stage4BossPhase3Cruise && t > 1) MinesAndShells(u, t);
    if (r == Stage4BossPhase3Attack) ThirdPhaseRings(u, body, t);
    if (r == Stage4BossDying) {
        Stage4PartBurst(u, 0.3, 0.3);
        u->Vanish();
    }
}

// Carriers are unhittable. A random cannon kind subtracts 5 to 15 from the dock offset (kind 1
// docks at -50 instead of -40) and may change the starting vy. target holds the cannon, or nullptr
// if the bosses pool was full, in which case the carrier never docks.
CMover* SpawnReloadCarrier(CMover* u, double x, double y, double dockX, double dockY) {
    CMover* c = AllocObject(world.airEnemies, false);
    if (!c) return nullptr;
    c->Init(x, y, 0, 0, zakoFly03_base);
    c->layer = 19;
    c->SetLife(8000);
    c->scoreValue = 500;
    c->itemDrops = 2;
    c->boxLeft = c->boxRight = c->boxTop = c->boxBottom = 20;
    c->hitMode = HIT_NONE;
    c->parent = u;
    c->imageCount = 32;
    c->imageIndex = 16;
    c->speed = 0;
    c->factorX = dockX;
    c->factorY = dockY;
    c->update = ReloadCarrierUpdate;
    c->draw = DrawObjectDamaged;
    const int32_t kind = RandomUpTo(3);
    static constexpr double kDockChange[4] = {-5, -10, -15, -5};
    static constexpr double kVyChange[4] = {0, -1, 0.5, 0};
    c->factorY += kDockChange[kind];
    const CannonKind& k = kCannonKinds[kind];
    c->target = SpawnReloadCannon(c, 0, k.carriedDy, k.picture);
    c->vy += kVyChange[kind];
    return c;
}

void ReloadCarrierUpdate(CMover* c) {
    CMover* u = c->parent;
    // The angle is set to pi minus the travel angle for TurnFrameTowardAngle, then flipped back
    // the same way.
    c->angle = PI_SINGLE - AngleFromTo(c->x, c->y, c->x + c->vx, c->y + c->vy);
    TurnFrameTowardAngle(c);
    c->angle = PI_SINGLE - c->angle;
    c->Move(128, 128, 128, false, true);
    // If Move left the carrier inactive, nothing else runs.
    if (!c->IsActive()) return;
    CMover* cannon = c->target;
    if (c->timer == 0) {
        // Approach: speed is the squared distance to the dock point over 50, held between 1 and 6.
        // At 10 px that is 100 / 50 = 2; at 30 px it is 18, so 6. Within 2 px (squared distance
        // under 4) it hands over the cannon.
        const double px = u->x + c->factorX, py = u->y + c->factorY;
        const double q = (px - c->x) * (px - c->x) + (py - c->y) * (py - c->y);
        c->speed = std::clamp(q / 50, 1.0, 6.0);
        MoveToward(c, px, py, c->speed);
        if (q < 4 && cannon) {
            c->timer = 1;
            // From here on Docked is true and the cannon follows the unit; u->target becomes the
            // cannon, so SideUnitUpdate waits for it to go before calling another carrier.
            cannon->parent = u;
            u->target = cannon;
            PlaySe(directSounds[12]); // direct/mecha22
            PlaySe(directSounds[12]);
            PlaySe(directSounds[13]); // direct/mecha31
            PlaySe(enemySounds[5]);   // middleBoss02/mecha31
            cannon->factorX = 0;
            cannon->factorY = KindOf(cannon).dockedDy;
            c->factorX = c->x > 360 ? 750 : -30; // the way out
            c->factorY = -50;
            c->speed = 2;
        }
    }
    // Leaving: speed grows 4% a step (2, 2.08, 2.16 ...) up to 6, toward the exit point.
    if (c->timer == 1) {
        c->speed = std::min(c->speed * 1.04, 6.0);
        MoveToward(c, c->factorX, c->factorY, c->speed);
    }
    // Without its cannon (destroyed in flight, or none found a slot) it leaves.
    if (!cannon || !cannon->IsActive()) c->timer = 1;
}

// The cannon starts at the carrier's position plus its offset, in the bosses pool. It takes its
// stats from kCannonKinds by picture, drops no items, and uses ReloadCannonDestroyed when
// destroyed.
CMover* SpawnReloadCannon(CMover* carrier, double dx, double dy, ImageHandle* picture) {
    CMover* c = AllocObject(world.bosses);
    if (!c) return nullptr;
    c->Init(carrier->x + dx, carrier->y + dy, 0, 0, picture);
    c->layer = 18;
    c->factorX = dx;
    c->factorY = dy;
    c->parent = carrier;
    c->lockSightRule = 4;
    const CannonKind& k = KindOf(c);
    c->SetLife(k.life);
    c->scoreValue = k.score;
    c->itemDrops = 0;
    c->animFrames = k.animFrames;
    c->imageCount = k.imageCount;
    c->animPeriod = 1.0;
    c->imageIndex = 0;
    c->angularSpeed = DegToRadF(k.turnDegrees);
    c->boxLeft = k.box[0];
    c->boxRight = k.box[1];
    c->boxTop = k.box[2];
    c->boxBottom = k.box[3];
    c->update = k.update;
    c->draw = DrawObjectDamaged;
    c->onDestroyed = ReloadCannonDestroyed;
    AttachTargetMark(c, 0, 0);
    return c;
}

// Places the cannon on its parent's position plus its offset before Move, so it rides with the
// carrier or unit. While the body is in Phase2Attack it copies the parent's hit flash and returns
// true. Once the attack ends it runs ReloadCannonDestroyed, with the same life cost and push, and
// returns false.
bool ReloadCannonFollow(CMover* c) {
    const CMover* p = c->parent;
    c->x = p->x + c->factorX;
    c->y = p->y + c->factorY;
    c->Move(1024, 1024, 1024, false, true);
    if (!c->IsActive()) return false;
    if (BodyOf(c)->update == Stage4BossPhase2Attack) {
        c->hitFlash = p->hitFlash;
        return true;
    }
    ReloadCannonDestroyed(c); // every cannon goes when the attack ends
    return false;
}

// Pushes the parent 0.5 along 270 degrees minus the cannon's angle, doubles the box, ends its
// hits, cancels bullets around it and calls KillRewarded(true).
void ReloadCannonDestroyed(CMover* c) {
    CMover* p = c->parent;
    p->parent->life -= 2000; // the body once docked, the unit while carried
    const double a = DegToRad(270) - c->angle;
    p->vx += Cos(a) * 0.5;
    p->vy += Sin(a) * 0.5;
    c->boxLeft *= 2;
    c->boxRight *= 2;
    c->boxTop *= 2;
    c->boxBottom *= 2;
    c->hitMode = HIT_NONE;
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
    Stage4PartBurst(c, 0.3, 0.3);
    CancelBullets(c, 10, 1, 1);
    StartScreenShake(10, 1);
    c->KillRewarded(true);
}

// Turns toward the ship and fires every 4 steps within a window: simple on t % 80 of 64 to 76
// (four volleys), other modes on t % 100 of 52 to 96 (twelve volleys).
void ReloadCannon01Update(CMover* c) {
    const int32_t t = DockedStep(c);
    if (!t) return;
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    const bool simple = gameMode == MODE_SIMPLE;
    const bool fire = t % 4 == 0 && (simple ? t % 80 > 60 : t % 100 > 50);
    if (!fire) return;
    ShotSound();
    // d is the current direction picture and m its mirror, so the second barrel's points use the
    // mirrored entry with x negated.
    const int32_t d = c->imageIndex % 32, m = MirrorDirection32(d);
    const double f = Dir32ToRad(d) - 1.5707963705062866;
    // The value ramps across the window: in other modes 52 / 6 - 7 is about 1.67 and 96 / 6 - 7 is
    // 9.
    const double v = simple ? (t % 80) / 6.0 - 8 : (t % 100) / 6.0 - 7;
    const double direction = 3.141592654 - c->angle;
    static constexpr Reload01Mode kModes[3] = {
        {1, 0, bullet09_R, 4, 1.0, false},   // ORIGINAL
        {1, 0, bullet09_G, 4, 1.2, false},   // SIMPLE
        {2, 16, bullet09_RR, 6, 0.9, true}}; // UNLIMITED
    const Reload01Mode& k =
        kModes[gameMode == MODE_ORIGINAL ? 0 : gameMode == MODE_SIMPLE ? 1 : 2];
    static constexpr MuzzleTable kBarrel = {
        {9, 2, -4, -10, -16, -22, -26, -30, -33, -34, -34, -32, -29, -26, -21, -15,
         -9, -3, 4, 11, 17, 22, 26, 29, 33, 34, 34, 32, 30, 26, 21, 15},
        {-38, -39, -39, -37, -36, -32, -29, -26, -20, -13, -5, 0, 6, 9, 13, 15,
         17, 18, 18, 17, 15, 12, 8, 3, -2, -8, -14, -20, -25, -29, -33, -36}};
    // Four points along each barrel, 10 px apart along angle f; every point fires k.count bullets,
    // so each volley is eight fans.
    for (int i = 0; i < 4; i++) {
        const double along = 10.0 * i;
        const double x1 = c->x + kBarrel.dx[d] - along * Cos(f);
        const double y1 = c->y + kBarrel.dy[d] - along * Sin(f);
        const double x2 = c->x - kBarrel.dx[m] + along * Cos(f);
        const double y2 = c->y + kBarrel.dy[m] + along * Sin(f);
        for (const RingPoint p : {RingPoint{x1, y1}, RingPoint{x2, y2}})
            FireBulletFan(p.x, p.y, direction, v, k.count, DegToRad(int32_t(k.spreadDeg)), k.images,
                          k.frames, 1, 1.0, 0, c, k.size, k.lower);
    }
}

void ReloadCannon02Update(CMover* c) {
    const int32_t t = DockedStep(c);
    if (!t) return;
    const bool simple = gameMode == MODE_SIMPLE;
    // Aims for the first 40 (simple) or 50 steps of each 100, then fires every 5 steps; with 50
    // that is t % 100 of 50, 55 ... 95, ten volleys.
    if (t % 100 < (simple ? 40 : 50)) {
        TurnTowardShip(c);
        TurnFrameTowardAngle(c);
        return;
    }
    if (t % 5 != 0) return;
    ShotSound();
    static constexpr MuzzleTable kMuzzle = {
        {0, -24, -43, -63, -81, -93, -104, -111, -113, -110, -104, -95, -82, -64, -45, -23,
         0, 23, 45, 64, 82, 95, 104, 110, 113, 111, 104, 93, 81, 63, 43, 24},
        {-96, -95, -86, -79, -66, -53, -38, -21, -3, 14, 31, 47, 59, 69, 78, 83,
         85, 83, 78, 69, 59, 47, 31, 14, -3, -21, -38, -53, -66, -79, -86, -95}};
    const int32_t d = c->imageIndex % 32;
    const double base = simple ? 2.2 : 5;
    // Six bullets per volley, each with x and y jittered independently and a value of base plus a
    // random offset in tenths.
    for (int i = 0; i < 6; i++) {
        const double v = RandomRange(5, -5) / 10.0 + base;
        const int32_t jy = RandomRange(8, -8);
        const int32_t jx = RandomRange(8, -8);
        const double x = c->x + kMuzzle.dx[d] + jx, y = c->y + kMuzzle.dy[d] + jy;
        const double a = Dir32ToRad(c->imageIndex);
        if (simple)
            FireBulletFan(x, y, a, v, 1, 0, bullet09_B, 6, 1, 1.0, 0, c, 0.7, false);
        else if (gameMode == MODE_UNLIMITED)
            FireBulletFan(x, y, a, v, 4, DegToRad(5), bullet09_R, 4, 1, 1.0, 0, c, 0.6, false);
        else
            FireBulletFan(x, y, a, v, 1, 0, bullet09_R, 4, 1, 1.0, 0, c, 0.6, false);
    }
}

void ReloadCannon03Update(CMover* c) {
    const int32_t t = DockedStep(c);
    if (!t) return;
    // Once docked it spins on eight frames.
    c->animFrames = c->imageCount = 8; // it spins
    bool fire = false;
    // Original fires at t % 100 of 55 to 95 in steps of 5 (nine volleys), unlimited every 6 steps,
    // and other modes only at 90 and 95.
    if (gameMode == MODE_ORIGINAL) fire = t % 5 == 0 && t % 100 > 50;
    else if (gameMode == MODE_UNLIMITED) fire = t % 6 == 0;
    else fire = t % 5 == 0 && t % 100 >= 90;
    if (!fire) return;
    ShotSound();
    // Nine points, not eight: the first direction fires twice.
    for (int i = 0; i < 9; i++) {
        // Points 45 degrees apart on a 38 px circle round a centre 22 px above the cannon, turned
        // 5.625 degrees per picture; each bullet flies straight out from that centre.
        const double a = DegToRad(45 * i) + DegToRadF(5.625 * c->imageIndex);
        const double x = c->x + 38 * Cos(a), y = c->y - 22 + 38 * Sin(a);
        const double out = AngleFromTo(c->x, c->y - 22, x, y);
        if (gameMode == MODE_ORIGINAL)
            FireBulletFan(x, y, out, 3, 1, 0, bullet11_B, 4, 1, 1.0, 0, c, 0.6, false);
        else if (gameMode == MODE_UNLIMITED)
            FireBehaviourBullet(x, y, out, 1.5, bullet58, 4, 1, 2.0, 0, c, 0.7, BulletMoveAccel, 0,
                                0, false);
        else
            FireBulletFan(x, y, out, 3, 1, 0, bullet10_B, 4, 1, 1.0, 0, c, 1.0, false);
    }
}

void ReloadCannon04Update(CMover* c) {
    const int32_t t = DockedStep(c);
    if (!t) return;
    const int32_t d = c->imageIndex % 32;
    const double ax = 0.7 * twinCannonMuzzlesA.dx[d], ay = 0.7 * twinCannonMuzzlesA.dy[d];
    const double bx = 0.7 * twinCannonMuzzlesB.dx[d], by = 0.7 * twinCannonMuzzlesB.dy[d];
    // In each 250 steps it aims and charges at both muzzles (tables scaled by 0.7) for the first
    // 100, does nothing until 110, fires lasers only on step 110, then stays idle to 249.
    if (t % 250 < 100) {
        TurnTowardShip(c);
        TurnFrameTowardAngle(c);
        if (c->age % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        SpawnChargeFlash(c->x + ax, c->y + ay, DegToRad(RandomUpTo(360)), 2, 0, c);
        SpawnChargeFlash(c->x + bx, c->y + by, DegToRad(RandomUpTo(360)), 2, 0, c);
        return;
    }
    if (t % 250 != 110) return;
    const double a = Dir32ToRad(c->imageIndex);
    const int32_t muzzles[2][2] = {{int32_t(ax), int32_t(ay)}, {int32_t(bx), int32_t(by)}};
    for (const auto& m : muzzles) {
        // Unlimited fires three lasers per muzzle, at 0 and plus or minus 30 degrees; the other
        // modes fire one each, with different arguments.
        if (gameMode == MODE_UNLIMITED) {
            for (const double da : {0.0, DegToRad(30), -DegToRad(30)})
                SpawnEnemyLaser(c, m[0], m[1], a + da, 6, 80, 2, 0.8);
        } else if (gameMode == MODE_ORIGINAL) {
            SpawnEnemyLaser(c, m[0], m[1], a, 5, 80, 1, 0.8);
        } else {
            SpawnEnemyLaser(c, m[0], m[1], a, 4, 80, 0, 0.8);
        }
    }
}
