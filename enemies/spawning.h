// How stage sections place enemies: by type number on a section frame
// (STAGE_COUNTER) or when the scroll reaches a map row, plus the few flow
// services around spawning (anything alive, start a stage, back to title).
// Nothing here keeps state: whether a spawn is due is worked out from the
// stage context on every call.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// The top edge of the screen lies on map row MAP_TOP_ROW - scrollY.
constexpr int32_t MAP_TOP_ROW = 8494; // map height 8974 less the 480-pixel screen
constexpr int32_t ENEMY_TYPE_COUNT = 58; // numbers 0..57; above spawn nothing

// What a type's two number slots A and B carry.
enum class SpawnSlots : uint8_t {
    NONE,             // (x, y) only
    VELOCITY,         // vx, vy
    HOMING_SPEED,     // A = homing speed, B unread
    ANGLE_SPEED,      // heading in radians and speed, with a path routine
    HEAD_SPEED_VARIANT, // A = head speed, B truncated = movement variant
};

enum class SpawnPool : uint8_t {
    AIR_ENEMIES,
    GROUND_ENEMIES,
    LARGE_ENEMIES,
    BOSSES,
    SCENERY,
};

// Calls the kind's spawner with the table's constants for this type.
using TypeSpawnRoutine = void (*)(double x, double y, double a, double b, MoverRoutine path);

struct EnemyType {
    const char* kind;       // nullptr: the number spawns nothing
    SpawnPool pool;
    SpawnSlots slots;
    TypeSpawnRoutine spawn;
};

extern const EnemyType EnemyTypeTable[ENEMY_TYPE_COUNT];
// The entry of a spawning type, or nullptr (negative, unlisted or above 57).
const EnemyType* FindEnemyType(int32_t type);

// Fires on the one step on which scrollY lies in [T, T + scrollVY),
// T = MAP_TOP_ROW - mapRow - margin; returns true on that step even when
// nothing could be spawned. The enemy enters margin pixels above the top
// edge at screen x = mapX + 70 (+ scrollX when addScrollX is set).
bool SpawnEnemyAtRow(int32_t type, int32_t mapX, int32_t mapRow, int32_t margin,
                     double a, double b, uint8_t addScrollX, MoverRoutine pathRoutine);
// A V of zakoFly01 with member 0 at its point, odd members to the right,
// even ones to the left, each dy map rows further up.
void SpawnVFormationAtRow(int32_t mapX, int32_t mapRow, int32_t count, double vx, double vy,
                          int32_t dx, int32_t dy);
// On STAGE_COUNTER == frame: types 0, 1, 14-17, 31-33 at screen (x, y).
void SpawnEnemyAtFrame(int32_t frame, int32_t type, double x, double y, double a, double b);
// On STAGE_COUNTER == frame: types 5, 6, 39, 43 with a path routine.
void SpawnPathEnemyAtFrame(int32_t frame, int32_t type, double x, double y, double angle,
                           double speed, MoverRoutine pathRoutine);
// The row trigger for a map object (always shifted by scrollX).
bool SpawnMapObjectAtRow(int32_t mapX, int32_t mapRow, int32_t margin, ImageHandle* images,
                         int32_t imageIndex, int32_t animFrames, int32_t animPeriod,
                         int32_t layer);

bool IsGroundEnemyAlive();
bool IsLargeOrBossEnemyAlive();

// Puts the world on the first section of the stage (startPoint 1: from its boss).
void StartStage(int32_t stage, int32_t startPoint);
void QuitToTitle();
