/*
 * Builds and runs the battleship in largeEnemies together with its deck parts, which sit in
 * children slots and are drawn only by the hull. It spawns armoured. While the armour plate
 * stands, the hull never fires its ring and the laser cannons are held at a fixed age, so they
 * turn but never fire. The deck parts from the armour up to the second twin cannon start with five
 * times their life. At age 280, the hull and every live part in that range have their life divided
 * by five. When the armour dies the deck opens: the hull's box shrinks to the bow, and a hit part,
 * a target mark and four carried tanks are attached.
 */
#include "enemies/battleship.h"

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
#include "enemies/attached_parts.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/carriers.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/muzzle_flashes.h"
#include "enemies/riding_tanks.h"
#include "enemies/turret_tables.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// For a deck part, 20000 becomes 100000 at spawn and, if undamaged, is back to 20000 after the
// division step.
constexpr int32_t PART_LIFE = 20000;
// Damage before the division step counts a fifth.
constexpr int32_t ENTRY_FACTOR = 5;
constexpr int32_t DIVISION_AGE = 280;
constexpr int32_t FIRST_DECK_PART = BATTLESHIP_ARMOUR;
// Inclusive upper bound: the deck loops use <=, so the second twin cannon is included.
constexpr int32_t LAST_DECK_PART = BATTLESHIP_CANNON_B + 1;
// The direction image, out of 32, that turning parts start in.
constexpr int32_t FACING_DOWN = 16;
// The laser cannon fires when its age is a multiple of this.
constexpr int32_t LASER_CYCLE = 270;
constexpr int32_t HELD_LASER_AGE = 200;

constexpr Flame SHIP_FLAMES[] = {
    {50, 25, 135},  {-50, 25, 225},  {50, -25, 135}, {-50, -25, 225},
    {50, -75, 135}, {-50, -75, 225}, {25, 45, 160},  {-25, 45, 200},
};

struct LockPoint {
    int32_t dx, dy, limit;
};
constexpr LockPoint LOCK_POINTS[] = {
    {0, -10, 16}, {15, 19, 1}, {-15, 19, 1}, {50, 28, 1}, {-50, 28, 1}, {26, -44, 2}, {-26, -44, 2},
};
constexpr int32_t LOCK_POINT_TIME = 290;

// A part in airParts (or groundEnemies, at the back of its list) standing
// on the ship; drawn by the ship only.
CMover* AttachPart(bool ground, CMover* ship, int32_t slot, ImageHandle* images, double dx,
                   double dy, double scale, int32_t life, int32_t score, MoverRoutine update,
                   MoverRoutine death) {
    // Ground parts go to groundEnemies, so they are updated and shot in the ground pass; the
    // others go to airParts.
    CEnemy* p = ground ? AllocObject(gameWorld.groundEnemies) : AllocObject(gameWorld.airParts);
    if (!p) return nullptr;
    p->InitScaled(ship->x + dx, ship->y + dy, 0, 0, scale, images);
    p->parent = ship;
    p->factorX = dx;
    p->factorY = dy;
    p->SetLife(life);
    p->scoreValue = score;
    p->layer = ship->layer;
    // DrawBattleship calls drawAsPart for each live part once the armour has fallen.
    p->drawAsPart = DrawObjectDamaged;
    p->update = update;
    p->onDestroyed = death;
    ship->children[slot] = p;
    return p;
}

CMover* AttachTurningPart(bool ground, CMover* ship, int32_t slot, ImageHandle* images, double dx,
                          double dy, double scale, int32_t life, int32_t score,
                          MoverRoutine update, MoverRoutine death) {
    CMover* p = AttachPart(ground, ship, slot, images, dx, dy, scale, life, score, update, death);
    if (!p) return nullptr;
    p->imageCount = 32; // direction images: the picture never steps by itself
    p->imageIndex = FACING_DOWN;
    return p;
}

bool LowOrAbove(const CMover* part) {
    // True when the low test of CheckNearOrOutside holds or the part is at or above y = 0; the
    // cannons then skip their timer and fire.
    return CheckNearOrOutside(part, false, false, true, 0) || part->y <= 0;
}

void DivideLife(CMover* m) {
    // Integer division: a life of 99999 becomes 19999.
    m->maxLife /= ENTRY_FACTOR;
    m->life /= ENTRY_FACTOR;
}

void RingFire(CMover* s) {
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    const double angle = DegToRad(RandomUpTo(4));
    // Fired from 120 above the hull's centre.
    const double x = s->x, y = s->y - 120;
    // The hull's timer fires from 151 to 320, so t runs from 1 to 170 and the speed rises through
    // the cycle. In original mode at timer 186 the speed is 36 / 18 + 0.5 = 2.5.
    const double t = s->timer - 150;
    switch (gameMode) {
    case MODE_SIMPLE:
        FireBulletFan(x, y, angle, t / 9 + 0.5, 10, DegToRad(36), bullet44, 4, 1, 1.5, 0, s, 1.0,
                      false);
        break;
    case MODE_ORIGINAL:
        FireBulletFan(x, y, angle, t / 18 + 0.5, 15, DegToRad(24), bullet10_R, 4, 1, 1.5, 0, s,
                      0.7, false);
        break;
    default:
        // 28 bullets 12.857 degrees apart close the circle, as 15 × 24 and 10 × 36 do in the other
        // modes.
        FireBulletFan(x, y, angle, t / 18 + 0.5, 28, DegToRadF(12.857142857142858), bullet10_B, 4, 1,
                      1.5, 0, s, 0.7, false);
        break;
    }
}

} // namespace

// In place only while the slot holds an active object whose parent is this ship and whose death
// routine is the armour's, so a reused slot is not mistaken for the armour.
bool BattleshipArmourInPlace(const CMover* s) {
    const CMover* a = s->children[BATTLESHIP_ARMOUR];
    return a && a->IsActive() && a->parent == s && a->onDestroyed == BattleshipArmourDeath;
}

void SpawnMiddleEnemy08(double x, double y, double vx, double vy) {
    CEnemy* s = AllocObject(gameWorld.largeEnemies);
    if (!s) return;
    s->Init(x, y, vx, vy, middleEnemy08_main);
    s->SetLife(gameMode == MODE_UNLIMITED ? 300000 : 212500);
    s->imageIndex = 1; // armoured
    s->scoreValue = 47200;
    s->itemDrops = 100;
    s->layer = 17;
    s->boxLeft = s->boxRight = 74;
    s->boxTop = s->boxBottom = 64;
    s->update = BattleshipUpdate;
    s->draw = DrawBattleship;
    s->onDestroyed = BattleshipDeath;

    AttachBattleshipArmour(s, BATTLESHIP_ARMOUR);
    AttachBattleshipCannonA(15, 19, s, BATTLESHIP_CANNON_A);
    AttachBattleshipCannonA(-15, 19, s, BATTLESHIP_CANNON_A + 1);
    AttachBattleshipMiniCannon(50, 28, s, BATTLESHIP_MINI_CANNON);
    AttachBattleshipMiniCannon(-50, 28, s, BATTLESHIP_MINI_CANNON + 1);
    AttachBattleshipCannonB(27, -44, s, BATTLESHIP_CANNON_B);
    AttachBattleshipCannonB(-27, -44, s, BATTLESHIP_CANNON_B + 1);
    AttachBattleshipLaserCannon(45, -94, s, BATTLESHIP_LASER_CANNON);
    AttachBattleshipLaserCannon(-45, -94, s, BATTLESHIP_LASER_CANNON + 1);
    // A part whose pool was full is missing; the rest carry on.
    for (int32_t i = FIRST_DECK_PART; i <= LAST_DECK_PART; i++)
        if (CMover* p = s->children[i]) p->SetLife(p->maxLife * ENTRY_FACTOR);

    PlaySe(directSounds[17]); // myDirect02
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]); // myDirect01
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]);
    s->maxLocks = 0;
    for (const LockPoint& p : LOCK_POINTS)
        AttachTimedHitPart(s, p.dx, p.dy, p.limit, 1, 0, LOCK_POINT_TIME, PART_LIFE);
}

CMover* AttachBattleshipArmour(CMover* ship, int32_t slot) {
    CMover* a = AttachPart(false, ship, slot, middleEnemy08_main, 0, 0, 1, PART_LIFE, 16000,
                           UpdateAttachedPart, BattleshipArmourDeath);
    if (a) a->imageIndex = 2; // the plate's picture
    return a;
}

CMover* AttachBattleshipCannonA(double dx, double dy, CMover* ship, int32_t slot) {
    return AttachTurningPart(false, ship, slot, spiderTank01_cannon, dx, dy, 1.75, PART_LIFE, 0,
                             BattleshipCannonAUpdate, BattleshipPartDeath);
}

CMover* AttachBattleshipCannonB(double dx, double dy, CMover* ship, int32_t slot) {
    CMover* c = AttachTurningPart(false, ship, slot, spiderTank02_cannon, dx, dy, 1, PART_LIFE, 0,
                                  BattleshipCannonBUpdate, BattleshipPartDeath);
    // Odd serials keep FACING_DOWN.
    if (c && c->serial % 2 == 0) { // spins from facing up
        c->imageIndex = 0;
        c->Turn(DegToRad(180));
    }
    return c;
}

CMover* AttachBattleshipMiniCannon(double dx, double dy, CMover* ship, int32_t slot) {
    return AttachTurningPart(false, ship, slot, cannon_miniCannon, dx, dy, 1, PART_LIFE, 0,
                             BattleshipMiniCannonUpdate, BattleshipPartDeath);
}

CMover* AttachBattleshipLaserCannon(double dx, double dy, CMover* ship, int32_t slot) {
    // The only part attached on the ground side, with its own life and score and a 32-pixel box.
    CMover* t = AttachTurningPart(true, ship, slot, laserCannon01, dx, dy, 1, 4810, 18400,
                                  BattleshipLaserCannonUpdate, BattleshipPartDeath);
    if (t) t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = 32;
    return t;
}

void BattleshipUpdate(CMover* s) {
    s->Move(512, 1000, 512, false, false);
    s->x -= gameWorld.stageContext.scrollVX / 2; // follows half the stage's sideways scroll
    // vy eases down toward 0.2 from above and is nudged up below 0.1, so the hull keeps drifting
    // slowly downward.
    if (s->vy > 0.2) s->vy *= 0.94;
    if (s->vy < 0.1) s->vy += 0.05;
    // For the first 200 steps, sideways speed above 0.6 decays.
    if (s->age < 200 && std::fabs(s->vx) > 0.6) s->vx *= 0.97;
    if (s->age == DIVISION_AGE) {
        DivideLife(s);
        // A fallen part's slot may hold an unrelated object by now.
        for (int32_t i = FIRST_DECK_PART; i <= LAST_DECK_PART; i++)
            if (CMover* p = LivePart(s, i)) DivideLife(p);
    }
    // Steers toward x = 360 with a 10-pixel dead band, adding speed only while it is under 0.6 in
    // that direction.
    if (360 - s->x > 10 && s->vx < 0.6) s->vx += 0.01;
    else if (360 - s->x < -10 && s->vx > -0.6) s->vx -= 0.01;
    if (s->y > 420) { // sinking out of the bottom: no more fire
        s->vy += 0.05;
        return;
    }
    // While armoured, the hull neither fires nor advances its timer.
    if (BattleshipArmourInPlace(s)) return;
    if (s->timer > 150 && s->age % 4 == 0) RingFire(s);
    // After its first run up, the timer loops from 70 to 320, 251 steps. The ring fires on every
    // 4th step during the 170 steps above 150.
    if (++s->timer > 320) s->timer = 70;
}

void BattleshipSinking(CMover* s) { SinkLargeShip(s, BATTLESHIP_SINKING); }

void DrawBattleship(CMover* s) {
    // The flame size cycles 2, 2.5 and 3 over ages 0, 1 and 2.
    DrawThrusterFlames(s, FLASH_BLUE, (s->age % 3 + 4) / 2.0, 0, SHIP_FLAMES);
    if (BattleshipArmourInPlace(s)) {
        DrawObject(s);
        // The glow is drawn right after the armour slot, so it sits above the armour but below the
        // parts in later slots.
        for (int32_t i = 0; i < BATTLESHIP_PARTS; i++) {
            if (CMover* p = LivePart(s, i)) DrawObjectDamaged(p);
            if (i == BATTLESHIP_ARMOUR)
                DrawPulsingImage(s->x, s->y - 5, 3, 0.5, 1, gameWorld.stageContext.STAGE_COUNTER);
        }
    } else {
        DrawObjectDamaged(s);
        for (int32_t i = 0; i < BATTLESHIP_PARTS; i++)
            if (CMover* p = LivePart(s, i)) p->drawAsPart(p);
    }
    // The core is drawn last, 110 above the centre, cycling through five frames by age.
    DrawImageRotatedF(static_cast<float>(s->x), static_cast<float>(s->y - 110), 1, 0,
                      middleEnemy08_core[s->age % 5], 1, 0);
}

void BattleshipDeath(CMover* s) {
    PlayLargeBlastChord();
    SpawnEffectBright(s->x, s->y, redRing, 4, 19, 0.3, EffectBurst); // shockWave320
    SpawnEffectBright(s->x, s->y, redRing, 4, 19, 0.3, EffectBurst);
    SpawnExplosionBurst(s->x, s->y, s->vx, s->vy, 19);
    SpawnEffect(s->x, s->y, redRing, 3, 19, 0.6, EffectGrowFade); // blastLight128
    ScatterLargeDebris(s->x, s->y, hahen_blue);
    CancelBullets(s, 10, 1, 2);
    StartScreenShake(10, 1);
    TurnIntoWreck(s, BattleshipSinking);
    s->vx *= 0.2;
    s->vy = 0.5;
    s->animFrames = 1;
    // As a sinking wreck it moves to layer 18 and drifts down at 0.5 with a fifth of its sideways
    // speed.
    s->layer = 18;
}

void BattleshipCannonAUpdate(CMover* c) {
    UpdateAttachedPart(c);
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    if (LowOrAbove(c)) return;
    c->timer += 1; // it never fires
}

void BattleshipMiniCannonUpdate(CMover* c) {
    UpdateAttachedPart(c);
    TurnTowardShip(c);
    TurnFrameTowardAngle(c);
    if (LowOrAbove(c)) return;
    c->timer += 1;
    // Only original mode fires, every 50 steps: a two-bullet fan and a one-bullet fan from the
    // same muzzle.
    if (gameMode != MODE_ORIGINAL || c->age % 50 != 0) return;
    const int32_t f = c->imageIndex;
    const double x = c->x + miniCannonMuzzleX[f], y = c->y + miniCannonMuzzleY[f];
    FireBulletFan(x, y, Dir32ToRad(f), 1.54, 2, DegToRadF(1.5), bullet10_B, 4, 1, 1.5, 0, c, 0.6,
                  false);
    FireBulletFan(x, y, Dir32ToRad(f), 1.6, 1, DegToRad(2), bullet10_B, 4, 1, 1.5, 0, c, 0.6,
                  false);
}

void BattleshipCannonBUpdate(CMover* c) {
    UpdateAttachedPart(c);
    TurnFrameTowardAngle(c);
    if (LowOrAbove(c)) return;
    c->timer += 1;
    const int32_t f = c->imageIndex;
    // Both muzzles sit 18 pixels below their table offsets.
    const Point m1{c->x + twinCannonMuzzle1X[f], c->y + twinCannonMuzzle1Y[f] + 18};
    const Point m2{c->x + twinCannonMuzzle2X[f], c->y + twinCannonMuzzle2Y[f] + 18};
    switch (gameMode) {
    case MODE_ORIGINAL:
        // Original and unlimited modes spin the cannon with Rotate and fire along PI minus its
        // angle; the other modes track the ship.
        c->Rotate();
        // Serials one apart shift the firing step by 10 mod 7 = 3, so the cannons do not fire
        // together.
        if ((c->serial * 10 + c->age) % 7 != 0) return;
        PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
        // Three rows from each muzzle at speeds 2.75, 2.55 and 2.35, with sizes 1, 0.9 and 0.8.
        for (int i = 0; i < 3; i++)
            for (const Point& m : {m1, m2})
                FireBulletWithFlash(m.x, m.y, PI_F - c->angle, 2.75 - 0.2 * i, bullet40, 6, 1, 1.0,
                                    0, c, 1 - 0.1 * i, false);
        break;
    case MODE_UNLIMITED:
        c->Rotate();
        if (c->age % 5 != 0) return;
        PlaySe(enemyFireSounds[4]);
        for (int i = 0; i < 2; i++)
            for (const Point& m : {m1, m2})
                FireBulletFan(m.x, m.y, PI_F - c->angle, 3 - 0.2 * i, 3, DegToRad(10), bullet40, 6,
                              1, 1.0, 0, c, 1 - 0.1 * i, false);
        break;
    default:
        TurnTowardShip(c);
        // Ages 32, 36, up to 56 of each 60-step cycle: seven shots from each muzzle.
        if (c->age % 60 <= 30 || c->age % 4 != 0) return;
        PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
        for (const Point& m : {m2, m1})
            FireBulletWithFlash(m.x, m.y, AngleToShip(c->x, c->y), 5, bullet29, 6, 1, 1.0, 0, c,
                                1.2, false);
        break;
    }
}

void BattleshipLaserCannonUpdate(CMover* t) {
    FollowParentUntilDead(t);
    TurnFrameTowardAngle(t);
    // While this low test holds, the cannon neither fires nor turns.
    if (CheckNearOrOutside(t, false, false, true, 0)) return;
    // Pinned at age 200, beat stays at 200: never 0, so no laser, and above 129, so it keeps
    // turning toward the ship.
    if (BattleshipArmourInPlace(t->parent)) t->age = HELD_LASER_AGE;
    const int32_t f = t->imageIndex;
    const int32_t ex = laserCannonEmitterX[f], ey = laserCannonEmitterY[f];
    const int32_t beat = t->age % LASER_CYCLE;
    switch (gameMode) {
    case MODE_SIMPLE: // straight down, never turning
        if (beat == 0) SpawnEnemyLaser(t, ex, ey, DegToRad(90), 6, 90, 0, 0.8);
        return;
    case MODE_ORIGINAL:
        if (beat == 0) SpawnEnemyLaser(t, ex, ey, Dir32ToRad(f), 6, 90, 0, 0.8);
        break;
    default:
        // Three beams: straight ahead and three direction images to either side.
        if (beat == 0)
            for (const int32_t d : {f, f - 3, f + 3})
                SpawnEnemyLaser(t, ex, ey, Dir32ToRad(d), 8, 50, 0, 0.8);
        break;
    }
    // At beat 0 the turn comes after the spawn, so the beam leaves along the previous aim.
    if (beat < 1 || beat > 129) TurnTowardShip(t); // holds its aim while its laser runs
}

void BattleshipArmourDeath(CMover* a) {
    CMover* s = a->parent;
    PlayLargeBlastChord();
    SpawnEffectBright(a->x, a->y, redRing, 4, 18, 0.3, EffectBurst); // shockWave320
    SpawnEffectBright(a->x, a->y, redRing, 4, 18, 0.3, EffectBurst);
    SpawnExplosionBurst(a->x, a->y, a->vx, a->vy, 18);
    SpawnEffect(a->x, a->y, redRing, 3, 18, 0.6, EffectGrowFade); // blastLight128
    ScatterLargeDebris(a->x, a->y, hahen_blue);
    CancelBullets(a, 1, 1, 2);
    StartScreenShake(10, 1);
    a->Kill();
    // The open deck: only a band at the bow takes shots.
    s->imageIndex = 0;
    s->boxTop = 128;
    s->boxBottom = -96;
    s->maxLocks = 0;
    // The hull is kicked down at 2 if the armour died above y = 150; otherwise it is pushed up at
    // 1.
    s->vy = a->y < 150 ? 2 : -1;
    AttachHitPart(s, 0, -120, 64, 1, 0);
    AttachTargetMark(s, 0, -96);
    SpawnCarriedTank(-20, 32, s, 0);
    SpawnCarriedTank(20, 29, s, 1);
    SpawnCarriedTank(-27, -26, s, 2);
    SpawnCarriedTank(27, -28, s, 3);
}

// Every deck part dies like a mini cannon.
void BattleshipPartDeath(CMover* p) { MiniCannonDeath(p); }
