// Screen-wide presentation: cloud and smoke puffs and lightning of the late
// skies, the WARNING banner before a boss, the break captions and full-field
// colour flashes. Puffs and lightning draw from the game's generator (a
// mirror flag each, lightning also its rumble); the banner's jitter comes
// from the fixed table.
#pragma once
#include <cstdint>
#include "core/mover.h"
#include "platform/types.h"

// In scenery; one draw for a mirror flag that the draw does not apply.
// Stage 5 tints it and halves its fade; cloud smoke fades out by 5 a frame.
void SpawnCloudPuff(double x, double y, double vx, double vy, double scale, int32_t layer,
                    int32_t fade, ImageHandle* images, int32_t frame);
// In scenery: the bolt (random mirror) and a violet sky, fading by 5 a frame;
// then "bom09" or "bom35" by a second draw.
void SpawnLightning(double x, double y, double scale, int32_t layer);
// The WARNING banner in screenObjects: about 400 frames in, 100 out.
void ShowBossWarning();
// Break captions 0..4 (break mode: 0, 1; double break: 2, 3, 4) sliding in
// and away; other types show nothing.
void ShowBreakBanner(int32_t type);
// A flash over the field in the layer passes of shadows, fading from the
// start fade by the step each frame until 255.
void SpawnScreenFlash(ScreenColor colour, int32_t startFade, double fadeStep, int32_t layer);

// Behaviours and draws.
void CloudPuffUpdate(CMover* puff);
void DrawCloudPuffTinted(CMover* puff);
void LightningFade(CMover* bolt);
void DrawLightning(CMover* bolt);
void WarningBannerUpdate(CMover* banner);
void WarningBannerExit(CMover* banner);
void DrawWarningBanner(CMover* banner);
void BreakBannerMove(CMover* banner);
void ScreenFlashUpdate(CMover* flash);
void DrawScreenFlash(CMover* flash);
