/*
 * Runs the ground scenery that is neither background nor enemy: each spawn function takes an
 * object from one of the world pools (scenery, backgroundLayers, airParts or groundParts), marks
 * it as on the ground and installs the update and draw routines the world calls each frame. Most
 * objects move with the ground through ScrollWithGround. Some swap their update routine as they
 * progress: the cannon cover goes from waiting to opening to plain scrolling, and it spawns a
 * hatch at the switch. Wreck marks draw their image and then an additive, pulsing glow from a
 * second image table. Attached pieces keep their offset in factorX/factorY, read it against parent
 * each frame, and so need parent set for their whole life.
 */
#include "enemies/scenery.h"

#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/cannon_hatch.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "core/stage_assets.h"

namespace {

// ScrollWithGround passes this as Move's second bound, where the marks that follow a parent pass
// 500.
constexpr int32_t NEVER_ABOVE = 67108864;
constexpr int32_t COVER_LAYER = 16;
// The cover opens over nine frames, and frame 8 is the open picture it then holds.
constexpr int32_t COVER_FRAMES = 9;
// On this stage DrawBreakMark skips the mark image and draws only its glow.
constexpr int32_t MARK_STAGE_GLOW_ONLY = 5;

// animFrames and imageCount get the same count; callers that restart an animation must also reset
// animTick, as CannonCoverWait does.
void SetAnimation(CMover* o, int32_t imageIndex, int32_t frames, int32_t period) {
    o->imageIndex = imageIndex;
    o->animFrames = o->imageCount = frames;
    o->animPeriod = period;
}

// Half the size of the image shown, in whole pixels.
void BoxFromImage(CMover* o) {
    // Width and height start at 0, so an object with no image table gets a zero box; integer
    // halving turns a 49-pixel wide image into 24 on each side.
    int w = 0, h = 0;
    if (o->images) GetImageSize(o->images[o->imageIndex], &w, &h);
    o->boxLeft = o->boxRight = w / 2;
    o->boxTop = o->boxBottom = h / 2;
}

// The glow image of each mark table, and the mark's scale.
struct MarkGlow {
    ImageHandle* mark;
    ImageHandle* glow;
    double scale;
};

// Matches by table pointer, not by contents; a table not listed gives null, which SpawnBreakMark
// takes to mean no glow.
const MarkGlow* GlowOf(const ImageHandle* images) {
    static const MarkGlow glows[] = {
        {breakMark48, breakMark48_r, 1},
        {breakMark64, breakMark64_r, 1},
        {breakMark128, breakMark128_r, 1},
        {breakMark256, breakMark256_r, 0.6},
    };
    for (const MarkGlow& g : glows)
        if (g.mark == images) return &g;
    return nullptr;
}

void DrawGlow(CMover* m) {
    // Additive light blending, with an alpha that pulses with the mark's age; the mode is set back
    // to opaque afterwards so that later draws are not added.
    SetBlendMode(BLEND_ADD_LIGHT, PulseAlpha(m->age, 5) / 2 + 128);
    const double x = m->x + (m->onGround ? shakeX : 0);
    const double y = m->y + (m->onGround ? shakeY : 0);
    // The glow table is indexed with the mark's own imageIndex, so both tables need a frame at
    // every index the mark uses.
    DrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), m->scale, 0,
                      m->shadowImages[m->imageIndex], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void FollowParentActive(CMover* m) {
    // The part flashes with its parent and vanishes once the parent is no longer active; callers
    // set its position before this runs.
    m->hitFlash = m->parent->hitFlash;
    if (!m->parent->IsActive()) m->Vanish();
}

} // namespace

void ScrollWithGround(CMover* o) { o->Move(200, NEVER_ABOVE, o->boxTop, true, false); }

CMover* SpawnCannonCover(double x, double y) {
    CMover* c = AllocObject(gameWorld.scenery);
    if (!c) return nullptr;
    c->Init(x, y, 0, 0, cover);
    c->onGround = 1;
    c->layer = COVER_LAYER;
    SetAnimation(c, 0, 1, 1); // closed
    c->update = CannonCoverWait;
    c->draw = DrawObjectShaken;
    // A random delay used by CannonCoverWait: with timer 30 the cover starts to open once its y
    // passes 80.
    c->timer = RandomUpTo(50);
    return c;
}

// Somewhere between 50 and 100 pixels down the screen it starts to open.
void CannonCoverWait(CMover* c) {
    ScrollWithGround(c);
    if (c->y <= c->timer + 50) return;
    // Restarting the tick makes the nine opening frames play from the first.
    c->animTick = 0;
    SetAnimation(c, c->imageIndex, COVER_FRAMES, 1);
    PlaySe(enemySounds[2]); // mapCannon01/mecha32
    c->update = CannonCoverOpen;
}

void CannonCoverOpen(CMover* c) {
    ScrollWithGround(c);
    // After one full pass of the opening frames it freezes on the open frame and spawns the hatch
    // 15 pixels up; the update becomes plain scrolling, so there is only one hatch.
    if (!c->AnimationWrapped()) return;
    SetAnimation(c, COVER_FRAMES - 1, 1, 1); // open
    c->update = ScrollWithGround;
    SpawnCannonHatch(c->x, c->y - 15, 0);
}

void SpawnMapObject(double x, double y, ImageHandle* images, int32_t imageIndex,
                    int32_t animFrames, int32_t animPeriod, int32_t layer, double vy) {
    CMover* o = AllocObject(gameWorld.backgroundLayers);
    if (!o) return;
    o->Init(x, y, 0, vy, images);
    o->onGround = 1;
    o->layer = layer;
    SetAnimation(o, imageIndex, animFrames, animPeriod);
    o->update = ScrollWithGround;
    o->draw = DrawObjectShaken;
    // Measured after SetAnimation, so the box comes from the frame that was chosen.
    BoxFromImage(o);
    // Three image tables get their own routines, picked by pointer; the carrier starts with
    // DoNothing, and Stage1BossCarrierMove sets DrawObjectShaken once its timer passes 50.
    if (images == pirror) {
        o->draw = DrawPirror;
    } else if (images == bg_building2_bossHatchShutter) {
        o->update = Stage1HatchShutterSlide;
    } else if (images == bg_building2_bossCarrier) {
        o->update = Stage1BossCarrierMove;
        o->draw = DoNothing; // it shows once it starts to rise
    }
}

void DrawPirror(CMover* o) {
    DrawObjectShaken(o);
    DrawPulsingImage(o->x, o->y - 30, 5, 0.5, 4, o->age);
    DrawPulsingImageSpin(o->x, o->y - 30, 4, 0.5, 10, o->age);
}

// The two halves of the boss hatch slide apart once on the screen.
void Stage1HatchShutterSlide(CMover* o) {
    ScrollWithGround(o);
    // Once y passes 35 the timer counts frames; for counts below 480, every fourth frame of age
    // plays a sound and shakes the screen.
    if (o->y <= 35) return;
    o->timer += 1;
    if (o->timer < 480 && o->age % 4 == 0) {
        PlaySe(enemySounds[12]); // middleBoss01/jya00
        StartScreenShake(1, 1);
    }
    // Frame 0 slides left and every other frame slides right, at half a pixel per frame.
    o->vx = o->imageIndex == 0 ? -0.5 : 0.5;
}

// The boss's carrier rises out of the hatch and stands.
void Stage1BossCarrierMove(CMover* o) {
    ScrollWithGround(o);
    // The timer counts only while y is past 265; it rises at half a pixel per frame for counts 1
    // to 379, plays a sound twice at 380, and then stands still.
    if (o->y > 265) o->timer += 1;
    if (o->timer > 50) o->draw = DrawObjectShaken;
    if (o->timer >= 1 && o->timer <= 379) {
        o->vy = -0.5;
        WobbleX(o, 1);
        WobbleY(o, 1);
    }
    if (o->timer == 380) {
        PlaySe(enemySounds[13]); // middleBoss01/mecha31
        PlaySe(enemySounds[13]);
    }
    if (o->timer > 380) o->vy = 0;
}

CMover* AttachMapPiece(CMover* parent, double dx, double dy, ImageHandle* images, int32_t frame,
                       int32_t layer) {
    CMover* p = AllocObject(gameWorld.backgroundLayers);
    if (!p) return nullptr;
    // Placed at the origin; its first MapPieceFollowParent step moves it to the parent plus the
    // offset.
    p->Init(0, 0, 0, 0, images);
    p->onGround = 1;
    p->layer = layer;
    p->factorX = dx;
    p->factorY = dy;
    p->parent = parent;
    p->imageIndex = frame;
    p->update = MapPieceFollowParent;
    p->draw = DrawObjectShaken;
    BoxFromImage(p);
    return p;
}

// It follows whatever occupies its parent's slot, and goes once its top
// edge has passed below the field.
void MapPieceFollowParent(CMover* p) {
    p->x = p->parent->x + p->factorX;
    p->y = p->parent->y + p->factorY;
    if (p->y - p->boxTop > fieldBottom) p->Vanish();
}

CMover* SpawnBreakMark(double x, double y, ImageHandle* images, int32_t imageIndex,
                       int32_t animFrames, int32_t animPeriod, int32_t layer) {
    CMover* m = AllocObject(gameWorld.scenery);
    if (!m) return nullptr;
    m->Init(x, y, 0, 0, images);
    m->onGround = 1;
    m->layer = layer - 1; // just under the ground enemy that left it
    SetAnimation(m, imageIndex, animFrames, animPeriod);
    m->update = ScrollWithGround;
    m->draw = DrawBreakMark;
    // Listed tables get their glow and scale; any other table is drawn by DrawObject with no glow.
    if (const MarkGlow* g = GlowOf(images)) {
        m->shadowImages = g->glow;
        m->scale = g->scale;
    } else {
        m->shadowImages = breakMark48_r;
        m->draw = DrawObject; // the plain image only
    }
    return m;
}

CMover* AttachBreakMarkToParent(CMover* parent, double dx, double dy, ImageHandle* images,
                                int32_t imageIndex, int32_t animFrames, int32_t animPeriod,
                                int32_t layer, int32_t childSlot) {
    // Slots outside 0-15 are refused before anything is taken from the pool.
    if (childSlot < 0 || childSlot >= 16) return nullptr;
    CMover* m = AllocObject(gameWorld.airParts);
    if (!m) return nullptr;
    m->Init(parent->x + dx, parent->y + dy, 0, 0, images);
    m->onGround = 1;
    m->layer = layer;
    m->parent = parent;
    m->SetLife(parent->maxLife);
    m->factorX = dx;
    m->factorY = dy;
    SetAnimation(m, imageIndex, animFrames, animPeriod);
    m->update = BreakMarkFollowParent;
    // It has no draw routine of its own; the parent draws it as a part.
    m->drawAsPart = DrawBreakMarkPart;
    m->shadowImages = breakMark48_r;
    // Replaces whatever the slot held.
    parent->children[childSlot] = m;
    return parent;
}

void AttachCarBreakMark(double x, double y, ImageHandle* images, int32_t imageIndex,
                        int32_t animFrames, int32_t animPeriod, int32_t layer, CMover* parent) {
    CMover* m = AllocObject(gameWorld.groundParts);
    if (!m) return;
    m->Init(x, y, 0, 0, images);
    m->onGround = 1;
    m->layer = layer;
    m->parent = parent;
    SetAnimation(m, imageIndex, animFrames, animPeriod);
    // Copies the parent's velocity rather than its position, so it keeps its starting gap only
    // while both move alike.
    m->update = BreakMarkFollowVelocity;
    m->draw = DrawBreakMarkPart;
    m->shadowImages = breakMark_train02_r;
}

void BreakMarkFollowParent(CMover* m) {
    m->x = m->parent->x + m->factorX;
    m->y = m->parent->y + m->factorY;
    FollowParentActive(m);
    m->Move(200, 500, 500, true, false);
}

void BreakMarkFollowVelocity(CMover* m) {
    m->vx = m->parent->vx;
    m->vy = m->parent->vy;
    FollowParentActive(m);
    m->Move(200, 500, 500, true, false);
}

void DrawBreakMark(CMover* m) {
    if (m->IsOutsideByBox()) return;
    if (currentStage != MARK_STAGE_GLOW_ONLY) {
        // The mark image uses nearest sampling; bilinear is restored before the glow and any later
        // draws.
        SetScaleFilter(SAMPLE_NEAREST);
        DrawObjectShaken(m);
        SetScaleFilter(SAMPLE_BILINEAR);
    }
    DrawGlow(m);
}

void DrawBreakMarkPart(CMover* m) {
    DrawBreakMark(m);
    // Flashes when either the mark or its parent does, so parent must be set.
    if (m->hitFlash || m->parent->hitFlash) DrawHitFlash(m);
}
