/*
 * Builds each ground vehicle from a BodyKind record. SpawnBody fills a groundEnemies slot from the
 * record, the kind's spawner attaches its gun part, and the kind's update routine hands the same
 * record to DriveBody on every step. A gun part's destroy routine raises its body's timer, which
 * DriveBody reads to start smoke. The body destroy routines all go through Wreck and differ only
 * in blast size, sounds, wreck mark and debris bursts. zakoTank03's cannon is the one turret
 * stepped here: it follows its body, aims, waits behind its gate and fires per-mode volleys from
 * three muzzles looked up by direction image.
 */
#include "enemies/tanks.h"

#include <cmath>
#include <initializer_list>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/attached_parts.h"
#include "enemies/large_enemy_effects.h"
#include "enemies/scenery.h"
#include "enemies/turret_steps.h"
#include "enemies/turrets.h"
#include "platform/random.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "core/stage_assets.h"
#include "platform/trig.h"

namespace {

// spiderTank01 and spiderTank01V ignore the caller's layer and draw on this one; smoke from every
// body goes to SMOKE_LAYER.
constexpr int32_t WALKER_LAYER = 5;
constexpr int32_t SMOKE_LAYER = 17;

// One record per body kind, read at spawn by SpawnBody and again on every step by DriveBody, so a
// change to the margins, smoke or walker fields affects live bodies as well. The single box value
// is used for all four box sides.
struct BodyKind {
    ImageHandle* images;
    int32_t imageCount, animFrames, animPeriod;
    double scale, altitude;
    ImageHandle* shadow; // none for the walkers
    double shadowScale;
    int32_t life[3]; // by game mode
    int32_t score, box, stars;
    int32_t marginX, marginTop, marginBottom;
    double smokeRise, smokeScale; // the smoke leaves smokeRise above the body
    bool walker;
};

// Each kind is a function-local static, built on its first call; the spawner and the update
// routine of a kind both use this same record.
const BodyKind& Tank01Kind() {
    static const BodyKind k{tank01_base, 160, 5, 3, 1, 0, tank01_shadow, 1,
                            {250, 250, 250}, 110, 24, 1, 512, 2000, 512, 5, 0.15, false};
    return k;
}
const BodyKind& Tank02Kind() {
    static const BodyKind k{tank02_base, 96, 3, 2, 1, 5, tank02_shadow, 1,
                            {400, 400, 400}, 800, 32, 3, 512, 2000, 512, 10, 0.2, false};
    return k;
}
// zakoTank03 runs at 0.9 scale with its shadow shrunk to match, and it is the one kind whose third
// life entry differs (1500).
const BodyKind& ZakoTank03Kind() {
    static const BodyKind k{zakoTank03_base, 96, 3, 2, 0.9, 5, tank02_shadow, 0.9,
                            {960, 960, 1500}, 1600, 32, 4, 512, 2000, 512, 10, 0.2, false};
    return k;
}
const BodyKind& Spider01Kind() {
    static const BodyKind k{spiderTank01_base, 192, 6, 3, 1, 0, nullptr, 0,
                            {390, 390, 390}, 390, 24, 2, 200, 2000, 512, 7, 0.1, true};
    return k;
}
// Differs from spiderTank01 in its sheet, smokeRise 0 (smoke leaves at the body's own y) and a
// larger smoke scale.
const BodyKind& Spider01VKind() {
    static const BodyKind k{spiderTank01V_base, 192, 6, 3, 1, 0, nullptr, 0,
                            {390, 390, 390}, 390, 24, 2, 200, 2000, 512, 0, 0.2, true};
    return k;
}
// The one kind that passes Move a bottom margin of 50, where every other kind passes 512.
const BodyKind& Spider02Kind() {
    static const BodyKind k{spiderTank02_base, 192, 6, 4, 1, 0, nullptr, 0,
                            {1200, 1200, 1200}, 1360, 30, 3, 200, 2000, 50, 10, 0.2, true};
    return k;
}

// Indexes life with gameMode itself when it lies between MODE_SIMPLE and MODE_UNLIMITED; any other
// mode falls back to life[1]. Example: for an out-of-range mode, zakoTank03 gets 960.
int32_t LifeFor(const BodyKind& k) {
    return gameMode >= MODE_SIMPLE && gameMode <= MODE_UNLIMITED ? k.life[gameMode] : k.life[1];
}

// Returns nullptr before setting anything when groundEnemies has no free slot. The velocity comes
// from the heading: angle pi/2 with speed 2 gives (0, 2), straight down the screen. A shadow is
// attached only for kinds that name one.
CMover* SpawnBody(const BodyKind& k, double x, double y, double angle, double speed,
                  MoverRoutine path, int32_t layer, CMover* parent, MoverRoutine update,
                  MoverRoutine death) {
    CEnemy* b = AllocObject(gameWorld.groundEnemies, true);
    if (!b) return nullptr;
    b->Init(x, y, Cos(angle) * speed, Sin(angle) * speed, k.images);
    b->speed = speed;
    // Example: heading 0 (right) is stored as pi, while heading pi/2 stays pi/2.
    b->angle = PI_F - angle; // the mirrored heading the direction images follow
    b->onGround = 1;
    b->pathRoutine = path;
    b->draw = DrawObjectDamaged;
    b->imageCount = k.imageCount;
    b->animFrames = k.animFrames;
    b->animPeriod = k.animPeriod;
    b->scale = k.scale;
    b->altitude = k.altitude;
    b->layer = layer;
    b->SetLife(LifeFor(k));
    b->scoreValue = k.score;
    b->itemDrops = k.stars;
    b->boxLeft = b->boxRight = b->boxTop = b->boxBottom = k.box;
    b->parent = parent;
    b->update = update;
    b->onDestroyed = death;
    if (k.shadow) {
        b->shadowImages = k.shadow;
        AttachShadow(b, k.shadowScale, layer);
    }
    return b;
}

// The body's step; timer counts its destroyed parts.
void DriveBody(CMover* b, const BodyKind& k) {
    // Turns the image, moves, and then runs the path routine, so the path routine sees this step's
    // moved position. The path routine is called without a check, so every body needs one.
    TurnFrameTowardAngle(b);
    b->Move(k.marginX, k.marginTop, k.marginBottom, true, true);
    b->pathRoutine(b);
    if (k.walker) b->directionIndex = b->imageIndex; // for a shadow of the whole sheet
    // Smoke needs timer to be exactly 1, which a destroyed gun part sets. Tanks must also be at
    // hitMode HIT_NORMAL, but walkers need not be. Once those hold, smoke leaves on every fourth
    // step of age, for example at ages 0, 4 and 8.
    const bool smokes = b->timer == 1 && (k.walker || b->hitMode == HIT_NORMAL);
    if (smokes && b->age % 4 == 0)
        SpawnFireSmoke(b->x, b->y - k.smokeRise, 0, -0.4, k.smokeScale, SMOKE_LAYER);
}

// One debris scatter: count pieces of images, thrown at speed and drawn at scale.
struct Burst {
    int32_t count;
    ImageHandle* images;
    double speed, scale;
};

// A destroyed body (or part): reward, explosion, ring, sounds, wreck mark
// one layer below, debris.
void Wreck(CMover* b, bool bigBlast, double ringScale, std::initializer_list<int32_t> sounds,
           ImageHandle* mark, std::initializer_list<Burst> bursts) {
    // Kills first, then places every effect at the last position, with the explosion carrying the
    // body's velocity. bigBlast picks the burst explosion over a single blast01 at scale 1. The
    // break mark is a random variant from RandomUpTo(3), placed 5 pixels below the centre on
    // b->layer.
    b->Kill();
    if (bigBlast) SpawnExplosionBurst(b->x, b->y, b->vx, b->vy, 17);
    else SpawnExplosion(b->x, b->y, b->vx, b->vy, 1, 2, 17, blast01);
    SpawnEffect(b->x, b->y, redRing, 3, 17, ringScale, EffectGrowFade);
    PlayBlasts(sounds);
    SpawnBreakMark(b->x, b->y + 5, mark, RandomUpTo(3), 1, 1, b->layer);
    for (const Burst& d : bursts)
        ScatterParticles(b->x, b->y, d.speed, 1, 1, d.scale, d.images, 0, d.count);
}

// Blast sound numbers of enemyBlastSounds.
constexpr int32_t BOM23 = 3, BOM19_A = 5, BOM17_A = 6, BOM33 = 8, MIZU10 = 14;

// zakoTank03's three muzzles by direction image, in image pixels (used
// times 0.6, 30 below the turret).
struct MuzzleOffsets {
    // Per muzzle index 0..2: its x and y offsets.
    int8_t dx[3], dy[3];
};
// Indexed by direction image 0..31; each entry holds the offsets of all three muzzles for that
// image.
constexpr MuzzleOffsets ZakoTank03MuzzleOffsets[32] = {
    {{-12, 12, 0}, {-109, -110, -110}}, {{-23, 0, -11}, {-107, -111, -108}},
    {{-35, -11, -21}, {-98, -110, -107}}, {{-41, -22, -31}, {-90, -106, -102}},
    {{-50, -31, -40}, {-82, -103, -96}},  {{-56, -44, -49}, {-73, -93, -88}},
    {{-60, -51, -55}, {-63, -86, -77}},   {{-61, -57, -58}, {-56, -78, -67}},
    {{-59, -59, -59}, {-48, -69, -60}},   {{-55, -59, -57}, {-39, -60, -51}},
    {{-51, -59, -55}, {-33, -50, -42}},   {{-40, -54, -47}, {-24, -39, -32}},
    {{-31, -49, -39}, {-19, -31, -26}},   {{-22, -41, -31}, {-15, -25, -21}},
    {{-10, -32, -21}, {-13, -19, -17}},   {{1, -23, -10}, {-13, -16, -15}},
    {{12, -12, -1}, {-13, -13, -13}},     {{-1, 23, 10}, {-13, -16, -15}},
    {{10, 32, 21}, {-13, -19, -17}},      {{22, 41, 31}, {-15, -25, -21}},
    {{31, 49, 39}, {-19, -31, -26}},      {{40, 54, 47}, {-24, -39, -32}},
    {{51, 59, 55}, {-33, -50, -42}},      {{55, 59, 57}, {-39, -60, -51}},
    {{59, 59, 59}, {-48, -69, -60}},      {{61, 57, 58}, {-56, -78, -67}},
    {{60, 51, 55}, {-63, -86, -77}},      {{56, 44, 49}, {-73, -93, -88}},
    {{50, 31, 40}, {-82, -103, -96}},     {{44, 22, 31}, {-90, -106, -102}},
    {{35, 11, 21}, {-98, -110, -107}},    {{23, 0, 11}, {-107, -111, -108}},
};

// f must lie in 0..31, which DirectionImage gives for a non-negative imageIndex. Example: an entry
// of dx 10 and dy -100 puts that muzzle at (x + 6, y + 30 - 60), which is (x + 6, y - 30).
Point ZakoTank03Muzzle(const CMover* t, int32_t m, int32_t f) {
    const MuzzleOffsets& o = ZakoTank03MuzzleOffsets[f];
    return {t->x + 0.6 * o.dx[m], t->y + 30 + 0.6 * o.dy[m]};
}

// One bullet look per mode; only the image and the size differ.
constexpr BulletLook Z03_ORIGINAL{bullet09_B, 6, 1, 1.5, 0, 0.75};
constexpr BulletLook Z03_UNLIMITED{bullet41, 6, 1, 1.5, 0, 1};
constexpr BulletLook Z03_SIMPLE{bullet42, 6, 1, 1.5, 0, 1.2};
// Original mode: one DEG bullet from each of the three muzzles at speed 2.
constexpr TurretShot Z03_ORIGINAL_SHOTS[] = {{ShotKind::DEG, 0, 2, 1, 0, &Z03_ORIGINAL},
                                             {ShotKind::DEG, 1, 2, 1, 0, &Z03_ORIGINAL},
                                             {ShotKind::DEG, 2, 2, 1, 0, &Z03_ORIGINAL}};
// Two bullets per muzzle: the slower three first.
constexpr TurretShot Z03_UNLIMITED_SHOTS[] = {
    {ShotKind::FAN, 0, 4.6, 1, 0, &Z03_UNLIMITED}, {ShotKind::FAN, 1, 4.6, 1, 0, &Z03_UNLIMITED},
    {ShotKind::FAN, 2, 4.6, 1, 0, &Z03_UNLIMITED}, {ShotKind::FAN, 0, 5.0, 1, 0, &Z03_UNLIMITED},
    {ShotKind::FAN, 1, 5.0, 1, 0, &Z03_UNLIMITED}, {ShotKind::FAN, 2, 5.0, 1, 0, &Z03_UNLIMITED}};
// Simple mode: the same three DEG bullets, faster at speed 3.
constexpr TurretShot Z03_SIMPLE_SHOTS[] = {{ShotKind::DEG, 0, 3, 1, 0, &Z03_SIMPLE},
                                           {ShotKind::DEG, 1, 3, 1, 0, &Z03_SIMPLE},
                                           {ShotKind::DEG, 2, 3, 1, 0, &Z03_SIMPLE}};
// Member order is simple, original, unlimited: the cannon fires every 50 steps in simple mode,
// every 16 in original and every 12 in unlimited.
constexpr ModeVolleys Z03_VOLLEYS{
    {50, Z03_SIMPLE_SHOTS}, {16, Z03_ORIGINAL_SHOTS}, {12, Z03_UNLIMITED_SHOTS}};
// Every hold test is on, and shut makes Gated pass HIT_NONE to CheckNearOrOutside.
constexpr Gate Z03_GATE{true, true, true, true};

} // namespace

// The cannon is attached only when the body got a slot; these spawners return the body whether or
// not a cannon was attached.
CMover* SpawnTank01(double x, double y, double angle, double speed, MoverRoutine path,
                    int32_t layer, CMover* parent) {
    CMover* b = SpawnBody(Tank01Kind(), x, y, angle, speed, path, layer, parent, Tank01Update,
                          Tank01Destroyed);
    if (b) AttachTank01Cannon(b);
    return b;
}

CMover* SpawnTank02(double x, double y, double angle, double speed, MoverRoutine path,
                    int32_t layer, CMover* parent) {
    CMover* b = SpawnBody(Tank02Kind(), x, y, angle, speed, path, layer, parent, Tank02Update,
                          Tank02Destroyed);
    if (b) AttachTank02Cannon(b);
    return b;
}

CMover* SpawnZakoTank03(double x, double y, double angle, double speed, MoverRoutine path,
                        int32_t layer, CMover* parent) {
    CMover* b = SpawnBody(ZakoTank03Kind(), x, y, angle, speed, path, layer, parent,
                          ZakoTank03Update, ZakoTank03Destroyed);
    if (b) AttachZakoTank03Cannon(b);
    return b;
}

// A variant other than 1 gives spiderTank01. The layer argument is unused; WALKER_LAYER takes its
// place.
CMover* SpawnSpiderTank01(double x, double y, double angle, double speed, MoverRoutine path,
                          int32_t variant, int32_t, CMover* parent) {
    const bool v = variant == 1;
    CMover* b = SpawnBody(v ? Spider01VKind() : Spider01Kind(), x, y, angle, speed, path,
                          WALKER_LAYER, parent, SpiderTank01Update, SpiderTank01Destroyed);
    if (!b) return nullptr;
    if (v) {
        b->draw = DrawObjectAndPartDamaged; // with its cannon, child 0
        AttachSpiderTank01VCannon(b);
    } else {
        AttachSpiderTank01Cannon(b);
    }
    return b;
}

CMover* SpawnSpiderTank02(double x, double y, double angle, double speed, MoverRoutine path,
                          int32_t layer, CMover* parent) {
    CMover* b = SpawnBody(Spider02Kind(), x, y, angle, speed, path, layer + 2, parent,
                          SpiderTank02Update, SpiderTank02Destroyed);
    if (b) AttachSpiderTank02Cannon(b);
    return b;
}

// Takes a groundParts slot 16 pixels above the body's centre, with life 400 and score 440, and
// copies the body's scale (0.9) so it matches. When the pool is full it returns nullptr and the
// body drives on without a gun.
CMover* AttachZakoTank03Cannon(CMover* body) {
    CMover* t = AttachTurret(false, body, zakoTank03_cannon, 0, -16, 400, 440,
                             ZakoTank03CannonUpdate, ZakoTank03CannonDestroyed);
    if (!t) return nullptr;
    t->onGround = 1;
    t->scale = body->scale;
    return t;
}

// Each update hands DriveBody the same record its spawner used.
void Tank01Update(CMover* b) { DriveBody(b, Tank01Kind()); }
void Tank02Update(CMover* b) { DriveBody(b, Tank02Kind()); }
void ZakoTank03Update(CMover* b) { DriveBody(b, ZakoTank03Kind()); }

// Both spider variants share this routine, so the kind is recovered from the body's image sheet.
void SpiderTank01Update(CMover* b) {
    DriveBody(b, b->images == spiderTank01V_base ? Spider01VKind() : Spider01Kind());
}

void SpiderTank02Update(CMover* b) { DriveBody(b, Spider02Kind()); }

void ZakoTank03CannonUpdate(CMover* t) {
    // Skips the rest of the step once FollowOwner reports the cannon broken or vanished.
    if (!FollowOwner(t)) return;
    t->Scroll();
    AimAtShipStep(t);
    // Nor while it is still above the top of the screen.
    if (Gated(t, Z03_GATE) || t->y < 0) return;
    // Fires only on beats of its own age. In original mode, for example, it fires three speed-2
    // bullets at ages 0, 16 and 32, all along the current direction image.
    FireVolley(t, Z03_VOLLEYS, ZakoTank03Muzzle);
}

void Tank01Destroyed(CMover* b) {
    Wreck(b, false, 0.8, {BOM23, BOM17_A}, breakMark48, {{6, hahen_green, 6, 1}});
}

void Tank02Destroyed(CMover* b) {
    Wreck(b, false, 1, {BOM19_A, BOM17_A}, breakMark64,
          {{5, hahen_silver, 8, 1}, {5, hahen_silver, 8, 0.75}});
}

// The only wreck with three blast sounds; the cannon's destroy routine reuses it as well.
void ZakoTank03Destroyed(CMover* b) {
    Wreck(b, false, 1, {BOM19_A, BOM17_A, BOM33}, breakMark64,
          {{5, hahen_blue, 8, 1}, {5, hahen_blue, 8, 0.75}});
}

// The turret pays its own reward and leaves the tank's whole wreck at its
// place, plus a half-size explosion.
void ZakoTank03CannonDestroyed(CMover* t) {
    // Runs the body's full wreck on the turret, giving the turret its own reward, wreck mark and
    // debris at its position before the extras below.
    ZakoTank03Destroyed(t);
    TurretExplosion(t, 0.5);
    PlaySe(blastSounds[BOM23]);
    TurretDebris(t, 0.5, hahen_blue, 4);
    // Counts the lost part on the body: for a body with one gun, timer becomes 1, which starts
    // DriveBody's smoke.
    t->parent->timer += 1;
}

// The walkers throw leg pieces along with part and red debris.
void SpiderTank01Destroyed(CMover* b) {
    Wreck(b, false, 1, {BOM19_A, BOM17_A}, breakMark64,
          {{2, legL, 6, 0.9},
           {2, legR, 6, 0.9},
           {4, legRoot, 6, 0.6},
           {4, hahen_parts01, 7, 1},
           {2, hahen_red, 8, 0.75}});
}

// spiderTank02 alone uses the big burst explosion, with a half-size ring and the MIZU10 sound.
void SpiderTank02Destroyed(CMover* b) {
    Wreck(b, true, 0.5, {BOM19_A, MIZU10}, breakMark64,
          {{3, legL, 6, 1},
           {3, legR, 6, 1},
           {4, legRoot, 6, 0.6},
           {4, hahen_parts01, 7, 1},
           {2, hahen_red, 8, 0.75}});
}
