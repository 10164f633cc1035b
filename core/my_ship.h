// The player ship's record. It lives inside the world record and is never
// allocated; its routine fields carry its states.
#pragma once
#include <cstdint>
#include "core/mover.h"

using ShipRoutine = void (*)(CMyShip* ship);

enum BreakState : int32_t {
    BREAK_OFF = 0,
    BREAK_STARTING = 1,
    BREAK_MODE = 2,
    DOUBLE_BREAK_STARTING = 3,
    DOUBLE_BREAK_MODE = 4,
};

struct SpeedPair {
    double x;
    double y;
};

class CMyShip : public CMover {
public:
    void Update() override;
    void Init(int32_t type);
    void ResetForStage();

    ShipRoutine fireRoutine = nullptr;
    ShipRoutine lockFireRoutine = nullptr;
    ShipRoutine lockReleaseRoutine = nullptr;
    ShipRoutine processRoutine = nullptr;
    ShipRoutine hitRoutine = nullptr;
    ShipRoutine drawRoutine = nullptr;
    ShipRoutine frameFireRoutine = nullptr;
    int32_t lockMode = 0;
    int32_t shotCooldown = 0;
    SpeedPair speedPairs[6] = {};   // normal, lock, break, break+lock, double, double+lock
    int32_t shipType = 0;
    double trailX[60] = {};
    double trailY[60] = {};
    int32_t trailIndex = 0;
    int32_t lockSightRadius = 0;
    int32_t bankX = 0;
    int32_t bankY = 0;
    int32_t bankDelay = 0;
    int32_t bankCounterX = 0, bankCounterY = 0;
    COption options[10];
    int32_t optionCount = 0;
    int32_t lockedCount = 0;
    int32_t lasersInFlight = 0;
    int32_t LOCK_INTERVAL = 0;
    int32_t lockCapacity = 0;
    std::list<CMover*> lockList;
    int32_t shotLevel = 0;
    int32_t multiplier = 0;
    int32_t multiplierHundredths = 0;
    int32_t releaseLockCount = 0;
    double breakGauge = 0;
    double overflowGauge = 0;
    int32_t breakState = BREAK_OFF;
    uint8_t burstActive = 0;
};
