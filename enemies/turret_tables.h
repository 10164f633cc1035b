// Direction and muzzle tables shared by the turning guns. Every table has
// one entry per direction image (0 up, 8 left, 16 down, 24 right); a muzzle
// lies at (x + X[f], y + Y[f]) for the gun's current image f.
#pragma once
#include <cstdint>

// The heading of direction image i in whole degrees:
// 270 - 11.25 i, rounded half up, modulo 360.
inline constexpr int32_t dir32Degrees[32] = {
    270, 259, 248, 236, 225, 214, 203, 191, 180, 169, 158, 146, 135, 124, 113, 101,
    90,  79,  68,  56,  45,  34,  23,  11,  0,   349, 338, 326, 315, 304, 293, 281,
};

// The small cannon art: the tank01 turret, the flyer cannon, spiderTank01.
inline constexpr int8_t smallCannonMuzzleX[32] = {
    0, -3, -6, -9, -11, -13, -14, -15, -16, -15, -14, -13, -11, -9, -6, -3,
    0, 3,  6,  9,  11,  13,  14,  15,  16,  15,  14,  13,  11,  9,  6,  3,
};
inline constexpr int8_t smallCannonMuzzleY[32] = {
    -29, -27, -25, -23, -21, -19, -17, -15, -13, -10, -8,  -6,  -4,  -2,  -1,  0,
    -1,  0,   -1,  -2,  -4,  -6,  -8,  -10, -13, -15, -19, -21, -23, -25, -27, -29,
};

// The two barrels of the twin cannon art (spiderTank02, the battleship).
inline constexpr int8_t twinCannonMuzzle1X[32] = {
    -10, -15, -19, -22, -24, -25, -25, -25, -23, -21, -18, -14, -9, -4, 0,  4,
    9,   15,  19,  21,  23,  25,  26,  25,  23,  20,  18,  13,  9,  5,  0,  -5,
};
inline constexpr int8_t twinCannonMuzzle1Y[32] = {
    -37, -36, -33, -30, -27, -22, -19, -15, -12, -9,  -6,  -3,  -2,  0,   -1,  -1,
    -2,  -4,  -6,  -9,  -13, -16, -20, -24, -27, -31, -34, -35, -37, -39, -39, -38,
};
inline constexpr int8_t twinCannonMuzzle2X[32] = {
    10,  5,   0,  -5, -9, -13, -18, -20, -23, -25, -26, -25, -23, -21, -19, -15,
    -10, -4,  0,  4,  9,  14,  18,  21,  23,  25,  25,  25,  24,  22,  19,  15,
};
inline constexpr int8_t twinCannonMuzzle2Y[32] = {
    -37, -38, -39, -39, -37, -35, -34, -31, -27, -24, -20, -16, -13, -9,  -6,  -4,
    -2,  -1,  -1,  0,   -2,  -3,  -6,  -9,  -12, -15, -19, -22, -27, -30, -33, -36,
};

// Muzzles of the stage-5 bits by direction image d: dx at d, dy at d + 32.
inline constexpr int8_t directionMuzzleOffsets[64] = {
    -1,  -5,  -8,  -11, -14, -17, -18, -20, -20, -20, -18, -17, -15, -11, -8, -4,
    0,   4,   8,   11,  15,  17,  18,  20,  20,  20,  18,  17,  14,  11,  8,  5,
    -19, -19, -17, -15, -13, -10, -8,  -5,  -3,  1,   3,   6,   9,   10,  12, 13,
    14,  13,  12,  10,  9,   6,   3,   1,   -3,  -5,  -8,  -10, -13, -15, -17, -19,
};

// Where the turrets stand on the ships zakoShip01 (01) and zakoShip02
// (Twin fore, Heavy aft), by the ship's direction image; the hull smokes
// from the same points once a turret is gone.
inline constexpr int8_t shipCannon01PosX[32] = {
    0, -2, -5, -7, -9, -11, -12, -13, -13, -13, -12, -11, -9, -7, -5, -2,
    0, 2,  5,  7,  9,  11,  12,  13,  13,  13,  12,  11,  9,  7,  5,  2,
};
inline constexpr int8_t shipCannon01PosY[32] = {
    -22, -22, -21, -20, -18, -16, -15, -12, -10, -8,  -7,  -6,  -5,  -4,  -3,  -2,
    -1,  -2,  -3,  -4,  -5,  -6,  -7,  -8,  -10, -12, -14, -15, -18, -20, -21, -22,
};
inline constexpr int8_t shipCannonTwinPosX[32] = {
    0, -2, -3, -5, -6, -7, -8, -8, -10, -8, -8, -7, -7, -5, -4, -1,
    0, 1,  4,  5,  7,  7,  8,  8,  10,  8,  8,  7,  6,  5,  3,  2,
};
inline constexpr int8_t shipCannonTwinPosY[32] = {
    -7, -6, -6, -6, -6, -4, -2, 0, 1, 2, 3, 4,  5,  6,  7,  8,
    8,  8,  7,  6,  5,  4,  3,  2, 1, 0, -2, -4, -6, -6, -6, -6,
};
inline constexpr int8_t shipCannonHeavyPosX[32] = {
    0, 4,  9,  13,  17,  21,  23,  24,  24,  23,  23,  20,  16,  13,  9,  5,
    0, -5, -9, -13, -16, -20, -23, -23, -24, -24, -23, -21, -17, -13, -9, -4,
};
inline constexpr int8_t shipCannonHeavyPosY[32] = {
    9,   9,   9,   7,   5,   2,   -2,  -5,  -9, -12, -15, -19, -21, -24, -25, -26,
    -27, -26, -25, -24, -21, -19, -15, -12, -9, -5,  -2,  2,   5,   7,   9,   9,
};

// The mini cannon art: the battleship, the carriers and the stage-4 bosses.
inline constexpr int8_t miniCannonMuzzleX[32] = {
    0, -4, -9, -13, -16, -18, -20, -22, -22, -21, -20, -18, -16, -12, -9, -5,
    0, 5,  9,  12,  16,  18,  20,  21,  22,  22,  20,  18,  16,  13,  9,  4,
};
inline constexpr int8_t miniCannonMuzzleY[32] = {
    -16, -15, -14, -12, -10, -7, -4, -1, 2,  6,  9,  12,  15,  17,  18,  19,
    19,  19,  18,  17,  15,  12, 9,  6,  2,  -1, -4, -7,  -10, -12, -14, -15,
};

// The laser turret's emitter (laserCannon01).
inline constexpr int8_t laserCannonEmitterX[32] = {
    0, -9, -18, -27, -33, -39, -43, -45, -46, -46, -43, -39, -34, -26, -19, -10,
    0, 10, 19,  26,  34,  39,  43,  46,  46,  45,  43,  39,  33,  27,  18,  9,
};
inline constexpr int8_t laserCannonEmitterY[32] = {
    -41, -40, -38, -34, -30, -24, -18, -11, -8,  3,   10,  16,  22,  26,  30,  32,
    33,  32,  30,  26,  22,  16,  10,  3,   -8,  -11, -18, -24, -30, -34, -38, -40,
};

// The tank02 turret art (also the riding tank02's cannon).
inline constexpr int8_t tank02MuzzleX[32] = {
    0,  -5, -10, -14, -18, -22, -24, -25, -25, -25, -23, -20, -17, -14, -10, -5,
    -1, 5,  10,  14,  17,  20,  23,  25,  25,  25,  24,  22,  18,  14,  10,  5,
};
inline constexpr int8_t tank02MuzzleY[32] = {
    -37, -37, -35, -34, -32, -28, -24, -21, -17, -14, -10, -6,  -3,  -1,  1,   2,
    3,   2,   1,   -1,  -3,  -6,  -10, -14, -17, -21, -24, -28, -32, -34, -35, -37,
};
