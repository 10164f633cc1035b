// Muzzle flashes, the short additive sprites where a shot leaves its gun,
// and the charge flash that gathers before a big attack. Each rides on its
// shooter's velocity; none checks that the shooter is still alive.
#pragma once
#include <cstdint>

class CMover;
class CMyShip;
class COption;

// Flash frames of the flash table (bullet/flush_R, _B, _G).
enum FlashFrame : int32_t {
    FLASH_RED = 0,
    FLASH_BLUE = 1,
    FLASH_GREEN = 2,
};

// Enemy flashes and the charge flash go to topEffects, the player's to flashes.
void SpawnEnemyMuzzleFlash(double x, double y, double angle, double size, int32_t frame,
                           CMover* owner);
void SpawnEnemyMuzzleFlashDeg(double x, double y, int32_t degrees, double size, int32_t frame,
                              CMover* owner);
void SpawnShipMuzzleFlash(double x, double y, int32_t degrees, double size, int32_t frame,
                          CMyShip* ship);
void SpawnOptionMuzzleFlash(double x, double y, double angle, double size, int32_t frame,
                            COption* option);
void SpawnPlayerMuzzleFlashDeg(double x, double y, int32_t degrees, double size, int32_t frame,
                               CMover* owner);
void SpawnPlayerMuzzleFlash(double x, double y, double angle, double size, int32_t frame,
                            CMover* owner);
void SpawnChargeFlash(double x, double y, double angle, double size, int32_t frame,
                      CMover* owner);

void EnemyMuzzleFlashUpdate(CMover* flash);
void PlayerMuzzleFlashUpdate(CMover* flash);
void ChargeFlashUpdate(CMover* flash);
void DrawShipMuzzleFlash(CMover* flash);
