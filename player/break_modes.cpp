/*
 * Keeps the ship's multiplier and its break and overflow gauges, and runs the three gauge spends
 * as controller objects in the bursts pool. The burst sweeps a rising wall of explosions up the
 * field for 60 steps, damaging enemies below it and draining the multiplier. Break mode and double
 * break spend 75 steps gathering light, and break mode also pours the saved overflow into the
 * gauge. They then set the break state, raise the multiplier and lock capacity, and count their
 * life down, undoing those changes when it runs out. burstController points at the running break
 * controller, so a double break can take over its remaining time. The lock-rate display is one
 * screen object kept in rateDisplay.
 */
#include "player/break_modes.h"

#include <algorithm>
#include <iterator>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/my_ship.h"
#include "core/number_text.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_update.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "player/options.h"
#include "player/shots.h"
#include "presentation/banners_flashes.h"
#include "presentation/draw_centred.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

namespace {

// Multiplier cap; carries past it still use up hundredths.
constexpr int32_t MULTIPLIER_MAX = 99999;
// Burst length: the wall at 480 - 15 age has reached -420 by the last step.
constexpr int32_t BURST_STEPS = 60;
// The step at which a break start turns into the break itself; the gauge refill, the arrival and
// the countdown all key on it.
constexpr int32_t BREAK_START_STEPS = 75;
constexpr int32_t END_INVINCIBLE_STEPS = 128;
// Packed colour of the darkened field during a break start.
constexpr ScreenColor BREAK_FLASH_COLOUR = 4;

SoundHandle Don11() { return breakSounds[0]; }
SoundHandle Bom00() { return breakSounds[1]; }
SoundHandle Bom04() { return breakSounds[2]; }
SoundHandle Warp01() { return breakSounds[3]; }
SoundHandle Eco03() { return breakSounds[4]; }
SoundHandle Noise16() { return breakSounds[5]; }
SoundHandle Cursor21() { return breakSounds[6]; }
SoundHandle Cursor28() { return breakSounds[7]; }
SoundHandle Push48() { return extraSounds[1]; }
SoundHandle FlashB() { return directSounds[20]; }
SoundHandle Mecha33() { return enemySounds[1]; }
SoundHandle Bom19a() { return blastSounds[5]; }

void Burst(double x, double y, int32_t frame, double scale) {
    SpawnEffectBright(x, y, redRing, frame, 17, scale, EffectBurst);
}
void BurstAtShip(double scale) { Burst(Ship().x, Ship().y, 4, scale); }
// Rings of 0.2, 0.4, ... up to 0.2 n at a point.
void Bursts(double x, double y, int n) {
    for (int i = 1; i <= n; i++) Burst(x, y, 4, 0.2 * i);
}

void HalfAnnouncement() {
    PlaySe(Cursor21());
    PlaySe(Cursor21());
    PlaySe(Cursor28());
    Bursts(490, 90, 3);
    StartScreenShake(5, 1);
}

// The long form also plays the half announcement's cursor sounds. AddBreakGauge uses it when the
// gauge fills during break mode, which is when a double break becomes possible.
void FullAnnouncement(bool longForm) {
    if (longForm) {
        PlaySe(Cursor21());
        PlaySe(Cursor21());
        PlaySe(Cursor28());
    }
    PlaySe(Push48());
    PlaySe(Push48());
    PlaySe(FlashB());
    PlaySe(Don11());
    Bursts(490, 90, 5);
    StartScreenShake(10, 2);
}

void StartSounds() {
    for (int i = 0; i < 2; i++) {
        PlaySe(Don11());
        PlaySe(Eco03());
    }
}

void GatherSounds() {
    for (int i = 0; i < 2; i++) {
        PlaySe(Warp01());
        PlaySe(Noise16());
    }
}

void ArrivalSounds() {
    PlaySe(Bom00());
    PlaySe(Bom00());
    PlaySe(Bom04());
    PlaySe(Warp01());
    PlaySe(Mecha33());
    PlaySe(Mecha33());
}

void ArrivalBursts() {
    const CMyShip& s = Ship();
    Burst(s.x, s.y, 3, 0.5);
    Bursts(s.x, s.y, 5);
}

// A controller of the bursts pool; none when the pool is full.
CMover* SpawnController(double x, double y) {
    CMover* c = AllocObject(gameWorld.bursts);
    if (!c) return nullptr;
    c->Init(x, y, 0, 0, flush_R);
    c->layer = 17;
    return c;
}

// The first steps of a break start: sounds, gather sparks flying into the
// ship from a random ring around it (the distance drawn before the
// direction), and the ship lighting up.
void Gather(int count, int32_t farthest, ImageHandle* images, bool fastByDistance) {
    GatherSounds();
    for (int i = 0; i < count; i++) {
        // The radius is 30 to 180 with farthest 1800, and 30 to 240 with 2400. The double break's
        // sparks fly at r / 20 (6 at r 120), the others at 8.
        const double r = RandomRange(300, farthest) / 10.0;
        const double a = DegToRad(RandomUpTo(360)); // 360 reads as 0
        SpawnGatherSpark(0, 0, r, a, fastByDistance ? r / 20 : 8, r / 120, images, &Ship(), 0.26);
    }
    // Runs on every gather step, so the ship brightens through the gather; AfterStart dims it by 4
    // a step after step 75.
    Ship().ChangeBrightness(5);
}

void Vanish(CMover* controller) {
    controller->Vanish();
    // burstController is cleared only when it points here, so a newer double-break controller
    // stays referenced when an older one goes.
    controller->imageIndex = 0;
    if (burstController == controller) burstController = nullptr;
}

// The break's end leaves the ship invincible for a while, unless it is
// waiting to come back after a death.
void EndInvincibility(bool ignoreHits) {
    CMyShip& s = Ship();
    s.drawRoutine = DrawShipAura;
    s.processRoutine = ShipInvinciblePhase;
    // Only the end of the double break also makes hits be ignored.
    if (ignoreHits) s.hitRoutine = IgnoreShipHit;
    s.timer = END_INVINCIBLE_STEPS;
}

// A break controller's age and fade; its third step only sweeps the bullets
// away (false: nothing else this step).
bool Advance(CMover* c, int32_t fade) {
    c->age++;
    c->ChangeFade(fade);
    // On step 3 the caller returns before its gauge, gather and time work, so all of those skip
    // that step.
    if (c->age != 3) return true;
    gameHooks.cancelBullets(&Ship(), 70, 1, 1);
    return false;
}

bool ShipWaitsToRespawn() { return Ship().processRoutine == ShipRespawnWait; }

// Step 7 of both break controllers: the remaining time after the start.
int32_t TimeStep() { return gameWorld.stageContext.stagePhase == PHASE_STAGE_CLEAR ? 5 : 1; }

// The arrival flashes of the steps after the start.
void AfterStart(CMover* c) {
    Ship().ChangeBrightness(-4);
    c->fade = 0;
    // Ages 76 to 89 give rings of scale 0.1 to 1.4.
    if (c->age < 90) {
        PlaySe(Bom00());
        BurstAtShip((c->age - BREAK_START_STEPS) / 10.0);
    }
}

// Steps 9 and 10 of break mode, shared by the double break.
int32_t CountDown(CMover* c, int32_t t) {
    if (t == 80) StartScreenShake(80, 1);
    if (t < 10) {
        PlaySe(Mecha33());
        PlaySe(Mecha33());
        c->imageIndex--;
    } else if (Ship().breakState == BREAK_OFF) {
        t = 9; // the ship died: the break ends shortly
    } else if (Ship().burstActive == 1 && t > 20) {
        t -= 6;
    }
    return t;
}

void EndBreak(CMover* c, int32_t cancelFrames, uint8_t homing) {
    Bursts(Ship().x, Ship().y, 5);
    Vanish(c);
    gameHooks.cancelBullets(&Ship(), cancelFrames, homing, 1);
}

} // namespace

void CMyShip::AddMultiplier(int32_t h) {
    // h is in hundredths. Nothing changes in simple mode, and nothing drops below 1.00.
    if (gameMode == MODE_SIMPLE || (h < 0 && multiplier == 1)) return;
    multiplierHundredths += h;
    // Borrowing also takes 99: at 3 and 10 hundredths, h = -50 leaves 2 and 59. The floor is 1
    // with 0 hundredths.
    while (multiplierHundredths < 0) {
        multiplier--;
        multiplierHundredths += 99;
        if (multiplier < 2) {
            multiplier = 1;
            multiplierHundredths = 0;
        }
    }
    // A carry takes 99 hundredths, not 100.
    while (multiplierHundredths > 99) {
        // Example: 95 + 10 = 105 becomes one more and 6. At the cap, the hundredths are still used
        // up.
        if (multiplier < MULTIPLIER_MAX) multiplier++;
        bestMultiplier = std::max(bestMultiplier, multiplier);
        multiplierHundredths -= 99;
    }
}

void CMyShip::AddBreakGauge(double x) {
    if (breakState == DOUBLE_BREAK_STARTING || breakState == DOUBLE_BREAK_MODE) return;
    // Simple mode halves every gain, and halves it again once the gauge is past half.
    if (gameMode == MODE_SIMPLE) {
        x /= 2;
        if (breakGauge > GAUGE_HALF) x /= 2;
    }
    if (breakState == BREAK_OFF) {
        // Outside a break, a full gauge sends a third of the gain to the overflow. Below half the
        // gauge gains in full, and from half to full it gains two thirds (30 gives 20), clamped at
        // full with the full announcement.
        if (breakGauge == GAUGE_FULL) {
            AddOverflowGauge(x / 3);
        } else if (breakGauge < GAUGE_HALF) {
            breakGauge += x;
            if (breakGauge >= GAUGE_HALF) HalfAnnouncement();
        } else {
            breakGauge += x / 1.5;
            if (breakGauge >= GAUGE_FULL) {
                FullAnnouncement(false);
                breakGauge = GAUGE_FULL;
            }
        }
        return;
    }
    // BREAK_STARTING and BREAK_MODE.
    if (breakGauge == GAUGE_FULL) return;
    if (breakGauge < GAUGE_HALF) {
        breakGauge += x / 1.25;
        if (breakGauge >= GAUGE_HALF) HalfAnnouncement();
    } else {
        breakGauge += x / 2;
        if (breakGauge >= GAUGE_FULL) {
            // No double break can be asked for before break mode has begun.
            if (gameMode == MODE_SIMPLE || breakState == BREAK_STARTING) {
                // Held one short of full, so neither the announcement nor a full gauge appears.
                breakGauge = GAUGE_FULL - 1;
            } else {
                FullAnnouncement(true);
                breakGauge = GAUGE_FULL;
            }
        }
    }
}

void CMyShip::AddOverflowGauge(double x) {
    // Only outside simple mode and up to a break start (by the order of the states), clamped at
    // full.
    if (gameMode == MODE_SIMPLE || breakState > BREAK_STARTING || overflowGauge == GAUGE_FULL) return;
    overflowGauge = std::min(overflowGauge + x, GAUGE_FULL);
}

void StartBreakBurst(int32_t timer) {
    CMyShip& s = Ship();
    CMover* c = SpawnController(s.x, s.y);
    if (!c) return;
    c->maxLife = BURST_STEPS;
    c->timer = timer;
    c->fade = 35;
    c->update = BreakBurstUpdate;
    PlaySe(Don11());
    PlaySe(Eco03());
    BurstAtShip(0.2);
    gameHooks.cancelBullets(&s, 3, 1, 1);
    StartScreenShake(80, 1);
}

namespace {

// The burst's wall of explosions damages what lies below it.
void BurstDamage(CMover* burst) {
    const int32_t phase = gameWorld.stageContext.stagePhase;
    // The damage per hit falls with the stage against bosses: 50 at a stage-3 boss, 65 at a
    // stage-3 midboss, and 80 otherwise.
    const int32_t d = phase == PHASE_BOSS      ? 80 - 10 * currentStage
                      : phase == PHASE_MIDBOSS ? 80 - 5 * currentStage
                                               : 80;
    // The wall rises 15 a step from 480. Only enemies below it (greater y) are hit, and each hit
    // gives one hundredth of multiplier.
    const double wall = 480 - 15 * burst->age;
    auto hit = [&](auto& pool) {
        for (CMover& e : pool) {
            if (!e.IsActive() || e.life <= 0 || e.hitMode != HIT_NORMAL || e.y <= wall) continue;
            e.Damage(d, WEAPON_MAIN, 0);
            Ship().AddMultiplier(1);
        }
    };
    GameWorld& w = gameWorld;
    hit(w.airEnemies);
    hit(w.groundEnemies);
    hit(w.largeEnemies);
    hit(w.bosses);
}

} // namespace

void BreakBurstUpdate(CMover* b) {
    CMyShip& s = Ship();
    b->age++;
    b->ChangeFade(2);
    if (b->age == 3) {
        gameHooks.cancelBullets(&s, 60, 0, 1);
        return;
    }
    // Drains, in hundredths, a quarter of the multiplier each step: at 8 it loses 2 a step, and
    // under 4 it loses nothing.
    s.AddMultiplier(-(s.multiplier / 4));
    if (b->age < 30) {
        PlaySe(Warp01());
        PlaySe(Noise16());
    }
    // Every fourth step brings six explosions in a row at x 170 to 550, 50 below the wall and
    // drifting up 2 a step.
    if (b->age % 4 == 0) {
        PlaySe(Bom19a());
        for (int i = 0; i < 6; i++) {
            const double x = 170 + 76 * i, y = 530 - 15 * b->age;
            SpawnExplosion(x, y, 0, -2, 1, 2, 19, BreakMarkBlastFrames());
            SpawnEffect(x, y, redRing, 5, 19, 0.6, EffectGrowFade);
        }
    }
    loadMeters[0] += 500;
    // Damage comes every other step: 30 rounds over the burst.
    if (b->age % 2 == 0) BurstDamage(b);
    if (b->age == b->maxLife) {
        BurstAtShip(0.2);
        Vanish(b);
        s.burstActive = 0;
    }
}

ImageHandle* BreakMarkBlastFrames() {
    static ImageHandle frames[16];
    // Filled on every call: the handle changes whenever the pictures reload.
    std::fill(std::begin(frames), std::end(frames), breakMark128_r[0]);
    return frames;
}

void StartBreakMode(int32_t duration) {
    CMyShip& s = Ship();
    CMover* c = SpawnController(0, 0);
    if (!c) return;
    c->maxLife = c->life = duration;
    c->angle = s.overflowGauge; // poured into the gauge during the start
    c->update = BreakModeUpdate;
    c->draw = DrawBreakFlash;
    c->fade = 10;
    burstController = c;
    StartSounds();
    BurstAtShip(0.2);
    gameHooks.cancelBullets(&s, 1, 1, 1);
    StartScreenShake(80, 1);
    // Emptied now and refilled from c->angle during the start.
    s.breakGauge = 0;
}

void BreakModeUpdate(CMover* c) {
    CMyShip& s = Ship();
    int32_t t = c->life;
    if (!Advance(c, c->age % 2 == 1 ? 2 : 1)) return;
    if (c->age < 45) Gather(3, 1800, laserRoot, false);
    if (c->age < 85) loadMeters[0] += 400;
    if (c->age <= BREAK_START_STEPS) {
        // Each start step moves 1/75 of the saved overflow: 7500 gives 100 a step. The cap keeps
        // the gauge from reading full before break mode.
        s.breakGauge = std::min(s.breakGauge + c->angle / BREAK_START_STEPS, GAUGE_FULL - 1);
        s.overflowGauge -= c->angle / BREAK_START_STEPS;
    }
    if (c->age == BREAK_START_STEPS) {
        ArrivalSounds();
        s.breakState = BREAK_MODE;
        s.lockCapacity += 4;
        ArrivalBursts();
        // Doubled only in these modes; the end halves it again.
        if (gameMode == MODE_ORIGINAL || gameMode == MODE_UNLIMITED) s.multiplier *= 2;
        ShowBreakBanner(0);
        ShowBreakBanner(1);
        s.overflowGauge = 0;
    }
    if (c->age > BREAK_START_STEPS) {
        t -= TimeStep();
        // Ages 76 to 84 raise imageIndex by one a step; the countdown lowers it again in the last
        // steps.
        if (c->age < 85) c->imageIndex++;
        AfterStart(c);
    }
    // This controller stops here without its end steps, so the double break's end has to undo
    // break mode's changes too.
    if (s.breakState == DOUBLE_BREAK_STARTING) {
        // The double break's controller has taken over the time.
        c->Vanish();
        return;
    }
    t = CountDown(c, t);
    c->life = t;
    if (t >= 1) return;
    EndBreak(c, 10, 0);
    s.breakState = BREAK_OFF;
    if (!ShipWaitsToRespawn()) EndInvincibility(false);
    if (gameMode == MODE_ORIGINAL || gameMode == MODE_UNLIMITED) s.multiplier /= 2;
    // The gauge keeps half of what it gained during the break.
    s.breakGauge /= 2;
    s.lockCapacity -= 4;
}

void StartDoubleBreak() {
    CMyShip& s = Ship();
    CMover* c = SpawnController(0, 0);
    if (!c) return;
    // Takes over the running break's time, its limit and its picture index.
    if (burstController && burstController->IsActive()) {
        c->maxLife = burstController->maxLife;
        c->life = burstController->life;
        c->imageIndex = burstController->imageIndex;
    }
    burstController = c;
    c->update = DoubleBreakUpdate;
    c->draw = DrawBreakFlash;
    c->fade = 10;
    StartSounds();
    BurstAtShip(0.2);
    gameHooks.cancelBullets(&s, 1, 1, 1);
    StartScreenShake(80, 1);
}

void DoubleBreakUpdate(CMover* c) {
    CMyShip& s = Ship();
    int32_t t = c->life;
    if (!Advance(c, 3)) return;
    if (c->age < 45) Gather(4, 2400, laserRoot2, true);
    // No time passes during the start, and each start step but step 3 adds 9: 73 steps add 657 to
    // the time taken over.
    if (c->age < BREAK_START_STEPS) t += 9;
    if (c->age < 85) loadMeters[0] += 400;
    if (c->age == BREAK_START_STEPS) {
        ArrivalSounds();
        s.breakState = DOUBLE_BREAK_MODE;
        ArrivalBursts();
        s.multiplier *= 2;
        s.lockCapacity += 4;
        for (int i = 0; i < 2 && s.optionCount < 10; i++) s.options[s.optionCount].Activate();
        ShowBreakBanner(2);
        ShowBreakBanner(3);
        ShowBreakBanner(4);
    }
    if (c->age > BREAK_START_STEPS) {
        t -= TimeStep();
        // Time above the taken-over maxLife drains half as fast again: 1.5 a step outside a stage
        // clear.
        if (c->age % 2 == 0 && t > c->maxLife) t--;
        if (c->age < 85 && c->imageIndex < 9) c->imageIndex++;
        AfterStart(c);
    }
    t = CountDown(c, t);
    c->life = t;
    if (t >= 1) return;
    EndBreak(c, 20, 1);
    // Unlike break mode, the gauge is halved only when the ship is not waiting to respawn.
    if (!ShipWaitsToRespawn()) {
        EndInvincibility(true);
        s.breakGauge /= 2;
    }
    s.breakState = BREAK_OFF;
    s.multiplier /= 4;
    // The capacity falls by break mode's 4 as well as its own 4, since break mode's controller
    // vanished without its end steps.
    s.lockCapacity -= 8;
    // The two options the double break brought.
    if (s.optionCount >= 2) {
        s.optionCount -= 2;
        s.options[s.optionCount].Vanish();
        s.options[s.optionCount + 1].Vanish();
    }
}

void DrawBreakFlash(CMover* c) {
    SetBlendMode(BLEND_TRANSLUCENT, c->fade);
    // Darkens the field between x 150 and 570, with the controller's fade as the translucency.
    DrawRect(150, -20, 570, 500, BREAK_FLASH_COLOUR, 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

CMover* ShownLockRate() { return rateDisplay && rateDisplay->IsActive() ? rateDisplay : nullptr; }

void ShowLockRate(int32_t n, int32_t extra) {
    const int32_t v = n * lockScoreBase;
    // v is in tenths: a value of 10 or less shows nothing.
    if (v <= 10) return;
    CMover* d = AllocObject(gameWorld.screenObjects);
    if (!d) return;
    // While a rate is on show, a lower one is dropped, and a higher one replaces the value and
    // adds extra steps of life.
    if (CMover* shown = ShownLockRate()) {
        if (v < shown->lockCount) return;
        shown->life += extra;
        shown->lockCount = v;
        return;
    }
    d->Init(465, 115, 0, 0, flush_R);
    d->layer = 17;
    d->lockCount = v;
    // Stage 2 gives 55 steps in unlimited mode and 110 otherwise.
    d->life = gameMode == MODE_UNLIMITED ? 5 * currentStage + 45 : 10 * currentStage + 90;
    d->update = LockRateCountdown;
    d->draw = DrawLockRate;
    rateDisplay = d;
}

void LockRateCountdown(CMover* d) {
    d->age++;
    d->life--;
    if (d->life > 0) return;
    d->Vanish();
    // Cleared so that the next rate starts a new display.
    rateDisplay = nullptr;
}

void DrawLockRate(CMover* d) {
    const ImageHandle* font = font_0123456789_lockBreakRate;
    // Cycles through four picture sets 13 apart, one per step.
    const int32_t s = 13 * (d->age % 4);
    const int32_t v = d->lockCount;
    DrawCentred(d->x + 19, d->y + 35, 1, 0, font[12 + s]);
    // The whole part, a point picture, then the tenths: 35 shows as 3.5, with the time left below
    // it.
    DrawDigitsBlink(v / 10, d->x + 41, d->y + 30, 1, font, 13, 4, 1, d->age);
    DrawCentred(d->x + 59, d->y + 30, 1, 0, font[10 + s]);
    DrawDigitsBlink(v % 10, d->x + 71, d->y + 30, 1, font, 13, 4, 1, d->age);
    DrawDigits(d->life, d->x + 75, d->y + 55, 1, font_0123456789_score, 0);
}
