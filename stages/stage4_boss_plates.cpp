// The stage 4 boss's face (never hit, fires in the first phase and is blown
// off when the second begins), its two missile bays that open and close at
// random, and the four back plates that open in the third phase to fire
// long lasers whose recoil throws the body about.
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
#include "enemies/boss_parts.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/carriers.h"
#include "enemies/muzzle_flashes.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/stage4_objects.h"

namespace {

// The picture a missile bay shows when fully open: bays open and close through seven frames
// (Animate(bay, 7, ...)), and MissileBayUpdate only rolls to close, and only calls BayFire, while
// Frame returns this value.
constexpr int32_t BAY_OPEN_FRAME = 6;
// Limit on a bay's fade, which MissileBayUpdate raises by one each step outside original mode;
// once fade reaches 5000, BayFire still plays its gun sound every 8 steps but launches no more
// mines.
constexpr int32_t BAY_MINE_STEPS = 5000;
// PlateAttack keeps a plate on layer 17 while its picture is below 14, and from 14 on moves it to
// layer 18 and makes it hittable.
constexpr int32_t PLATE_HITTABLE_FRAME = 14;

void ShotSound() { PlaySe(enemyFireSounds[4]); } // bosu27
void Mecha33() { PlaySe(enemySounds[1]); }
// Plays the same sound twice in one step; used on every step of a plate's slide.
void Jya00Twice() {
    PlaySe(enemySounds[12]); // middleBoss01/jya00
    PlaySe(enemySounds[12]);
}

// The picture a part shows (its animation blocks are single frames here).
int32_t Frame(const CMover* p) {
    // Reads imageIndex directly when animFrames equals imageCount, which Animate and SpawnPart
    // always set together; otherwise imageIndex is divided by 32, so 70 gives picture 2.
    return p->animFrames == p->imageCount ? p->imageIndex : p->imageIndex / 32;
}

// Allocates from the given pool and returns nullptr when it has no room, which every caller checks
// before using the part. The part starts on the body's position with no velocity and keeps its
// offset from the body in factorX/factorY. It starts as one still frame with animPeriod 1.0, the
// value MissileBayUpdate reads as a closed bay ready to roll for opening. Every part made here
// gets Stage4BossPartDestroyed as its onDestroyed.
CMover* SpawnPart(auto& pool, CMover* body, double dx, double dy, ImageHandle* picture,
                  int32_t layer, int32_t life, int32_t score, MoverRoutine update,
                  MoverRoutine draw) {
    CMover* p = AllocObject(pool);
    if (!p) return nullptr;
    p->Init(body->x, body->y, 0, 0, picture);
    p->layer = layer;
    p->SetLife(life);
    p->scoreValue = score;
    p->itemDrops = 15;
    p->scoreValue2 = 400;
    p->parent = body;
    p->animFrames = p->imageCount = 1;
    p->animPeriod = 1.0;
    p->factorX = dx;
    p->factorY = dy;
    p->update = update;
    p->draw = draw;
    p->onDestroyed = Stage4BossPartDestroyed;
    return p;
}

// A firing point as a whole-pixel offset from a part's position.
struct Muzzle {
    int32_t dx, dy;
};
// Right-hand points first, then their mirror images; even indices are the inner pair (31 px out)
// and odd ones the outer pair (50 px out), which FaceFire relies on.
constexpr Muzzle kFaceMuzzles[4] = {{31, 21}, {50, 19}, {-31, 21}, {-50, 19}};

// Chooses the face's fire by game mode and by r, the body's current routine, and gates each
// pattern on the face's own age. Unlimited fires only under CycleA. Every other mode sounds
// without bullets under CycleC and fires only under CycleA: original with its aimed pattern, the
// remaining modes with straight volleys.
void FaceFire(CMover* f, MoverRoutine r) {
    if (gameMode == MODE_UNLIMITED) {
        // Every 20 steps one hooked bullet leaves each of the four points, all aimed along the
        // angle from the face's centre, not from the point.
        if (r != Stage4BossPhase1CycleA || f->age % 20 != 0) return;
        ShotSound();
        for (const Muzzle& m : kFaceMuzzles)
            FireBehaviourFan(f->x + m.dx, f->y + m.dy, AngleToShip(f->x, f->y), 1.5, 1, 0,
                             bullet18, 4, 1, 2.0, 1, f, 1.0, BulletMoveHooked, 0, 0, true);
        return;
    }
    // Outside unlimited, CycleC only plays the sound every 10 steps; it spawns no bullets.
    if (r == Stage4BossPhase1CycleC && f->age % 10 == 0) {
        ShotSound();
        return;
    }
    if (r != Stage4BossPhase1CycleA) return;
    if (gameMode == MODE_ORIGINAL) {
        if (f->age % 40 != 0) return;
        ShotSound();
        // Kept across iterations so each odd muzzle reuses the angle its even neighbour aimed
        // with.
        double direction = 0;
        for (int i = 0; i < 4; i++) {
            const double x = f->x + kFaceMuzzles[i].dx, y = f->y + kFaceMuzzles[i].dy;
            const bool aims = i % 2 == 0; // the 2nd and 4th fire parallel to the one before
            if (aims) direction = AngleToShip(x, y);
            // Aiming muzzles start from 4.0, parallel ones from 3.5.
            const double base = aims ? 4.0 : 3.5;
            // Three bullets per muzzle: the value after the direction steps by 0.25 and the size
            // runs 0.5, 0.6, 0.75. An aiming muzzle gives 4.0, 4.25 and 4.5, and a volley is
            // twelve bullets.
            for (const double k : {0.0, 1.0, 2.0})
                FireBulletFan(x, y, direction, base + 0.25 * k, 1, 0, bullet09_B, 6, 1, 1.5, 0, f,
                              k == 0 ? 0.5 : k == 1 ? 0.6 : 0.75, false);
        }
        return;
    }
    // Fires on every fourth step of the second half of each 120-step cycle: ages 64, 68 ... 116
    // give fourteen volleys, followed by 60 quiet steps.
    if (f->age % 4 != 0 || f->age % 120 < 61) return;
    ShotSound();
    for (int i = 0; i < 4; i++) {
        // Outer muzzles use 3 and size 0.75, inner ones 4 and size 1.0, all at 90 degrees.
        const bool outer = i % 2 == 1;
        FireBulletFan(f->x + kFaceMuzzles[i].dx, f->y + kFaceMuzzles[i].dy, DegToRad(90),
                      outer ? 3 : 4, 1, 0, bullet09_R, 6, 1, 1.5, 0, f, outer ? 0.75 : 1.0, false);
    }
}

// Odds (1 in n + 1) of a bay opening and closing under the body's routine.
struct BayOdds {
    // Each value is passed to RandomUpTo and tested for 0 once per step.
    int32_t open, close;
};
// CycleA opens a bay about 1 in 129 steps and closes it 1 in 65; CycleB uses 1 in 65 for both.
// Under CycleC opening is 1 in 65537, and a close value of 0 shuts a bay on its first fully open
// step. Any other routine makes both 1 in 65537.
BayOdds OddsUnder(MoverRoutine r) {
    if (r == Stage4BossPhase1CycleA) return {128, 64};
    if (r == Stage4BossPhase1CycleB) return {64, 64};
    if (r == Stage4BossPhase1CycleC) return {65536, 0};
    return {65536, 65536};
}

// Sets both frame counts alike so Frame reads imageIndex directly; the sign of period sets the
// direction, and a bay's -3.0 marks it as closing.
void Animate(CMover* p, int32_t frames, double period) {
    p->animFrames = p->imageCount = frames;
    p->animPeriod = period;
}

// Two columns of three launch points, 6 px either side of the bay's centre.
constexpr Muzzle kBayMuzzles[6] = {{6, 18}, {6, 9}, {6, 1}, {-6, 18}, {-6, 9}, {-6, 1}};

// Original mode fires every 10 steps: one bullet from each of the six points, with random
// direction, value and size. Other modes sound every 8 steps and drop one straight mine from each
// point until the bay's fade reaches BAY_MINE_STEPS.
void BayFire(CMover* bay) {
    if (gameMode == MODE_ORIGINAL) {
        if (bay->age % 10 != 0) return;
        ShotSound();
        for (const Muzzle& m : kBayMuzzles) {
            const int32_t x = static_cast<int32_t>(bay->x + m.dx);
            const int32_t y = static_cast<int32_t>(bay->y + m.dy);
            // Angles are in tenths of a degree, and the range depends on which column the point is
            // in; 950 becomes 95 degrees after the division by 10.
            const int32_t a = x > bay->x ? RandomRange(900, 1000) : RandomRange(900, 800);
            // s becomes the size after division by 100; v becomes the value after the direction
            // after division by 10.
            const int32_t s = RandomRange(60, 40);
            const int32_t v = RandomRange(30, 20);
            FireBulletFan(x, y, DegToRadF(a / 10.0), v / 10.0, 1, 0, bullet10_R, 4, 1, 1.0, 0, bay,
                          s / 100.0, false);
        }
        return;
    }
    if (bay->age % 8 != 0) return;
    PlaySe(enemyFireSounds[2]); // bigTank01/gun18_c
    // The gun sound above keeps playing after the mines stop.
    if (bay->fade >= BAY_MINE_STEPS) return;
    for (const Muzzle& m : kBayMuzzles) {
        PlaySe(enemyFireSounds[1]); // bigTank01/don02
        SpawnStraightMine(static_cast<int32_t>(bay->x + m.dx), static_cast<int32_t>(bay->y + m.dy),
                          DegToRad(90), 10, bay);
    }
}

// One pixel sideways and back.
void Jitter(CMover* p) { p->factorX += static_cast<int64_t>(p->factorX) % 2 == 0 ? 1 : -1; }

bool IsBack02(const CMover* p) { return p->images == back02; }
// Reads the side that SpawnStage4BossPlate stored in fade.
int32_t Side(const CMover* p) { return p->fade; } // 1 mirrored (left)

// Drives one plate through the third phase from the body's timer t, with back02 plates running 10
// steps behind. The plate opens at a, slides after the opening animation, charges from a+151 to
// a+279 and fires from a+310. It slides back from 851 to 874 and closes at 875. Runs on every step
// the body spends in Stage4BossPhase3Attack.
void PlateAttack(CMover* p, const CMover* body) {
    CMover* b = const_cast<CMover*>(body);
    const int32_t a = IsBack02(p) ? 10 : 0;
    const int32_t t = body->timer;
    const bool left = Side(p) == 1;
    const int32_t muzzleX = left ? 18 : -18;
    // Only from picture 14 on does the plate take hits; the timer set to 100 stops the target mark
    // from being attached again while it stays non-zero.
    if (Frame(p) < PLATE_HITTABLE_FRAME) {
        p->layer = 17;
    } else {
        p->layer = 18;
        p->hitMode = HIT_NORMAL;
        if (p->timer == 0) {
            AttachTargetMark(p, left ? 25 : -25, 120);
            p->timer = 100;
        }
    }
    if (t == a) {
        Mecha33();
        Animate(p, 16, 5.0); // opens over 80 steps
    }
    if (t > a) {
        // Once the opening animation wraps, the plate holds a single still picture, which lets the
        // slide below begin.
        if (p->AnimationWrapped()) p->animFrames = p->imageCount = 1;
        // animPeriod -1 is set only after the plate has closed, so the slide never restarts late;
        // it runs through t = 103 (113 for back02).
        if (p->animFrames == 1 && t < a + 104 && p->animPeriod != -1.0) {
            Jya00Twice();
            p->factorY += 1.5;
            Jitter(p);
        }
    }
    // During the charge, steps a+151 through a+279, the plate sounds every 20 steps of its own age
    // and shows one flash per step at the muzzle 170 px down. It then returns before any laser or
    // closing code.
    if (a + 150 < t && t < a + 280) {
        if (p->age % 20 == 0) PlaySe(extraSounds[2]); // cursor/power11
        SpawnChargeFlash(p->x + muzzleX, p->y + 170, DegToRad(RandomUpTo(360)), 2, 0, p);
        return;
    }
    // The recoil pushes the body up and away from the firing side.
    const double away = body->x < p->x ? -1 : 1;
    // Simple mode fires ten lasers, at a+310, a+360 ... a+760. Each pushes the body up 0.8 and
    // sideways 0.2; 40 steps later the upward push is taken back but the sideways one is not.
    // Other modes fire one laser, with other arguments, at a+310 and give a lasting push of 0.9 up
    // and 1 sideways.
    if (gameMode == MODE_SIMPLE) {
        for (int i = 0; i < 10; i++) {
            if (t == a + 310 + 50 * i) {
                b->vy -= 0.8;
                b->vx += 0.2 * away;
                SpawnEnemyLaser(p, muzzleX, 170, 1.570796327, 16, 30, 0, 1.2);
            }
            if (t == a + 350 + 50 * i) b->vy += 0.8;
        }
    } else if (t == a + 310) {
        b->vy -= 0.9;
        b->vx += away;
        SpawnEnemyLaser(p, muzzleX, 170, 1.570796327, 10, 400, 2, 1.2);
    }
    // These times do not depend on a, so every plate slides back and closes together.
    if (850 < t && t < 875) {
        Jya00Twice();
        Jitter(p);
        p->factorY -= 1.5;
    }
    if (t == 875) {
        Mecha33();
        Animate(p, 16, -5.0);
    }
    // After the closing animation wraps: still picture, age reset, a final 4.5 shift, and
    // animPeriod -1 to mark the plate finished.
    if (t > 875 && p->AnimationWrapped()) {
        p->animFrames = p->imageCount = 1;
        p->age = 0;
        p->factorY += 4.5;
        p->animPeriod = -1.0;
    }
    // While any animation runs, the plate sounds every 4 steps. back02 plates also move 1 px per
    // step outward on opening frames above 12, and back inward on closing frames above 13.
    if (p->animFrames != 1) {
        if (p->age % 4 == 0) Jya00Twice();
        if (IsBack02(p)) {
            const double outward = left ? -1 : 1;
            if (p->animPeriod > 0 && Frame(p) > 12) p->factorX += outward;
            if (p->animPeriod < 0 && Frame(p) > 13) p->factorX -= outward;
        }
    }
}

// Drawn only while a plate shows picture 0. The scale cycles 1.5, 2.0, 2.5 with age, and the two
// flames sit 50 and 100 px down, mirrored by side. The blend mode is reset to opaque so later
// draws are unaffected.
void DrawPlateFlames(const CMover* p) {
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    const double s = (p->age % 3 + 3) / 2.0;
    const bool left = Side(p) == 1;
    const double d = left ? 1 : -1;
    const double a1 = left ? 3.926990817 : 2.35619449;
    const double a2 = left ? 3.665191429 : 2.617993878;
    DrawImageRotatedF(static_cast<float>(p->x + 15 * d), static_cast<float>(p->y + 50), s, a1,
                      flush_R[1], 1, 0); // flush_B
    DrawImageRotatedF(static_cast<float>(p->x + 5 * d), static_cast<float>(p->y + 100), s, a2,
                      flush_R[1], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

} // namespace

// The face goes in the bosses pool on layer 18, with 8000 life and no score.
void SpawnStage4BossFace(CMover* body, double dx, double dy) {
    CMover* f = SpawnPart(world.bosses, body, dx, dy, parts_face, 18, 8000, 0,
                          Stage4BossFaceUpdate, DrawStage4BossFace);
    if (!f) return;
    SetBox(f, 20, 20, 5, 35);
    f->hitMode = HIT_NONE; // never hit or locked, so it never pays
    AttachTargetMark(f, 0, 15);
}

// Bays go in the air enemy pool with 30000 life and 25000 score, and can take up to 64 locks.
void SpawnStage4BossMissileBay(CMover* body, double dx, double dy) {
    CMover* bay = SpawnPart(world.airEnemies, body, dx, dy, missilePod, 18, 30000, 25000,
                            MissileBayUpdate, DrawObjectDamaged);
    if (!bay) return;
    SetBox(bay, 20, 20, 20, 10);
    bay->maxLocks = 64;
    AttachTargetMark(bay, 0, 25);
}

// Plates start on layer 17 and unhittable until PlateAttack reaches picture 14. fade keeps the
// side (1 for the mirrored left plate), which flips the box, the hit part's offset and the
// drawing. back01 plates start at age 10, which shifts their age-based sound timing.
CMover* SpawnStage4BossPlate(CMover* body, double dx, double dy, ImageHandle* picture,
                             int32_t side) {
    CMover* p = SpawnPart(world.bosses, body, dx, dy, picture, 17, 30000, 50000,
                          Stage4BossPlateUpdate, DrawStage4BossPlate);
    if (!p) return nullptr;
    p->maxLocks = 0; // its lock point takes the locks
    p->hitMode = HIT_NONE;
    p->fade = side;
    if (picture == back01) p->age = 10;
    if (side == 1) SetBox(p, 5, 45, -70, 160);
    else SetBox(p, 45, 5, -70, 160);
    AttachHitPart(p, side == 1 ? 20 : -20, 100, 64, 1, 1);
    return p;
}

// Takes the body's velocity before following it, then fires according to the body's routine. Once
// the body reaches Phase2Breakup, the face switches to the wreck routine, so this update stops
// running.
void Stage4BossFaceUpdate(CMover* f) {
    const CMover* body = f->parent;
    f->vx = body->vx;
    f->vy = body->vy;
    Stage4BossPartFollow(f);
    const MoverRoutine r = body->update;
    FaceFire(f, r);
    if (r == Stage4BossPhase2Breakup) {
        // Blown off with no score and no cost: its age is long past the
        // wreck's blasts, so the last blast comes at once.
        f->hitMode = HIT_NONE;
        f->update = Stage4BossPartWreck;
    }
}

// Two pulses, one 15 px above the centre and one on it, drawn over the damaged picture.
void DrawStage4BossFace(CMover* f) {
    DrawObjectDamaged(f);
    DrawPulsingImage(f->x, f->y - 15, 8, 0.25, 1, f->age);
    DrawPulsingImage(f->x, f->y, 8, 0.25, 1, f->age);
}

void MissileBayUpdate(CMover* bay) {
    const CMover* body = bay->parent;
    bay->vx = body->vx;
    bay->vy = body->vy;
    Stage4BossPartFollow(bay);
    const BayOdds odds = OddsUnder(body->update);
    if (bay->animPeriod != 1.0) {
        // Freezing at one frame keeps animPeriod at 3.0, so a held-open bay makes no new opening
        // roll.
        if (bay->AnimationWrapped()) bay->animFrames = bay->imageCount = 1;
    } else if (RandomUpTo(odds.open) == 0) {
        Mecha33();
        Animate(bay, 7, 3.0); // opens over 21 steps
    }
    if (Frame(bay) == BAY_OPEN_FRAME && RandomUpTo(odds.close) == 0) {
        Mecha33();
        Animate(bay, 7, -3.0);
    }
    if (bay->animPeriod == -3.0 && bay->AnimationWrapped()) Animate(bay, 1, 1.0);
    if (Frame(bay) == BAY_OPEN_FRAME) BayFire(bay);
    if (gameMode != MODE_ORIGINAL) bay->fade += 1;
}

// On the body's Dying routine the plate bursts once and turns into a wreck; the new update and
// draw replace these, so the bursts are not repeated.
void Stage4BossPlateUpdate(CMover* p) {
    Stage4BossPartFollow(p);
    const CMover* body = p->parent;
    if (body->update == Stage4BossPhase3Attack) PlateAttack(p, body);
    if (body->update == Stage4BossDying) {
        SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 19);
        SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 19);
        ScatterParticlesXY(p->x, p->y, 8, 8, 1, 1, 1.5, hahen_parts01, 1, 10);
        ScatterParticlesXY(p->x, p->y, 5, 5, 1, 1, 1.0, hahen_silver, 1, 16);
        p->hitMode = HIT_NONE;
        p->age = 0;
        p->brightness = 0;
        p->animFrames = p->imageCount = 1;
        p->update = Stage4BossPartWreck;
        p->draw = DrawPlateWreck;
    }
}

void DrawStage4BossPlate(CMover* p) {
    if (Frame(p) == 0) DrawPlateFlames(p);
    DrawObjectDamagedFlip(p, Side(p) == 1);
}

// Tints toward red as brightness rises: 100 gives a scale of (255, 155, 155), and 255 or more
// gives (255, 0, 0). The white scale is restored for later draws.
void DrawPlateWreck(CMover* p) {
    const int c = std::max(0, 255 - p->brightness);
    SetDrawColorScale(255, c, c);
    DrawObjectShakenFlip(p, Side(p) == 1);
    SetDrawColorScale(255, 255, 255);
}
