// The player ship's record. It lives inside the world record and is never
// allocated; its routine fields carry its states. Its members and routines
// are the player library's, except Update; core reaches them only through
// gameHooks.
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

// The break gauge's full and half marks.
constexpr double GAUGE_FULL = 4608;
constexpr double GAUGE_HALF = 2304;

struct SpeedPair {
    double x;
    double y;
};

class CMyShip : public CMover {
public:
    // Moves inside the walls, banks, shifts the trail and decays the multiplier:
    // runs UpdateStep (through gameHooks.updateShip, as the player library
    // holds the step and core the ship's virtual table).
    void Update() override;
    void UpdateStep();
    void Init(int32_t type);
    void ResetForStage();
    // Speed, fire routine, lock and break actions from this step's input word.
    void HandleInput();
    // Direction bits to a signed velocity; records the trail.
    void ReadMoveKeys();
    void PowerUp();
    // The multiplier in hundredths: a carry takes 99, a borrow gives 99.
    void AddMultiplier(int32_t hundredths);
    // The break gauge by mode and break state, with its announcements; a
    // full gauge overflows into the second one.
    void AddBreakGauge(double amount);
    void AddOverflowGauge(double amount);
    // One step of the lock search while the lock button is held.
    void UpdateLocks();
    bool TryLock(CMover* target);
    // Drops every lock of the target; the new lockedCount.
    int32_t UnlockTarget(CMover* target);
    bool IsLockFull() const { return lockedCount == lockCapacity; }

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

// Process routines (one call per logic step).
void ShipProcess(CMyShip* ship);
void ShipInvinciblePhase(CMyShip* ship);
void ShipRespawnWait(CMyShip* ship);
void FreezeShip(CMyShip* ship); // also stored as a draw routine that draws nothing
void ShipExitUpward(CMyShip* ship);
void ShipExitDownward(CMyShip* ship);
// Hit routines (one call per touch).
void ShipDie(CMyShip* ship);
void IgnoreShipHit(CMyShip* ship);
// Draw routines.
void DrawShip(CMyShip* ship);
void DrawShipType3(CMyShip* ship);
void DrawShipAura(CMyShip* ship);
void DrawNoShip(CMyShip* ship);

// 0..145: how far the HUD's gauge panel has faded while the ship is under it.
extern int32_t gaugePanelFade;
