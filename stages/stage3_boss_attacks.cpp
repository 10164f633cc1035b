// The stage 3 boss's closed first phase: a cycle of a swinging flank
// barrage (500 steps), a charged laser fan (420) and a hovering barrage of
// wavering streams with rings (500), until its first damage marker.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "stages/stage3_boss_moves.h"
#include "stages/stage3_objects.h"

namespace {

// Runs the closed phase as three update routines that hand over in a fixed loop: barrage A, then
// the laser fan, then barrage B, then barrage A again. Each routine counts the body's timer up
// from the zero Switch sets and leaves at its own step count. The body's age is never reset here,
// and it picks the point each routine steers toward. Flank shots come from fourteen image-relative
// ports mirrored to both sides of the body. The fan uses the down point (0, 45) and the flank
// points (±107, −35). gameMode picks rates, sizes, speeds and beam sets throughout.
constexpr int32_t BARRAGE_STEPS = 500;
constexpr int32_t FLANK_FIRE_END = 450;
constexpr int32_t CHARGE_END = 100;
constexpr int32_t FAN_LASER_AT = 120;
constexpr int32_t FAN_STEPS = 420;
constexpr int32_t LASER_LIFETIME = 200;

// The fourteen flank ports from the top left of the 336 x 376 image, with
// their directions in the two barrages (whole degrees, 90 down).
struct FlankPort {
    int16_t px, py, degreesA, degreesB;
};
// Only degreesA feeds barrage A and only degreesB feeds barrage B; the two columns differ only at
// the first two ports, by two and one degrees.
constexpr FlankPort kFlank[14] = {
    {153, 144, 90, 92},   {148, 164, 90, 91},   {150, 183, 90, 90},   {113, 125, 160, 160},
    {107, 144, 160, 160}, {101, 163, 160, 160}, {96, 106, 160, 160},  {88, 119, 160, 160},
    {78, 139, 160, 160},  {97, 68, 210, 210},   {87, 82, 210, 210},   {112, 49, 210, 210},
    {104, 56, 210, 210},  {154, 30, 270, 270},
};

// The image is centred on the body, so a port's offset is its pixel minus half the image (168,
// 188), and the right twin negates the x offset: port (153, 144) sits 15 left and 44 above the
// centre, its twin 15 right.
double LeftX(const CMover* b, const FlankPort& p) { return b->x - 168 + p.px; }
double RightX(const CMover* b, const FlankPort& p) { return b->x + 168 - p.px; }
double PortY(const CMover* b, const FlankPort& p) { return b->y - 188 + p.py; }

void FireSound() { PlaySe(enemyFireSounds[4]); } // middleEnemy02/bosu27

struct FlankShot {
    ImageHandle* images;
    int32_t frames;
    double size;
};

// One fan of count bullets spaced 10 degrees apart about a, owned by b at the size s carries;
// every other fan setting is fixed here.
void Shot(CMover* b, double x, double y, double a, double speed, const FlankShot& s,
          int32_t count = 1) {
    FireBulletFan(x, y, a, speed, count, DegToRad(10), s.images, s.frames, 1, 1.0, 0, b, s.size,
                  false);
}

// A barrage A volley: per port a speed drawn for the left shot, then one for
// the right (1.0 to 3.0 before the rank bonus); UNLIMITED adds a pair 10
// degrees apart to each shot.
void BarrageAVolley(CMover* b, const FlankShot& s) {
    // Read once per volley: in UNLIMITED each port fires six bullets, 84 a volley, against two per
    // port, 28, otherwise.
    const bool pairs = gameMode == MODE_UNLIMITED;
    for (const FlankPort& p : kFlank) {
        const double a = DegToRad(p.degreesA);
        const double y = PortY(b, p);
        const double left = std::min(8.0, 1 + RandomUpTo(20) / 10.0);
        Shot(b, LeftX(b, p), y, a, left, s);
        if (pairs) Shot(b, LeftX(b, p), y, a, left, {s.images, s.frames, 0.6}, 2);
        const double right = 1 + RandomUpTo(20) / 10.0;
        // PI_F − a mirrors the heading across the vertical, so a port firing at 160° (left,
        // slightly down) has its right twin firing at 20°.
        Shot(b, RightX(b, p), y, PI_F - a, right, s);
        if (pairs) Shot(b, RightX(b, p), y, PI_F - a, right, {s.images, s.frames, 0.6}, 2);
    }
}

// A barrage B volley: every port at the same speed, the directions wavering
// by w, even ports one way and odd ones the other.
void BarrageBVolley(CMover* b, double speed, double w, const FlankShot& s) {
    for (int32_t i = 0; i < 14; i++) {
        const FlankPort& p = kFlank[i];
        // The right twin fires at PI − (degreesB ± w), so the two sides waver in mirror image,
        // each swinging the other way.
        const double a = DegToRad(p.degreesB) + (i % 2 == 0 ? w : -w);
        const double y = PortY(b, p);
        Shot(b, LeftX(b, p), y, a, speed, s);
        Shot(b, RightX(b, p), y, PI_F - a, speed, s);
    }
}

// The laser fan: the down beam rides the body's centre line.
void DownBeam(CMover* b, double speed, int32_t colour, double scale) {
    SpawnRotatingEnemyLaser(b, 0, 45, 0, speed, LASER_LIFETIME, colour, scale, 0, 0);
}

struct Beam {
    int32_t dx, dy, degrees;
    double speed;
};

// dx and dy are offsets from the body, the same points the fan's charge flashes mark; every beam
// lives LASER_LIFETIME steps.
void Beams(CMover* b, std::initializer_list<Beam> beams, int32_t colour, double scale) {
    for (const Beam& m : beams)
        SpawnEnemyLaser(b, m.dx, m.dy, DegToRad(m.degrees), m.speed, LASER_LIFETIME, colour, scale);
}

// SIMPLE gives three beams (down, and each flank straight out), ORIGINAL nine (adding beams 45°
// either side at each point), and any other mode fifteen: a fan at ±20° and ±50° about each
// point's main line, in colour 2 at scale 1.2.
void FanLasers(CMover* b) {
    switch (gameMode) {
    case MODE_SIMPLE:
        DownBeam(b, 5, 0, 1.5);
        Beams(b, {{107, -35, 0, 6}, {-107, -35, 180, 6}}, 0, 1.5);
        break;
    case MODE_ORIGINAL:
        DownBeam(b, 6, 0, 1.5);
        Beams(b,
              {{0, 45, 45, 4},
               {0, 45, 135, 4},
               {107, -35, 0, 6},
               {107, -35, 45, 4},
               {107, -35, 315, 4},
               {-107, -35, 180, 6},
               {-107, -35, 135, 4},
               {-107, -35, 225, 4}},
              0, 1.5);
        break;
    default:
        Beams(b,
              {{0, 45, 90, 6},
               {0, 45, 70, 5},
               {0, 45, 110, 5},
               {0, 45, 40, 5},
               {0, 45, 140, 5},
               {107, -35, 0, 6},
               {107, -35, -20, 5},
               {107, -35, 20, 5},
               {107, -35, -50, 5},
               {107, -35, 50, 5},
               {-107, -35, 180, 6},
               {-107, -35, 160, 5},
               {-107, -35, 200, 5},
               {-107, -35, 130, 5},
               {-107, -35, 230, 5}},
              2, 1.2);
        break;
    }
}

// Resetting the timer makes each attack count from zero, while age keeps running so the steering
// tables keep their phase across switches.
void Switch(CMover* b, MoverRoutine state) {
    b->update = state;
    b->timer = 0;
}

} // namespace

void Stage3BossBarrageA(CMover* b) {
    static constexpr DriftPoint kSwing[5] = {{60, 215}, {660, 205}, {210, 270}, {360, 175}, {510, 255}};
    // The target moves to the next of five swing points every 100 steps of age and loops every
    // 500, whatever the timer says.
    const DriftPoint& t = kSwing[b->age % 500 / 100];
    AccelerateToward(b, t.x, t.y, 4, 0.1);
    MoveFar(b);
    b->timer += 1;
    // Volleys come every 18 steps (24 in SIMPLE), first at timer 18. That gives 24 volleys (18 in
    // SIMPLE), the last at 432, then quiet steps until the handover at 500.
    if (b->timer < FLANK_FIRE_END) {
        if (gameMode == MODE_SIMPLE) {
            if (b->timer % 24 == 0) {
                FireSound();
                FireSound();
                BarrageAVolley(b, {bullet09_G, 6, 1.1});
            }
        } else if (b->timer % 18 == 0) {
            FireSound();
            BarrageAVolley(b, {bullet09_R, 6, gameMode == MODE_ORIGINAL ? 0.8 : 1.0});
        }
    }
    // Equality suffices because the timer rises by one each step from Switch's zero.
    if (b->timer == BARRAGE_STEPS) Switch(b, Stage3BossFanAttack);
}

void Stage3BossFanAttack(CMover* b) {
    static constexpr struct {
        double x, y, top;
    } kHover[3] = {{355, 160, 1.5}, {405, 170, 1.4}, {320, 195, 1.3}};
    // Three hover points chosen by age, each with its own top speed, cycling every 300 steps.
    const auto& t = kHover[b->age % 300 / 100];
    AccelerateToward(b, t.x, t.y, t.top, 0.05);
    MoveFar(b);
    b->timer += 1;
    // For the first 100 steps the fan only charges. Each step spawns three flashes at one shared
    // random angle on the points the beams leave from, with a sound every 20 steps.
    if (b->timer <= CHARGE_END) {
        if (b->timer % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        const double a = DegToRad(RandomUpTo(360));
        SpawnChargeFlash(b->x, b->y + 45, a, 2.0, 0, b);
        SpawnChargeFlash(b->x + 107, b->y - 35, a, 2.0, 0, b);
        SpawnChargeFlash(b->x - 107, b->y - 35, a, 2.0, 0, b);
        return;
    }
    // The beams come once, 20 steps after the charge ends; the remaining 300 steps let them play
    // out, since they live 200.
    if (b->timer == FAN_LASER_AT) FanLasers(b);
    if (b->timer == FAN_STEPS) Switch(b, Stage3BossBarrageB);
}

void Stage3BossBarrageB(CMover* b) {
    static constexpr DriftPoints kPoints{{360, 190}, {390, 205}, {330, 220}};
    Stage3BossDrift(b, kPoints, 1, 0.02);
    MoveFar(b);
    b->timer += 1;
    const int32_t t = b->timer;
    // k is the waver's amplitude in degrees: w = k·cos(2t + 80°), a full swing every 180 steps. At
    // t = 5 the argument is 90° and w is 0; at t = 50 it is 180° and w is −k.
    const double k = gameMode == MODE_SIMPLE ? 25 : 18;
    const double w = DegToRadF(Cos(DegToRad(2 * t + 80)) * k);
    // Flank volleys every 4 steps from 4 to 448: 112 volleys a barrage.
    const bool flank = t < FLANK_FIRE_END && t % 4 == 0;
    // Centre shots leave from 45 below the body, the down-beam point.
    const double px = b->x, py = b->y + 45;
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (t > 100 && t % 50 == 0) {
            FireSound();
            FireSound();
            const double aim = AngleToShip(px, py);
            // 13 × 27.69° is 360°, so this is an evenly spaced ring of 13 aimed at the ship. Its
            // speed t/100 + 2.5 rises from 4.0 at t = 150 to 7.5 at t = 500; the second ring is 10
            // × 36° at a fixed 2.0.
            FireBulletFan(px, py, aim, t / 100.0 + 2.5, 13, DegToRadF(27.692307692307693),
                          bullet10_R, 4, 1, 1.0, 0, b, 1.2, false);
            FireBulletFan(px, py, aim, 2.0, 10, 0.628318531, bullet10_R, 4, 1, 1.0, 0, b, 1.0,
                          false);
        }
        if (flank) {
            FireSound();
            // t/80 + 2.5 reaches the cap of 8 at t = 440.
            BarrageBVolley(b, std::min(8.0, t / 80.0 + 2.5), w, {bullet34, 4, 0.8});
        }
        break;
    case MODE_UNLIMITED:
        // The ring turns toward the ship's side; its angle carries over.
        b->factorY += b->x < gameWorld.playerShip.x ? -0.003 : 0.003;
        // A ring of 13 every 5 steps at t/100 + 1.5, from 1.55 at t = 5 to 6.5 at t = 500.
        if (t % 5 == 0) {
            FireSound();
            FireBulletFan(px, py, b->factorY, t / 100.0 + 1.5, 13, DegToRadF(27.692307692307693),
                          bullet09_R, 4, 1, 1.0, 0, b, 0.9, false);
        }
        if (flank) {
            FireSound();
            BarrageBVolley(b, std::min(8.0, t / 80.0 + 2.5), w, {bullet41, 4, 0.8});
        }
        break;
    default:
        if (flank) {
            FireSound();
            // Here t/80 + 0.5 tops out at 6.1 at t = 448, so the cap never binds.
            BarrageBVolley(b, std::min(8.0, t / 80.0 + 0.5), w, {bullet08_B, 4, 1.2});
        }
        break;
    }
    // The last step still fires before the loop returns to barrage A.
    if (t == BARRAGE_STEPS) Switch(b, Stage3BossBarrageA);
}
