/*
 * Pays for kills. AwardDestruction first raises the multiplier and the life of the shown lock-rate
 * display, by break state. Then, for enemies worth score, it pays break gauge, overflow gauge and
 * multiplier by the weapon of the last hit, scaled by the shown rate. DropDestructionItems turns
 * the enemy's drop count into stars, and AwardFragment pays smaller fixed rewards for fragments.
 */
#include "player/rewards.h"

#include "core/common_assets.h"
#include "core/field.h"
#include "core/hooks.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "platform/random.h"
#include "player/break_modes.h"
#include "player/stars.h"
#include "presentation/rate_popups.h"

namespace {

// The shown lock rate in tenths, 0 when no display is shown.
int32_t ShownRate() {
    const CMover* d = ShownLockRate();
    return d ? d->lockCount : 0;
}

// Lock-laser kills outside break feed the gauge by the stage; none from the
// final boss on.
bool StageGaugeConstant(int32_t* k) {
    static constexpr int32_t byStage[6] = {19, 25, 23, 21, 20, 19};
    // Outside stages 0 to 5 the lock-kill gauge is skipped, but the overflow gauge and the
    // multiplier are still paid.
    if (currentStage < 0 || currentStage > 5) return false;
    *k = byStage[currentStage];
    return true;
}

// A random point of the enemy's box; x is drawn first.
void BoxPoint(const CMover* e, double* x, double* y) {
    *x = e->x + RandomRange(e->boxRight, -e->boxLeft);
    *y = e->y + RandomRange(e->boxBottom, -e->boxTop);
}

// Stars thrown up to scatter; per star: x and y offsets, then the vertical
// and the horizontal speed.
void ThrowStars(CMover* e, int32_t n) {
    for (int32_t i = 0; i < n; i++) {
        double x, y;
        BoxPoint(e, &x, &y);
        const double vy = RandomRange(-50, -70) / 10.0;
        const double vx = RandomRange(30, -30) / 10.0;
        SpawnStar(x, y, vx, vy, e);
    }
}

void PayGaugeThenMultiplier(double gauge, int32_t hundredths) {
    Ship().AddBreakGauge(gauge);
    Ship().AddMultiplier(hundredths);
}

// With a shown rate of 30, a main-shot kill outside break gives 25 gauge and 65 multiplier, and a
// sub-shot kill gives 25 gauge and 57.
void AwardShotKill(CMover* e, int32_t r, bool subShot) {
    SpawnRatePopup(e, false, false, 0);
    switch (Ship().breakState) {
    case DOUBLE_BREAK_MODE:
        Ship().AddMultiplier(r + 200);
        break;
    case BREAK_MODE:
    case DOUBLE_BREAK_STARTING:
        PayGaugeThenMultiplier(r / 10.0 + 22, int32_t(r / 2.0 + 100));
        break;
    default:
        PayGaugeThenMultiplier(r / 10.0 + 22, int32_t((subShot ? r / 4.0 : r / 2.0) + 50));
        break;
    }
}

void AwardLockKill(CMover* e, int32_t r) {
    CMyShip& s = Ship();
    const int32_t n = e->lastHitLocks;
    const bool full = n == s.lockCapacity;
    ShowLockRate(n, 6);
    SpawnRatePopup(e, true, false, n);
    switch (s.breakState) {
    case BREAK_MODE:
    case DOUBLE_BREAK_STARTING:
        // With a capacity of 16, a full lock pays 480 in break, 960 in double break and 240
        // outside break. 12 locks pay 240, 480 and 120. Fewer than 11 locks pay a flat 200 or 400
        // in the break states.
        PayGaugeThenMultiplier(r / 10.0 + 22, n < 11 ? 200 : full ? n * 30 : n * 20);
        break;
    case DOUBLE_BREAK_MODE:
        s.AddMultiplier(n < 11 ? 400 : full ? n * 60 : n * 40);
        break;
    default: {
        int32_t k;
        if (StageGaugeConstant(&k)) s.AddBreakGauge(n + k);
        s.AddOverflowGauge(n * 1.5);
        s.AddMultiplier(full ? n * 15 : n * 10);
        break;
    }
    }
    // An almost full lock sweeps the screen in UNLIMITED.
    if (gameMode == MODE_UNLIMITED && n > s.lockCapacity - 2) gameHooks.cancelBullets(e, 1, 1, 1);
}

} // namespace

void DropDestructionItems(CMover* e) {
    const CMyShip& s = Ship();
    int32_t n = e->itemDrops;
    // The rate in tenths is cut to whole times before multiplying. So a rate of 25 doubles the
    // drops, and a rate below 10 leaves none before the bonuses.
    if (gameMode == MODE_SIMPLE && ShownLockRate()) n = ShownRate() / 10 * n;
    if (s.breakState == BREAK_MODE) n++;
    if (e->lastHitKind == WEAPON_LOCK_LASER && e->lastHitLocks == s.lockCapacity) n++;
    // With a multiplier of 700, 5 drops become int(5 × 1.4) = 7 here, and then 7 + 0 + 1 = 8
    // below.
    if (s.multiplier >= 100) n = int32_t(n * (1 + 0.2 * (s.multiplier / 500 + 1)));
    if (s.multiplier >= 500) n = n + s.multiplier / 1000 + 1;

    switch (e->lastHitKind) {
    case WEAPON_MAIN:
        // Main-shot kills drop stars that fall straight.
        for (int32_t i = 0; i < n; i++) {
            double x, y;
            BoxPoint(e, &x, &y);
            SpawnStarSpread(x, y, e);
        }
        break;
    case WEAPON_SUB:
        ThrowStars(e, n);
        break;
    case WEAPON_LOCK_LASER:
        if (s.breakState == BREAK_OFF) {
            PlaySe(hitSounds[7]); // player/blast/mizu10
            PlaySe(hitSounds[7]);
        } else {
            for (int i = 0; i < 3; i++) PlaySe(hitSounds[8]); // player/break/hit14
        }
        ThrowStars(e, n);
        break;
    default:
        break;
    }
}

void AwardDestruction(CMover* e) {
    CMyShip& s = Ship();
    CMover* display = ShownLockRate();
    if (s.breakState == BREAK_MODE) {
        s.AddMultiplier(50);
        if (display) display->life += 3;
    } else if (s.breakState == DOUBLE_BREAK_MODE) {
        s.AddMultiplier(100);
        if (display) display->life += 4;
    } else if (display) {
        display->life += 2;
    }
    const int32_t r = display ? display->lockCount : 0;
    // Enemies worth no score still get the break bonuses above, but nothing from the weapon.
    if (e->scoreValue == 0) return;
    s.AddOverflowGauge(r / 20.0);
    switch (e->lastHitKind) {
    case WEAPON_MAIN: AwardShotKill(e, r, false); break;
    case WEAPON_SUB: AwardShotKill(e, r, true); break;
    case WEAPON_LOCK_LASER: AwardLockKill(e, r); break;
    default: break;
    }
}

void AwardFragment(CMover* f) {
    CMyShip& s = Ship();
    const int32_t n = f->lastHitLocks;
    const bool unlimited = gameMode == MODE_UNLIMITED;
    if (gameWorld.stageContext.stagePhase == PHASE_BOSS) s.AddBreakGauge(unlimited ? 0.2 : 0.4);
    else s.AddBreakGauge(unlimited ? 0.5 : 1.0);
    switch (f->lastHitKind) {
    case WEAPON_MAIN:
        s.AddMultiplier(20);
        SpawnRatePopup(f, false, true, 0);
        ShowLockRate(n, 1);
        break;
    case WEAPON_SUB:
        s.AddMultiplier(20);
        SpawnRatePopup(f, false, true, 0);
        break;
    case WEAPON_LOCK_LASER:
        s.AddMultiplier(n + 20);
        SpawnRatePopup(f, true, true, n);
        // Both are integer divisions, so 16 locks give 1 gauge and 0 + 1 = 1 overflow.
        s.AddBreakGauge(n / 10);
        s.AddOverflowGauge(n / 20 + 1);
        ShowLockRate(n, 1);
        break;
    default:
        break;
    }
}
