// Stage 5's boss from its third phase on: the burning hull, the twelve arm
// units with their chains and bits, the last form that falls and bounces on
// the floor of the field, and the destruction that ends the stage or hands
// over to the final boss.
#include <algorithm>
#include <array>
#include <initializer_list>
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
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "player/stars.h"
#include "presentation/banners_flashes.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/final_boss.h"
#include "stages/stage5_boss_parts.h"
#include "stages/stage5_objects.h"

namespace {

// One attachment point per arm index. dx and dy are the arm's offset from the body, frame is the
// arm's picture and the base for its chain links, and bitDirection is the 32-step direction the
// bit starts facing.
struct Socket {
    double dx, dy;
    ImageHandle* images;
    int32_t frame, bitDirection;
};
// Entries 0 to 4 are the right side. Entries 5 to 9 mirror them with dx negated and bitDirection
// as 32 minus the right one (31 and 1, 28 and 4). Entries 10 and 11 are the lower pair.
const Socket kSockets[STAGE5_BOSS_ARMS] = {
    {46, -128, arm_008, 8, 31},  {104, -108, arm_022, 6, 28}, {138, -29, arm_050, 4, 24},
    {109, 26, arm_076, 4, 20},   {41, -16, arm_076, 9, 20},   {-46, -128, arm_008, 8, 1},
    {-104, -108, arm_022, 6, 4}, {-138, -29, arm_050, 4, 8},  {-109, 26, arm_076, 4, 12},
    {-41, -16, arm_076, 9, 12},  {110, 87, arm_076, 0, 20},   {-110, 87, arm_076, 0, 12}};

// Where a bit drifts from its socket, by the third of its 300-step cycle.
struct Drift {
    // Index 0, 1 or 2 is the third, computed in Stage5BossBitUpdate as age % 300 / 100.
    int8_t dx[3], dy[3];
};
// The left entries 5 to 9 negate the dx of their right partners, matching the socket table's
// mirroring.
constexpr Drift kDrift[STAGE5_BOSS_ARMS] = {
    {{0, 25, -10}, {0, -40, -30}},  {{0, 25, -10}, {0, -40, -30}},  {{10, 30, 0}, {-10, -40, -25}},
    {{10, 30, 0}, {20, -20, 0}},    {{10, 30, -10}, {16, -16, -16}}, {{0, -25, 10}, {0, -40, -30}},
    {{0, -25, 10}, {0, -40, -30}},  {{-10, -30, 0}, {-10, -40, -25}}, {{-10, -30, 0}, {20, -20, 0}},
    {{-10, -30, 10}, {16, -16, -16}}, {{10, 30, 20}, {16, 24, 8}},   {{-10, -30, -20}, {16, 24, 8}}};

// every is the age period between lasers. The other four fields go straight into SpawnEnemyLaser.
struct BitLaser {
    int32_t every;
    double speed;
    int32_t lifetime, colour;
    double scale;
};
// MODE_SIMPLE and any mode not listed take the default row, which fires least often (every 160
// steps).
BitLaser BitLaserOfMode() {
    switch (gameMode) {
    case MODE_ORIGINAL: return {120, 6, 60, 2, 0.6};
    case MODE_UNLIMITED: return {120, 10, 40, 1, 0.8};
    default: return {160, 5, 60, 0, 0.6};
    }
}

// The arm's parent is always the body, set in SpawnStage5BossArm.
CMover* Body(const CMover* arm) { return arm->parent; }

// Each leg is {end, targetX, targetY, two AccelerateToward factors}, and the first leg whose end
// exceeds age % cycle is used. Example: cycle 800 with ends 270, 540 and 800 at age 1400 gives p =
// 600, so the third leg applies. Every call here ends its last leg at the cycle, so one leg always
// applies.
void Steer(CMover* b, int32_t cycle, std::initializer_list<std::array<double, 5>> legs) {
    const int32_t p = b->age % cycle;
    for (const auto& l : legs)
        if (p < l[0]) {
            AccelerateToward(b, l[1], l[2], l[3], l[4]);
            return;
        }
}

// Returns the phase clock after incrementing it, so the first step of a phase sees 1. Every phase
// that uses it resets timer to 0 on entry.
int32_t MoveFar(CMover* b) {
    b->Move(STAGE5_FAR, STAGE5_FAR, STAGE5_FAR, false, true);
    return ++b->timer;
}

// Fires from the empty socket q, aimed at the ship; modes other than Original and Unlimited fire
// nothing here.
void SocketFire(CMover* b, int32_t q, int32_t t) {
    const double sx = b->x + kSockets[q].dx, sy = b->y + kSockets[q].dy;
    const double aim = AngleToShip(sx, sy);
    if (gameMode == MODE_ORIGINAL) {
        // Each socket has its own step in a 30-step cycle. Example: q = 3 fires when t % 30 is 6,
        // and q = 11 at 22.
        if (t % 30 != 2 * q) return;
        PlaySe(Stage5Bosu27());
        FireBulletFan(sx, sy, aim, 2.0, 1, 0, bullet43, 4, 1, 2.0, 0, b, 1.0, true);
    } else if (gameMode == MODE_UNLIMITED) {
        if (t % 36 != 0) return;
        PlaySe(Stage5Bosu26());
        // One draw is shared by all nine fans of the burst, so they fly at the same speed.
        const double bonus = RandomUpTo(10) * 0.1;
        // Eight fans start on a ring of radius 12 around the socket, at 0, 45, … 315 degrees, all
        // aimed at the ship from the socket's centre.
        for (int32_t i = 0; i < 8; i++) {
            const DegreeEntry& d = DegreeTable[i * 45];
            FireBulletFan(sx + 12 * d.cos, sy + 12 * d.sin, aim, 2 + bonus, 1, DegToRad(25),
                          bullet43, 4, 1, 1.0, 0, b, 0.5, false);
        }
        FireBulletFan(sx, sy, aim, 2 + bonus, 1, DegToRad(25), bullet58, 4, 1, 1.0, 0, b, 0.6, false);
    }
}

} // namespace

// --- Arm phase -------------------------------------------------------------------

void Stage5BossArmPhase(CMover* b) {
    // Three 800-step legs carry the body between three target points.
    Steer(b, 800, {{270, 360, 170, 0.5, 0.005}, {540, 405, 185, 0.5, 0.005}, {800, 315, 200, 0.5, 0.005}});
    b->Move(128, 1024, 512, false, true);
    const int32_t t = ++b->timer;
    // A socket with an active arm is skipped. A missing or inactive one is refilled or fires in
    // the arm's place.
    for (int32_t q = 0; q < STAGE5_BOSS_ARMS; q++) {
        const CMover* arm = b->children[q];
        if (arm && arm->IsActive()) continue;
        // Timer runs 1 to 251, then restarts. Respawns therefore fall at t = 20 and t = 220. Steps
        // 21–199 and 221–251 fire, and steps 1–19 and 200–219 are quiet.
        if (t % 200 == 20) {
            const Socket& s = kSockets[q];
            SpawnStage5BossArm(b, s.dx, s.dy, s.images, q);
        } else if (t % 200 > 20) {
            SocketFire(b, q, t);
        }
    }
    if (t > 250) b->timer = 0;
}

// Returns nullptr when the pool is full. The caller ignores the result and simply retries on the
// next respawn step.
CMover* SpawnStage5BossArm(CMover* b, double dx, double dy, ImageHandle* images, int32_t index) {
    CEnemy* a = AllocObject(world.airEnemies, false);
    if (!a) return nullptr;
    a->Init(b->x + dx, b->y + dy, 0, 0, images);
    a->factorX = dx;
    a->factorY = dy;
    a->angle = b->angle;
    a->layer = 17;
    // A huge life with no locks, score or drops leaves the bit as the part that matters; the arm
    // goes when its bit goes.
    a->SetLife(1000000);
    a->maxLocks = a->scoreValue = a->scoreValue2 = a->itemDrops = 0;
    a->parent = b;
    // Filling the body's slot makes Stage5BossArmPhase skip this socket while the arm stays
    // active.
    b->children[index] = a;
    // The arm's timer is not a clock but its socket index. The bit, the drawing and the drift
    // table all read it.
    a->timer = index;
    a->animFrames = a->imageCount = 1;
    a->animPeriod = 1.0;
    // The socket's frame also sets the chain links' pictures in DrawStage5BossArm.
    a->imageIndex = kSockets[index].frame;
    a->boxLeft = a->boxRight = a->boxTop = a->boxBottom = 8;
    a->update = Stage5BossArmFollow;
    a->draw = DrawStage5BossArm;
    a->brightness = 64;
    // An arm without its bit is taken away before it is ever drawn.
    if (!SpawnStage5BossBit(a)) a->Vanish();
    PlaySe(Stage5Mecha33());
    return a;
}

// The bit is the arm's destructible target. It returns nullptr when the pool is full, and the arm
// then vanishes.
CMover* SpawnStage5BossBit(CMover* arm) {
    CEnemy* t = AllocObject(world.airEnemies, false);
    if (!t) return nullptr;
    t->Init(arm->x, arm->y, 0, 0, bit);
    t->animFrames = 4;
    t->imageCount = 128;
    t->animPeriod = 2.0;
    t->scale = 1.2;
    t->layer = 17;
    t->SetLife(240);
    t->scoreValue = 1000;
    t->scoreValue2 = 10;
    t->itemDrops = 1;
    t->maxLocks = 64;
    t->parent = arm;
    // Stage5BossArmFollow watches this slot, and the arm vanishes once the bit is gone or dead.
    arm->children[0] = t;
    t->imageIndex = kSockets[arm->timer].bitDirection;
    // angle holds the mirrored form of the frame's direction. The lasers take their heading from
    // imageIndex instead.
    t->angle = PI_F - Dir32ToRad(t->imageIndex);
    // This fast turn lasts only for the 60-step warm-up; at timer 60 it becomes 1 degree.
    t->angularSpeed = gameMode == MODE_UNLIMITED ? DegToRad(3) : DegToRadF(0.3);
    t->boxLeft = t->boxRight = t->boxTop = t->boxBottom = 18;
    t->update = Stage5BossBitUpdate;
    // The random age also offsets which drift third each bit is in.
    t->age = RandomUpTo(300); // staggers the bits' lasers
    t->drawAsPart = DrawObjectDamaged;
    t->brightness = 64;
    t->onDestroyed = Stage5BossBitDeath;
    return t;
}

// The arm is re-pinned to the body's offset every step, then moved with wide margins. It shares
// the body's hitMode.
void Stage5BossArmFollow(CMover* a) {
    const CMover* b = Body(a);
    a->x = b->x + a->factorX;
    a->y = b->y + a->factorY;
    a->Move(2048, 2048, 2048, false, true);
    a->hitMode = b->hitMode;
    const CMover* t = a->children[0];
    // Vanishing here is what frees the socket for the body's next respawn.
    if (!t || t->life <= 0 || !t->IsActive()) a->Vanish();
    a->ChangeBrightness(2);
}

// Sockets 5 to 9 and 11 (the left side) are drawn mirrored; 0 to 4 and 10 are not.
void DrawStage5BossArm(CMover* a) {
    SetDrawColorScale(a->brightness, a->brightness, a->brightness);
    const bool mirror = a->timer >= 5 && a->timer != 10;
    DrawObjectDamagedFlip(a, mirror);
    if (CMover* t = a->children[0]) {
        // The links sit at k/13 of the way from arm to bit. Example: k = 3 puts the first link at
        // 3/13 of the gap.
        static constexpr int32_t kLinks[5] = {3, 6, 9, 11, 12};
        for (int32_t n = 0; n < 5; n++) {
            const double k = kLinks[n];
            const double x = a->x + k * (t->x - a->x) / 13, y = a->y + k * (t->y - a->y) / 13;
            // Link n uses frame + n + 1, capped at 12. Example: frame 8 gives 9, 10, 11, 12, 12.
            DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), 1, 0,
                              a->images[std::min(12, n + a->imageIndex + 1)], 1, mirror);
        }
        // The bit is drawn after the chain so it covers the last link.
        DrawObjectDamaged(t);
    }
    // The colour scale is restored so later drawing is not dimmed by the arm's brightness.
    SetDrawColorScale(255, 255, 255);
}

void Stage5BossBitUpdate(CMover* t) {
    CMover* arm = t->parent;
    const CMover* b = Body(arm);
    const int32_t q = arm->timer;
    // The bit eases toward its socket plus the drift offset of the current 100-step third of its
    // 300-step cycle.
    const int32_t third = t->age % 300 / 100;
    AccelerateToward(t, b->x + arm->factorX + kDrift[q].dx[third],
                     b->y + arm->factorY + kDrift[q].dy[third], 0.5, 0.01);
    t->Move(2048, 2048, 2048, false, true);
    t->hitMode = arm->hitMode;
    // For its first 60 steps the bit only turns toward the ship and brightens; it fires nothing.
    if (t->timer <= 59) {
        t->timer += 1;
        TurnTowardShip(t);
        TurnFrameTowardAngle(t);
        t->ChangeBrightness(5);
        return;
    }
    // The timer stays at 60 after the warm-up, so this runs on every later step.
    if (t->timer == 60) t->angularSpeed = DegToRad(1);
    // Once the body's update is anything but the arm phase, every bit vanishes, and its arm
    // follows on its own next step.
    if (b->update != Stage5BossArmPhase) {
        t->Vanish();
        return;
    }
    const BitLaser l = BitLaserOfMode();
    // The frame is folded into the 32 directions of the muzzle table. Entry d gives the x offset
    // and d + 32 the y offset, both scaled by 1.4.
    const int32_t d = t->imageIndex % 32;
    if (t->age % l.every == 0)
        SpawnEnemyLaser(t, static_cast<int32_t>(1.4 * directionMuzzleOffsets[d]),
                        static_cast<int32_t>(1.4 * directionMuzzleOffsets[d + 32]),
                        Dir32ToRad(t->imageIndex), l.speed, l.lifetime, l.colour, l.scale);
    // Only steps 81–119 of each 120 re-aim, so a laser fired at a multiple of 120 keeps the
    // heading it had before.
    if (t->age % 120 > 80) {
        if (gameMode == MODE_SIMPLE) t->angle = DegToRad(90); // the gun points down
        else TurnTowardShip(t);
        TurnFrameTowardAngle(t);
    }
}

void Stage5BossBitDeath(CMover* t) {
    t->KillRewarded(true);
    // The bit is paid and blown up before its arm is taken away.
    SpawnExplosion(t->x, t->y, t->vx, t->vy, 0.8, 2, 17, blast01);
    SpawnEffect(t->x, t->y, redRing, 3, 17, 1.0, EffectGrowFade);
    CMover* arm = t->parent;
    Body(arm)->life -= 200; // straight off the body: never its last blow
    // Five blasts at 1/6 to 5/6 of the way from bit to arm trace the chain.
    for (int32_t k = 1; k <= 5; k++)
        SpawnExplosion(t->x + k * (arm->x - t->x) / 6, t->y + k * (arm->y - t->y) / 6, t->vx, t->vy,
                       0.8, 2, 17, blast01);
    PlaySe(enemyBlastSounds[3]); // zakoTank01/bom23
    PlaySe(enemyBlastSounds[6]); // zakoTank01/bom17_a
    ScatterParticles(t->x, t->y, 6, 1, 1, 0.8, hahen_silver, 1, 3);
    // The body's slot still holds this arm, now inactive, so the socket fires and later respawns.
    arm->Vanish();
}

// --- Burning and the last form -------------------------------------------------

void Stage5BossBurning(CMover* b) {
    // A 300-step cycle of three nearby targets makes the burning hull sway.
    Steer(b, 300, {{100, 340, 180, 0.6, 0.02}, {200, 380, 190, 0.8, 0.02}, {300, 360, 185, 0.7, 0.02}});
    const int32_t t = MoveFar(b);
    // Hull explosions come every sixth age during the first 199 steps, four at a time, below the
    // centre.
    if (t < 200 && b->age % 6 == 0)
        for (int32_t i = 0; i < 4; i++) {
            const int32_t a = RandomRange(-128, 128);
            const int32_t d = RandomRange(-128, 128);
            const int32_t c = RandomRange(18, 8);
            Stage5HullExplosion(b->x + a, b->y + 40 + d, c);
        }
    if (t == 200) Stage5BigBlast(b, b->x, b->y);
    // The switch comes 11 steps after the big blast. The timer is reset so the arm phase's clock
    // starts at 1, and its first respawn falls at t = 20.
    if (t == 211) {
        b->update = Stage5BossArmPhase;
        b->timer = 0;
        Stage5PhaseSounds();
    }
}

void Stage5BossSmokeVents(CMover* b) {
    // Puffs come only on every fourth age.
    if (b->age % 4 != 0) return;
    static constexpr SmokePuff kVents[7] = {
        {60, 55, 0.15000000596046448}, {52, 0, 0.15000000596046448}, {-40, -13, 0.15000000596046448},
        {-75, 35, 0.20000000298023224}, {-60, -65, 0.20000000298023224}, {-15, -45, 0.25},
        {60, -80, 0.20000000298023224}};
    SmokePuffs(b, kVents, 7, -2);
}

void Stage5BossTransform(CMover* b) {
    Stage5BossSmokeVents(b);
    // The transforming hull sways between (360, 90) and (385, 85).
    Steer(b, 800, {{270, 360, 90, 1.5, 0.05}, {800, 385, 85, 1.5, 0.05}});
    const int32_t t = MoveFar(b);
    if (t < 200 && b->age % 6 == 0)
        for (int32_t i = 0; i < 2; i++) {
            // Explosion points are drawn inside the body's hit box.
            const int32_t a = RandomRange(b->boxLeft, -b->boxRight);
            const int32_t d = RandomRange(b->boxTop, -b->boxBottom);
            const int32_t c = RandomRange(20, 10);
            Stage5HullExplosion(b->x + a, b->y + d, c);
        }
    // The falling form starts at the seam of the roll, on main04_02 frame 0, with 21 frames and an
    // upward push of vy -4.
    if (t == 301) {
        b->images = main04_02;
        b->imageIndex = 0;
        b->imageCount = b->animFrames = 21;
        b->animPeriod = 3.0;
        b->update = Stage5BossFallingForm;
        b->timer = 0;
        b->vy = -4;
        Stage5PhaseSounds();
    }
}

namespace {

// The 42-picture roll: main04_01 0..20, then main04_02 0..20.
bool AtRollStart(const CMover* b) { return b->images == main04_01 && b->imageIndex == 0; }
bool AtRollEnd(const CMover* b) { return b->images == main04_02 && b->imageIndex == 20; }

// The sign of animPeriod is the roll's direction. Reaching either outer end while still heading
// outward freezes the roll by cutting it to one frame, and Crash restores 21.
void RollStep(CMover* b) {
    const bool back = b->animPeriod < 0, forth = b->animPeriod > 0;
    if (AtRollStart(b) && back) b->imageCount = b->animFrames = 1;
    if (AtRollEnd(b) && forth) b->imageCount = b->animFrames = 1;
    // Crossing the seam swaps picture sets so the roll continues. Forward from main04_01 frame 20
    // goes to main04_02 frame 0, and backward does the reverse.
    if (b->images == main04_01 && b->imageIndex == 20 && forth) {
        b->images = main04_02;
        b->imageIndex = 0;
    }
    if (b->images == main04_02 && b->imageIndex == 0 && back) {
        b->images = main04_01;
        b->imageIndex = 20;
    }
}

// 320 bullets that leap up and fall back, each fan with five draws.
void Fountain(CMover* b) {
    for (int32_t pass = 0; pass < 2; pass++)
        for (int32_t i = 0; i < 64; i++) {
            const int32_t r1 = RandomRange(100, 70);
            const int32_t r2 = RandomRange(120, 90);
            // Speeds are r3 / 10, drawn from 60–120 in the first pass and 120–180 in the second,
            // so the second pass leaps higher.
            const int32_t r3 = pass == 0 ? RandomRange(120, 60) : RandomRange(180, 120);
            // Headings of 266 to 274 degrees point up the screen, where 90 is down.
            const int32_t r4 = RandomRange(274, 266);
            const int32_t r5 = RandomRange(-30, 30);
            // The first pass fires 64 three-bullet fans and the second 64 two-bullet fans: 192 +
            // 128 = 320.
            FireBehaviourFan(b->x + r5, b->y + 76, DegreeTable[r4].rad, r3 / 10.0, pass == 0 ? 3 : 2,
                             DegToRad(30), bullet18, 4, 1, 3.0, 0, b, r2 / 100.0, BulletMoveAccel, 0,
                             r1 / 1000.0, false);
        }
}

void Crash(CMover* b) {
    // The blasts land at the hull's underside, 100 below the centre, where it meets the floor.
    for (const double dx : {0.0, 50.0, -50.0}) SpawnExplosionBurst(b->x + dx, b->y + 100, b->vx, -1, 17);
    for (const int32_t i : {12, 11, 11, 5}) PlaySe(enemyBlastSounds[i]); // bom20_c don03 don03 bom19_a
    // At an end of the roll the direction is set to leave that end. Anywhere else it simply
    // reverses.
    if (AtRollStart(b) && b->animPeriod < 0) b->animPeriod = 3;
    else if (AtRollEnd(b) && b->animPeriod > 0) b->animPeriod = -3;
    else b->animPeriod = -b->animPeriod;
    // This undoes the one-frame freeze RollStep sets at the ends.
    b->imageCount = b->animFrames = 21;
    ScatterParticles(b->x, b->y + 100, 8, 1, 1, 1.0, hahen_copper, 1, 10);
    StartScreenShake(24, 5);
    // Bounces toward the ship's side.
    b->vx = world.playerShip.x < b->x ? RandomRange(-12, -8) / 10.0 : RandomRange(12, 8) / 10.0;
    // The upward kick of 14 to 18 is drawn each bounce. Below 50000 life a further 2.5 to 4.5 is
    // added, which roughly offsets the stronger gravity in Stage5BossFallingForm.
    b->vy = RandomRange(-180, -140) / 10.0;
    if (b->life < 50000) b->vy += RandomRange(-25, -45) / 10.0;
    if (gameMode == MODE_UNLIMITED) Fountain(b);
    SpawnEffectBright(b->x, b->y + 100, redRing, 4, 17, 0.25, EffectBurstSlow);
}

} // namespace

// Gravity is 0.4 per step, or 0.6 below 50000 life. The bounce in Crash sends the body back up
// once y passes 380.
void Stage5BossFallingForm(CMover* b) {
    Stage5BossSmokeVents(b);
    b->vy += 0.4;
    if (b->life < 50000) b->vy += 0.2;
    RollStep(b);
    const int32_t t = MoveFar(b);
    if (b->y > 380) Crash(b);
    // Only Original fires here, and only while the body is above y 340.
    if (gameMode != MODE_ORIGINAL || b->y >= 340) return;
    // Example: at 100000 life p is 90, so triple rings fire at t = 90, 180, … and the single ring
    // at t = 45, 135, ….
    const int32_t p = b->life < 50000 ? 60 : b->life < 150000 ? 90 : 120;
    const double x = b->x, y = b->y - 30;
    if (t % p == 0) {
        PlaySe(Stage5Bosu27());
        // Each of three speeds fires 18 fans 20 degrees apart around a base angle that turns 0.9
        // degrees per step.
        for (const double speed : {4.0, 3.7, 3.4})
            FireBulletFan(x, y, DegToRadF(0.9 * t), speed, 18, DegToRad(20), bullet46, 4, 1, 1.0, 0,
                          b, 1.2, true);
    } else if (t % p == p / 2) {
        PlaySe(Stage5Bosu27());
        FireBulletFan(x, y, DegToRadF(-0.8 * t), 1.5, 24, DegToRad(15), bullet46, 4, 1, 1.0, 0, b,
                      0.7, true);
    }
}

// --- Destruction -----------------------------------------------------------------

void Stage5BossDeath(CMover* b) {
    // The roll keeps running after death. Stage5BossDying swaps to main03 once it reaches the
    // seam.
    BigBlast(b, false, 30, 2, -100);
    FlyingBossWreck(b, Stage5BossDying);
    // The roll heads for the end where the dying hull turns back to main03.
    if ((b->images == main04_01 && b->animPeriod < 0) || (b->images == main04_02 && b->animPeriod > 0))
        b->animPeriod = -b->animPeriod;
}

namespace {

void DyingExplosions(CMover* b) {
    double px = b->x, py = b->y;
    int32_t s = 10;
    // Stars come only when the last hit used at least the ship's full lock capacity.
    const bool stars = b->lastHitLocks >= world.playerShip.lockCapacity;
    for (int32_t i = 0; i < 6; i++) {
        // Points spread past the hit box, 40 to each side and from 10 above to 30 below.
        px = b->x + RandomRange(b->boxRight + 40, -b->boxLeft - 40);
        py = b->y + RandomRange(b->boxBottom + 30, -b->boxTop - 10);
        s = RandomRange(20, 10);
        const int32_t u = RandomRange(1, 3);
        const int32_t v = RandomRange(12, 5);
        SpawnExplosion(px, py, 0, -3, v / 10.0, u, 18, blast01);
        if (stars) {
            // The killing blow was a full lock volley.
            const double svy = RandomRange(-50, -70) / 10.0;
            const double svx = RandomRange(30, -30) / 10.0;
            SpawnStar(px, py, svx, svy, b);
        }
    }
    // The debris falls only at the last of the six points, sized by that point's draw.
    ScatterParticlesXY(px, py, 8, 8, 1, 1, s / 10.0, hahen_brown, 1, 3);
    ScatterParticlesXY(px, py, 8, 8, 1, 1, s / 10.0, hahen_parts01, 1, 3);
    // This is reached only on multiples of 3, so ages divisible by 30 get a ring.
    if (b->age % 30 == 0) SpawnEffect(px, py, redRing, 3, 18, 0.6, EffectGrowFade);
}

} // namespace

void Stage5BossDying(CMover* b) {
    b->brightness += 1;
    b->Move(256, 256, 256, false, false);
    // Only at the seam frames, where the two roll sets meet, does the hull turn back to the
    // three-frame main03.
    if ((b->images == main04_01 && b->imageIndex == 20) || (b->images == main04_02 && b->imageIndex == 0)) {
        b->images = main03;
        b->imageIndex = 0;
        b->animFrames = b->imageCount = 3;
        b->animPeriod = 1.0;
    }
    Steer(b, 800, {{270, 360, 280, 2.5, 0.03}, {800, 405, 220, 2.5, 0.03}});
    const int32_t age = b->age;
    if (age % 8 == 0) SmokePuffs(b, kHullSmoke, 11, -2);
    StageContext& stage = world.stageContext;
    // The scroll speeds up 1% a step, capped at 10, and is set back to 0.2 when the boss goes.
    stage.scrollVY = std::min(10.0, stage.scrollVY * 1.01);
    if (age < 480) {
        // Blast lines come before the every-third-step return, so they appear on ages 20, 50, 80,
        // ….
        if (age % 30 == 20)
            for (int32_t i = 0; i < 2; i++) {
                const double a = DegToRad(RandomUpTo(360));
                const int32_t d = RandomRange(10, 50);
                const int32_t layer = RandomUpTo(5) == 0 ? 17 : 19;
                AttachBlastLine(b, Cos(a) * d, Sin(a) * d, a, age / 175.0, layer);
            }
        if (age % 3 != 0) return;
        DyingExplosions(b);
        const int32_t g = RandomRange(1, 3);
        // Only multiples of 3 get here. A draw of 1 or 3 always plays, and a draw of 2 plays only
        // on even ages.
        if (age % g == 0) PlaySe(enemyBlastSounds[0]); // bom25
        if (age % 10 == 0) PlaySe(enemyBlastSounds[RandomUpTo(10)]);
        // In the last 50 steps before 480, sixteen sparks a time gather toward the body from 50 to
        // 256 away.
        if (age > 430)
            for (int32_t i = 0; i < 16; i++) {
                const double d = RandomRange(500, 2560) / 10.0;
                // A draw of 360 is the heading of 0.
                const double heading = DegreeTable[RandomUpTo(360)].rad;
                SpawnGatherSpark(0, 0, d, heading, 10, d / 40, particle03, b, 0.2);
            }
        return;
    }
    // Ages 480 to 509 grow rings on even steps, sized (age - 378) / 6: 17 at 480 and about 21.7 at
    // 508.
    if (age != 510) {
        if (age % 2 == 0) SpawnEffect(b->x, b->y, redRing, 3, 18, (age - 378) / 6.0, EffectGrowFade);
        return;
    }
    Stage5BigBlast(b, b->x, b->y);
    SpawnScreenFlash(MakeColor(255, 164, 164), 0, 0.2, 17);
    SpawnScreenFlash(MakeColor(255, 164, 164), 0, 0.2, 17);
    stage.scrollVY = 0.2;
    stage.scrollY = 0;
    // A finalBossRoute below 1 ends the stage. Otherwise the stage returns to normal play and the
    // final boss's rolling form appears at the wreck's position.
    if (finalBossRoute < 1) {
        gameHooks.startStageClear();
    } else {
        stage.stagePhase = PHASE_NORMAL;
        SpawnFinalBossRollingForm(b->x, b->y);
    }
    // Vanishing comes last so the blast, flashes and hand-over can still read the body's position.
    b->Vanish();
}
