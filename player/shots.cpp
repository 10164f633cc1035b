/*
 * Spawns and fires the player's shots. The fire routine for the current shot level waits out
 * shotCooldown, plays the volley's sound, places muzzle flashes and main or side shots at fixed
 * offsets, has each option in use fire, and then resets the cooldown. SpawnShot takes a pool slot
 * and sets the look, hit box and damage by shot kind and ship type, then overrides speed, size and
 * images for a running break. PowerUp raises the level, lock capacity and option count, and swaps
 * in the level's fire routine.
 */
#include "player/shots.h"

#include <cmath>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/hooks.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/graphics.h"
#include "platform/trig.h"
#include "presentation/captions.h"
#include "presentation/hit_blasts.h"

namespace {

enum class ShotKind { MAIN, SIDE, OPTION };

bool InBossFight() { return gameWorld.stageContext.stagePhase == PHASE_BOSS; }

// Damage before the point-blank rule; fixed when the shot is spawned.
int32_t ShotDamage(ShotKind kind) {
    const CMyShip& ship = Ship();
    int32_t damage = 0;
    if (ship.breakState == BREAK_MODE) {
        // In break mode, options deal 40; main and side shots deal 34 in a boss fight and 40
        // elsewhere.
        damage = kind == ShotKind::OPTION ? 40 : InBossFight() ? 34 : 40;
    } else if (ship.breakState == DOUBLE_BREAK_MODE) {
        damage = kind == ShotKind::OPTION ? 50 : InBossFight() ? 32 : 38;
    } else {
        static constexpr int32_t byType[3][3] = {
            {30, 26, 25}, // main, side, option of ship type 0
            {17, 31, 30},
            {30, 26, 24},
        };
        // Rows are ship types and columns are main, side and option; type 1's main shot is the
        // weakest at 17.
        damage = byType[ship.shipType][int(kind)];
    }
    // Ship type 2's options hit half again as hard.
    if (kind == ShotKind::OPTION && ship.shipType == 2) damage += damage / 2;
    return damage;
}

struct ShotLook {
    ImageHandle* images;
    int32_t fade;
    int32_t brightness;
};

struct ShotFrame {
    double scale;
    int32_t side, top, bottom; // hit box half extents
};

// Takes the first free playerShots slot, sets the shot up for the ship's
// type, then for its break state.
void SpawnShot(ShotKind kind, double x, double y, double vx, double vy, double imageAngle) {
    CMyShot* shot = AllocShotObject(gameWorld.playerShots);
    if (!shot) return;
    const CMyShip& ship = Ship();
    // Indexed by kind, then ship type; type 1's option shots have fade and brightness 0.
    static const ShotLook looks[3][3] = {
        {{myship01_level00_main, 100, 255}, {myship02_level00_main, 0, 255}, {myship01_level00_main, 100, 255}},
        {{myship01_level01_main, 100, 255}, {myship02_level01_main, 0, 255}, {myship03_op, 40, 255}},
        {{myship01_op, 100, 175}, {myship02_op, 0, 0}, {myship03_op, 50, 175}},
    };
    // Per kind: side shots are drawn 1.1 times larger with a longer box.
    static constexpr ShotFrame frames[3] = {{1.0, 10, 30, 30}, {1.1, 12, 32, 40}, {1.0, 10, 30, 30}};
    const ShotLook& look = looks[int(kind)][ship.shipType];
    const ShotFrame& frame = frames[int(kind)];
    shot->InitScaled(x, y, vx, vy, frame.scale, look.images);
    shot->angle = imageAngle;
    shot->fade = look.fade;
    shot->brightness = look.brightness;
    SetBox(shot, frame.side, frame.side, frame.top, frame.bottom);
    // Option shots switch to image 1 on every third age.
    if (kind == ShotKind::OPTION) shot->imageIndex = ship.age % 3 == 0 ? 1 : 0;
    shot->scoreValue = 20;
    shot->weaponKind = WEAPON_MAIN;
    shot->volleyLocks = 0;
    shot->shotUpdate = MoveShot;
    shot->shotHit = ShotHitVanish;
    shot->shotDraw = DrawShotFaded;
    shot->damage = ShotDamage(kind);

    // Frame 2 on ages divisible by 3, else frame 1; side shots keep their own frame.
    const int32_t breakIndex = ship.age % 3 == 0 ? 2 : 1;
    if (ship.breakState == BREAK_MODE) {
        static ImageHandle* const images[3] = {breakShot_ship01, breakShot_ship02, breakShot_ship03};
        SetBox(shot, 16, 16, 48, 48);
        // Break mode doubles the speed of main and side shots and multiplies options by 1.8: a
        // main shot at 20 becomes 40.
        const double factor = kind == ShotKind::OPTION ? 1.8 : 2.0;
        shot->vx *= factor;
        shot->vy *= factor;
        shot->images = images[ship.shipType];
        shot->fade = 10;
        if (kind != ShotKind::SIDE) shot->imageIndex = breakIndex;
    } else if (ship.breakState == DOUBLE_BREAK_MODE) {
        SetBox(shot, 24, 24, 80, 48);
        // Double break triples main shots and multiplies the others by 2.8. The scale grows 1.6
        // times on top of the kind's, so a side shot reaches 1.76.
        const double factor = kind == ShotKind::MAIN ? 3.0 : 2.8;
        shot->vx *= factor;
        shot->vy *= factor;
        shot->scale *= 1.6;
        shot->images = breakShot_double;
        shot->fade = 0;
        shot->brightness = kind == ShotKind::SIDE ? 200 : 255;
        if (kind != ShotKind::SIDE) shot->imageIndex = breakIndex;
        shot->shotDraw = DrawDoubleBreakShot;
    }
}

// The sounds of one volley of the ship.
void PlayShotSound(bool alsoTypeSoundInBreak) {
    const CMyShip& ship = Ship();
    // Type 1 has its own shot sound; the others share one.
    SoundHandle typeSound = ship.shipType == 1 ? shotSounds[11] : shotSounds[1];
    switch (ship.breakState) {
    case BREAK_OFF:
        PlaySe(typeSound);
        break;
    case BREAK_MODE:
        PlaySe(shotSounds[7]);
        if (alsoTypeSoundInBreak) PlaySe(typeSound);
        break;
    case DOUBLE_BREAK_MODE:
        PlaySe(shotSounds[7]);
        PlaySe(shotSounds[7]);
        break;
    default: // no sound while a break is starting
        break;
    }
}

// Only the first optionCount options fire.
void FireOptions(CMyShip* ship, void (*fire)(COption*)) {
    for (int32_t i = 0; i < ship->optionCount; i++) fire(&ship->options[i]);
}

// Every second step instead of every third.
void SetCooldown(CMyShip* ship) {
    const bool fast = (gameMode == MODE_SIMPLE && ship->lockMode == 1) ||
                      ship->breakState == BREAK_MODE || ship->breakState == DOUBLE_BREAK_MODE ||
                      ship->shipType == 2;
    ship->shotCooldown = fast ? 2 : 3;
}

int32_t ShipFlashVariant(const CMyShip* ship) {
    // Flash variant 1 is used only by type 1 outside a break.
    return ship->shipType == 1 && ship->breakState == BREAK_OFF ? 1 : 0;
}

void FlashAt(CMyShip* ship, double dx, double dy, double scale, int32_t variant) {
    // 270 degrees points up the screen, the direction of the ship's shots.
    gameHooks.spawnShipMuzzleFlash(ship->x + dx, ship->y + dy, 270, scale, variant, ship);
}

void FireOption(COption* option, double muzzleX, double muzzleY, double flashScale, double speed) {
    const CMyShip& ship = Ship();
    // Option flashes use variant 2 in double break; type 1 keeps variant 1 in break mode too,
    // unlike the ship's own flash.
    const int32_t variant =
        ship.breakState == DOUBLE_BREAK_MODE ? 2 : ship.shipType == 1 ? 1 : 0;
    gameHooks.spawnOptionMuzzleFlash(muzzleX, muzzleY, option->angle, flashScale, variant, option);
    SpawnOptionShot(muzzleX, muzzleY, option->angle, speed);
}

void FireOptionAtRadius(COption* option, double flashScale, double speed) {
    // The muzzle sits 17 pixels out along the option's angle.
    FireOption(option, option->x + 17 * Cos(option->angle),
               option->y + 17 * Sin(option->angle), flashScale, speed);
}

} // namespace

void NoFire(CMyShip*) {}

void FireLevel0(CMyShip* ship) {
    if (ship->shotCooldown > 0) return;
    PlayShotSound(false);
    const int32_t variant = ShipFlashVariant(ship);
    // Level 0 fires two main shots, 10 pixels either side and 13 above the centre, at speed 20.
    for (double dx : {10.0, -10.0}) {
        FlashAt(ship, dx, -13, 1.4, variant);
        SpawnMainShot(ship->x + dx, ship->y - 13, 270, 20);
    }
    FireOptions(ship, FireOptionShotLevel0);
    SetCooldown(ship);
}

void FireLevel1(CMyShip* ship) {
    if (ship->shotCooldown > 0) return;
    PlayShotSound(false);
    const int32_t variant = ShipFlashVariant(ship);
    for (double dx : {13.0, -13.0}) {
        FlashAt(ship, dx, -10, 1.6, variant);
        SpawnSideShot(ship->x + dx, ship->y - 10, 270, 22);
    }
    FlashAt(ship, 0, -15, 1.6, variant);
    SpawnMainShot(ship->x, ship->y - 15, 270, 20);
    FireOptions(ship, FireOptionShotLevel1);
    SetCooldown(ship);
}

void FireLevel2(CMyShip* ship) {
    if (ship->shotCooldown > 0) return;
    PlayShotSound(true);
    int32_t variant = ShipFlashVariant(ship);
    // At level 2, type 1 keeps its flash variant in break mode, and double break always uses
    // variant 2.
    if (ship->shipType == 1 && ship->breakState == BREAK_MODE) variant = 1;
    if (ship->breakState == DOUBLE_BREAK_MODE) variant = 2;
    // Type 1 spreads its side guns twice as wide, 28 pixels instead of 14.
    const double w = ship->shipType == 1 ? 2 : 1;
    // The side shots lean outward on odd ages, inward on even ones.
    const double lean = ship->age % 2 != 0 ? 2.8 : -2.8;
    for (double side : {1.0, -1.0}) {
        FlashAt(ship, side * 14 * w, -10, 1.7, variant);
        // The shot is offset by 2.8 from its flash: for type 0 it spawns 16.8 out on odd ages and
        // 11.2 on even ones.
        SpawnSideShot(ship->x + side * (14 * w + lean), ship->y - 5, 270, 24);
    }
    FlashAt(ship, 0, -15, 1.7, variant);
    SpawnMainShot(ship->x, ship->y - 15, 270, 22);
    FireOptions(ship, FireOptionShotLevel2);
    SetCooldown(ship);
}

// Indexed by shotLevel 0..4 in PowerUp.
const ShipRoutine ShotRoutineTable[5] = {FireLevel0, FireLevel1, FireLevel2, NoFire, NoFire};

void FireOptionShotLevel0(COption* option) { FireOptionAtRadius(option, 1.2, 18); }

void FireOptionShotLevel1(COption* option) { FireOptionAtRadius(option, 1.3, 20); }

void FireOptionShotLevel2(COption* option) {
    // The muzzle point follows the option's 32-step image direction on an ellipse (22 across, 17
    // down), while the shot still travels along option->angle.
    const double d = Dir32ToRad(option->imageIndex % 32);
    FireOption(option, option->x + 22 * Cos(d), option->y + 17 * Sin(d), 1.4, 22);
}

void SpawnMainShot(double x, double y, int32_t degrees, double speed) {
    const DegreeEntry& d = DegreeTable[degrees];
    // The image is turned 90 degrees from the travel direction; SpawnOptionShot does the same in
    // radians.
    SpawnShot(ShotKind::MAIN, x, y, speed * d.cos, speed * d.sin, DegToRad(degrees + 90));
}

void SpawnSideShot(double x, double y, int32_t degrees, double speed) {
    const DegreeEntry& d = DegreeTable[degrees];
    SpawnShot(ShotKind::SIDE, x, y, speed * d.cos, speed * d.sin, DegToRad(degrees + 90));
}

void SpawnOptionShot(double x, double y, double radians, double speed) {
    SpawnShot(ShotKind::OPTION, x, y, speed * Cos(radians), speed * Sin(radians),
              radians + PI_F / 2);
}

// Follows the ship-driven drift but not the stage's own sideways scroll.
void MoveShot(CMyShot* shot) {
    shot->Move(16, 24, 24, false, true);
    shot->x -= gameWorld.stageContext.scrollVX;
}

void ShotHitVanish(CMyShot* shot, CMover*) {
    shot->Vanish();
    PlaySe(hitSounds[0]);
    SpawnShotHitSpark(shot->x, shot->y, shot->vx, shot->vy, 0);
}

void DrawShotFaded(CMyShot* shot) { DrawObjectFadedRotated(shot); }

void DrawDoubleBreakShot(CMyShot* shot) {
    SetBlendMode(BLEND_TRANSLUCENT, 210);
    DrawObjectRotated(shot);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void CMyShip::PowerUp() {
    // Level 4 is the cap; the check comes before any sound or caption.
    if (shotLevel == 4) return;
    PlaySe(powerUpSounds[0]);
    PlaySe(powerUpSounds[0]);
    ShowPickupCaption(x + 20, y - 20, directFont, 0);
    shotLevel++;
    // Adds 4 per level, so the capacity of 16 reaches 32 at level 4.
    lockCapacity += 4;
    // Only levels 2 and 4 run the option block.
    if (shotLevel % 2 == 0) {
        // Two new options; the table holds ten.
        for (int i = 0; i < 2 && optionCount < 10; i++) options[optionCount].Activate();
    }
    // Normal and lock fire share the same routine at every level.
    fireRoutine = lockFireRoutine = ShotRoutineTable[shotLevel];
}
