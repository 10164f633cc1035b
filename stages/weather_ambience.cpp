// Weather of the late stages: rain streaks across the field and big cloud
// puffs from above it. Everything laid here moves and vanishes by itself;
// every draw is made whether or not the spawner finds a slot.
#include "core/field.h"
#include "core/run_state.h"
#include "core/stage_assets.h"
#include "platform/random.h"
#include "presentation/banners_flashes.h"
#include "presentation/particles.h"
#include "stages/stage_sections.h"

namespace {

constexpr double RAIN_ANGLE = 2.35619449;  // 135 degrees: down and to the left
constexpr double WIND_ANGLE = 1.658062789; // 95 degrees: almost straight down

// One slanting streak; y is drawn before x.
void RainStreak(double speed, int32_t yHi, int32_t xHi, int32_t xLo) {
    const int32_t y = 240 + RandomRange(yHi, -500);
    const int32_t x = 360 + RandomRange(xHi, xLo);
    SpawnStreak(x, y, RAIN_ANGLE, speed, 1, 1, 1, rainDrop);
}

// One puff falling from above the field; x is drawn last.
void AmbiencePuff(double vx, int32_t xHi, int32_t xLo) {
    const int32_t frame = RandomUpTo(3);
    const int32_t fade = RandomRange(50, 0);
    const double scale = RandomRange(30, 10) / 10.0;
    const double vy = RandomRange(140, 80) / 10.0;
    const int32_t x = RandomRange(xHi, xLo);
    SpawnCloudPuff(x, -200, vx, vy, scale, 4, fade, cloud01, frame);
}

} // namespace

void WeatherStreakAmbience(StageContext*) {
    if (currentStage == 4) {
        RainStreak(18, 230, 200, 150);
        RainStreak(14, 230, 200, 150);
        RainStreak(8, 240, 150, 100);
        RainStreak(4, 240, 150, 100);
    } else if (currentStage == 5) {
        for (const double speed : {18.0, 14.0, 8.0, 4.0}) {
            const int32_t x = 360 + RandomRange(-200, 200);
            SpawnStreak(x, 0, WIND_ANGLE, speed, 1, 1, 1, rainDrop);
        }
    }
}

void CloudPuffAmbience(StageContext* stage) {
    const int32_t f = stage->STAGE_COUNTER;
    if (f % 10 == 0) {
        AmbiencePuff(stage->scrollVX, 120, 360);
        AmbiencePuff(0, 600, 360);
    }
    if (f % 15 == 0) AmbiencePuff(0, 260, 460);
}
