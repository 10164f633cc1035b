/*
 * Runs a ship guarded by eight orbiting drones, and a separate bit that flies a fixed loop. The
 * ship enters with damped speed, and at age 21 it switches to its attack update and spawns the
 * drones into its children slots, each drone keeping the ship as parent. Drones orbit the parent
 * and vanish once its life drops below 1. Each drone killed adds to the ship's factorX and cuts
 * its life by a tenth, and factorX shortens the ship's fire interval. A dead ship becomes a wreck
 * that bursts for a while and then vanishes. The falling bit lives in bosses, rises, then loops
 * six legs firing from its muzzle.
 */
#include "enemies/heavy_ship.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/turret_tables.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/break_modes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"

namespace {

// The number of drones spawned at age 21, one per children slot from 0 to 7.
constexpr int32_t DRONES = 8;
constexpr int32_t SHIP_LAYER = 18;
constexpr int32_t WRECK_LAYER = 17;
// Each drone lost shortens the ship's fire interval by this many steps.
constexpr double DRONE_LOSS_PACE = 6;

// Fire sound shared by the ship, the drones and the falling bit.
SoundHandle& Bosu27() { return enemyFireSounds[4]; }

// The shared bit art: four animation blocks of 32 directions, facing up.
void SetUpBit(CMover* b) {
    b->imageCount = 128;
    b->animFrames = 4;
    b->animPeriod = 2;
    b->angle = DegToRad(270);
    b->angularSpeed = DegToRad(3);
    // A drone overrides this with 3000 right after the call.
    b->SetLife(gameMode == MODE_SIMPLE ? 2000 : 4000);
    b->maxLocks = 64;
    b->itemDrops = 0;
    b->draw = DrawBit;
    SetBox(b, 16, 16, 16, 16);
}

// The frame within a 32-direction block. The offset table holds 32 x values followed by 32 y
// values, read by MuzzleX and MuzzleY.
int32_t Direction(const CMover* b) { return b->imageIndex % 32; }
double MuzzleX(const CMover* b) { return b->x + directionMuzzleOffsets[Direction(b)]; }
double MuzzleY(const CMover* b) { return b->y + directionMuzzleOffsets[Direction(b) + 32]; }

struct Fan {
    double speed;
    int32_t count;
    int32_t spreadDegrees;
    double size;
};

// All three fans share the same muzzle point and heading and differ only in speed, count, spread
// and size.
void FireBitFans(CMover* b, const Fan (&fans)[3]) {
    PlaySe(Bosu27());
    ImageHandle* images = gameMode == MODE_SIMPLE ? bullet09_R : bullet41;
    for (const Fan& f : fans)
        FireBulletFan(MuzzleX(b), MuzzleY(b), Dir32ToRad(Direction(b)), f.speed, f.count,
                      DegToRad(f.spreadDegrees), images, 4, 1, 1.5, 0, b, f.size, false);
}

// Shared by the drone and the falling bit.
void BitBlast(CMover* b) {
    PlaySe(enemyBlastSounds[7]); // middleEnemy01/don10_b
    PlaySe(enemyBlastSounds[8]); // middleEnemy01/bom33
    SpawnExplosionBurst(b->x, b->y, b->vx, b->vy, 17);
    SpawnEffect(b->x, b->y, redRing, 5, b->layer, 0.6, EffectGrowFade);
    SpawnEffectBright(b->x, b->y, redRing, 4, b->layer, 0.15, EffectBurst);
    SpawnEffectBright(b->x, b->y, redRing, 4, b->layer, 0.15, EffectBurst);
}

// Runs after KillRewarded, so these effects follow the reward.
void BitBlastAfterReward(CMover* b) {
    SpawnExplosion(b->x, b->y, b->vx, b->vy, 1, 2, b->layer, blast01);
    PlaySe(enemyBlastSounds[0]); // zakoFly01/bom25
    ScatterParticles(b->x, b->y, 6, 1, 1, 1, hahen_red, 0, 6);
}

void ShipBlastSounds() {
    PlaySe(enemyBlastSounds[5]);  // zakoTank02/bom19_a
    PlaySe(enemyBlastSounds[6]);  // zakoTank01/bom17_a
    PlaySe(enemyBlastSounds[11]); // middleEnemy02/don03
    PlaySe(enemyBlastSounds[12]); // middleEnemy02/bom20_c
}

void RedDebrisAround(const CMover* s) {
    // One central spray plus four smaller ones at the corners 30 units out.
    ScatterParticlesXY(s->x, s->y, 8, 8, 1, 1, 1.5, hahen_red, 1, 8);
    for (const int32_t dx : {30, -30})
        for (const int32_t dy : {-30, 30})
            ScatterParticlesXY(s->x + dx, s->y + dy, 5, 5, 1, 1, 1, hahen_red, 1, 6);
}

} // namespace

CMover* SpawnMiddleEnemy13(double x, double y, double vx, double vy) {
    CEnemy* s = AllocObject(gameWorld.largeEnemies);
    if (!s) return nullptr;
    s->Init(x, y, vx, vy, middleEnemy13_main);
    s->SetLife(64000);
    s->scoreValue = 23000;
    s->boxLeft = s->boxRight = 48;
    s->boxTop = s->boxBottom = 64;
    s->hitMode = HIT_NORMAL;
    s->maxLocks = 64;
    s->itemDrops = 30;
    s->layer = SHIP_LAYER;
    s->animFrames = s->imageCount = 8;
    s->animPeriod = 1;
    s->altitude = 50;
    s->shadowImages = middleEnemy13_shadow;
    AttachShadow(s, 0.4, 3);
    s->update = MiddleEnemy13Enter;
    s->draw = DrawMiddleEnemy13;
    s->onDestroyed = MiddleEnemy13Death;
    PlaySe(directSounds[17]); // myDirect02
    PlaySe(directSounds[17]);
    PlaySe(directSounds[16]); // myDirect01
    return s;
}

void MiddleEnemy13Enter(CMover* s) {
    // Each axis is damped only while its speed is above 1, so the ship settles at about 1 rather
    // than stopping.
    if (std::fabs(s->vx) > 1) s->vx *= 0.97;
    if (std::fabs(s->vy) > 1) s->vy *= 0.97;
    s->Move(512, 256, 256, false, false);
    // Only age 21 passes, so the drones are spawned exactly once.
    if (s->age != 21) return;
    s->hitMode = HIT_NORMAL;
    s->update = MiddleEnemy13Attack;
    for (int32_t i = 0; i < DRONES; i++) SpawnMiddleEnemy13Drone(s, i);
    // Starting left of 360 shortens the fire interval by 2 steps.
    if (s->x < 360) s->factorX = 2;
}

void MiddleEnemy13Attack(CMover* s) {
    s->Move(256, 256, 256, false, false);
    s->timer += 1;
    // A 400-step cycle of four 100-step legs. The third chases the player slowly.
    const int32_t p = s->age % 400;
    if (p < 100) AccelerateToward(s, 440, 100, 2, 0.02);
    else if (p < 200) AccelerateToward(s, 280, 125, 2.4, 0.02);
    else if (p < 300) AccelerateToward(s, gameWorld.playerShip.x, gameWorld.playerShip.y, 1, 0.01);
    else AccelerateToward(s, 360, 110, 2.2, 0.04);
    // After age 1000 vx grows by 0.1 each step, on top of the steering.
    if (s->age > 1000) s->vx += 0.1;

    // With factorX set to 2 and all eight drones lost, factorX is 50, and the ship fires every 40
    // steps.
    const int32_t interval = 90 - static_cast<int32_t>(s->factorX);
    // The zero test keeps the modulo from dividing by zero. Simple mode never fires from the ship.
    if (gameMode == MODE_SIMPLE || interval == 0 || s->age % interval != 0) return;
    PlaySe(Bosu27());
    const auto fan = [s](int32_t degrees, int32_t count, int32_t spread) {
        FireBulletFan(s->x, s->y + 36, DegToRad(degrees), 2, count, DegToRad(spread), bullet31, 4,
                      1, 1, 0, s, 1, false);
    };
    // Original fires two 20-bullet fans, at 0 and 180 degrees. Other modes fire four 18-bullet
    // fans spaced 90 degrees apart.
    if (gameMode == MODE_ORIGINAL) {
        fan(0, 20, 5);
        fan(180, 20, 5);
    } else {
        for (const int32_t degrees : {0, 180, 270, 90}) fan(degrees, 18, 3);
    }
}

void DrawMiddleEnemy13(CMover* s) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    // The scale cycles 2, 7/3 and 8/3.
    const double scale = (s->age % 3 + 6) / 3.0;
    static constexpr struct {
        double dx, dy, angle;
    } kGlows[] = {{50, 20, 3 * PI_F / 4}, {-50, 20, 5 * PI_F / 4}, {25, 65, 0}, {-25, 65, 0}};
    for (int32_t i = 0; i < 4; i++) {
        // The last two glows ignore their table angle and use 160 and 200 degrees.
        const double angle = i < 2 ? kGlows[i].angle : DegToRad(i == 2 ? 160 : 200);
        DrawImageRotatedF(static_cast<float>(s->x + kGlows[i].dx),
                          static_cast<float>(s->y + kGlows[i].dy), scale, angle, flush_R[1], 1,
                          0); // flush_B
    }
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawObjectDamaged(s);
}

void MiddleEnemy13Death(CMover* s) {
    ShipBlastSounds();
    SpawnEffectBright(s->x, s->y, redRing, 4, SHIP_LAYER, 0.3, EffectBurst);
    SpawnEffectBright(s->x, s->y, redRing, 4, SHIP_LAYER, 0.3, EffectBurst);
    for (const auto& [dx, scale] : {std::pair{80.0, 1.0}, {-80.0, 1.0}, {50.0, 1.5}, {-50.0, 1.5}})
        SpawnExplosion(s->x + dx, s->y, s->vx, s->vy, scale, 2, SHIP_LAYER,
                       BreakMarkBlastFrames());
    SpawnExplosionBurst(s->x, s->y, s->vx, s->vy, SHIP_LAYER);
    SpawnEffect(s->x, s->y, redRing, 3, SHIP_LAYER, 0.6, EffectGrowFade);
    RedDebrisAround(s);
    CancelBullets(s, 1, 1, 2);
    StartScreenShake(10, 1);
    TurnIntoWreck(s, MiddleEnemy13Wreck);
    s->vx *= 0.2;
    s->vy = 0.5;
    // Set after TurnIntoWreck, so the wreck layer holds.
    s->layer = WRECK_LAYER;
}

void MiddleEnemy13Wreck(CMover* s) {
    s->Move(200, 200, 200, false, false);
    WobbleX(s, 2);
    s->ChangeBrightness(3);
    s->altitude -= 0.5;
    s->vy += 0.01;
    // Below age 80, every 6 steps, two random explosions go off inside the enlarged box.
    if (s->age < 80 && s->age % 6 == 0) {
        // These end up holding the second explosion's position, so the ring marks that spot.
        double lastX = s->x, lastY = s->y;
        for (int32_t i = 0; i < 2; i++) {
            const int32_t dx = RandomRange(s->boxLeft + 10, -s->boxRight - 10);
            const int32_t dy = RandomRange(s->boxTop + 10, -s->boxBottom - 10);
            const double scale = RandomRange(5, 15) / 10.0;
            const int32_t period = RandomRange(1, 3);
            lastX = s->x + dx;
            lastY = s->y + dy;
            SpawnExplosion(lastX, lastY, 0, -3, scale, period, 18, blast01);
        }
        SpawnEffect(lastX, lastY, redRing, 3, 18, 1, EffectGrowFade);
        PlaySe(enemyBlastSounds[RandomRange(1, 3)]);
        PlaySe(enemyBlastSounds[RandomUpTo(10)]);
    }
    // At age 111 the final blast plays and the object vanishes.
    if (s->age < 111) return;
    ShipBlastSounds();
    SpawnExplosionBurst(s->x, s->y, s->vx, s->vy, WRECK_LAYER);
    SpawnEffect(s->x, s->y, redRing, 3, WRECK_LAYER, 1, EffectGrowFade);
    for (const double scale : {0.5, 0.3, 0.5, 0.3})
        SpawnEffectBright(s->x, s->y, redRing, 4, WRECK_LAYER, scale, EffectBurst);
    for (int32_t i = 0; i < 20; i++) {
        const int32_t period = RandomRange(1, 4);
        const double scale = RandomRange(10, 1) / 10.0;
        const int32_t vy = RandomRange(15, -15);
        const int32_t vx = RandomRange(15, -15);
        const int32_t dy = RandomRange(20, -20);
        const int32_t dx = RandomRange(20, -20);
        SpawnExplosion(s->x + dx, s->y + dy, vx, vy, scale, period, WRECK_LAYER, blast01);
    }
    ScatterParticles(s->x, s->y, 8, 1, 1, 1.5, hahen_red, 0, 12);
    ScatterParticles(s->x, s->y, 6, 1, 1, 1, hahen_parts01, 0, 6);
    StartScreenShake(15, 3);
    s->Vanish();
}

// The ship needs at least DRONES children slots. The parent link is what both BitDroneUpdate and
// BitDroneDeath read.
CMover* SpawnMiddleEnemy13Drone(CMover* ship, int32_t index) {
    CEnemy* d = AllocObject(gameWorld.airEnemies, false);
    if (!d) return nullptr;
    d->Init(ship->x, ship->y, 0, 0, bit);
    SetUpBit(d);
    d->SetLife(3000);
    d->scoreValue = 2000;
    d->hitMode = HIT_NORMAL;
    d->layer = SHIP_LAYER;
    d->factorX = 0; // the orbit's pulse grows in from nothing
    d->parent = ship;
    ship->children[index] = d;
    d->update = BitDroneUpdate;
    d->onDestroyed = BitDroneDeath;
    return d;
}

void BitDroneUpdate(CMover* d) {
    TurnTowardShip(d);
    TurnFrameTowardAngle(d);
    d->Move(256, 256, 256, false, true);
    CMover* ship = d->parent;
    // A dead ship removes its drones through Vanish, not KillRewarded.
    if (ship->life < 1) {
        d->Vanish();
        return;
    }
    d->speed += 0.001;
    // factorX rises 0.001 per step to a cap of 0.5, reached after 500 steps.
    d->factorX = std::min(d->factorX + 0.001, 0.5);
    // Reach grows by one every two steps and holds at 70 from age 140. Example: age 139 gives 69.
    const int32_t reach = d->age > 139 ? 70 : d->age / 2;
    const int32_t r = static_cast<int32_t>(PulseAlpha(d->age + 255, 1) * d->factorX) + reach;
    // serial modulo 8 times 45 degrees spreads the drones around the ship, and the angle then
    // advances at the drone's slowly rising speed.
    const double a = DegToRadF((d->serial % 8) * 45 + d->age * d->speed);
    d->x = ship->x + r * Cos(a);
    d->y = ship->y + r * Sin(a);
    // The layer swaps as the drone passes the ship's y, so it shows on one side of the hull or the
    // other.
    d->layer = ship->y > d->y ? 17 : 18;

    const int32_t age = d->age;
    switch (gameMode) {
    case MODE_SIMPLE:
        // Each drone fires every 40 steps at an offset of serial modulo 10, so the volleys are
        // staggered.
        if (age % 40 == d->serial % 10)
            FireBitFans(d, {{3.6, 2, 2, 0.8}, {3.8, 2, 1, 1}, {4, 1, 2, 1.2}});
        break;
    case MODE_ORIGINAL: {
        const int32_t k = d->serial % 8;
        const int32_t p = age % 120;
        // Each drone fires only inside a 70-step window starting at 2k in every 120. Example: k=3
        // allows p from 6 to 75, which gives volleys at p 10 to 70.
        if (age >= 120 && age % 10 == 0 && 2 * k <= p && p < 2 * k + 70)
            FireBitFans(d, {{5.4, 2, 2, 0.8}, {5.5, 2, 1, 0.8}, {5.6, 1, 2, 0.8}});
        break;
    }
    default:
        if (age >= 120 && age % 10 == 0)
            FireBitFans(d, {{2.6, 2, 2, 0.8}, {2.8, 2, 1, 0.8}, {3, 1, 2, 0.8}});
        break;
    }
}

void BitDroneDeath(CMover* d) {
    BitBlast(d);
    CMover* ship = d->parent;
    // Adds 6 to factorX, which takes 6 steps off the ship's interval. The life cut compounds, so
    // 64000 becomes 57600 after one drone.
    ship->factorX += DRONE_LOSS_PACE;
    ship->life = static_cast<int32_t>(ship->life * 0.9);
    d->KillRewarded(true);
    BitBlastAfterReward(d);
}

// Starts untouchable on layer 1 until FallingBitUpdate raises it.
CMover* SpawnFallingBit(double x, double y, double vx, double vy) {
    CEnemy* b = AllocObject(gameWorld.bosses);
    if (!b) return nullptr;
    b->Init(x, y, vx, vy, bit);
    SetUpBit(b);
    b->scoreValue = 5000;
    b->hitMode = HIT_NONE;
    b->layer = 1;
    b->update = FallingBitUpdate;
    b->onDestroyed = FallingBitDeath;
    PlaySe(directSounds[16]); // myDirect01
    return b;
}

void FallingBitUpdate(CMover* b) {
    // timer counts updates, so this rising phase lasts steps 0 to 79.
    if (b->timer <= 79) {
        // Rises from below, slows and turns back; touchable once high enough.
        if (std::fabs(b->vx) > 1) b->vx *= 0.97;
        // Below y 240 the climb slows. Once at or above it, vy grows by 0.2 each step, pulling the
        // bit back down, and it becomes hittable above y 190.
        if (b->y > 240) {
            b->vy *= 0.98;
        } else {
            b->vy += 0.2;
            b->layer = 17;
            if (b->y < 190) b->hitMode = HIT_NORMAL;
        }
    } else {
        static constexpr struct {
            int32_t until;
            double x, y, speed, accel;
        } kLegs[] = {{90, 320, 50, 2, 0.05},   {180, 460, 140, 2, 0.04}, {270, 260, 60, 2, 0.03},
                     {360, 460, 140, 2, 0.05}, {450, 240, 100, 3, 0.04}, {600, 400, 140, 2, 0.03}};
        // The first leg whose limit exceeds p applies. Example: p=200 falls in the third leg,
        // toward (260, 60).
        const int32_t p = b->age % 600;
        for (const auto& leg : kLegs)
            if (p < leg.until) {
                AccelerateToward(b, leg.x, leg.y, leg.speed, leg.accel);
                break;
            }
        const double heading = Dir32ToRad(Direction(b));
        if (gameMode == MODE_UNLIMITED) {
            // Unlimited mode fires a laser from the muzzle offset every 60 steps in place of
            // bullets.
            if (b->age % 60 == 0)
                SpawnEnemyLaser(b, directionMuzzleOffsets[Direction(b)],
                                directionMuzzleOffsets[Direction(b) + 32], heading, 10, 40, 1, 0.6);
        } else if (b->age % (gameMode == MODE_SIMPLE ? 60 : 30) == 0) {
            PlaySe(Bosu27());
            const bool simple = gameMode == MODE_SIMPLE;
            FireBulletFan(MuzzleX(b), MuzzleY(b), heading, 3, 1, DegToRad(2),
                          simple ? bullet09_R : bullet41, 4, 1, 1.5, 0, b, simple ? 1 : 1.2, false);
        }
    }
    // The bits fly off once the final-boss entry has begun.
    if (gameWorld.stageController == gameHooks.finalBossEntryController) b->vx *= 1.04;
    TurnTowardShip(b);
    TurnFrameTowardAngle(b);
    b->timer += 1;
    b->Move(256, 256, 256, false, true);
}

void FallingBitDeath(CMover* b) {
    BitBlast(b);
    b->KillRewarded(true);
    BitBlastAfterReward(b);
}

void DrawBit(CMover* b) {
    DrawObjectPulsingImage(b, 5, 0.4, 8);
    DrawObjectDamaged(b);
}
