// Plain value types shared by the platform and the game.
#pragma once
#include <cstdint>

using ImageHandle = int32_t;  // > 0 valid, 0 never loaded, -1 failed
using SoundHandle = int32_t;  // same rules as ImageHandle
using ScreenColor = uint32_t; // 0x00RRGGBB
using InputBits = int32_t;

struct LocalDateTime {
    int year;   // four digits
    int month;  // 1..12
    int day;
    int hour;   // 0..23
    int minute;
    int second;
};

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
