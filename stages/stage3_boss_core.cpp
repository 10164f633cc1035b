// The core the stage 3 boss mounts when it opens (and the opened stage-5
// hatch cannon the same way): it rides above the body's centre, cannot be
// hit, mirrors the body's damage for its drawing, and turns, opens, closes
// and fires by the body's state and timer: rotating bursts, charge flashes
// and eight laser spokes in the second phase, thruster flames and radial
// bursts in the last, and a spinning wreck while the body dies.
#include <cmath>
#include <initializer_list>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_lasers.h"
#include "enemies/muzzle_flashes.h"
#include "platform/random.h"
#include "platform/trig.h"
#include "presentation/shadows_marks.h"
#include "stages/stage2_objects.h"
#include "stages/stage3_boss_moves.h"
#include "stages/stage3_objects.h"

namespace {

// Drives the core as an air part bound to its body through parent. Each step it copies the body's
// hit mode and reads which routine the body runs and that body's timer. It runs the matching
// behaviour, then sits at the body's position plus the offset kept in factorX/factorY and copies
// the body's damage. Its form is known only by its image set: center01 closed, centerCannonOpen
// while opening or closing, center02 as the cannon. The core's own age paces bursts and spin, and
// is reset at chosen points. Body routines matching none of the checks run no behaviour.
constexpr int32_t HATCH_STAGE = 5;
// π/20; since TurnStep takes the count mod 5, one image cycle spans 45°.
constexpr double NINE_DEGREES = 0.157079633;
constexpr double REST_ANGLE = 0.785398163; // 45 degrees
constexpr int32_t OPEN_AFTER = 10;         // the body's drift timer
constexpr int32_t CHARGE_BELOW = 221;      // the body's VolleyA timer
constexpr int32_t SPOKES_FROM = 242;
constexpr int32_t SPOKES_TO = 256;
constexpr int32_t SPIN_AFTER = 300;
constexpr int32_t CLOSE_AGE_RESET = 2600;
constexpr int32_t DESCENT_OPEN_AFTER = 150; // the body's timer in its descent
constexpr int32_t FINAL_BURSTS_AFTER = 200;  // the body's final-drift timer
constexpr int32_t RING_BURSTS_AFTER = 450;

bool InHatchStage() { return currentStage == HATCH_STAGE; }

// --- Forms.

struct Offset {
    double dx, dy;
};
// Offsets from the body's centre, stored in factorX/factorY and applied at the end of the same
// step.
constexpr Offset CLOSED_OFFSET{0, -68};
constexpr Offset OPENING_OFFSET{0, -84};
constexpr Offset CANNON_OFFSET{0, -85};

void Place(CMover* c, Offset o) {
    c->factorX = o.dx;
    c->factorY = o.dy;
}

void Show(CMover* c, ImageHandle* images, int32_t frame, int32_t frames, double period) {
    c->images = images;
    c->imageIndex = frame;
    c->imageCount = frames;
    c->animFrames = frames;
    c->animPeriod = period;
}

// The form tests compare image sets, so a change of form must go through Show with these handles
// for later steps to see it.
bool IsClosed(const CMover* c) { return c->images == center01; }
bool IsCannon(const CMover* c) { return c->images == center02; }

void Close(CMover* c) {
    Show(c, center01, 0, 1, 1);
    Place(c, CLOSED_OFFSET);
    c->angle = REST_ANGLE;
    c->angularSpeed = 0;
}

// Plays the twelve opening frames forward at the given period; callers watch AnimationWrapped to
// turn it into the cannon.
void Open(CMover* c, double period) {
    Show(c, centerCannonOpen, 0, 12, period);
    Place(c, OPENING_OFFSET);
}

// Starts on the last frame with a negative period, so the opening plays backward toward the closed
// form.
void CloseDown(CMover* c) {
    Show(c, centerCannonOpen, 11, 12, -4);
    Place(c, OPENING_OFFSET);
}

void FormCannon(CMover* c) {
    Show(c, center02, 0, 1, 1);
    Place(c, CANNON_OFFSET);
    c->angle = REST_ANGLE;
    c->angularSpeed = 0;
}

void HatchSound() {
    for (int i = 0; i < 3; i++) PlaySe(enemySounds[1]); // mecha33
}

// The image of the turn, in steps of nine degrees.
int32_t TurnStep(const CMover* c) { return static_cast<int32_t>(std::floor(c->angle / NINE_DEGREES)) % 5; }

// --- Muzzles.

struct Muzzle {
    double x, y;
};

// a is in degrees from a table. The offset added depends on the turn's sign: 22.5° when still or
// turning back, −20° when turning forward. Centre entries sit on a 58 × 48 ellipse, the others on
// 60 × 50. With angle 0, no spin and a = 90, t is 112.5° and the muzzle lands about 22 left of x
// and 44 below yb.
Muzzle PlaceMuzzle(const CMover* c, int32_t a, double yb) {
    const double t = c->angularSpeed <= 0 ? DegToRadF(a + 22.5) + c->angle
                                          : DegToRad(a - 20) + c->angle;
    if (a % 5 == 0) return {c->x + 58 * Cos(t), yb + 48 * Sin(t)};
    return {c->x + 60 * Cos(t), yb + 50 * Sin(t)};
}

// Groups of three: a centre entry and its two neighbours.
constexpr int16_t kSecondPhaseMuzzles[24] = {90,  81,  99,  135, 126, 144, 180, 171,
                                             189, 225, 216, 234, 270, 261, 279, 315,
                                             306, 324, 360, 351, 369, 45,  36,  54};
// Each group spans only two or three degrees with its centre in the middle. No neighbour is a
// multiple of 5, so PlaceMuzzle still tells them from the centres.
constexpr int16_t kFinalMuzzles[24] = {88,  90,  92,  133, 135, 138, 178, 180, 182, 223, 225, 227,
                                       268, 270, 272, 313, 315, 317, 358, 360, 2,   43,  45,  47};

// --- Second phase.

void BurstVolley(CMover* c) {
    static constexpr struct {
        int32_t count;
        double spread;
        ImageHandle* images;
        double size;
    } kLooks[3] = {{1, 0.017453293, bullet53, 1.2},  // SIMPLE
                   {1, 0.017453293, bullet35, 1.0},  // ORIGINAL
                   {2, 0.034906585, bullet19, 1.0}}; // UNLIMITED
    // Indexed by gameMode in the order the entries are labelled. UNLIMITED fires pairs 2° apart,
    // 48 bullets a volley against 24.
    const auto& look = kLooks[gameMode];
    PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
    PlaySe(enemyFireSounds[4]);
    // Faster spin sends faster shots: at 0.0524 rad (3°) a step the spin term is 2.09, giving 6.09
    // before a 36th of the body's factorX is added.
    const double speed = std::fabs(40 * c->angularSpeed) + 4 + c->parent->factorX / 36;
    double l = 0;
    // Each group must start with its centre entry: neighbours reuse l from the last centre, so a
    // neighbour listed first would fire along the previous group's line, or along 0.
    for (const int16_t a : kSecondPhaseMuzzles) {
        const Muzzle m = PlaceMuzzle(c, a, c->y - 13);
        // The neighbours fire along their centre entry's line.
        if (a % 5 == 0) l = AngleFromTo(c->x, c->y, m.x, m.y);
        FireBulletFan(m.x, m.y, l, speed, look.count, look.spread, look.images, 6, 1, 1.5, 0, c,
                      look.size, false);
    }
}

void SpinAndBurst(CMover* c) {
    static const SpinWindow kSpin[4] = {{666, DegToRadF(0.005), DegToRad(3)},
                                            {1000, -DegToRadF(0.009), DegToRad(-3)},
                                            {1666, -DegToRadF(0.005), DegToRad(-3)},
                                            {2000, DegToRadF(0.009), DegToRad(3)}};
    static const SpinWindow kSimpleSpin[4] = {{666, DegToRadF(0.0006), DegToRad(1)},
                                                  {1000, -DegToRadF(0.001), DegToRad(-1)},
                                                  {1666, -DegToRadF(0.0008), DegToRad(-1)},
                                                  {2000, DegToRadF(0.001), DegToRad(1)}};
    c->Turn(c->angularSpeed);
    Spin(c, gameMode == MODE_SIMPLE ? kSimpleSpin : kSpin);
    // The frame counts down from 4 here, the reverse of ChargeSpokesSpin's order.
    c->imageIndex = 4 - TurnStep(c);
    static constexpr int32_t kBase[3] = {15, 12, 8};
    // ORIGINAL's 12 less floor(100 × 0.0524) = 5 gives a volley every 7 steps of age. The interval
    // > 0 test stops bursts, and keeps the modulo off zero, once the spin reaches 0.08 rad in
    // UNLIMITED, 0.12 in ORIGINAL or 0.15 in SIMPLE.
    const int32_t interval =
        kBase[gameMode] - static_cast<int32_t>(std::floor(100 * std::fabs(c->angularSpeed)));
    if (interval > 0 && c->age % interval == 0) BurstVolley(c);
}

// The first call opens the closed core from angle 0. Later calls wait for the twelve frames to
// wrap, then fix the core as the cannon at 45° with no spin.
void OpenForVolleyA(CMover* c) {
    if (IsClosed(c)) {
        Open(c, 6);
        c->angle = 0;
        HatchSound();
    } else if (c->AnimationWrapped()) {
        FormCannon(c);
    }
}

// Charge flashes ring the core at these offsets; each step all eight share one random angle.
constexpr Offset kChargePoints[8] = {{0, 100},  {0, -100}, {130, 0},  {-130, 0},
                                     {80, 70},  {80, -70}, {-80, 70}, {-80, -70}};

// w numbers the spoke, placed at 45w + 3 degrees. UNLIMITED adds two colour-2 beams whose
// last-but-one angle lies 60° either side, making three per spoke. The main beam's colour is 2 at
// the hatch stage and 1 elsewhere.
void Spokes(CMover* c, int32_t w) {
    for (int i = 0; i < 3; i++) {
        PlaySe(laserSounds[0]); // laser/gun06
        PlaySe(laserSounds[2]); // laser/jya00
    }
    const int32_t colour = InHatchStage() ? 2 : 1;
    const double place = DegToRad(45 * w + 3);
    if (gameMode == MODE_UNLIMITED) {
        SpawnRotatingEnemyLaser(c, 105, 0, place, 5.0, 1120, colour, 1.0, DegToRad(45 * w), 1.0);
        SpawnRotatingEnemyLaser(c, 105, 0, place, 5.0, 1120, 2, 1.0, DegToRad(45 * w + 60), 1.0);
        SpawnRotatingEnemyLaser(c, 105, 0, place, 5.0, 1120, 2, 1.0, DegToRad(45 * w - 60), 1.0);
    } else {
        SpawnRotatingEnemyLaser(c, 105, 0, place, 5.0, 1120, colour, 1.0, DegToRad(45 * w), 1.35);
    }
}

void ChargeSpokesSpin(CMover* c, int32_t bodyTimer) {
    if (bodyTimer < CHARGE_BELOW) {
        if (c->age % 20 == 0) {
            PlaySe(extraSounds[2]); // cursor/power11
            PlaySe(extraSounds[2]);
        }
        const double a = DegToRad(RandomUpTo(360));
        for (const Offset& o : kChargePoints) SpawnChargeFlash(c->x + o.dx, c->y + o.dy, a, 2.0, 0, c);
    }
    // Even body timers from 242 to 256 give w = 7 down to 0: eight spokes, one per 45°, spawned
    // last to first.
    if (bodyTimer >= SPOKES_FROM && bodyTimer <= SPOKES_TO && bodyTimer % 2 == 0) {
        const int32_t w = (SPOKES_TO - bodyTimer) / 2;
        Spokes(c, w);
        // Where the age stands chooses which way the spokes will turn.
        if (bodyTimer == SPOKES_FROM) c->age = c->age < 2000 ? 0 : 1500;
    }
    // The spin starts only after body timer 300, once every spoke is out.
    if (bodyTimer > SPIN_AFTER) {
        static const SpinWindow kSpin[4] = {{1000, DegToRadF(0.0009), DegToRadF(0.9)},
                                                {1500, -DegToRadF(0.0018), DegToRadF(-0.9)},
                                                {2500, -DegToRadF(0.0009), DegToRadF(-0.85)},
                                                {3000, DegToRadF(0.0018), DegToRadF(0.9)}};
        c->Turn(c->angularSpeed);
        Spin(c, kSpin);
        c->imageIndex = TurnStep(c);
    }
}

void CloseForPause(CMover* c) {
    if (IsCannon(c)) {
        // A cannon first swaps to the last opening frame running backward; only once that
        // animation wraps does it take the closed form.
        CloseDown(c);
        HatchSound();
    } else if (c->AnimationWrapped()) {
        Close(c);
        // An age above 2600 goes back to 0, so the age tests in ChargeSpokesSpin and DescentForms
        // start over from their first range.
        if (c->age > CLOSE_AGE_RESET) c->age = 0;
    }
}

// --- Last phase.

void DescentForms(CMover* c, int32_t bodyTimer) {
    // While closed, the closed image set cycles five frames, backward below age 2000 and forward
    // above. The hatch opens only on a wrap after body timer 150.
    if (IsClosed(c)) {
        c->imageCount = 5;
        c->animFrames = 5;
        c->animPeriod = c->age < 2000 ? -3 : 3;
        if (c->AnimationWrapped() && bodyTimer > DESCENT_OPEN_AFTER) {
            Open(c, 4);
            HatchSound();
        }
    } else if (IsCannon(c)) {
        c->imageCount = 1;
        c->animFrames = 1;
        c->animPeriod = 1;
        // FinalDriftStep applies this rate until its bursts begin.
        c->angularSpeed = DegToRadF(-3.5); // turns once the drift begins
    } else {
        // A core caught mid-close is forced to play forward and becomes the cannon with its age at
        // 0.
        c->animPeriod = 4; // a closing cannon opens again
        if (c->AnimationWrapped()) {
            FormCannon(c);
            c->age = 0;
        }
    }
}

void FinalVolleys(CMover* c, int32_t bodyTimer) {
    // Replaces the −3.5° set during the descent, so the turn reverses once bursts start after body
    // timer 200. PlaceMuzzle then uses its −20° offset for the positive spin.
    c->angularSpeed = 0.052359878; // 3 degrees a step
    // Every shot flies outward from its own muzzle; each speed is one draw.
    const auto radial = [c](std::initializer_list<double> speedBases, ImageHandle* images,
                            double size) {
        PlaySe(enemyFireSounds[4]); // middleEnemy02/bosu27
        for (const int16_t a : kFinalMuzzles) {
            const Muzzle m = PlaceMuzzle(c, a, c->y + 4);
            const double out = AngleFromTo(c->x, c->y, m.x, m.y);
            for (const double base : speedBases) {
                // One draw per bullet, taken in muzzle order and then base order.
                const int32_t r = RandomUpTo(24);
                FireBulletFan(m.x, m.y, out, r / 10.0 + base, 1, 0.017453293, images, 6, 1, 1.5,
                              0, c, size, false);
            }
        }
    };
    switch (gameMode) {
    case MODE_ORIGINAL:
        if (c->age % 18 == 0) radial({1.8}, bullet09_RR, 0.8);
        break;
    case MODE_UNLIMITED:
        // Two speeds from each muzzle: 48 bullets a volley, every 10 steps of age.
        if (c->age % 10 == 0) radial({1.8, 1.4}, bullet41, 0.8);
        break;
    default:
        if (c->age % 24 == 0) radial({1.8}, bullet09_RR, 1.25);
        break;
    }
    // Ring bursts need a mode other than SIMPLE, a body timer above 450 and an age on a multiple
    // of 20.
    if (gameMode == MODE_SIMPLE || bodyTimer <= RING_BURSTS_AFTER || c->age % 20 != 0) return;
    PlaySe(enemyFireSounds[4]);
    const bool unlimited = gameMode == MODE_UNLIMITED;
    ImageHandle* images = unlimited ? bullet39 : bullet36;
    // Eight points 45° apart, turned with the core, on a 130 × 98 ellipse centred 4 below it. Each
    // fires outward three shots, four in UNLIMITED, at falling speed and size.
    for (int32_t d = 0; d < 360; d += 45) {
        const double t = DegToRad(d) + c->angle;
        const double px = c->x + 130 * Cos(t), py = c->y + 4 + 98 * Sin(t);
        const double out = AngleFromTo(c->x, c->y, px, py);
        const auto fan = [&](double speed, int32_t count, double spread, double size) {
            FireBehaviourFan(px, py, out, speed, count, spread, images, 4, 1, 1.5, 0, c, size,
                             BulletMoveHooked, 0, 0, true);
        };
        fan(2.1, 1, 0.017453293, 1.2);
        if (unlimited) fan(1.9, 2, 0.06981317, 0.9);
        else fan(1.9, 1, 0.017453293, 0.9);
        fan(1.7, 1, 0.017453293, 0.6);
    }
}

void FinalDriftStep(CMover* c, int32_t bodyTimer) {
    c->imageCount = 1;
    c->animFrames = 1;
    c->draw = DrawStage3BossCoreThrusters;
    // Turn runs before FinalVolleys may change angularSpeed, so a new rate shows from the next
    // step.
    c->Turn(c->angularSpeed);
    c->imageIndex = 4 - TurnStep(c);
    if (bodyTimer > FINAL_BURSTS_AFTER) FinalVolleys(c, bodyTimer);
}

void WreckStep(CMover* c) {
    c->layer = 17;
    c->ChangeBrightness(1);
    // At the hatch stage the spin grows by 0.02° a step, twice the rate elsewhere, and the plain
    // heated draw replaces the flames.
    if (InHatchStage()) {
        c->draw = DrawObjectHeated;
        c->angularSpeed += DegToRadF(0.01);
    } else {
        c->draw = DrawStage3BossCoreHeated;
    }
    c->angularSpeed += DegToRadF(0.01);
    c->Turn(c->angularSpeed);
    c->imageIndex = 4 - TurnStep(c);
}

} // namespace

void SpawnStage3BossCore(CMover* body, double dx, double dy) {
    CEnemy* c = AllocObject(gameWorld.airParts, false);
    // With no free slot in airParts the body simply gets no core.
    if (!c) return;
    c->Init(body->x, body->y, 0, 0, center01);
    c->layer = 17;
    // Life matches the body's, with no score or drops.
    c->SetLife(body->maxLife);
    c->scoreValue = 0;
    c->scoreValue2 = 0;
    c->itemDrops = 0;
    c->parent = body;
    c->angularSpeed = DegToRadF(0.01);
    c->animFrames = 1;
    c->imageCount = 1;
    c->animPeriod = 1;
    // The starting offset; each form later writes its own through Place.
    c->factorX = dx;
    c->factorY = dy;
    c->hitMode = HIT_NONE;
    c->update = Stage3BossCoreAttack;
    c->draw = DrawStage3BossCore;
    AttachTargetMark(c, 0, 0);
}

void Stage3BossCoreAttack(CMover* c) {
    CMover* body = c->parent;
    // At the hatch stage an inactive body removes the core at once, before it moves or follows.
    if (InHatchStage() && !body->IsActive()) {
        c->Vanish();
        return;
    }
    c->Move(2048, 2048, 2048, false, true);
    // Copied every step, so the HIT_NONE set at spawn lasts only until the first update.
    c->hitMode = body->hitMode;
    const MoverRoutine state = body->update;
    const int32_t t = body->timer;
    // The body's state is matched by routine address; its drift opens the core only after its
    // timer passes 10.
    if (state == Stage3BossPhase2VolleyB) SpinAndBurst(c);
    else if (state == Stage3BossPhase2Drift && t > OPEN_AFTER) OpenForVolleyA(c);
    else if (state == Stage3BossPhase2VolleyA) ChargeSpokesSpin(c, t);
    else if (state == Stage3BossPhase2Pause) CloseForPause(c);
    else if (state == Stage3BossLoopBackground) DescentForms(c, t);
    else if (state == Stage3BossFinalDrift) FinalDriftStep(c, t);
    else if (state == Stage3BossDying || state == StageBossBlowUp) WreckStep(c);
    if (!body->IsActive()) c->Vanish(); // the rest of the step still runs
    // Position follows the body after the behaviour runs, so an offset Place set this step applies
    // at once.
    c->x = body->x + c->factorX;
    c->y = body->y + c->factorY;
    CopyDamage(body, c);
}

void DrawStage3BossCore(CMover* c) {
    DrawObjectDamaged(c);
    // The light sits 26 above a closed core and 10 above any other form, pulsing with the stage
    // counter.
    const double y = IsClosed(c) ? c->y - 26 : c->y - 10;
    DrawPulsingImage(c->x, y, 8, 0.5, 1, gameWorld.stageContext.STAGE_COUNTER); // light_PU
}

void DrawStage3BossCoreThrusters(CMover* c) {
    // Flames are drawn first so the core covers them.
    DrawStage3BossFlames(c);
    DrawStage3BossCore(c);
}

// The wreck's look: flames under the heated core, without the pulsing light.
void DrawStage3BossCoreHeated(CMover* c) {
    DrawStage3BossFlames(c);
    DrawObjectHeated(c);
}
