/*
 * Spawns short-lived text and number objects and supplies their per-frame updates and draws. The
 * stage-clear tally is a parent object whose phase and running total other objects read and write.
 * ShowBonusTally lines drain their amount into the parent's total according to its phase. They
 * then become waiting lines that vanish when the parent is gone or dismissed. Score and star-count
 * pop-ups, ending captions and pickup captions each run alone; they move with Update and fade out
 * by raising fade until they vanish.
 */
#include "presentation/captions.h"

#include "core/common_assets.h"
#include "core/field.h"
#include "core/my_ship.h"
#include "core/number_text.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "presentation/draw_centred.h"
#include "presentation/effect_sprites.h"

namespace {

// The amount moved from a tally line into the total on each counting frame.
constexpr int32_t TALLY_STEP = 1111000;
constexpr int32_t SHOCK_WAVE = 4;

// Amounts and totals share one layout, with the high part in maxLife and the low part in life;
// these two helpers convert between that layout and ScoreEntry.
ScoreEntry AmountOf(const CMover* o) { return ScoreEntry(o->maxLife, o->life); }

void SetAmount(CMover* o, const ScoreEntry& amount) {
    o->maxLife = amount.high;
    o->life = amount.low;
}

// Shared set-up for caption and tally lines: a slot in screenObjects, the score digit font and the
// parent they follow; returns null when the pool is full.
CMover* InitBonusLine(double x, double y, CMover* parent) {
    CMover* o = AllocObject(gameWorld.screenObjects);
    if (!o) return nullptr;
    o->Init(x, y, 0, 0, font_0123456789_score);
    o->parent = parent;
    return o;
}

} // namespace

void ShowBonusCaption(double x, double y, const char* text, CMover* parent) {
    CMover* o = InitBonusLine(x, y, parent);
    if (!o) return;
    o->label = text;
    o->update = BonusCaptionWait;
    o->draw = DrawBonusCaption;
}

void ShowBonusTally(double x, double y, ScoreEntry bonus, CMover* parent) {
    CMover* o = InitBonusLine(x, y, parent);
    if (!o) return;
    SetAmount(o, bonus);
    o->onDestroyed = DoNothing;
    // The cursor sound marks the line appearing; BonusTallyUpdate plays it again on each counting
    // frame.
    PlayCursorSe();
    o->update = BonusTallyUpdate;
    o->draw = DrawBonusValue;
}

void SpawnScorePopup(CMover* object, int32_t value) {
    CMover* o = AllocObject(gameWorld.upperEffects);
    if (!o) return;
    // The pop-up starts at the object at half scale and drifts at a quarter of its velocity.
    o->InitScaled(object->x, object->y, object->vx / 4, object->vy / 4, 0.5, breakRateFont01);
    o->scoreValue = value;
    o->animFrames = 5;
    o->imageCount = 5;
    o->animPeriod = 2;
    o->fade = 0;
    o->onDestroyed = DoNothing;
    o->update = ScorePopupFade;
    o->draw = DrawScorePopup;
}

void SpawnStarCountPopup(double x, double y, double vx, double vy, double scale, int32_t value,
                         ImageHandle* digits) {
    CMover* o = AllocObject(gameWorld.starPopups);
    if (!o) return;
    o->InitScaled(x, y, vx, vy, scale, digits);
    o->scoreValue = value;
    o->update = StarCountPopupUpdate;
    o->draw = DrawStarCountPopup;
}

void ShowEndingCaption(double x, double y, ImageHandle* images, int32_t frame, int32_t startFade) {
    CMover* o = AllocObject(gameWorld.upperEffects);
    if (!o) return;
    o->Init(x, y, 0, 0, images);
    o->imageIndex = frame;
    o->fade = startFade;
    o->update = EndingCaptionUpdate;
    o->draw = DrawObjectFaded;
}

void ShowPickupCaption(double x, double y, ImageHandle* images, int32_t kind) {
    CMover* o = AllocObject(gameWorld.upperEffects);
    if (!o) return;
    o->InitScaled(x, y, 1, -1, 1, images);
    o->imageIndex = kind;
    o->scoreValue = 0;
    o->update = PickupCaptionUpdate;
    o->draw = DrawObject;
    const CMyShip& ship = gameWorld.playerShip;
    for (int32_t i = 1; i <= 3; i++)
        SpawnEffectBright(ship.x, ship.y, redRing, SHOCK_WAVE, 17, 0.3 * i, EffectBurst);
    StartScreenShake(10, 1);
}

void BonusCaptionWait(CMover* o) {
    o->age++;
    const CMover* parent = o->parent;
    // Waiting lines also end once the tally is dismissed.
    if (!parent->IsActive() || parent->vy == TALLY_DISMISSED) o->Vanish();
}

void BonusTallyUpdate(CMover* o) {
    CMover* parent = o->parent;
    // Nothing more may move into a parent that is gone (its slot may serve
    // another object by now).
    if (!parent->IsActive()) {
        o->Vanish();
        return;
    }
    ScoreEntry amount = AmountOf(o);
    ScoreEntry total = AmountOf(parent);
    if (parent->vy == TALLY_COUNTING) {
        PlayCursorSe();
        // A full step moves only while the amount is above it; an amount of 1,111,000 or less
        // moves whole and ends the count. For example, 2,500,000 moves 1,111,000 on each of two
        // frames, then the last 278,000 on the third.
        if (amount.IsGreaterThan(ScoreEntry(0, TALLY_STEP))) {
            amount.Add(-TALLY_STEP);
            total.Add(TALLY_STEP);
        } else {
            total.AddEntry(amount);
            amount = ScoreEntry();
            o->update = BonusCaptionWait;
        }
    } else if (parent->vy == TALLY_SKIP) {
        PlayCursorSe();
        total.AddEntry(amount);
        amount = ScoreEntry();
        o->update = BonusCaptionWait;
    }
    // Both are written back every frame, so the drawn amount and the total stay in step.
    SetAmount(o, amount);
    SetAmount(parent, total);
}

void DrawBonusCaption(CMover* o) { DrawFontText(o->label, o->x, o->y, o->scale, font_alphabet01, -5); }

void DrawBonusValue(CMover* o) {
    // The value is drawn 100 pixels left of the line's x.
    DrawScoreValue(o->maxLife, o->life, static_cast<int32_t>(o->x) - 100, static_cast<int32_t>(o->y));
}

void ScorePopupFade(CMover* o) {
    o->Update();
    // After age 20 fade rises by 4 a frame, about 64 frames from fade 0 to gone.
    if (o->age > 20) o->ChangeFade(4);
    if (o->fade == 255) o->Vanish();
}

void DrawScorePopup(CMover* o) {
    // s picks one of five blink rows, changing every 2 frames over a 10-frame cycle; each row
    // holds 14 images, and image 11 of the row is drawn left of the digits.
    const int32_t s = (o->age % 10) / 2;
    double x0 = o->x - 30 * o->scale;
    // Values of 10 or more move it a further 30 x scale left: at scale 0.5 it sits 15 pixels left
    // of x, or 30 for two digits.
    if (o->scoreValue > 9) x0 -= 30 * o->scale;
    SetBlendMode(BLEND_TRANSLUCENT, 255 - o->fade);
    DrawCentred(x0, o->y, o->scale, 0, o->images[14 * s + 11]);
    DrawDigitsBlink(o->scoreValue, o->x, o->y, o->scale, o->images, 14, 5, 2, o->age);
    DrawCentred(x0, o->y - 16, o->scale / 2, 0, star_M[o->age % 20]);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// It stops rising at age 10 and keeps moving on: a frozen pop-up would never
// age into its fade.
void StarCountPopupUpdate(CMover* o) {
    if (o->age > 25) {
        // After age 25 fade rises by 20 a frame, so from fade 0 the pop-up is gone 13 frames
        // later.
        o->ChangeFade(20);
        if (o->fade == 255) o->Vanish();
    }
    if (o->age >= 10 && o->age <= 15) o->vy = 0;
    o->Update();
}

void DrawStarCountPopup(CMover* o) {
    const int32_t alpha = 255 - o->fade;
    // Odd ages draw at half alpha, which makes the number flicker.
    SetBlendMode(BLEND_TRANSLUCENT, o->age % 2 == 0 ? alpha : alpha / 2);
    DrawDigits(o->scoreValue, o->x, o->y, o->scale, o->images, 0);
    // In break mode or above, every third frame adds a bright additive copy.
    if (gameWorld.playerShip.breakState >= BREAK_MODE && o->age % 3 == 0) {
        SetBlendMode(BLEND_ADD_LIGHT, alpha);
        DrawDigits(o->scoreValue, o->x, o->y, o->scale, o->images, 0);
    }
    SetBlendMode(BLEND_OPAQUE, 0);
}

// timer: 0 while fading in, then the frames it has stood.
void EndingCaptionUpdate(CMover* o) {
    o->Update();
    // Fades in by 1 a frame, so a start fade of 255 takes 255 frames. It then stands while timer
    // counts to 180, then fades out by 2 a frame for about 128 frames.
    if (o->timer == 0) {
        o->ChangeFade(-1);
        if (o->fade == 0) o->timer = 1;
        return;
    }
    o->timer++;
    if (o->timer > 180) {
        o->fade += 2;
        if (o->fade > 255) o->Vanish();
    }
}

void PickupCaptionUpdate(CMover* o) {
    o->Update();
    // Drawn unfaded until age 25; from then the faded draw shows the fade, which rises by 10 a
    // frame.
    if (o->age == 25) o->draw = DrawObjectFaded;
    if (o->age > 25) {
        o->fade += 10;
        if (o->fade > 255) o->Vanish();
    }
}
