// The battleship of stage 4: an armoured ship that runs in from the left,
// brakes and drifts down the middle of the field with nine parts (armour
// plate, six cannons, two laser turrets) and seven lock points. Its
// damage counts a fifth for its first 280 steps; when its loss reaches
// 20000 the armour and the six cannons blow off, four tanks are set on the
// open deck and the core fires rings. Destroyed, it sinks for 111 steps.
#pragma once
#include <cstdint>
#include "core/mover.h"

// Child slots of the ship's parts; the armour's fall puts deck tanks in 0..3.
enum BattleshipSlot : int32_t {
    BATTLESHIP_ARMOUR = 0,
    BATTLESHIP_CANNON_A = 1,     // and 2
    BATTLESHIP_MINI_CANNON = 3,  // and 4
    BATTLESHIP_CANNON_B = 5,     // and 6
    BATTLESHIP_LASER_CANNON = 7, // and 8
    BATTLESHIP_PARTS = 9,
};

// In largeEnemies; nothing when it is full.
void SpawnMiddleEnemy08(double x, double y, double vx, double vy);
// Each takes a slot of its pool (nothing when full), stands on the ship at
// the offset and is stored in children[slot].
CMover* AttachBattleshipArmour(CMover* ship, int32_t slot);
CMover* AttachBattleshipCannonA(double dx, double dy, CMover* ship, int32_t slot);
CMover* AttachBattleshipCannonB(double dx, double dy, CMover* ship, int32_t slot);
CMover* AttachBattleshipMiniCannon(double dx, double dy, CMover* ship, int32_t slot);
CMover* AttachBattleshipLaserCannon(double dx, double dy, CMover* ship, int32_t slot);

// True while children[0] is still the live armour plate.
bool BattleshipArmourInPlace(const CMover* ship);

void BattleshipUpdate(CMover* ship);
void BattleshipSinking(CMover* ship);
void DrawBattleship(CMover* ship);
void BattleshipDeath(CMover* ship);
void BattleshipCannonAUpdate(CMover* cannon);
void BattleshipMiniCannonUpdate(CMover* cannon);
void BattleshipCannonBUpdate(CMover* cannon);
void BattleshipLaserCannonUpdate(CMover* turret);
void BattleshipArmourDeath(CMover* armour);
void BattleshipPartDeath(CMover* part);
