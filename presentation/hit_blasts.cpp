/*
 * Spawns and animates the small bursts where the player's weapons strike. Lock-laser hits go
 * through SpawnLaserBlast, which copies a LaserBlastLook into a laserHitBursts slot driven by
 * LaserHitBlastUpdate; shot hits go through SpawnShotBlast into shotSparks driven by HitBlastFade.
 * The laser update grows the ring scale kept in angularSpeed, and both laser draws read it back
 * from there. When a pool has no free slot, the spawner returns before making any random draw or
 * spark.
 */
#include "presentation/hit_blasts.h"

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/draw_centred.h"
#include "presentation/particles.h"

namespace {

// Indices into redRing: the lock-laser draw uses 1, the break-laser draw 0.
constexpr int32_t BLUE_RING = 1;
constexpr int32_t RED_RING = 0;

// One look per laser kind; ringScale seeds angularSpeed, which the update grows and the draws use
// as the ring's scale.
struct LaserBlastLook {
    ImageHandle* images;
    double scale, ringScale;
    int32_t brightness;
    MoverRoutine draw;
};

void SpawnLaserBlast(const LaserBlastLook& look, double x, double y, double vx, double vy) {
    CMover* o = AllocObject(gameWorld.laserHitBursts);
    if (!o) return;
    o->Init(x, y, vx, vy, look.images);
    o->imageIndex = 0;
    o->angle = DegreeTable[RandomUpTo(180)].rad;
    o->brightness = look.brightness;
    // angularSpeed holds the ring scale here, not a turn rate.
    o->angularSpeed = look.ringScale;
    o->scale = look.scale;
    o->update = LaserHitBlastUpdate;
    o->draw = look.draw;
    // ScatterSparks ignores the velocity it is given, so the spark's speed is drawn at random
    // rather than taken from the hit.
    ScatterSparks(x, y, vx, vy, 0.98, 0.98, 1.5, particle01, 1, false);
}

// Shot hit blasts: a few images, one a frame, fading from 96.
CMover* SpawnShotBlast(double x, double y, double vx, double vy, double scale,
                       ImageHandle* images, int32_t frames) {
    // Returns the blast so callers can adjust it; nullptr when shotSparks is full, and callers
    // then skip their own sparks and draws.
    CMover* o = AllocObject(gameWorld.shotSparks);
    if (!o) return nullptr;
    o->InitScaled(x, y, vx, vy, scale, images);
    o->animFrames = frames;
    o->imageCount = frames;
    o->animPeriod = 1;
    // Falling 16 a frame from 96, brightness reaches exactly 0 on the sixth update, before an 8-
    // or 10-image animation runs out.
    o->brightness = 96;
    o->update = HitBlastFade;
    o->draw = DrawObjectAdditive;
    return o;
}

void DrawAt(const CMover* o, ImageHandle image, double scale, double angle) {
    DrawCentred(o->x, o->y, scale, angle, image);
}

} // namespace

void SpawnLaserHitBlast(double x, double y, double vx, double vy) {
    SpawnLaserBlast({blasterBlast01, 0.4, 0.5, 255, DrawLaserHitBlast}, x, y, vx, vy);
}

void SpawnBreakLaserHitBlast(double x, double y, double vx, double vy) {
    SpawnLaserBlast({breakBlasterBlast01, 0.8, 0.75, 180, DrawBreakLaserHitBlast}, x, y, vx, vy);
}

void SpawnBreakHitBlast(double x, double y, double vx, double vy) {
    if (!SpawnShotBlast(x, y, vx, vy, 0.75, particleBlast01, 8)) return;
    ScatterSparks(x, y, vx, vy, 0.98, 0.98, 1, particle03, 1, false);
}

void SpawnShotHitSpark(double x, double y, double vx, double vy, int32_t sparksOnly) {
    CMover* o = SpawnShotBlast(x, y, vx / 8, vy / 8, 0.5, blast01, 10);
    if (!o) return;
    // Ship type 1 gets particle01; every other type gets particle03.
    ImageHandle* spark = gameWorld.playerShip.shipType == 1 ? particle01 : particle03;
    if (sparksOnly) {
        o->brightness = 0; // gone unseen on its first update
        if (o->serial % 2 == 0)
            ScatterSparks(x, y, 2 * vx, 2 * vy, 0.98, 0.98, 1.3, spark, 1, true);
    } else {
        // One silver fragment, scaled by a tenth of a fresh RandomRange(4, 2) draw.
        ScatterDebris(x, y, vx, vy, 0.98, 0.98, RandomRange(4, 2) / 10.0, hahen_silver, 1, 1);
    }
    // This half-size spark comes on even stage frames whether or not sparksOnly is set.
    if (gameWorld.stageContext.STAGE_COUNTER % 2 == 0)
        ScatterSparks(x, y, vx, vy, 0.98, 0.98, 0.5, spark, 1, false);
}

// Brightness falls 15 a frame, so a 255 blast vanishes on its 18th update and a 180 blast on its
// 13th (it reaches 0 on the 12th, where the draws skip it). The ring grows to 12/11 of its size
// each frame. The second scale test runs after the first, so the frame that crosses 1.2 gets both
// factors: 0.4 grown by 1.09 a frame passes 1.2 on frame 13 and is then multiplied by 1.04 too.
void LaserHitBlastUpdate(CMover* o) {
    o->Update();
    o->brightness -= 15;
    o->angularSpeed = o->angularSpeed + o->angularSpeed / 11;
    if (o->scale < 1.2) o->scale = o->scale * 1.09;
    if (o->scale > 1.2) o->scale = o->scale * 1.04;
    if (o->brightness < 0) o->Vanish();
}

void HitBlastFade(CMover* o) {
    o->Update();
    o->ChangeBrightness(-16);
    if (o->brightness == 0) o->Vanish();
    o->VanishAfterAnimation();
}

// The blast image shows only above effect level 1, at half brightness; the ring is drawn twice, at
// full and at half its scale.
void DrawLaserHitBlast(CMover* o) {
    if (o->brightness <= 0) return;
    if (config.effectLevel > 1) {
        SetBlendMode(BLEND_ADD_LIGHT, o->brightness / 2);
        DrawAt(o, o->images[0], o->scale, o->angle);
    }
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    DrawAt(o, redRing[BLUE_RING], o->angularSpeed, 0);
    DrawAt(o, redRing[BLUE_RING], o->angularSpeed / 2, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// The blast image shows only above effect level 2; images[1] flickers on even ages at half
// brightness and 1.5 times the ring scale. The blend mode is left opaque afterwards.
void DrawBreakLaserHitBlast(CMover* o) {
    if (o->brightness <= 0) return;
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    if (config.effectLevel > 2) DrawAt(o, o->images[0], o->scale, o->angle);
    if (o->age % 2 == 0) {
        SetBlendMode(BLEND_ADD_LIGHT, o->brightness / 2);
        DrawAt(o, o->images[1], o->angularSpeed * 1.5, 0);
        SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    }
    DrawAt(o, redRing[RED_RING], o->angularSpeed * 1.2, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawCancelFragment(CMover* o) { DrawObjectAdditive(o); }
