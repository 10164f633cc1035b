/*
 * Spawns full-screen presentation objects into the world's pools and supplies the update and draw
 * routines each one runs every frame: cloud puffs and lightning go in scenery, the WARNING banner
 * and break captions in screenObjects, and colour flashes in shadows. Each spawner takes a free
 * slot and does nothing if there is none. It sets fields such as fade, brightness, timer and age,
 * which its update then changes and its draw reads. The WARNING banner runs WarningBannerUpdate
 * until age 400 and then WarningBannerExit. DrawWarningBanner tells the two phases apart by which
 * update is installed, so switching the update also switches the exit visuals.
 */
#include "presentation/banners_flashes.h"

#include <algorithm>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/draw_centred.h"
#include "presentation/effect_sprites.h"
#include "core/stage_assets.h"

namespace {

// Sounds of the common list: the rumbles are counted from "mecha20".
SoundHandle* const kRumbleBase = &directSounds[0];
// Indices into directSounds; kRumbleBase points at its first entry, so kRumbleBase[BOM09] and
// directSounds[BOM09] are the same handle.
constexpr int32_t MECHA20 = 0, GORO03 = 4, BOM09 = 5, BOM35 = 6, NOISE10 = 11;
constexpr int32_t WARNING_VOICE = 2;

// WARNING banner: the caption's 380 x 88 frames of "warning2".
constexpr int32_t CAPTION = 0, CAPTION_STAYING = 1, BAND_BARS = 2, STRIPES = 3;
constexpr int32_t BANNER_W = 380, BANNER_H = 88;
// The banner switches to its exit update after age 400 and vanishes after 500; from age 431 its
// staying caption is drawn as four fading copies.
constexpr int32_t BANNER_EXIT_AGE = 400, BANNER_END_AGE = 500, BANNER_GHOST_AGE = 430;
constexpr int32_t BANNER_PULSE_IMAGE = 3;
constexpr int32_t SHOCK_WAVE = 4;

constexpr int32_t CLOUD_SMOKE_SOUND_PERIOD = 80;

// Plays the sounds one after another in the same frame; a handle listed twice plays twice.
void PlayAll(std::initializer_list<SoundHandle> sounds) {
    for (SoundHandle s : sounds) PlaySe(s);
}

// The exit phase is recognised by the installed update routine rather than by a separate flag.
bool BannerLeaving(const CMover* banner) { return banner->update == WarningBannerExit; }

// The caption torn into rows shifted by the table; large tears on some rows.
void DrawTornCaption(const CMover* o, int32_t left, int32_t direction, bool largeTears) {
    const int32_t a = o->age;
    // Tear width follows the fade: at fade 120 each row shifts by up to 101 pixels, and once fade
    // is 20 or lower the shift stays within plus or minus 1.
    const int32_t j = std::max(1, o->fade - 19);
    const int32_t top = RoundToInt(o->y) - 40;
    // Draws the caption in one-pixel rows, each from the same row of the image. The table is
    // indexed by age times row, so the pattern changes every frame but repeats for equal ages.
    for (int32_t i = 0; i < BANNER_H; i++) {
        int32_t shift = TableRandomRange(-j, j, a * i);
        // About one row in sixteen has its shift multiplied by 50 to 300, throwing that row far to
        // one side.
        if (largeTears && TableRandom(16, a + i) == 0) shift *= TableRandomRange(50, 300, a * i);
        DrawImagePart(left + direction * shift, top + i, 0, i, BANNER_W, 1, warning2[CAPTION], 1, 0);
    }
}

void DrawLightLines(int32_t w, int32_t y) {
    // The two lines slide in from opposite sides as w grows: at w 0 they sit at x -19 and 740, and
    // at w 380 at 361 and 360.
    DrawCentred(w - 19, y - 50, 1, 0, lightLine[0]);
    DrawCentred(740 - w, y + 57, 1, 0, lightLine[0]);
}

void DrawStayingCaption(const CMover* o, int32_t mode, int32_t alpha, int32_t copies) {
    SetBlendMode(mode, alpha);
    for (int32_t k = 0; k < copies; k++)
        DrawCentred(360, RoundToInt(o->y) + 10, 1, 0, warning2[CAPTION_STAYING]);
    SetBlendMode(BLEND_OPAQUE, 0);
}

struct BreakBannerStart {
    double x, y, vx;
};
// Start position and horizontal speed for each break caption type; the left starts move right and
// the entries at x 775 move left.
constexpr BreakBannerStart kBreakBanners[] = {
    {20, 140, 60}, {775, 200, -60}, {5, 120, 60}, {20, 170, 60}, {775, 230, -60},
};

} // namespace

void SpawnCloudPuff(double x, double y, double vx, double vy, double scale, int32_t layer,
                    int32_t fade, ImageHandle* images, int32_t frame) {
    CMover* o = AllocObject(gameWorld.scenery);
    if (!o) return;
    o->InitScaled(x, y, vx, vy, scale, images);
    // Drawn for a mirror flag; puffs are drawn unmirrored all the same.
    o->locked = RandomUpTo(1) != 0;
    o->layer = layer;
    o->imageIndex = frame;
    o->fade = fade;
    o->update = CloudPuffUpdate;
    o->draw = DrawObjectFaded;
    // Stage 5 swaps in the tinted draw and halves the fade the puff starts with.
    if (currentStage == 5) {
        o->draw = DrawCloudPuffTinted;
        o->fade = fade / 2;
    }
    // Only cloudSmork puffs can sound, and only when spawned on a stage counter that is a multiple
    // of 80.
    if (images == cloudSmork && gameWorld.stageContext.STAGE_COUNTER % CLOUD_SMOKE_SOUND_PERIOD == 0)
        PlaySe(directSounds[GORO03]);
}

void SpawnLightning(double x, double y, double scale, int32_t layer) {
    CMover* o = AllocObject(gameWorld.scenery);
    if (!o) return;
    o->InitScaled(x, y, 0, 0, scale, thunder);
    o->locked = RandomUpTo(1) != 0;
    o->layer = layer;
    // Brightness starts at 255 and LightningFade lowers it by 5 a frame, so the bolt lasts about
    // 51 frames.
    o->brightness = 255;
    o->fade = 255;
    o->update = LightningFade;
    o->draw = DrawLightning;
    // A second generator draw picks the rumble between the BOM35 and BOM09 entries.
    PlaySe(kRumbleBase[RandomRange(BOM35, BOM09)]);
}

void ShowBossWarning() {
    CMover* o = AllocObject(gameWorld.screenObjects);
    if (!o) return;
    o->Init(360, 140, 5, 0, warning2);
    o->imageIndex = CAPTION;
    o->x = 170 - o->boxLeft;
    // The banner starts at scale 0.02, dark and fully faded; WarningBannerUpdate brings it in.
    o->scale = 0.02;
    o->brightness = 0;
    o->fade = 255;
    o->update = WarningBannerUpdate;
    o->draw = DrawWarningBanner;
}

void ShowBreakBanner(int32_t type) {
    // Types outside the table spawn nothing, and no slot is taken.
    if (type < 0 || type >= static_cast<int32_t>(std::size(kBreakBanners))) return;
    CMover* o = AllocObject(gameWorld.screenObjects);
    if (!o) return;
    const BreakBannerStart& start = kBreakBanners[type];
    o->Init(0, 0, 0, 0, breakModeStartFont);
    o->imageIndex = type;
    o->x = start.x;
    o->y = start.y;
    o->vx = start.vx;
    o->update = BreakBannerMove;
    o->draw = DrawObject;
}

void SpawnScreenFlash(ScreenColor colour, int32_t startFade, double fadeStep, int32_t layer) {
    CMover* o = AllocObject(gameWorld.shadows);
    if (!o) return;
    // There are no images; the draw fills a rectangle in the colour kept in imageIndex.
    o->InitScaled(360, 240, 0, 0, 1, nullptr);
    o->layer = layer;
    o->speed = fadeStep;
    o->imageIndex = static_cast<int32_t>(colour);
    o->fade = startFade;
    // factorY keeps the fade as a double so fractional steps add up; fade holds its whole-number
    // copy for the draw.
    o->factorY = startFade;
    o->update = ScreenFlashUpdate;
    o->draw = DrawScreenFlash;
}

void CloudPuffUpdate(CMover* o) {
    o->Move(128, 256, 256, false, false);
    if (o->images != cloudSmork) return;
    o->ChangeFade(5);
    if (o->fade == 255) o->Vanish();
}

void DrawCloudPuffTinted(CMover* o) {
    SetDrawColorScale(200, 180, 196);
    DrawObjectFaded(o); // puts the colour scale back
}

void LightningFade(CMover* o) {
    o->ChangeBrightness(-5);
    if (o->brightness == 0) o->Vanish();
}

void DrawLightning(CMover* o) {
    SetBlendMode(BLEND_ADD_LIGHT, o->brightness);
    DrawCentred(o->x, o->y, o->scale, 0, o->images[o->imageIndex], o->locked != 0);
    // The violet rectangle covers the whole screen at the same additive brightness, so the sky
    // flashes and dims with the bolt.
    DrawRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(32, 0, 64), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void WarningBannerUpdate(CMover* o) {
    const int32_t a = ++o->age;
    // timer drives the light lines; at 8 a frame it reaches its cap of 380 on frame 48.
    o->timer = std::min(o->timer + 8, BANNER_W);
    // Before age 90 scale is multiplied by 1.01 and 1.02, at 90 by 1.02 only, from 91 to 199 by
    // 1.08 and 1.02, and after that by 1.08; it is always capped at 1.
    if (a < 90) o->scale = o->scale * 1.01;
    if (a > 90) o->scale = o->scale * 1.08;
    if (a < 200) {
        o->scale = o->scale * 1.02;
        // Until age 200, brightness rises and fade falls by 2 a frame, bringing the caption in.
        o->ChangeBrightness(2);
        o->ChangeFade(-2);
    }
    o->scale = std::min(o->scale, 1.0);
    // At age 106 the banner spawns three shock-wave rings of growing scale and starts a screen
    // shake.
    if (a == 106) {
        for (double s : {0.25, 0.5, 0.75})
            SpawnEffectBright(360, o->y, redRing, SHOCK_WAVE, 18, s, EffectBurst);
        StartScreenShake(2, 1);
    }
    // The alarm plays at ages 105, 170, 235 and so on; DrawWarningBanner's pulse overlay peaks on
    // these same frames.
    if (a > 50 && a % 65 == 40)
        PlayAll({directSounds[MECHA20], directSounds[NOISE10], directSounds[MECHA20],
                 directSounds[NOISE10]});
    if (a == 150) PlayAll({voiceSounds[WARNING_VOICE], voiceSounds[WARNING_VOICE]});
    if (a > BANNER_EXIT_AGE) o->update = WarningBannerExit;
}

void WarningBannerExit(CMover* o) {
    o->age++;
    o->timer += 8;
    // While leaving, the banner keeps growing by 4 percent a frame as brightness drops by 15 and
    // fade rises by 10.
    o->scale = o->scale * 1.04;
    o->ChangeBrightness(-15);
    o->ChangeFade(10);
    if (o->age > BANNER_END_AGE) o->Vanish();
}

void DrawWarningBanner(CMover* o) {
    const int32_t a = o->age;
    const int32_t w = o->timer;
    const int32_t Y = static_cast<int32_t>(o->y);
    const bool leaving = BannerLeaving(o);

    SetBlendMode(BLEND_ADD_LIGHT, 200);
    DrawLightLines(w, Y);
    // Pulses run right and left from x 170 and 550 at 8 pixels a frame. The second pair starts
    // 3040 pixels further out and reaches 170 and 550 at about age 401, when the exit begins.
    DrawPulsingImage(170 + 8 * a, Y - 50, BANNER_PULSE_IMAGE, 0.25, 10, a);
    DrawPulsingImage(550 - 8 * a, Y + 57, BANNER_PULSE_IMAGE, 0.25, 10, a);
    DrawPulsingImage(8 * a - 3040, Y - 50, BANNER_PULSE_IMAGE, 0.25, 10, a);
    DrawPulsingImage(3760 - 8 * a, Y + 57, BANNER_PULSE_IMAGE, 0.25, 10, a);

    // The bars open from the top and bottom edges one row a frame; at age 44 the two 44-row halves
    // meet and cover all 88 rows.
    const int32_t b = std::min(a, 44);
    // On entry alpha is 2 x age; while leaving, 1859 - 4 x age is 255 at age 401 and falls by 4 a
    // frame.
    SetBlendMode(BLEND_TRANSLUCENT, leaving ? 1859 - 4 * a : 2 * a);
    DrawImagePart(170, 99, 0, 0, BANNER_W, b, warning2[BAND_BARS], 1, 0);
    DrawImagePart(170, 187 - b, 0, BANNER_H - b, BANNER_W, b, warning2[BAND_BARS], 1, 0);

    // s scrolls the stripes 20 pixels a frame. Each pair draws the image in two pieces that wrap
    // round, the first pair moving right and the second left. At age 10, s is 200: the first 180
    // columns go to x 370 and the last 200 to x 170.
    const int32_t s = 20 * a % BANNER_W;
    ImageHandle stripes = warning2[STRIPES];
    // While leaving, 2661 - 6 x age is 255 at age 401.
    SetBlendMode(BLEND_ADD_LIGHT, leaving ? 2661 - 6 * a : std::min(a, 128));
    DrawImagePart(170 + s, 104, 0, 0, BANNER_W - s, BANNER_H, stripes, 1, 0);
    DrawImagePart(170, 104, BANNER_W - s, 0, s, BANNER_H, stripes, 1, 0);
    DrawImagePart(170, 94, s, 0, BANNER_W - s, BANNER_H, stripes, 1, 0);
    DrawImagePart(550 - s, 94, 0, 0, s, BANNER_H, stripes, 1, 0);

    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawTornCaption(o, 170, 1, true);
    SetBlendMode(BLEND_OPAQUE, 0);

    // Seven larger, fainter copies of the caption, each drawn at scale 1 or more.
    if (leaving) {
        for (int32_t k = 1; k <= 7; k++) {
            SetBlendMode(BLEND_TRANSLUCENT, 255 - 10 * k - o->fade);
            DrawCentred(360, RoundToInt(o->y) + 5, std::max(1.0, (1 + 0.1 * k) * o->scale), 0,
                        warning2[CAPTION]);
        }
        // Up to age 430 there is one opaque staying caption; after that there are four translucent
        // copies at 1975 - 4 x age, which is 251 at age 431.
        if (a <= BANNER_GHOST_AGE) DrawStayingCaption(o, BLEND_OPAQUE, 0, 1);
        else DrawStayingCaption(o, BLEND_TRANSLUCENT, 1975 - 4 * a, 4);
    }

    if (a > 90 && a < 420) {
        // Alpha 255 - 4 x ((age - 40) mod 65) is 255 exactly on the alarm frames and falls until
        // the next one.
        SetBlendMode(BLEND_ADD_LIGHT, 255 - 4 * ((a - 40) % 65));
        DrawTornCaption(o, 170, -1, false);
        DrawLightLines(w, Y);
        SetBlendMode(BLEND_OPAQUE, 0);
    }
    if (a > BANNER_GHOST_AGE) DrawStayingCaption(o, BLEND_ADD_LIGHT, 1975 - 4 * a, 4);

    SetBlendMode(BLEND_ADD_LIGHT, 200);
    // One electric spark each frame, with table-chosen place, scale, image and mirror inside the
    // banner area.
    DrawCentred(TableRandomRange(170, 550, 2 * a), TableRandomRange(Y - 50, Y + 50, 3 * a),
                TableRandomRange(10, 5, a) / 10.0, DegToRad(90), electric[TableRandom(1, 3 * a)],
                TableRandom(1, 9 * a) == 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void BreakBannerMove(CMover* o) {
    o->age++;
    o->x = o->x + o->vx;
    o->y = o->y + o->vy;
    // Slows by 0.8 a frame through age 19, so a start speed of 60 falls below 1 and the caption
    // almost stops. From age 41 it speeds up by 1.25 a frame until it leaves the screen and
    // vanishes.
    if (o->age < 20) o->vx = o->vx * 0.8;
    if (o->age > 40) o->vx = o->vx * 1.25;
    if (o->IsOutsideByBox()) o->Vanish();
}

void ScreenFlashUpdate(CMover* o) {
    // The fade is copied before the step, so the first frame shows the start fade. With start 0
    // and step 25.5 the fades run 0, 25, 51 and so on, and the flash vanishes on the frame fade
    // reaches 255.
    o->fade = static_cast<int32_t>(o->factorY);
    o->factorY = o->factorY + o->speed;
    if (o->fade >= 255) o->Vanish();
}

void DrawScreenFlash(CMover* o) {
    // Fade 0 draws the colour fully opaque; at 255 it is invisible.
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawRect(140, -30, 580, 510, static_cast<ScreenColor>(o->imageIndex), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}
