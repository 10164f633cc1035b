// The final boss's rolling form: it brightens out of the dark, cannot be
// hit until fully lit, then runs a ring of four timed attack phases,
// opening and closing its shell between them, with a barrier while the ship
// is newly invincible. Its death leaves the closed shell in its place.
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/play_data.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_parts.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/muzzle_flashes.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/shadows_marks.h"
#include "stages/boss_effects.h"
#include "stages/final_boss.h"
#include "stages/stage_sections.h"

namespace {

constexpr int32_t NO_MARGIN = 65536;
constexpr double STRAIGHT_DOWN = 1.570796327;

SoundHandle Mecha33() { return enemySounds[1]; }
SoundHandle Bosu26a() { return enemyFireSounds[3]; }
SoundHandle Bosu27() { return enemyFireSounds[4]; }

// imageCount is kept equal to animFrames; a negative period plays the frames backwards, as the
// closing shell counts down from frame 9 to 0.
void SetAnimation(CMover* b, ImageHandle* images, double period, int32_t frames) {
    b->images = images;
    b->animPeriod = period;
    b->animFrames = frames;
    b->imageCount = frames;
}

// The open phases roll the open shell backwards once it has opened; the
// closed ones roll the closed shell once it has shut.
void OpenShellCheck(CMover* b) {
    // Once the 10-frame opening reaches its last frame, 9, the open shell rolls on openRoll's 8
    // frames.
    if (b->images != finalBoss_open || b->imageIndex != 9) return;
    SetAnimation(b, openRoll, -1.0, 8);
    b->imageIndex = 0;
}

void ClosedShellCheck(CMover* b) {
    // The closing animation runs backwards, so reaching frame 0 means shut; only then does
    // closeRoll take over.
    if (b->images != finalBoss_open || b->imageIndex != 0) return;
    SetAnimation(b, closeRoll, 1.0, 8);
    b->imageIndex = 0;
}

// The next phase runs from now while the open animation plays; the timer is left alone, so Chase
// and Dash reset it after calling this and the intro hands over its untouched 0.
void OpenShell(CMover* b, MoverRoutine next) {
    b->update = next;
    SetAnimation(b, finalBoss_open, 2.0, 10);
    PlaySe(Mecha33());
    PlaySe(Mecha33());
}

// Unlike opening, closing resets the timer and starts from frame 9, so the next phase counts from
// 0 while the shell shuts.
void CloseShell(CMover* b, MoverRoutine next) {
    b->update = next;
    b->timer = 0;
    SetAnimation(b, finalBoss_open, -1.0, 10);
    b->imageIndex = 9;
    PlaySe(Mecha33());
    PlaySe(Mecha33());
}

struct Point {
    double x, y;
    double top, accel;
};

// Three points by age mod 600: below 200, below 400, the rest.
void HoverBy(CMover* b, const Point (&points)[3]) {
    // Each point holds for 200 ages of a 600-age cycle: age 450 gives a = 450 and the third point.
    const int32_t a = b->age % 600;
    const Point& p = points[a < 200 ? 0 : a < 400 ? 1 : 2];
    AccelerateToward(b, p.x, p.y, p.top, p.accel);
}

// A charging step: the sound every 20 counts, a glow gathering at dy.
void Charge(CMover* b, int32_t counter, double dy, double scale) {
    if (counter % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
    SpawnChargeFlash(b->x, b->y + dy, DegToRad(RandomUpTo(360)), scale, 0, b);
}

// --- Scatter volleys: one fan from each muzzle of a row.
constexpr int32_t kMuzzleDx[4] = {10, -10, 15, -15};
// Muzzle i of row r sits at (x + r dx, y + dy - 35 (r - 1)); row 3, muzzle 0 is at (x + 30, y -
// 20).
constexpr int32_t kMuzzleDy[4] = {50, 50, 60, 60};

// A volley fires when age mod period equals phase; its speed is drawn in tenths between speedLo
// and speedHi.
struct Volley {
    int32_t period, phase;
    bool bosu27;
    int32_t row;
    int32_t speedHi, speedLo;
    int32_t offset; // angle offset drawn within +-offset whole degrees
    int32_t count;
    ImageHandle* images;
    int32_t frames;
    double size;
    bool lowerPool;
};

void FireVolley(CMover* b, const Volley& v) {
    PlaySe(v.bosu27 ? Bosu27() : Bosu26a());
    const int32_t r = v.row;
    for (int i = 0; i < 4; i++) {
        const double px = static_cast<int32_t>(b->x + r * kMuzzleDx[i]);
        const double py = static_cast<int32_t>(b->y + kMuzzleDy[i] - 35 * (r - 1));
        const double speed = RandomRange(v.speedHi, v.speedLo) / 10.0;
        const int32_t offset = RandomRange(v.offset, -v.offset);
        // Each muzzle fires its own fan of count bullets with a 60-degree spread argument, aimed
        // at the ship from that muzzle and turned by a fresh offset.
        FireBulletFan(px, py, AngleToShip(px, py) + DegToRad(offset), speed, v.count, DegToRad(60),
                      v.images, v.frames, 1, 1.5, 0, b, v.size, v.lowerPool);
    }
}

const Volley* ScatterVolleys(int32_t* n) {
    static const Volley kOriginal[3] = {
        {12, 0, false, 1, 25, 15, 60, 1, bullet10_R, 4, 0.5, false},
        {12, 4, false, 2, 25, 15, 70, 1, bullet43, 4, 0.5, false},
        {8, 4, true, 3, 25, 15, 80, 1, bullet44, 4, 0.75, true},
    };
    static const Volley kUnlimited[3] = {
        {8, 0, false, 3, 20, 10, 30, 2, bullet19, 6, 1.0, false},
        {12, 4, false, 2, 20, 10, 60, 3, bullet41, 6, 1.0, false},
        {8, 4, true, 3, 20, 10, 90, 3, bullet42, 6, 1.0, false},
    };
    static const Volley kSimple[3] = {
        {24, 0, false, 1, 25, 15, 60, 1, bullet11_B, 4, 0.75, false},
        {24, 8, false, 2, 25, 15, 70, 1, bullet56, 4, 0.75, false},
        {24, 16, true, 3, 25, 15, 80, 1, bullet10_B, 4, 0.75, true},
    };
    *n = 3;
    return gameMode == MODE_SIMPLE ? kSimple : gameMode == MODE_UNLIMITED ? kUnlimited : kOriginal;
}

// --- Chase: hunting the ship and its recoiling laser.
struct Hunt {
    double y1, s1, a1, s2, a2;
};
// Chosen by timer mod 600 / 200: each row is a height and speed for following the ship's x, then a
// speed and pull used while the ship is above the boss.
constexpr Hunt kHunts[3] = {{310, 2.0, 0.05, 2.0, 0.1},
                            {295, 3.0, 0.1, 2.5, 0.125},
                            {280, 3.5, 0.2, 3.0, 0.3}};

void ChaseAttack(CMover* b) {
    const int32_t t = b->timer;
    // Chase runs only from 101 to 239 of each 240-count cycle, so the laser fires at 120 and the
    // fans at 120, 160 and 200; the laser also kicks the boss upward.
    if (t % 240 == 120) {
        const int32_t dy = gameMode == MODE_SIMPLE ? 90 : 60;
        SpawnEnemyLaser(b, 0, dy, STRAIGHT_DOWN, 16, 40, 0, 3.0);
        b->vy -= gameMode == MODE_ORIGINAL ? 3.0 : 4.0;
    }
    if (gameMode == MODE_SIMPLE || t % 40 != 0) return;
    const double mx = b->x, my = b->y + 60;
    const double aim = AngleToShip(mx, my);
    if (gameMode == MODE_ORIGINAL) {
        static constexpr struct {
            double speed;
            int32_t count;
        } kFans[3] = {{2.0, 23}, {1.5, 21}, {1.0, 19}};
        // Three fans of 23, 21 and 19 bullets along one aim, the larger ones faster.
        for (const auto& f : kFans)
            FireBulletFan(mx, my, aim, f.speed, f.count, DegToRad(3), bullet09_R, 6, 1, 1.0, 0, b, 0.8,
                          false);
        return;
    }
    // Other modes fire three aims 120 degrees apart, each as three fans of 25 at speeds 3.0, 2.4
    // and 1.8: 225 bullets per volley.
    for (int i = 0; i < 3; i++)
        for (const double speed : {3.0, 2.4, 1.8})
            FireBulletFan(mx, my, aim + DegToRad(120 * i), speed, 25, DegToRad(3), bullet09_RR, 6, 1,
                          1.0, 0, b, 0.8, false);
}

// --- Barrage.
void BarrageAttack(CMover* b) {
    const int32_t t = b->timer, age = b->age;
    switch (gameMode) {
    case MODE_ORIGINAL: {
        if (age % 16 != 0) return;
        PlaySe(Bosu27());
        // Ring size grows with the phase timer: timer 500 gives 14 bullets, 360/14 degrees apart.
        const int32_t n = 9 + t / 100;
        // The sideways acceleration is PulseAlpha's offset from 128 over 5120, negated; it is 0
        // when the pulse sits at 128.
        const double ax = -(PulseAlpha(age, 2) - 128) / 5120.0;
        for (int i = 0; i < n; i++) {
            const double a = DegToRadF(360.0 / n * i);
            // 30 a inside the cosine and sine: every bullet starts within a
            // pixel of the centre.
            FireBehaviourFan(b->x + Cos(30 * a), b->y + Sin(30 * a), a, 2.0, 1, DegToRad(0),
                             bullet55, 4, 1, 2.0, 0, b, 1.0, BulletMoveAccel, ax, 0.01, false);
        }
        return;
    }
    case MODE_UNLIMITED: {
        // Over timer 61..1359 the interval drops from 9 to 3 ages (10 - 6.795 truncated), so the
        // modulus never reaches 0.
        const int32_t m = static_cast<int32_t>(10 - 0.005 * t);
        if (age % m == 0) {
            PlaySe(Bosu27());
            // Bullet count and spread both grow with the timer: timer 400 gives 10 bullets, a
            // 10-degree spread argument and speed 4 (400 / 120 + 1 in integers).
            const int32_t k = t / 40;
            const double px = static_cast<int32_t>(b->x), py = static_cast<int32_t>(b->y);
            FireBulletFan(px, py, AngleToShip(px, py), t / 120 + 1, k, DegToRad(k), bullet41, 4, 1, 1.5,
                          0, b, 1.2, false);
        }
        // Past timer 900, every 60 ages adds two slow 18-bullet fans in the lower pool, one turned
        // 10 degrees.
        if (t > 900 && age % 60 == 0) {
            const double aim = AngleToShip(b->x, b->y + 60);
            FireBulletFan(b->x, b->y, aim + DegToRad(10), 0.6, 18, DegToRad(20), bullet11_B, 4, 1, 1.0,
                          0, b, 0.8, true);
            FireBulletFan(b->x, b->y, aim, 0.4, 18, DegToRad(20), bullet11_B, 4, 1, 1.0, 0, b, 0.7, true);
        }
        return;
    }
    default: {
        // Simple mode fires six times per 30 ages, at 12, 15, 18, 21, 24 and 27 mod 30.
        if (age % 30 <= 10 || age % 3 != 0) return;
        PlaySe(Bosu27());
        const int32_t ox = RandomRange(-40, 40);
        int32_t k = t / 200 + 1;
        // k is kept odd and the spread argument narrows as it grows: timer 250 gives k 2, made 3,
        // and 90 - 30 = 60 degrees.
        if (k % 2 == 0) k++;
        const double px = static_cast<int32_t>(b->x + ox), py = static_cast<int32_t>(b->y - 20);
        FireBulletFan(px, py, AngleToShip(px, py), t / 120 + 1, k, DegToRad(90 - 10 * k), bullet09_RR,
                      4, 1, 1.5, 0, b, 1.0, false);
        return;
    }
    }
}

// --- Dash: a tour of nine windows, four of them dashes.
struct DashWindow {
    double x, y, top, accel;
    int32_t dash;         // 1..4, 0 none
    bool charge;          // every step of the window
    bool chargeEarly;     // while timer mod 240 is below 101
};
// Windows 0..7 end at timer mod 900 of 120, 220, ... 820 and window 8 runs to 900; windows 1, 3, 5
// and 7 dash, with charges between.
constexpr DashWindow kDashTour[9] = {
    {600, 310, 2.0, 0.04, 0, false, true}, {120, 135, 6.2, 0.1, 1, false, false},
    {180, 310, 2.0, 0.1, 0, true, false},  {600, 135, 6.4, 0.1, 2, false, false},
    {550, 140, 4.0, 0.1, 0, true, false},  {120, 270, 6.2, 0.1, 3, false, false},
    {180, 120, 2.0, 0.1, 0, true, false},  {600, 345, 7.0, 0.1, 4, false, false},
    {360, 240, 3.0, 0.2, 0, false, false}};

void DashAttack(CMover* b, int32_t dash) {
    const int32_t t = b->timer;
    const bool unlimited = gameMode == MODE_UNLIMITED;
    // Unlimited fires a laser every 4 counts instead of 8, each nudging the boss up by 0.2.
    if (t % (unlimited ? 4 : 8) == 0) {
        SpawnStandaloneEnemyLaser(static_cast<int32_t>(b->x), static_cast<int32_t>(b->y + 80), STRAIGHT_DOWN,
                                  16, 40, unlimited ? 1 : 0, 1.0);
        b->vy -= 0.2;
    }
    if (gameMode == MODE_SIMPLE || t % 5 != 0) return;
    static constexpr int32_t kOriginalCounts[4] = {3, 3, 4, 5};
    static constexpr int32_t kUnlimitedCounts[4] = {5, 6, 7, 8};
    static constexpr int32_t kSpreads[4] = {3, 3, 4, 5};
    const int32_t i = dash - 1;
    PlaySe(Bosu26a());
    FireBulletFan(b->x, b->y + 80, AngleToShip(b->x, b->y + 60), 2.0,
                  unlimited ? kUnlimitedCounts[i] : kOriginalCounts[i], DegToRad(kSpreads[i]),
                  unlimited ? bullet58 : bullet13_R, 4, 1, 1.0, 0, b, 1.0, false);
}

// --- Spawn and the fault mend for a full pool.
double dueX = 0, dueY = 0;

// Index 0 is simple, 2 unlimited, 1 every other mode.
int32_t LifeByMode(const int32_t (&lives)[3]) {
    return lives[gameMode == MODE_SIMPLE ? 0 : gameMode == MODE_UNLIMITED ? 2 : 1];
}

// The boss starts unlit and HIT_NONE; the intro lights it and only then lets it be hit. Progress
// and currentStage are set only when a slot was found, so a retried spawn sets them when it
// succeeds.
bool TrySpawnRollingForm(double x, double y) {
    CEnemy* b = AllocObject(gameWorld.largeEnemies);
    if (!b) return false;
    b->Init(x, y, 0, 0, closeRoll);
    b->layer = 17;
    b->SetLife(FinalBossRollingLife());
    b->scoreValue = 100000;
    b->itemDrops = 100;
    b->maxLocks = 64;
    b->hitMode = HIT_NONE;
    SetAnimation(b, closeRoll, 1.0, 8);
    b->timer = 0;
    SetBox(b, 20, 20, 48, 60);
    AttachHitPart(b, -16, -20, 0, 1, 0);
    AttachHitPart(b, 16, -20, 0, 1, 0);
    b->brightness = 0;
    b->update = FinalBossRollingIntro;
    b->draw = DrawFinalBossRollingForm;
    b->onDestroyed = FinalBossRollingDeath;
    SpawnBossHpGauge(b);
    RecordProgress(11);
    currentStage = 6;
    return true;
}

bool RetryRollingForm(StageContext*) { return TrySpawnRollingForm(dueX, dueY); }

// Stands for a slot that has been given up: whatever still follows it sees
// it gone on its next step (lock points leave, the gauge bursts).
CEnemy departed;

// Every active object of the pool whose parent is owner is repointed at departed; others are left
// as they are.
template <class T, size_t N>
void Orphan(T (&pool)[N], const CMover* owner) {
    for (T& o : pool)
        if (o.IsActive() && o.parent == owner) o.parent = &departed;
}

} // namespace

int32_t FinalBossRollingLife() {
    static constexpr int32_t kLives[3] = {360000, 450000, 475000};
    return LifeByMode(kLives);
}

void SpawnFinalBossRollingForm(double x, double y) {
    if (TrySpawnRollingForm(x, y)) return;
    // A full pool would leave the fight without a boss: keep it due.
    dueX = x;
    dueY = y;
    SetBossSpawnDue(&gameWorld.stageContext, RetryRollingForm);
}

void DrawFinalBossRollingForm(CMover* b) {
    // brightness scales both colour and alpha of everything the dark field draws, and both are
    // restored afterwards.
    const int32_t v = b->brightness;
    SetDrawColorScale(v, v, v);
    SetBlendMode(BLEND_TRANSLUCENT, v);
    DrawFinalBossDarkField(b);
    SetBlendMode(BLEND_OPAQUE, 255);
    SetDrawColorScale(255, 255, 255);
}

void DrawFinalBossDarkField(CMover* b) {
    // The veil's alpha is factorX cut to a whole number; the rectangle spans x 168..552 over 480
    // rows.
    SetBlendMode(BLEND_TRANSLUCENT, static_cast<int32_t>(b->factorX));
    DrawRect(168, 0, 552, 480, MakeColor(0, 0, 128), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    const double scale = (b->age % 3 + 3) / 2.0;
    static constexpr struct {
        double dx, dy;
    } kGlows[4] = {{15, -70}, {-15, -70}, {30, -50}, {-30, -50}};
    for (const auto& g : kGlows)
        DrawImageRotatedF(static_cast<float>(b->x + g.dx), static_cast<float>(b->y + g.dy), scale, 0,
                          flush_R[0], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
    SetBlendMode(BLEND_TRANSLUCENT, b->brightness);
    DrawObjectDamaged(b);
    SetBlendMode(BLEND_OPAQUE, 255);
    // drawAsPart comes last, so the barrier is drawn over the boss; FinalBossBarrierState sets it
    // to DoNothing whenever the barrier is down.
    b->drawAsPart(b);
}

void FinalBossBarrierState(CMover* b) {
    // The barrier holds while the ship is in its invincible phase with timer below 255 - limit:
    // 135 in original mode, 105 in simple, 165 in unlimited.
    const int32_t limit = gameMode == MODE_SIMPLE ? 150 : gameMode == MODE_UNLIMITED ? 90 : 120;
    const CMyShip& ship = Ship();
    if (ship.processRoutine == ShipInvinciblePhase && ship.timer < 255 - limit) {
        b->hitMode = HIT_ARMOURED;
        b->drawAsPart = DrawFinalBossBarrier;
        SetBox(b, 70, 70, 80, 64);
    } else {
        b->hitMode = HIT_NORMAL;
        b->drawAsPart = DoNothing;
        SetBox(b, 20, 20, 48, 60);
    }
}

void DrawFinalBossBarrier(CMover* b) {
    if (b->age % 2 == 0) SetBlendMode(BLEND_TRANSLUCENT, 128);
    else SetBlendMode(BLEND_ADD_LIGHT, 255);
    DrawImageRotatedF(static_cast<float>(b->x), static_cast<float>(b->y - 16), 1, DegToRad(b->age),
                      barrier[0], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 255);
}

void FinalBossRollingIntro(CMover* b) {
    // Brightness rises by 1 every tenth age up to 300, then by 2 every age.
    if (b->age > 300) b->ChangeBrightness(2);
    else if (b->age % 10 == 0) b->ChangeBrightness(1);
    // Until fully lit the boss keeps HIT_NONE, since the barrier state, which sets the hit mode,
    // only runs from then on.
    if (b->brightness == 255) {
        b->hitMode = HIT_NORMAL;
        FinalBossBarrierState(b);
    }
    if (b->age == 300) AttachTargetMark(b, 0, 0);
    AccelerateToward(b, 360, 140, 0.5, 0.01);
    b->Move(512, 1024, 512, true, false);
    // The shell opens only after age 600 and on closeRoll's frame 0.
    if (b->age > 600 && b->imageIndex == 0) OpenShell(b, FinalBossRollingScatter);
}

void FinalBossRollingScatter(CMover* b) {
    OpenShellCheck(b);
    FinalBossBarrierState(b);
    AccelerateToward(b, 360, 140, 0.5, 0.01);
    static constexpr Point kPoints[3] = {{360, 140, 0.5, 0.1}, {385, 115, 0.5, 0.05}, {335, 130, 0.5, 0.02}};
    HoverBy(b, kPoints);
    b->Move(NO_MARGIN, NO_MARGIN, NO_MARGIN, false, true);
    b->timer++;
    // Volleys fire from timer 61 to 699; the shell then waits to close after 800, leaving a quiet
    // gap.
    if (b->timer >= 61 && b->timer <= 699) {
        int32_t n = 0;
        const Volley* volleys = ScatterVolleys(&n);
        // In original mode the rows fire at age mod 12 of 0, age mod 12 of 4 and age mod 8 of 4.
        for (int i = 0; i < n; i++)
            if (b->age % volleys[i].period == volleys[i].phase) FireVolley(b, volleys[i]);
    }
    if (b->timer > 800 && b->imageIndex == 0) CloseShell(b, FinalBossRollingChase);
}

void FinalBossRollingChase(CMover* b) {
    ClosedShellCheck(b);
    FinalBossBarrierState(b);
    b->timer++;
    const CMyShip& ship = Ship();
    const Hunt& h = kHunts[b->timer % 600 / 200];
    AccelerateToward(b, ship.x, h.y1, h.s1, h.a1);
    if (ship.y < b->y) AccelerateToward(b, ship.x, 40, h.s2, h.a2);
    b->Move(NO_MARGIN, 1024, 512, false, true);
    // The first 101 counts of each 240 are spent charging, and the step returns before any attack
    // or phase check.
    if (b->timer % 240 < 101) {
        Charge(b, b->timer, 60, 3);
        return;
    }
    ChaseAttack(b);
    // timer is reset after OpenShell, which leaves it unchanged, so Barrage counts its own windows
    // from 0.
    if (b->timer > 700 && b->imageIndex == 0) {
        OpenShell(b, FinalBossRollingBarrage);
        b->timer = 0;
    }
}

void FinalBossRollingBarrage(CMover* b) {
    OpenShellCheck(b);
    static constexpr Point kPoints[3] = {{360, 140, 1.0, 0.02}, {385, 115, 1.0, 0.02}, {335, 130, 1.0, 0.02}};
    HoverBy(b, kPoints);
    FinalBossBarrierState(b);
    b->Move(NO_MARGIN, NO_MARGIN, NO_MARGIN, false, true);
    b->timer++;
    if (b->timer >= 61 && b->timer <= 1359) BarrageAttack(b);
    if (b->timer > 1400 && b->imageIndex == 0) CloseShell(b, FinalBossRollingDash);
}

void FinalBossRollingDash(CMover* b) {
    ClosedShellCheck(b);
    FinalBossBarrierState(b);
    b->timer++;
    // w beyond 820 keeps the default index 8; timer 250 gives w 250, whose first end above it is
    // 320, so window 2.
    const int32_t w = b->timer % 900;
    int32_t index = 8;
    static constexpr int32_t kEnds[8] = {120, 220, 320, 420, 520, 620, 720, 820};
    for (int i = 0; i < 8; i++)
        if (w < kEnds[i]) {
            index = i;
            break;
        }
    const DashWindow& win = kDashTour[index];
    AccelerateToward(b, win.x, win.y, win.top, win.accel);
    if (win.charge || (win.chargeEarly && b->timer % 240 < 101)) Charge(b, b->timer, 60, 3);
    if (win.dash) DashAttack(b, win.dash);
    b->Move(NO_MARGIN, 1024, 512, false, true);
    if (b->timer > 900 && b->imageIndex == 0) {
        OpenShell(b, FinalBossRollingScatter);
        b->timer = 0;
        b->vy -= 2.0;
    }
}

void FinalBossRollingDeath(CMover* b) {
    const double x = b->x, y = b->y;
    // Whether a slot is free is read before anything else, so the shell takes another slot when
    // one exists and the rolling form's own only otherwise.
    const bool full = !HasFreeSlot(gameWorld.largeEnemies);
    if (!full) SpawnFinalBoss(x, y);
    PlayBigBlastSe();
    BurstsAround(b, 17, true);
    RingFlashAt(x, y - 100, 18, 2.0, 1.5, {0.6, 0.5, 0.5, 0.4});
    StartScreenShake(30, 20);
    CancelBullets(b, 2, 1, 2);
    b->KillRewarded(true);
    StopMusicTrack();
    if (full) {
        // With no other slot the shell would never come, and with it no
        // opening and no clear: it takes the rolling form's slot instead.
        Orphan(gameWorld.airEnemies, b);
        // Children in both pools are repointed before the shell spawns, since the shell would sit
        // at the address they hold as parent and be taken for the rolling form.
        Orphan(gameWorld.screenObjects, b);
        SpawnFinalBoss(x, y);
    }
}

// Recognised by its onDestroyed routine, rolling or true form; the first match in pool order is
// returned.
CMover* FindFinalBoss() {
    for (CEnemy& e : gameWorld.largeEnemies)
        if (e.IsActive() && (e.onDestroyed == FinalBossRollingDeath || e.onDestroyed == FinalBossDeath))
            return &e;
    return nullptr;
}
