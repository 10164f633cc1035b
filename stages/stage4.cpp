// Stage 4's sections, keyed on STAGE_COUNTER (F) and calling the spawners
// with screen positions: the approach, the raid with its sideways drift and
// the carried ship, the battleships and the formation, the mid-boss, the
// storm flight and the boss fight.
#include <algorithm>
#include <cmath>

#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "enemies/bullet_cancel.h"
#include "enemies/battleship.h"
#include "enemies/middle_enemy01.h"
#include "enemies/middle_tank01_enemy10.h"
#include "enemies/carriers.h"
#include "enemies/heavy_ship_formation.h"
#include "enemies/riding_tanks.h"
#include "enemies/zako04.h"
#include "enemies/small_enemies.h"
#include "enemies/spawning.h"
#include "platform/audio.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/background_layers.h"
#include "presentation/banners_flashes.h"
#include "presentation/music.h"
#include "stages/stage4_objects.h"
#include "stages/stage_sections.h"

// Equals RAID_BASE + RAID_LENGTH = 3400 once InitStage4RaidEnd has run. Both the raid and the
// mid-section windows are measured from it.
int32_t stage4RaidEnd = 0;

namespace {

// The counter value at which StartTimetable hands control to Stage4RaidController. RaidDrift
// measures its phases from this value.
constexpr int32_t RAID_BASE = 1300;   // stage4RaidBase
constexpr int32_t RAID_LENGTH = 2100; // stage4RaidLength
// A start at stageStartPoint 1 jumps the latter-half counter here. That is just before the boss
// warning at 2255 and the boss at 2800.
constexpr int32_t BOSS_START_FRAME = 2250;
// 579 additions of 0.02 to 10, as a run from the start reaches it.
constexpr double STORM_SCROLL_VY = 21.579999999999753;
// Used for the front cloud column placed at the raid's end and for the smoke drawn over it.
// MidSceneryChange spares cloud01 on this layer, and MidSecondPart fades it and then removes it.
constexpr int32_t LAYER_FRONT_CLOUD = 22;

// The comma expression runs InitStage4RaidEnd while this file's globals are initialized.
// stage4RaidEnd is defined earlier in the file, so it is already in place when this runs.
const bool raidEndSet = (InitStage4RaidEnd(), true);

// Every active background layer that passes the test.
template <class Test>
void ForLayers(Test test, void (*act)(CMover&)) {
    // Inactive layers are skipped before the test is called.
    for (CMover& layer : world.backgroundLayers)
        if (layer.IsActive() && test(layer)) act(layer);
}
void VanishLayer(CMover& layer) { layer.Vanish(); }
// Matches by image-handle pointer, not by content.
void VanishLayersOf(const ImageHandle* images) {
    ForLayers([images](const CMover& l) { return l.images == images; }, VanishLayer);
}

// A column fading in over the sky: faded out, coming in by the step.
void FadeInColumn(double x, double y, double parallax, ImageHandle* tiles, int32_t layer,
                  uint8_t mirror, int32_t step) {
    // vx, vy and scale are fixed, and the step is passed through. Callers use -1 and -15.
    SpawnFadingTileColumn(x, y, 0, 0, parallax, tiles, layer, 1, 10, mirror, 255, step);
}

// Random draws of one zako04: vy, then vx, then y.
void Zako04(double x, int32_t vxHi, int32_t vxLo, int32_t yHi, int32_t yLo, int32_t layer) {
    // Separate statements fix the draw order as vy, vx, y; draws inside one call's argument list
    // would have no defined order. vy falls between 1.0 and 2.0.
    const double vy = RandomRange(10, 20) / 10.0;
    const double vx = RandomRange(vxHi, vxLo) / 10.0;
    const int32_t y = RandomRange(yHi, yLo);
    SpawnZako04(x, y, vx, vy, layer);
}
void Zako04FromLeft(double x, int32_t yHi, int32_t yLo, int32_t layer) {
    // vx comes from the 60–100 range divided by 10, which is positive. FromRight uses the negated
    // range.
    Zako04(x, 60, 100, yHi, yLo, layer);
}
void Zako04FromRight(double x, int32_t yHi, int32_t yLo, int32_t layer) {
    Zako04(x, -60, -100, yHi, yLo, layer);
}

// A zakoFly01 dropping in over the middle of the field: vy, then x.
void FlyFromAbove(int32_t vyHi, int32_t vyLo) {
    const double vy = RandomRange(vyHi, vyLo) / 10.0;
    // x is 360 offset by up to 180, so it lies between 180 and 540.
    const int32_t x = 360 + RandomRange(180, -180);
    SpawnZakoFly01(x, -60, 0, vy);
}

// The smoke trail of the carried ship.
void SmokeTrail(int32_t vxHi, int32_t vxLo, int32_t layer, int32_t fade) {
    const double vx = RandomRange(vxHi, vxLo) / 10.0;
    // Each puff starts at the ship's current position with vy 12 and scale 1.
    SpawnCloudPuff(Ship().x, Ship().y, vx, 12, 1, layer, fade, cloudSmork, 0);
}

bool LargeEnemyAlive() { return IsLargeOrBossEnemyAlive(); }

// --- First half.

void StartSetUp(StageContext* stage) {
    // Clears any pending boss spawn, and sets the base scroll speed of 10 that STORM_SCROLL_VY
    // builds on.
    ClearDueBossSpawn();
    stage->scrollVY = 10;
    SpawnTileLayer(stage->scrollX + 70, 0, 0, 0, 0.02, viewBG_zenhan, 1, 1, 10);
    CMyShip& ship = Ship();
    ship.processRoutine = ShipProcess;
    ship.drawRoutine = DrawShip;
    ship.hitRoutine = ShipDie;
    // At most 10 options are updated, even if optionCount is larger.
    for (int i = 0; i < ship.optionCount && i < 10; i++) ship.options[i].altitude = ship.altitude;
    world.PlayBgm(MUSIC_STAGE4);
}

void StartTimetable(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    // Multiples of 10 from 110 to 350 give 25 zako04 from the left. The next line gives 29 from
    // the right, from 410 to 690.
    if (101 <= f && f <= 359 && f % 10 == 0) Zako04FromLeft(110, 10, 200, 5);
    if (401 <= f && f <= 699 && f % 10 == 0) Zako04FromRight(610, 10, 200, 5);
    if (771 <= f && f <= 1299) {
        if (f % 5 == 0) FlyFromAbove(40, 70);
        // Inside the 771–1299 window, zako05 appear when f % 20 == 10, which is once every 20
        // steps.
        if (f % 20 == 10) {
            const int32_t x = 360 + RandomRange(180, -180);
            SpawnZako05(x, -60, 5);
        }
    }
    if (f == 850) SpawnRollingMiddleEnemy01(250, -200, 0, 8, 1);
    if (f == 950) SpawnRollingMiddleEnemy01(480, -200, 0, 7, 1);
    if (f == 1050) SpawnRollingMiddleEnemy01(335, -200, 0, 9, 1);
    CloudPuffAmbience(stage);
    // At frame 1300, two cloud columns 850 pixels apart are placed, and control goes to the raid
    // controller.
    if (f == RAID_BASE) {
        FadeInColumn(stage->scrollX + 120, 0, 1.2, scroll_cloud01, 2, 0, -1);
        FadeInColumn(stage->scrollX - 730, 0, 1.2, scroll_cloud01, 2, 0, -1);
        world.stageController = Stage4RaidController;
    }
}

// The sideways drift of the raid, from its base frame.
void RaidDrift(StageContext* stage, int32_t f) {
    const int32_t b = RAID_BASE;
    double& vx = stage->scrollVX;
    // Each ramp lasts 225 steps at 0.006, which is 1.35 in total. The plain assignments of 0 clear
    // the leftover floating-point error after a ramp back. After b + 1950 the speed is left as it
    // is, at about -1.35.
    if (f < b + 225) vx -= 0.006;
    else if (f < b + 450) vx += 0.006;
    else if (f < b + 750) vx = 0;
    else if (f < b + 975) vx += 0.006;
    else if (f < b + 1200) {
    } else if (f < b + 1425) vx -= 0.006;
    else if (f < b + 1725) vx = 0;
    else if (f < b + 1950) vx -= 0.006;
}

// Out of the raid's clouds into the night above them.
void RaidSceneryChange(StageContext* stage) {
    // Placed 255 steps after the raid's end. Each column's x is scrollX times its parallax plus an
    // offset, so for example scrollX 100 with parallax 0.4 gives 40 + 650 = 690.
    const double sx = stage->scrollX;
    SpawnTileColumn(360, 50, 0, 0, 0, viewBG_moon, 1, 1, 10);
    SpawnTileColumn(365, 50, 0, 0, 0.01, viewBG_mountain, 1, 1, 10);
    FadeInColumn(sx * 1.4 + 870, 0, 1.4, scroll_cloud01, 16, 0, -15);
    FadeInColumn(sx + 640, 0, 1.0, scroll_cloud01, 6, 0, -15);
    FadeInColumn(sx * 0.4 + 650, 0, 0.4, scroll_cloud02, 4, 0, -15);
    FadeInColumn(sx * 0.16 + 488, 0, 0.16, scroll_cloud03, 2, 0, -15);
    FadeInColumn(sx * 0.02 + 348, 0, 0.02, scroll_cloud04, 1, 0, -15);
    // An exact comparison, so only layers whose speed is the literal 1.2 are removed.
    ForLayers([](const CMover& l) { return l.speed == 1.2; }, VanishLayer);
    // Every enemy pool listed is emptied and nearby bullets are cancelled, so the night scene
    // starts clear.
    VanishPool(world.groundEnemies);
    VanishPool(world.groundParts);
    VanishPool(world.largeEnemies);
    VanishPool(world.bosses);
    VanishPool(world.airEnemies);
    VanishPool(world.airParts);
    CancelBullets(&Ship(), 10, 0, 1);
}

// The middleEnemy10 four that comes whenever the last large enemies are gone.
struct Roller {
    double x, y, vx;
    int32_t frame;
};
// The array reference makes exactly four spawns per call.
void Rollers(const Roller (&four)[4]) {
    for (const Roller& r : four) SpawnMiddleEnemy10(r.x, r.y, r.vx, 0, r.frame);
}

void RaidTimetable(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (f == 1310) SpawnMiddleEnemy09(130, 736, 4, -20, 0);
    if (f == 1480) SpawnMiddleEnemy09(590, 736, -4, -20, 0);
    if (f == 1650) SpawnMiddleEnemy09(130, 736, 4, -20, 1);
    if (f == 1810) SpawnMiddleEnemy09(590, 736, -4, -20, 1);
    if (f == 1370) SpawnRollingMiddleEnemy01(360, -200, 0, 7, 1);
    if (f == 1540) SpawnRollingMiddleEnemy01(480, -200, 0, 8, 1);
    if (f == 1710) SpawnRollingMiddleEnemy01(250, -200, 0, 7, 1);
    // The flyers come only while no large or boss enemy is alive.
    if (1311 <= f && f <= 1974 && !LargeEnemyAlive() && f % 5 == 0) FlyFromAbove(40, 60);
    if (f == 2000) SpawnMiddleEnemy10(806, 40, -20, 0, 31);
    if (f == 2025) SpawnMiddleEnemy10(806, 140, -19, 0, 24);
    if (2002 <= f && f <= 2209 && !LargeEnemyAlive()) {
        // stagePhase works here as a toggle. Successive qualifying steps alternate between the
        // left pair and the right pair, and frame 2400 resets it to 0.
        if (stage->stagePhase == 0) {
            SpawnMiddleEnemy10(-86, 40, 14, 0, 31);
            SpawnMiddleEnemy10(-86, 130, 17, 0, 18);
            stage->stagePhase = 1;
        } else {
            SpawnMiddleEnemy10(806, 55, -17, 0, 31);
            SpawnMiddleEnemy10(806, 145, -14, 0, 18);
            stage->stagePhase = 0;
        }
    }
    if (2001 <= f && f <= 2399 && !LargeEnemyAlive() && f % 3 == 0) FlyFromAbove(50, 80);
    if (f == 2400) {
        stage->stagePhase = 0;
        SpawnMiddleEnemy10(-86, 30, 13, 0, 31);
    }
    if (f == 2420) {
        SpawnMiddleEnemy10(-86, 130, 16, 0, 24);
        SpawnMiddleEnemy10(-86, 230, 19, 0, 16);
    }
    if (2401 <= f && f <= 2699 && !LargeEnemyAlive()) {
        if (f % 3 == 0) FlyFromAbove(50, 80);
        if (f % 10 == 5) {
            const double speed = RandomRange(50, 70) / 10.0;
            const int32_t x = 360 + RandomRange(200, -200);
            SpawnZako05(x, -60, speed);
        }
    }
    if (f == 2720) SpawnMiddleEnemy10(-86, 20, 17, 0, 31);
    if (f == 2730) SpawnMiddleEnemy10(806, 100, -16, 0, 24);
    if (f == 2740) SpawnMiddleEnemy10(-86, 180, 17, 0, 16);
    if (f == 2750) SpawnMiddleEnemy10(806, 260, -18, 0, 16);
    // All four rollers spawn on each qualifying step, with left and right entries interleaved.
    if (2761 <= f && f <= 2949 && !LargeEnemyAlive())
        Rollers({{806, 30, -16, 24}, {-86, 110, 17, 31}, {806, 190, -16, 24}, {-86, 270, 17, 31}});
    if (f == 3000) SpawnMiddleEnemy09(590, 736, -4, -18, 0);
    if (f == 3020) SpawnMiddleEnemy09(130, 736, 4, -19, 0);
    if (3061 <= f && f <= 3399 && f % 6 == 0) FlyFromAbove(45, 70);
    if (f == 3210) SpawnMiddleEnemy09(590, 736, -4, -20, 1);
    if (f == 3230) SpawnMiddleEnemy09(130, 736, 4, -18, 1);
    if (f == 3840) SpawnMiddleEnemy10(-86, 30, 15, 0, 31);
    if (f == 3870) SpawnMiddleEnemy10(-86, 170, 19, 0, 31);
    if (f == 3900) SpawnMiddleEnemy10(-86, 100, 13, 0, 26);
    if (f == 3930) SpawnMiddleEnemy10(-86, 240, 14, 0, 31);
    if (3931 <= f && f <= 4049 && !LargeEnemyAlive())
        Rollers({{-86, 30, 15, 24}, {-86, 170, 19, 26}, {-86, 100, 13, 31}, {-86, 240, 14, 15}});
}

// --- Battleships and the formation.

// Out of the night into the grey storm clouds.
void MidSceneryChange(StageContext* stage) {
    // Removes every distant cloud and the mountain, but keeps the front cloud on layer 22. The
    // moon layer is reused rather than removed: it becomes viewBG_cloud, shifted 136 pixels left,
    // with speed 0.005.
    ForLayers(
        [](const CMover& l) {
            return (l.images == scroll_cloud01 && l.layer != LAYER_FRONT_CLOUD) ||
                   l.images == scroll_cloud02 || l.images == scroll_cloud03 ||
                   l.images == scroll_cloud04 || l.images == viewBG_mountain;
        },
        VanishLayer);
    ForLayers([](const CMover& l) { return l.images == viewBG_moon; },
              [](CMover& l) {
                  l.images = viewBG_cloud;
                  l.x -= 136;
                  l.speed = 0.005;
              });
    struct Column {
        ImageHandle* tiles;
        double parallax, dx, y;
        int32_t layer;
        uint8_t mirror;
    };
    // Thirteen grey columns. The second group sits at y 100 and is mirrored.
    const Column columns[13] = {
        {scroll_grayCloud01, 1.0, -1149, 0, 6, 0},   {scroll_grayCloud02, 0.4, -122, 0, 4, 0},
        {scroll_grayCloud03, 0.16, 153, 0, 2, 0},    {scroll_grayCloud03, 0.16, 93, 0, 2, 0},
        {scroll_grayCloud04, 0.02, 265, 0, 1, 0},    {scroll_grayCloud04, 0.02, 225, 0, 1, 0},
        {scroll_grayCloud04, 0.02, 185, 0, 1, 0},    {scroll_grayCloud04, 0.02, 145, 0, 1, 0},
        {scroll_grayCloud01, 1.0, 160, 100, 6, 1},   {scroll_grayCloud02, 0.4, 310, 100, 4, 1},
        {scroll_grayCloud03, 0.16, 327, 100, 2, 1},  {scroll_grayCloud03, 0.16, 387, 100, 2, 1},
        {scroll_grayCloud04, 0.02, 375, 100, 1, 1}};
    for (const Column& c : columns)
        FadeInColumn(stage->scrollX * c.parallax + c.dx, c.y, c.parallax, c.tiles, c.layer,
                     c.mirror, -15);
}

void MidFirstPart(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    const double sx = stage->scrollX;
    // Three zako04 streams with periods of 8, 12 and 16 steps. Their x values follow scrollX.
    if (4101 <= f && f <= 4499 && f % 8 == 0) Zako04FromLeft(sx + 1660, 0, 200, 3);
    if (4201 <= f && f <= 4599 && f % 12 == 5) Zako04FromLeft(sx + 1560, 0, 250, 5);
    if (4301 <= f && f <= 4699 && f % 16 == 4) Zako04FromLeft(sx + 1500, 0, 300, 7);
    if (f == 4640) {
        SpawnMiddleEnemy08(-86, 64, 13, 1);
        stage->stagePhase = PHASE_MIDBOSS;
    }
    // Runs up to stage4RaidEnd + 2479 = 5879. In this window a new middleEnemy08 comes whenever no
    // large enemy is alive.
    if (4641 <= f && f <= stage4RaidEnd + 2479 && !LargeEnemyAlive())
        SpawnMiddleEnemy08(-86, 164, 15, -0.5);
    // From 5881 on, once the field is clear, the counter goes back to 0. Stage4MidController then
    // runs MidSecondPart in the same step, because the counter is below 1000.
    if (f >= stage4RaidEnd + 2481 && !LargeEnemyAlive()) {
        stage->stagePhase = 1;
        stage->STAGE_COUNTER = 0;
    }
}

void MidSecondPart(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    CMyShip& ship = Ship();
    // Adds 0.02 on steps 0 to 249, which is 250 steps, raising scrollVX from 0 to 5.0.
    if (f <= 249) stage->scrollVX += 0.02;
    if (f == 150 || f == 250) PlaySe(directSounds[4]); // goro03
    if (151 <= f && f <= 399) {
        ship.bankCounterX -= 2;
        // The ship creeps left by 0.1 per step while it is right of 360, and is held at x ≥ 170.
        if (ship.x > 360) ship.x -= 0.1;
        if (ship.x < 170) ship.x = 170;
        if (f % 2 == 0 && (ship.x < 360 || f >= 251))
            SmokeTrail(-20, 20, LAYER_FRONT_CLOUD, std::min(250, f - 142));
    }
    if (f == 250) MidSceneryChange(stage);
    if (f >= 246)
        ForLayers([](const CMover& l) { return l.layer == LAYER_FRONT_CLOUD; },
                  [](CMover& l) { l.ChangeFade(3); });
    if (f >= 251) {
        WeatherStreakAmbience(stage);
        // From step 371, the 5.0 speed shrinks by 1% per step. 5·0.99^390 is just under 0.1, so
        // the hand-over comes at about step 760.
        if (f >= 371) stage->scrollVX *= 0.99;
        if (stage->scrollVX < 0.1) {
            stage->scrollVX = 0;
            stage->scrollX = 0;
            ForLayers([](const CMover& l) { return l.layer == LAYER_FRONT_CLOUD; }, VanishLayer);
            world.stageController = Stage4MidBossEntryController;
            stage->STAGE_COUNTER = 0;
        }
    }
    // Reads the live counter, so a step that reset it to 0 above does not trigger the formation.
    if (stage->STAGE_COUNTER == 330) {
        stage->stagePhase = PHASE_MIDBOSS;
        SpawnMiddleEnemy11Formation();
    }
}

// --- Latter half.

struct Bolt {
    int32_t first, last;
    double scale;
    int32_t layer;
};
// The first table entry whose range holds the roll is used. For example, a roll of 4 gives a scale
// 0.5 bolt on layer 1, and rolls outside 0–6 give none.
constexpr Bolt kStormBolts[] = {{0, 0, 1.5, 6}, {1, 1, 1.0, 4}, {2, 2, 0.75, 2}, {3, 6, 0.5, 1}};
constexpr Bolt kDistantBolts[] = {{0, 3, 0, 6}, {4, 6, 0, 4}};
constexpr Bolt kBossBolts[] = {{0, 2, 0, 6}, {3, 5, 0, 4}};

// A bolt somewhere over the field: y is drawn before x.
void Lightning(double scale, int32_t layer) {
    const int32_t y = 240 + RandomRange(200, -200);
    const int32_t x = 360 + RandomRange(50, -50);
    SpawnLightning(x, y, scale, layer);
}

template <size_t N>
void LightningRoll(const Bolt (&table)[N]) {
    // The roll is drawn on every call; Lightning draws two more values only on a hit.
    const int32_t u = RandomUpTo(200);
    for (const Bolt& b : table)
        if (b.first <= u && u <= b.last) {
            Lightning(b.scale, b.layer);
            return;
        }
}

// Storm puffs racing past: frame, fade, scale, vy, then x.
void StormPuff(int32_t layer, int32_t xHi, int32_t xLo) {
    // Five draws per puff, always in this order.
    const int32_t frame = RandomUpTo(3);
    const int32_t fade = RandomRange(200, 150);
    const double scale = RandomRange(30, 10) / 10.0;
    const double vy = RandomRange(180, 100) / 10.0;
    const int32_t x = RandomRange(xHi, xLo);
    SpawnCloudPuff(x, -200, 0, vy, scale, layer, fade, cloud01, frame);
}
void StormPuffs(int32_t f, int32_t layer) {
    // Every 15 steps two puffs spawn, and every 20 steps one more, so multiples of 60 get three.
    if (f % 15 == 0) {
        StormPuff(layer, 120, 360);
        StormPuff(layer, 600, 360);
    }
    if (f % 20 == 0) StormPuff(layer, 260, 460);
}

bool IsGreyCloud(const CMover& l) {
    return l.images == scroll_grayCloud01 || l.images == scroll_grayCloud02 ||
           l.images == scroll_grayCloud03 || l.images == scroll_grayCloud04;
}

// zako05 on the ellipse around the field's middle.
void Zako05OnEllipse(double a) {
    // An ellipse with radius 270 across and 330 down, centered on (360, 240). In LatterTimetable,
    // f = 64 gives an angle of 454/45 ≈ 10.09.
    const int32_t x = static_cast<int32_t>(Cos(a) * 270 + 360);
    const int32_t y = static_cast<int32_t>(Sin(a) * 330 + 240);
    SpawnZako05(x, y, 4);
}
// A ring of them, every step degrees, worked out in single precision.
void Zako05Ring(int32_t count, int32_t step) {
    for (int32_t i = 0; i < count; i++) {
        // Converts degrees to radians. The casts truncate toward zero, so i = 0 lands at (630,
        // 240). Ring(9, 40) covers 0 to 320 degrees.
        const float a = static_cast<float>(i * step) * 3.14159265f / 180.0f;
        const int32_t x = static_cast<int32_t>(static_cast<float>(Cos(a)) * 270.0f + 360.0f);
        const int32_t y = static_cast<int32_t>(static_cast<float>(Sin(a)) * 330.0f + 240.0f);
        SpawnZako05(x, y, 4);
    }
}

// A zako05 diving from above: speed, then x.
void Zako05Dive(int32_t xHi, int32_t xLo) {
    const double speed = RandomRange(50, 75) / 10.0;
    const int32_t x = RandomRange(xHi, xLo);
    SpawnZako05(x, -128, speed);
}

struct Carrier {
    // The trigger frame, x, vx and vy, and the last argument passed to SpawnMiddleEnemy09.
    int32_t f;
    double x, vx, vy;
    int32_t rider;
};
constexpr Carrier kLatterCarriers[] = {
    {1120, 130, 4, -19, 0}, {1240, 590, -4, -17, 0}, {1360, 130, 4, -21, 1},
    {1480, 590, -4, -18, 1}, {1600, 130, 4, -16, 1}, {1630, 590, -4, -20, 1},
    {1750, 130, 4, -16, 1}, {1780, 590, -4, -20, 1}, {1810, 130, 4, -18, 1}};

void LatterTimetable(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (51 <= f && f <= 399 && f % 16 == 0) Zako05OnEllipse((f + 390) / 45.0);
    if (f == 80) SpawnRollingMiddleEnemy01(470, -200, 0, 9, 1);
    if (f == 200) SpawnRollingMiddleEnemy01(250, -200, 0, 8, 1);
    if (f == 320) SpawnRollingMiddleEnemy01(360, -200, 0, 7, 1);
    if (401 <= f && f <= 699 && f % 12 == 0) Zako05OnEllipse((f + 370) / -40.0);
    if (f == 745) Zako05Ring(9, 40);
    if (f == 845) Zako05Ring(12, 30);
    if (931 <= f && f <= 1119 && f % 3 == 0) {
        Zako05Dive(180, 540);
        if (f % 2 == 0) Zako05Dive(140, 360);
        else Zako05Dive(360, 580);
    }
    for (const Carrier& c : kLatterCarriers)
        if (f == c.f) SpawnMiddleEnemy09(c.x, 736, c.vx, c.vy, c.rider);
    // The carriers above still spawn on a boss start; the zako04 waves below do not.
    if (stageSelectBoss != 0) return;
    if (1181 <= f && f <= 1899) {
        if (f % 40 == 0) Zako04FromLeft(110, 10, 200, 5);
        if (f % 40 == 20) Zako04FromRight(610, 10, 200, 5);
    }
    if (1811 <= f && f <= 1979) {
        // Once set here, the phase stays 1 for the rest of this window.
        if (!IsGroundEnemyAlive()) stage->stagePhase = 1;
        if (stage->stagePhase == 1 && f % 12 == 0) {
            Zako04FromLeft(110, 10, 250, 5);
            Zako04FromRight(610, 10, 250, 5);
        }
    }
    if (1981 <= f && f <= 2239 && f % 8 == 0) {
        Zako04FromLeft(110, 10, 250, 5);
        Zako04FromRight(610, 10, 250, 5);
    }
}

// A boss spawn that found no slot stays due (see SetBossSpawnDue).
bool TrySpawnMidBoss(StageContext*) {
    // Returning false leaves the spawn due, so RetryDueBossSpawn tries again on a later step.
    if (!HasFreeSlot(world.groundEnemies)) return false;
    SpawnStage4MidBoss(360, -256, 0, 2);
    return true;
}
bool TrySpawnBoss(StageContext*) {
    if (!HasFreeSlot(world.airEnemies)) return false;
    SpawnStage4Boss(-30, -200);
    return true;
}

} // namespace

void InitStage4RaidEnd() { stage4RaidEnd = RAID_BASE + RAID_LENGTH; }

void Stage4StartController(StageContext* stage) {
    // On the first step only. With stageStartPoint 1, it swaps the background, jumps to the latter
    // half at storm speed, clears bullets and stops the music. The early return skips
    // StartTimetable.
    if (stage->STAGE_COUNTER == 1) {
        StartSetUp(stage);
        if (stageStartPoint == 1) {
            VanishLayersOf(viewBG_zenhan);
            SpawnTileLayer(stage->scrollX + 70, 0, 0, 0, 0.05, viewBG_city, 1, 1, 10);
            world.stageController = Stage4LatterHalfController;
            stage->STAGE_COUNTER = BOSS_START_FRAME;
            stage->scrollVY = STORM_SCROLL_VY;
            CancelBullets(&Ship(), 600, 0, 1);
            StopMusicTrack();
            return;
        }
    }
    StartTimetable(stage);
}

void Stage4RaidController(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    const int32_t e = stage4RaidEnd;
    CMyShip& ship = Ship();
    // The ambient puffs stop 100 steps before the raid's end.
    if (f < e - 100) CloudPuffAmbience(stage);
    if (f < e) {
        // The fade is capped at 164 and falls by one per step after frame 1891.
        if (f % 2 == 0) SmokeTrail(-15, 15, 6, std::min(164, 255 - (f - 1800)));
        RaidDrift(stage, f);
        // The first-half background is removed 255 steps into the raid.
        if (f == RAID_BASE + 255) VanishLayersOf(viewBG_zenhan);
    }
    if (f == e) FadeInColumn(stage->scrollX * 1.4 + 750, 0, 1.4, scroll_cloud01, 22, 0, -1);
    if (e < f && f < e + 580) stage->scrollVY += 0.02;
    if (f > e) {
        stage->scrollVX -= 0.0071;
        // For 520 steps after the end, the ship drifts right toward 460 and is held at x ≤ 550.
        if (f < e + 520) {
            if (ship.x < 460) ship.x += 0.1;
            if (ship.x > 550) ship.x = 550;
            ship.bankCounterX += 2;
            if (ship.x < 740 - (f - e) && f % 2 == 0)
                SmokeTrail(-15, 15, LAYER_FRONT_CLOUD, std::min(164, 255 - (f - e)));
        }
        if (f == e + 100 || f == e + 150 || f == e + 250) PlaySe(directSounds[4]); // goro03
        if (f == e + 150) {
            // Hits are ignored from e + 150 until the hand-over below restores ShipDie.
            ship.hitRoutine = IgnoreShipHit;
            CancelBullets(&ship, 200, 0, 1);
        }
        if (f == e + 255) RaidSceneryChange(stage);
    }
    RaidTimetable(stage);
    if (f > e + 265) {
        // Both this line and the subtraction above run after e + 265, so the net change is +0.0071
        // per step until scrollVX goes positive.
        stage->scrollVX += 0.0142;
        if (stage->scrollVX > 0) {
            stage->scrollVX = 0;
            ship.hitRoutine = ShipDie;
            world.stageController = Stage4MidController;
        }
    }
}

void Stage4MidController(StageContext* stage) {
    MidFirstPart(stage);
    // MidSecondPart only starts once MidFirstPart has reset the counter, because the raid hands
    // over with the counter well above 1000.
    if (stage->STAGE_COUNTER < 1000) MidSecondPart(stage);
}

void Stage4MidBossEntryController(StageContext* stage) {
    WeatherStreakAmbience(stage);
    LightningRoll(kStormBolts);
    // Waits for the field to clear of large enemies, marks the mid-boss as due, and flashes one
    // large bolt.
    if (!IsLargeOrBossEnemyAlive()) {
        SetBossSpawnDue(stage, TrySpawnMidBoss);
        stage->stagePhase = PHASE_MIDBOSS;
        Lightning(1.5, 6);
        world.stageController = Stage4MidBossWaitController;
    }
}

void Stage4MidBossWaitController(StageContext* stage) {
    RetryDueBossSpawn(stage);
    WeatherStreakAmbience(stage);
    LightningRoll(kStormBolts);
    // The latter half starts from counter 0 once stagePhase reads 0.
    if (stage->stagePhase == 0) {
        stage->STAGE_COUNTER = 0;
        world.stageController = Stage4LatterHalfController;
    }
}

void Stage4LatterHalfController(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    WeatherStreakAmbience(stage);
    if (f < 350) LightningRoll(kStormBolts);
    else LightningRoll(kDistantBolts);
    // Grey cloud layers move by their speed each step, leftward when locked.
    ForLayers(IsGreyCloud, [](CMover& l) { l.x += l.locked ? -l.speed : l.speed; });
    // At step 350, the remaining grey and cloud layers give way to the city background.
    if (f == 350) {
        ForLayers(
            [](const CMover& l) {
                return l.images == scroll_grayCloud02 || l.images == scroll_grayCloud03 ||
                       l.images == scroll_grayCloud04 || l.images == viewBG_cloud;
            },
            VanishLayer);
        SpawnTileLayer(stage->scrollX + 70, 0, 0, 0, 0.05, viewBG_city, 1, 1, 10);
    }
    if (f > 900) StormPuffs(f, 6);
    if (f > 1600) Ship().altitude += 1;
    LatterTimetable(stage);
    // The music fades from step 1751 to 2799, and the boss music starts at 2800.
    if (1750 < f && f < 2800) world.FadeMusicStep(500);
    if (f == 2255) ShowBossWarning();
    if (f == 2800) {
        world.PlayBgm(MUSIC_STAGE4_BOSS);
        stage->stagePhase = PHASE_BOSS;
        SetBossSpawnDue(stage, TrySpawnBoss);
        world.stageController = Stage4BossFightController;
        // Every layer except the city is removed for the boss fight.
        ForLayers([](const CMover& l) { return l.images != viewBG_city; }, VanishLayer);
    }
}

void Stage4BossFightController(StageContext* stage) {
    RetryDueBossSpawn(stage);
    WeatherStreakAmbience(stage);
    LightningRoll(kBossBolts);
    // The puffs go on layer 4 here, not 6 as in the latter half.
    StormPuffs(stage->STAGE_COUNTER, 4);
}
