#include "player/stand_ins.h"

#include "core/angles.h"
#include "core/hooks.h"
#include "core/run_state.h"
#include "core/world.h"

// Only the multiplier's carry and borrow, no best-multiplier record.
void CMyShip::AddMultiplier(int32_t h) {
    if (gameMode == MODE_SIMPLE || (h < 0 && multiplier == 1)) return;
    multiplierHundredths += h;
    while (multiplierHundredths < 0) {
        multiplier--;
        multiplierHundredths += 99;
        if (multiplier < 2) {
            multiplier = 1;
            multiplierHundredths = 0;
        }
    }
    while (multiplierHundredths > 99) {
        if (multiplier < 99999) multiplier++;
        multiplierHundredths -= 99;
    }
}
// Only the plain rise at every level, capped at the full gauge.
void CMyShip::AddBreakGauge(double amount) {
    if (breakState == DOUBLE_BREAK_STARTING || breakState == DOUBLE_BREAK_MODE) return;
    breakGauge += amount;
    if (breakGauge > 4608) breakGauge = 4608;
}
void CMyShip::UpdateLocks() {}
void COption::Init(int32_t i) {
    CMover::Init(gameWorld.playerShip.x, gameWorld.playerShip.y, 0, 0, nullptr);
    angle = DegToRad(270);
    index = i;
    optionProcess = OptionIdle;
}
void COption::Activate() {
    CMyShip& ship = gameWorld.playerShip;
    Init(ship.optionCount++);
    altitude = ship.altitude;
}
void OptionReappear(COption*) {}
void OptionIdle(COption*) {}
void StartBreakMode(int32_t) {}
void StartDoubleBreak() {}
void StartBreakBurst(int32_t) {}
void OnLockRelease(CMyShip*) {}
void OnLockReleaseType2(CMyShip*) {}

void SpawnShotHitStar(double, double) {}
void SpawnSmallStar(double, double, double, double) {}

void DropDestructionItems(CMover*, int32_t, int32_t) {}
void AwardDestruction(CMover*) {}

CMover* SpawnStar(double, double, double, double, CMover*) { return nullptr; }
// As if the first pickup were taken at once: no reward paid, the stage clear
// starts (and waits for a free slot itself).
void DropBossReward(double, double) { gameHooks.startStageClear(); }
