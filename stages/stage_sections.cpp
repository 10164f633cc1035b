/*
 * Runs simple per-step stage controllers and shares helpers with the stage code: a crossing test
 * for scroll positions, player-ship setup, and a random top-of-screen spawn. A pending boss spawn
 * is kept in one file-level pointer. SetBossSpawnDue stores it and tries it at once, and
 * RetryDueBossSpawn repeats the try until the attempt reports success.
 */
#include "stages/stage_sections.h"

#include "core/run_state.h"
#include "core/field.h"
#include "enemies/parachute_tank.h"
#include "enemies/small_enemies.h"
#include "presentation/shadows_marks.h"

namespace {
BossSpawnAttempt dueBossSpawn = nullptr;
}

void IdleStageController(StageContext*) {}

void FallbackStageController(StageContext* stage) {
    CMyShip& ship = gameWorld.playerShip;
    // The first step starts scrolling at 1 and gives the ship two options with shadows. Every
    // 100th step slows the scroll to 0.4 and drops a tank carrier.
    if (stage->STAGE_COUNTER == 1) {
        stage->scrollVY = 1;
        ship.optionCount = 2;
        for (int i = 0; i < 2; i++) {
            ship.options[i].altitude = ship.altitude;
            AttachShipShadow(&ship.options[i], 0.4, 0, 0, 0);
        }
    }
    if (stage->STAGE_COUNTER % 100 == 0) {
        stage->scrollVY = static_cast<float>(0.4);
        currentStage = 5;
        SpawnTankCarrier(stage->scrollX + 360, -128, 0, 3);
    }
}

bool ScrollCrossed(double position, double speed, double k) {
    // Tells whether position lies strictly between k and k + speed. For k = 100 and speed 2, this
    // holds for positions in (100, 102). A speed of 0 takes the second branch, which is always
    // false.
    if (speed > 0) return k < position && position < k + speed;
    return k + speed < position && position < k;
}

void ShowShipForStage(bool withHitRoutine) {
    CMyShip& ship = gameWorld.playerShip;
    ship.processRoutine = ShipProcess;
    ship.drawRoutine = DrawShip;
    if (withHitRoutine) ship.hitRoutine = ShipDie;
    AttachShadow(&ship, 0.4, 0);
    ship.altitude = 40;
    // At most 10 options are set up, whatever optionCount says.
    for (int i = 0; i < ship.optionCount && i < 10; i++) {
        ship.options[i].altitude = ship.altitude;
        AttachShipShadow(&ship.options[i], 0.4, 0, 0, 0);
    }
}

void SetBossSpawnDue(StageContext* stage, BossSpawnAttempt attempt) {
    dueBossSpawn = attempt;
    RetryDueBossSpawn(stage);
}

void RetryDueBossSpawn(StageContext* stage) {
    // The stored attempt is kept until it returns true.
    if (dueBossSpawn && dueBossSpawn(stage)) dueBossSpawn = nullptr;
}

void ClearDueBossSpawn() { dueBossSpawn = nullptr; }
bool IsBossSpawnDue() { return dueBossSpawn != nullptr; }

void SpawnZakoFly03FromTop(int32_t a, int32_t b) {
    const int32_t vy = RandomRange(5, 12);
    // vx is drawn in tenths, giving roughly -1.5 to 1.5.
    const double vx = RandomRange(-15, 15) / 10.0;
    const int32_t x = RandomRange(a, b);
    SpawnZakoFly03(x, -40, vx, vy);
}
