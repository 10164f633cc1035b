/*
 * Spawns and animates the multiplier pop-up beside a kill or a returning fragment. SpawnRatePopup
 * takes an object from an effect pool and sets RatePopupGrow as its update. RatePopupGrow counts
 * scoreValue up to maxLife, then hands over to RatePopupFade, which runs until the object
 * vanishes. Each draw routine goes through DrawPopup, which fades the pop-up further while it
 * overlaps an enemy, then draws the value and, when asked, the lock-factor label. The ship's
 * multiplier and break state, read at each call, set the size and the extra additive flashes.
 */
#include "presentation/rate_popups.h"

#include <algorithm>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/my_ship.h"
#include "core/number_text.h"
#include "core/run_state.h"
#include "core/world.h"
#include "platform/graphics.h"
#include "presentation/draw_centred.h"

namespace {

// Plain pop-ups use only the upper effect pool. Fragment pop-ups try three pools in turn and get
// null when all are full.
CMover* AllocPopup(bool fragment) {
    GameWorld& w = gameWorld;
    if (!fragment) return AllocObject(w.upperEffects);
    if (CMover* p = AllocObject(w.effects)) return p;
    if (CMover* p = AllocObject(w.flashes)) return p;
    return AllocObject(w.shotSparks);
}

ImageHandle* DigitSet(bool lockKill, bool fragment) {
    if (lockKill) return fragment ? breakRateFont04 : breakRateFont02;
    return fragment ? breakRateFont03 : breakRateFont01;
}

double PopupScale(const CMover* enemy, bool fragment, int32_t m) {
    const int32_t state = Ship().breakState;
    const bool breakMode = state == BREAK_MODE || state == DOUBLE_BREAK_STARTING;
    if (fragment) {
        const double s = 0.4 + m * 0.0005;
        if (state == DOUBLE_BREAK_MODE) return std::min(s * 2, 0.8);
        if (breakMode) return std::min(s * 1.5, 0.7);
        return std::min(s, 0.6);
    }
    // An enemy worth 10000 at m 100 gives 0.4 + 10100 × 0.00002 = 0.602.
    const double s = 0.4 + (enemy->scoreValue + m) * 0.00002;
    return std::min(s, state == DOUBLE_BREAK_MODE ? 1.2 : breakMode ? 1.0 : 0.8);
}

template <size_t N>
bool OverlapsAny(const CMover* o, const CEnemy (&pool)[N]) {
    for (const CEnemy& e : pool)
        if (e.IsActive() && BoxesOverlap(o, &e)) return true;
    return false;
}

bool IsFragmentSet(const ImageHandle* images) {
    return images == breakRateFont03 || images == breakRateFont04;
}

void DrawSignAndValue(CMover* p, double x0) {
    // There are five sign frames, 14 glyphs apart, and the frame steps once every two ages; glyph
    // 12 of a frame is the sign.
    const int32_t o = 14 * ((p->age % 10) / 2);
    DrawCentred(x0, p->y, p->scale, 0, p->images[o + 12]);
    DrawDigitsBlink(p->scoreValue, p->x, p->y, p->scale, p->images, 14, 5, 2, p->age);
}

// The pop-up dimmed over enemies, then its value and label.
void DrawPopup(CMover* p, bool label, double f, int32_t a) {
    // The fade is raised only for this draw and put back afterwards, so the fading progress is
    // untouched. Fade 50 over an air enemy draws at 200, which is alpha 55.
    const int32_t fade = p->fade;
    const int32_t over = OverlapsEnemy(p);
    if (over == 1) p->fade *= 4;
    else if (over == 2) p->fade *= 2;
    if (p->scoreValue != 1) DrawRateValue(p);
    if (label) DrawRateLabel(p, f, a);
    p->fade = fade;
}

} // namespace

int32_t OverlapsEnemy(const CMover* o) {
    const GameWorld& w = gameWorld;
    if (OverlapsAny(o, w.largeEnemies) || OverlapsAny(o, w.bosses) || OverlapsAny(o, w.airEnemies))
        return 1;
    return OverlapsAny(o, w.groundEnemies) ? 2 : 0;
}

void SpawnRatePopup(CMover* e, bool lockKill, bool fragment, int32_t lockCount) {
    CMover* p = AllocPopup(fragment);
    if (!p) return;
    const int32_t m = Ship().multiplier;
    // The pop-up keeps a quarter of the enemy's speed plus a drift toward x 360; an enemy at x 550
    // adds (360 − 550) / 190 = −1.
    p->Init(e->x, e->y, e->vx / 4 + (360 - e->x) / 190, e->vy / 4, breakRateFont01);
    p->animPeriod = 2;
    p->animFrames = 5;
    p->images = DigitSet(lockKill, fragment);
    // Counting starts at most 24 below the multiplier, so growth lasts at most 24 updates.
    p->scoreValue = std::max(m - 24, 0);
    p->maxLife = m;
    p->lockCount = lockCount * lockScoreBase;
    if (rateDisplay && rateDisplay->lockCount > lockCount) p->lockCount = rateDisplay->lockCount;
    const double s = PopupScale(e, fragment, m);
    p->scale = s;
    p->factorX = p->x > 360 ? 1 : -1;
    p->x += e->boxRight * s;
    p->fade = 50;
    p->update = RatePopupGrow;
    p->draw = fragment ? DrawFragmentRatePopup : lockKill ? DrawLockRatePopup : DrawRatePopup;
    p->onDestroyed = DoNothing;
}

void RatePopupGrow(CMover* p) {
    p->Update();
    // With m 30 the count starts at 6 and reaches 30 after 24 updates, at scale × 1.01^24, about
    // 1.27; it then grows × 1.1 once and starts fading.
    if (p->scoreValue < p->maxLife) {
        p->scoreValue++;
        p->scale *= 1.01;
        return;
    }
    p->fade = 20;
    p->scale *= 1.1;
    p->update = RatePopupFade;
}

void RatePopupFade(CMover* p) {
    p->Update();
    p->timer++;
    // From the 13th fading frame the fade rises by 10 or 20 per frame, and the object vanishes
    // once fade reaches 255.
    if (p->timer >= 13) p->ChangeFade(gameMode == MODE_SIMPLE ? 10 : 20);
    if (p->fade == 255) p->Vanish();
}

void DrawRatePopup(CMover* p) {
    const CMover* d = rateDisplay && rateDisplay->IsActive() ? rateDisplay : nullptr;
    DrawPopup(p, d != nullptr, 1.0, d ? d->lockCount : 0);
}

void DrawLockRatePopup(CMover* p) { DrawPopup(p, true, 1.0, p->lockCount); }

// Only pop-ups with an even serial carry a label.
void DrawFragmentRatePopup(CMover* p) { DrawPopup(p, p->serial % 2 == 0, 0.7, p->lockCount); }

void DrawRateValue(CMover* p) {
    SetBlendMode(BLEND_TRANSLUCENT, 255 - p->fade);
    const double k = IsFragmentSet(p->images) ? 0.4 : 1.0;
    const double step = p->scale * k;
    const int32_t v = p->scoreValue;
    // The start moves left as digits are added, so the number stays near x; 150 at scale 0.6
    // starts at x − 62.
    double x0 = p->x - 8 - 10 * p->scale;
    if (v > 9) x0 -= 30 * step;
    if (v > 40) x0 -= 10 * step;
    if (v > 99) x0 -= 40 * step;
    if (v > 999) x0 -= 25 * step;
    if (v > 9999) x0 -= 25 * step;
    DrawSignAndValue(p, x0);
    const int32_t state = Ship().breakState;
    // Every third age in break states the value is redrawn additively: tinted green first in
    // double break, then grey.
    if (p->age % 3 == 0 && state >= BREAK_MODE) {
        SetBlendMode(BLEND_ADD_LIGHT, 255 - p->fade);
        if (state == DOUBLE_BREAK_MODE) {
            SetDrawColorScale(128, 255, 128);
            DrawSignAndValue(p, x0);
        }
        SetDrawColorScale(128, 128, 128);
        DrawSignAndValue(p, x0);
    }
    SetBlendMode(BLEND_OPAQUE, 0);
    SetDrawColorScale(255, 255, 255);
}

void DrawRateLabel(CMover* p, double f, int32_t a) {
    const ImageHandle* font = font_0123456789_lockBreakRate;
    const int32_t o = 13 * (p->age % 4);
    SetBlendMode(BLEND_TRANSLUCENT, 255 - p->fade);
    double lx;
    if (p->factorX > 0) {
        // The label moves out 4 px per age for 10 ages, then 1 px per 5 ages, so age 20 gives 44.
        // The left side mirrors this.
        int32_t e = 4 * p->age;
        if (e > 40) e = p->age / 5 + 40;
        lx = p->x + 3 - 20 * f + e - 50;
    } else {
        int32_t e = -4 * p->age;
        if (e < -40) e = -40 - p->age / 5;
        lx = p->x + 3 + 20 * f + e;
    }
    if (a >= 11) { // a factor of 1.0 or less is not shown
        // At full lock capacity there are three passes every fourth age; otherwise there are two
        // every eighth. Every pass after the first is additive.
        const int passes = a == Ship().lockCapacity ? (p->age % 4 == 0 ? 3 : 1)
                                                      : (p->age % 8 == 0 ? 2 : 1);
        for (int pass = 0; pass < passes; pass++) {
            if (pass == 1) SetBlendMode(BLEND_ADD_LIGHT, 255 - 2 * p->fade);
            const double y = p->y;
            DrawCentred(lx - 4, y + 35 * f, f, 0, font[o + 12]);
            DrawDigitsBlink(a / 10, lx + 18 * f, y + 30 * f, f, font, 13, 4, 1, p->age);
            DrawCentred(lx + 36 * f, y + 30 * f, f, 0, font[o + 10]);
            DrawDigitsBlink(a % 10, lx + 48 * f, y + 30 * f, f, font, 13, 4, 1, p->age);
        }
    }
    SetBlendMode(BLEND_OPAQUE, 0);
}
