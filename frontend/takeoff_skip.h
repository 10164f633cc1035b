// The take-off skip: once "TAKEOFF SKIP" is bought, stage 1's opening offers
// "PRESS SHOT SKIP" from its frame 10; the shot button alone fades the field
// to white and jumps the stage to its frame 883, the ship in play. The test
// of the input runs in the logic step, so replays repeat the skip.
#pragma once
#include <cstdint>

class CMover;

// The stage counter the skip jumps to; the stage's own advance makes it 884.
constexpr int32_t TAKEOFF_SKIP_FRAME = 883;
// An unused prompt is gone at this age.
constexpr int32_t TAKEOFF_SKIP_OFFER_AGE = 800;

void SpawnIntroSkipPrompt();
void IntroSkipPromptUpdate(CMover* prompt);
void DrawIntroSkipPrompt(CMover* prompt);
