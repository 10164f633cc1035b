// Words and numbers put on the screen for a while: the stage-clear bonus
// captions and the amounts that count into the tally's total, score and
// star-count pop-ups, the ending's captions and the pickup captions that
// rise from the ship. None is created when its pool is full.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "core/score.h"
#include "platform/types.h"

// The tally object (parent) keeps its phase in vy: 1 counting, 2 count the
// rest at once, 99 finished; and its running total as a two-part score,
// high part in maxLife, low part in life (as each amount keeps its own).
constexpr double TALLY_COUNTING = 1, TALLY_SKIP = 2, TALLY_DISMISSED = 99;

// In screenObjects; gone with the parent or once it is finished.
void ShowBonusCaption(double x, double y, const char* text, CMover* parent);
// An amount in screenObjects that moves into the parent's total, 1,111,000 a
// frame while counting, the rest at once when skipped.
void ShowBonusTally(double x, double y, ScoreEntry bonus, CMover* parent);
// The value in breakRateFont01 at the object, drifting at a quarter of its speed.
void SpawnScorePopup(CMover* object, int32_t value);
// In starPopups: rises, stops at age 10, fades out after age 25.
void SpawnStarCountPopup(double x, double y, double vx, double vy, double scale, int32_t value,
                         ImageHandle* digits);
// In upperEffects: fades in from the start fade, stands 180 frames, fades out.
void ShowEndingCaption(double x, double y, ImageHandle* images, int32_t frame, int32_t startFade);
// In upperEffects: images[kind] drifting up and right, then fading; three
// red rings at the ship and a small shake.
void ShowPickupCaption(double x, double y, ImageHandle* images, int32_t kind);

// Behaviours and draws.
void BonusCaptionWait(CMover* caption);
void BonusTallyUpdate(CMover* tally);
void DrawBonusCaption(CMover* caption);
void DrawBonusValue(CMover* tally);
void ScorePopupFade(CMover* popup);
void DrawScorePopup(CMover* popup);
void StarCountPopupUpdate(CMover* popup);
void DrawStarCountPopup(CMover* popup);
void EndingCaptionUpdate(CMover* caption);
void PickupCaptionUpdate(CMover* caption);
