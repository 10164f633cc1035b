/*
 * Spawns the brief flash sprites shown where a shot leaves a gun, and the charge flash, through
 * one shared SpawnFlash helper. Each spawner passes a pool, image set, brightness and update
 * routine; radian spawners add QUARTER_TURN, and degree spawners add 90 before converting. Each
 * update routine moves the flash by its owner's velocity, shrinks it by a fixed factor per step
 * and vanishes it once its scale drops below 0.1.
 */
#include "enemies/muzzle_flashes.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/world.h"
#include "core/world_draw.h"

namespace {

// The images point up: a flash is turned a quarter past its shot.
constexpr double QUARTER_TURN = PI_F / 2;

// Takes a free object of the pool and does nothing when none is free. The flash gets zero
// velocity, so FollowOwner is its only motion.
template <size_t N>
void SpawnFlash(CMover (&pool)[N], double x, double y, double angle, double size,
                ImageHandle* images, int32_t frame, CMover* owner, int32_t brightness,
                MoverRoutine update, MoverRoutine draw = DrawObjectAdditiveRotated) {
    CMover* flash = AllocObject(pool);
    if (!flash) return;
    flash->Init(x, y, 0, 0, images);
    flash->imageIndex = frame;
    flash->angle = angle;
    flash->scale = size;
    flash->parent = owner;
    flash->brightness = brightness;
    flash->update = update;
    flash->draw = draw;
}

// Adds the owner's velocity for this step, so the flash keeps its offset from a moving shooter;
// parent must be non-null.
void FollowOwner(CMover* flash) {
    flash->x += flash->parent->vx;
    flash->y += flash->parent->vy;
}

// Counts every state from BREAK_MODE to DOUBLE_BREAK_MODE inclusive, so it depends on those states
// being numbered in one run.
bool ShipInBreak(const CMyShip& ship) {
    return ship.breakState >= BREAK_MODE && ship.breakState <= DOUBLE_BREAK_MODE;
}

} // namespace

void SpawnEnemyMuzzleFlash(double x, double y, double angle, double size, int32_t frame,
                           CMover* owner) {
    SpawnFlash(gameWorld.topEffects, x, y, angle + QUARTER_TURN, size, flush_R, frame, owner, 255,
               EnemyMuzzleFlashUpdate);
}

void SpawnEnemyMuzzleFlashDeg(double x, double y, int32_t degrees, double size, int32_t frame,
                              CMover* owner) {
    SpawnFlash(gameWorld.topEffects, x, y, DegToRad(degrees + 90), size, flush_R, frame, owner,
               255, EnemyMuzzleFlashUpdate);
}

void SpawnShipMuzzleFlash(double x, double y, int32_t degrees, double size, int32_t frame,
                          CMyShip* ship) {
    // During a break the ship's flash is 1.2 times larger and drawn at brightness 100 instead of
    // 80.
    const bool bright = ShipInBreak(*ship);
    SpawnFlash(gameWorld.flashes, x, y, DegToRad(degrees + 90), bright ? size * 1.2 : size,
               flush_R, frame, ship, bright ? 100 : 80, PlayerMuzzleFlashUpdate,
               DrawShipMuzzleFlash);
}

void SpawnOptionMuzzleFlash(double x, double y, double angle, double size, int32_t frame,
                            COption* option) {
    // Only BREAK_MODE itself widens an option's flash, while the ship's check takes the whole
    // range of break states.
    const bool wide = gameWorld.playerShip.breakState == BREAK_MODE;
    SpawnFlash(gameWorld.flashes, x, y, angle + QUARTER_TURN, wide ? size * 1.2 : size, flush_R,
               frame, option, 64, PlayerMuzzleFlashUpdate);
}

void SpawnPlayerMuzzleFlashDeg(double x, double y, int32_t degrees, double size, int32_t frame,
                               CMover* owner) {
    SpawnFlash(gameWorld.flashes, x, y, DegToRad(degrees + 90), size, flush_R, frame, owner, 180,
               PlayerMuzzleFlashUpdate);
}

void SpawnPlayerMuzzleFlash(double x, double y, double angle, double size, int32_t frame,
                            CMover* owner) {
    SpawnFlash(gameWorld.flashes, x, y, angle + QUARTER_TURN, size, flush_R, frame, owner, 180,
               PlayerMuzzleFlashUpdate);
}

// The charge image is a single frame whatever frame the caller names.
void SpawnChargeFlash(double x, double y, double angle, double size, int32_t, CMover* owner) {
    SpawnFlash(gameWorld.topEffects, x, y, angle + QUARTER_TURN, size, charge, 0, owner, 20,
               ChargeFlashUpdate);
}

// A size-2.5 flash, as the heavy rail car fires, lasts 15 steps (2.5 x 0.8^15 is about 0.09), and
// its brightness falls by a tenth, rounded down, each step: 255, 229, 206.
void EnemyMuzzleFlashUpdate(CMover* flash) {
    flash->Update();
    FollowOwner(flash);
    flash->scale *= 0.8;
    flash->brightness = static_cast<int32_t>(std::floor(flash->brightness * 0.9));
    if (flash->scale < 0.1) flash->Vanish();
}

// A size-1 flash lasts 11 steps; unlike an enemy flash, its brightness rises by 2 each step.
void PlayerMuzzleFlashUpdate(CMover* flash) {
    flash->Update();
    FollowOwner(flash);
    flash->scale *= 0.8;
    if (flash->scale < 0.1) flash->Vanish();
    // The player's flashes stay put against the horizontal scroll.
    const StageContext& stage = gameWorld.stageContext;
    flash->x -= stage.scrollVX + stage.scrollVX_ms;
    flash->brightness += 2;
}

// Shrinking by 0.9 rather than 0.8, a size-1 charge flash lasts 22 steps.
void ChargeFlashUpdate(CMover* flash) {
    flash->Update();
    flash->ChangeBrightness(20);
    FollowOwner(flash);
    flash->scale *= 0.9;
    if (flash->scale < 0.1) flash->Vanish();
}

void DrawShipMuzzleFlash(CMover* flash) { DrawObjectAdditiveRotated(flash); }
