/*
 * Runs the player ship's life cycle by swapping its process, hit and draw routines as a set.
 * ShipProcess runs while alive, ShipDie runs on a hit, ShipRespawnWait then runs with no ship
 * drawn, and ShipInvinciblePhase shows the aura until the normal set returns. Init takes images,
 * speeds, the lock-release routine and the draw routine from a per-type table, while ResetForStage
 * restores only position, multiplier, break state and options between stages. Drawing layers the
 * body, engine flames, per-type overlays and the break-gauge status under the ship, and the exit
 * routines carry the ship away at stage clear.
 */
#include <algorithm>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/hooks.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "player/lock_lasers.h"
#include "player/options.h"
#include "player/shots.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"

// Rises by 5 a step while at or below 144, so it tops out at 149, and falls by 5 a step once the
// ship leaves the panel's area.
int32_t gaugePanelFade = 0;

namespace {

constexpr double START_X = 360;
constexpr double START_Y = 400;
constexpr int32_t RESPAWN_STEPS = 100;
constexpr int32_t INVINCIBLE_STEPS = 256;
// With 11 images to a row, 27 is 2 * 11 + 5. Sideways bank moves the index by 1 within the row
// (bankX -5..5 gives columns 0..10), and tilt moves it by 11 between rows (bankY -2..2 gives rows
// 0..4).
constexpr int32_t LEVEL_IMAGE = 27; // row 2, column 5: no bank, no tilt

struct ShipTypeSetup {
    ImageHandle* images;
    ImageHandle* shadowImages;
    double scale;
    ShipRoutine lockRelease;
    // The movement code picks the pair by break state at base 0, 2 or 4, and adds 1 while the lock
    // button is held.
    double speeds[6]; // normal, lock, break, break+lock, double, double+lock
    ShipRoutine draw;
};

// type must be 0, 1 or 2; the table is indexed directly.
const ShipTypeSetup& TypeSetup(int32_t type) {
    static const ShipTypeSetup setups[3] = {
        {myship_base, myship01_shadow, 0.95, OnLockRelease, {4.2, 3.0, 5.1, 3.0, 6.0, 3.0}, DrawShip},
        {myship02, myship02_shadow, 0.95, OnLockReleaseType2, {5.4, 3.3, 6.3, 3.3, 6.9, 3.3}, DrawShip},
        {myship03, myship03_shadow, 0.9, OnLockRelease, {5.8, 3.3, 6.8, 3.3, 7.2, 3.3}, DrawShipType3},
    };
    return setups[type];
}

void InitOptions(CMyShip* ship) {
    // All ten option slots are reset with their own index, whether or not they are in use.
    for (int32_t i = 0; i < 10; i++) ship->options[i].Init(i);
}

void SetRoutines(CMyShip* ship, ShipRoutine process, ShipRoutine hit, ShipRoutine draw) {
    ship->processRoutine = process;
    ship->hitRoutine = hit;
    ship->drawRoutine = draw;
}

void RecordTrail(CMyShip* ship) {
    ship->trailX[ship->trailIndex] = ship->x;
    ship->trailY[ship->trailIndex] = ship->y;
    // A 60-entry ring: index 59 wraps to 0, overwriting the oldest point.
    ship->trailIndex = (ship->trailIndex + 1) % 60;
}

void ExitStep(CMyShip* ship, double startVy, double accel) {
    ship->age++;
    // vy is seeded only when it is exactly zero, so a ship already moving keeps its speed. On the
    // upward exit, vy starts at 1 and gains -0.051 a step, so the ship drifts down for about 20
    // steps before climbing. With -0.01 from stage 5 on, that drift lasts about 100 steps.
    if (ship->vy == 0) ship->vy = startVy;
    ship->vy += accel;
    ship->y += ship->vy;
    if (ship->lockMode != 1) RecordTrail(ship);
}

// The two engine flames; dy is their distance below the ship's centre.
void DrawFlames(const CMyShip* ship, double dx, double dy) {
    // b is bankX halved (-2..2). The flames close in sideways by |b| and shift vertically in
    // opposite directions by b. The frame runs 2..4 when tilted down, 0..2 when tilted up and 1..4
    // when level, so engineFlush needs at least five images.
    const int32_t b = ship->bankX / 2;
    const int32_t ab = b < 0 ? -b : b;
    const int32_t frame = ship->bankY > 0   ? ship->age % 3 + 2
                          : ship->bankY < 0 ? ship->age % 3
                                            : ship->age % 4 + 1;
    SetBlendMode(BLEND_ADD_LIGHT, 200);
    DrawImageRotatedF(float(ship->x - dx + ab), float(ship->y + dy - b), 1, PI_F,
                      engineFlush[frame], 1, 0);
    DrawImageRotatedF(float(ship->x + dx - ab), float(ship->y + dy + b), 1, PI_F,
                      engineFlush[frame], 1, 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawBody(const CMyShip* ship, double scale, int32_t image) {
    DrawImageRotatedF(float(ship->x), float(ship->y), scale, 0, ship->images[image], 1, 0);
}

// The break gauge's state under the ship.
void DrawGaugeStatus(const CMyShip* ship) {
    const int32_t x = int32_t(ship->x);
    const int32_t y = int32_t(ship->y);
    // In simple mode a full gauge skips the ribbon and is tested by the half-gauge branch instead.
    if (gameMode != MODE_SIMPLE && ship->breakGauge == GAUGE_FULL) {
        // A ribbon scrolling left.
        SetDrawClip(x - 40, y + 30, x + 40, y + 62);
        // offset runs 0..131; the two copies sit 132 apart, so when offset wraps back to 0 the
        // pattern has moved exactly one period.
        const double offset = ship->age % 132;
        DrawImageAtF(float(ship->x + 132 - offset), float(ship->y + 45), status[0], 1);
        DrawImageAtF(float(ship->x - offset), float(ship->y + 45), status[0], 1);
        // Puts the clip back to the rectangle 170,0 to 552,480 after the ribbon.
        SetDrawClip(170, 0, 552, 480);
    } else if (ship->breakGauge >= GAUGE_HALF) {
        DrawImageAtF(float(ship->x + 36), float(ship->y + 45), status[1], 1);
        // The additive second pass alternates between alpha 255 and 0 each step, so the half-gauge
        // label blinks.
        SetBlendMode(BLEND_ADD_LIGHT, 255 * (ship->age % 2));
        DrawImageAtF(float(ship->x + 36), float(ship->y + 45), status[1], 1);
        SetBlendMode(BLEND_OPAQUE, 0);
    }
}

} // namespace

void CMyShip::Init(int32_t type) {
    const ShipTypeSetup& setup = TypeSetup(type);
    // Base initialisation comes first; every field assigned below overrides whatever it set.
    CMover::Init(0, 0, 0, 0, myship_base);
    SetRoutines(this, ShipProcess, ShipDie, DrawShip);
    shipType = type;
    frameFireRoutine = NoFire;

    lockSightRadius = shotCooldown = LOCK_INTERVAL = lockedCount = lasersInFlight = 0;
    lockCapacity = 16;
    lockList.clear();
    burstActive = 0;

    // Unlimited mode uses margins of 2 and 3 instead of 4. The movement code keeps the ship this
    // far inside the walls, so it can get 2 pixels closer to the sides and 1 closer to the top and
    // bottom.
    const int32_t box = gameMode == MODE_UNLIMITED ? 2 : 4;
    const int32_t boxY = gameMode == MODE_UNLIMITED ? 3 : 4;
    boxLeft = boxRight = box;
    boxTop = boxBottom = boxY;

    bankX = bankY = bankCounterX = bankCounterY = 0;
    bankDelay = 3;
    imageCount = 11;
    animFrames = 1;
    animPeriod = 1.0;
    imageIndex = LEVEL_IMAGE;

    shotLevel = 0;
    x = START_X;
    y = START_Y;
    multiplier = 1;
    multiplierHundredths = 0;
    releaseLockCount = 0;
    breakGauge = overflowGauge = 0;
    breakState = BREAK_OFF;

    InitOptions(this);
    optionCount = 0;
    // Every trail entry starts at the spawn point, so no stale positions remain from an earlier
    // life of the object.
    std::fill(std::begin(trailX), std::end(trailX), START_X);
    std::fill(std::begin(trailY), std::end(trailY), START_Y);
    trailIndex = 0;
    lockMode = 0;

    images = setup.images;
    shadowImages = setup.shadowImages;
    scale = setup.scale;
    lockReleaseRoutine = setup.lockRelease;
    // Both components of each pair get the same speed; the movement keys later set the sign and
    // divide by 1.3 on diagonals.
    for (int i = 0; i < 6; i++) speedPairs[i] = {setup.speeds[i], setup.speeds[i]};
    // Replaces the DrawShip set above. The normal set restored after invincibility uses DrawShip
    // again, and DrawShip sends type 2 to DrawShipType3 itself.
    drawRoutine = setup.draw;
    altitude = 30;
    // PowerUp later replaces both from ShotRoutineTable by shot level.
    fireRoutine = lockFireRoutine = FireLevel0;
}

// Shot level, lives, gauges, lock capacity and optionCount carry over to the next stage.
void CMyShip::ResetForStage() {
    x = START_X;
    y = START_Y;
    multiplier = 1;
    multiplierHundredths = 0;
    breakState = BREAK_OFF;
    InitOptions(this);
}

void ShipProcess(CMyShip* ship) {
    // Input picks the speeds and the fire routine, the keys turn them into signed velocities, the
    // volley fires, and only then does Update move the ship. Shots therefore leave from the
    // position before this step's move.
    ship->HandleInput();
    ship->ReadMoveKeys();
    ship->frameFireRoutine(ship);
    ship->Update();
    // The HUD's gauge panel fades while the ship flies under it.
    if (ship->x > 395 && ship->y < 160) {
        if (gaugePanelFade <= 144) gaugePanelFade += 5;
    } else if (gaugePanelFade > 0) {
        gaugePanelFade -= 5;
    }
}

void ShipDie(CMyShip* ship) {
    PlaySe(blastSounds[12]);
    PlaySe(blastSounds[13]);
    SpawnShipExplosion(ship->x, ship->y, ship->vx, ship->vy);
    for (double s : {0.5, 1.0, 1.5}) SpawnEffect(ship->x, ship->y, redRing, 5, 19, s, EffectGrowFade);

    lives--;
    noMissFlag = 0;

    ship->lockedCount = 0;
    ship->lockList.clear();
    ship->breakState = BREAK_OFF;
    // Keeps 66% rounded down, never below 1: 250 becomes 165, and 1 becomes 0, which is raised
    // back to 1.
    ship->multiplier = std::max(1, int32_t(ship->multiplier * 0.66));

    // From here, hits are ignored and nothing is drawn until the respawn.
    SetRoutines(ship, ShipRespawnWait, IgnoreShipHit, DrawNoShip);
    ship->timer = 0;
    ship->lockSightRadius = 0;
    ship->vx = ship->vy = 0;
    // Only options in use, the first optionCount, are sent to reappear.
    for (int32_t i = 0; i < ship->optionCount; i++) ship->options[i].optionProcess = OptionReappear;

    // A full gauge drops to 3456 in simple mode; any other gauge is set to exactly GAUGE_HALF,
    // which raises it if it was lower.
    if (gameMode == MODE_SIMPLE) ship->breakGauge = ship->breakGauge == GAUGE_FULL ? 3456 : GAUGE_HALF;
}

void ShipRespawnWait(CMyShip* ship) {
    ship->timer++;
    // The ship stands still; its bank settles and the multiplier keeps decaying.
    if (ship->timer < RESPAWN_STEPS) ship->Update();
    if (ship->timer <= RESPAWN_STEPS) return;
    // Without lives the continue screen is asked for every step until it is
    // open; once a continue gives lives back, the next step brings the ship in.
    if (lives < 0) {
        gameHooks.openContinueScreen(0);
        return;
    }
    // hitRoutine is still IgnoreShipHit from the death, so the ship stays untouchable.
    ship->drawRoutine = DrawShipAura;
    ship->processRoutine = ShipInvinciblePhase;
    ship->timer = 0;
    // Original and unlimited modes hand back 1152 gauge with each return.
    if (gameMode == MODE_ORIGINAL || gameMode == MODE_UNLIMITED) ship->AddBreakGauge(1152);
}

void ShipInvinciblePhase(CMyShip* ship) {
    // Hits stay ignored while timer is 0..255. The respawn starts at 0, giving 256 steps; a burst
    // starts at 120, giving 136.
    if (ship->timer < INVINCIBLE_STEPS) ship->hitRoutine = IgnoreShipHit;
    else SetRoutines(ship, ShipProcess, ShipDie, DrawShip);
    ship->timer++;
    // The ship keeps full control while invincible.
    ShipProcess(ship);
}

// Stage clear: a short fall back, then away upward (slower from stage 5 on).
void ShipExitUpward(CMyShip* ship) { ExitStep(ship, 1, currentStage >= 5 ? -0.01 : -0.051); }

// Stage 2 leaves downward.
void ShipExitDownward(CMyShip* ship) { ExitStep(ship, -0.5, 0.041); }

void FreezeShip(CMyShip*) {}
// Empty routines fill a slot when hits or drawing must do nothing, as during respawn.
void IgnoreShipHit(CMyShip*) {}
void DrawNoShip(CMyShip*) {}

void DrawShip(CMyShip* ship) {
    // Type 2 gets a stronger pulse (0.3 instead of 0.2), and only type 0 has the top overlay.
    if (ship->shipType == 2) {
        DrawShipType3(ship);
        DrawPulsingImageSpin(ship->x, ship->y, 4, 0.3, 8, ship->age);
    } else {
        DrawBody(ship, ship->scale, ship->imageIndex);
        DrawFlames(ship, 8, 32);
        if (ship->shipType == 0)
            DrawImageRotatedF(float(ship->x), float(ship->y), ship->scale, 0,
                              myship_top[ship->imageIndex], 1, 0);
        DrawPulsingImageSpin(ship->x, ship->y, 4, 0.2, 8, ship->age);
    }
    DrawGaugeStatus(ship);
}

void DrawShipType3(CMyShip* ship) {
    // Type 2 cycles eight body frames by age instead of using the bank and tilt image.
    DrawBody(ship, ship->scale, ship->age % 8);
    DrawFlames(ship, 6, 48);
}

void DrawShipAura(CMyShip* ship) {
    // Two steps in three are translucent at 220; every third is additive.
    if (ship->age % 3 != 0) SetBlendMode(BLEND_TRANSLUCENT, 220);
    else SetBlendMode(BLEND_ADD_LIGHT, 255);
    DrawImageRotatedF(float(ship->x), float(ship->y), 0.5, DegToRad(ship->age), barrier[0], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);

    DrawShip(ship);

    // The counter-rotating barrier is drawn over the ship on even ages only.
    if (ship->age % 2 == 0) {
        SetBlendMode(BLEND_TRANSLUCENT, 128);
        DrawImageRotatedF(float(ship->x), float(ship->y), 0.5, DegToRad(-ship->age), barrier[0], 1, 0);
    }
    SetBlendMode(BLEND_ADD_LIGHT, ship->brightness);
    // Five additive copies scaled 1.0 to 1.03 widen into a glow at the ship's brightness.
    for (double k : {1.0, 1.01, 1.01, 1.02, 1.03}) DrawBody(ship, ship->scale * k, ship->imageIndex);
    SetBlendMode(BLEND_OPAQUE, 0);
    DrawPulsingImageSpin(ship->x, ship->y, 4, 0.3, 8, ship->age);
}
