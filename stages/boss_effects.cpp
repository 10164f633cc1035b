#include "stages/boss_effects.h"

#include "core/common_assets.h"
#include "core/field.h"
#include "core/sound_shortcuts.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"

void SmokePuffs(const CMover* o, const SmokePuff* puffs, int32_t count, double vy) {
    for (int32_t i = 0; i < count; i++)
        SpawnFireSmoke(o->x + puffs[i].dx, o->y + puffs[i].dy, 0, vy, puffs[i].scale, 18);
}

void BurstsAround(const CMover* o, int32_t layer, bool centreFirst) {
    if (centreFirst) SpawnExplosionBurst(o->x, o->y, o->vx, o->vy, layer);
    for (const BlastOffset& p : kBurstCorners)
        SpawnExplosionBurst(o->x + p.dx, o->y + p.dy, o->vx, o->vy, layer);
    if (!centreFirst) SpawnExplosionBurst(o->x, o->y, o->vx, o->vy, layer);
}

void DebrisAround(const CMover* o, ImageHandle* images, int32_t centreCount, double centreScale,
                  int32_t diagonalCount) {
    ScatterParticlesXY(o->x, o->y, 8, 8, 1, 1, centreScale, images, 1, centreCount);
    for (const BlastOffset& p : kDiagonals)
        ScatterParticlesXY(o->x + p.dx, o->y + p.dy, 5, 5, 1, 1, 1, images, 1, diagonalCount);
}

void RingFlash(const CMover* o, int32_t layer, double ring1, double ring2,
               std::initializer_list<double> bursts) {
    SpawnEffect(o->x, o->y, redRing, 5, layer, ring1, EffectGrowFade);
    SpawnEffect(o->x, o->y, redRing, 5, layer, ring2, EffectGrowFade);
    for (const double s : bursts) SpawnEffectBright(o->x, o->y, redRing, 4, layer, s, EffectBurst);
}

void PlayBlastSounds(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; i++) PlaySe(enemyBlastSounds[i]);
}

void FlingExplosions(const CMover* o, int32_t count, int32_t speed, int32_t layer) {
    for (int32_t i = 0; i < count; i++) {
        const int32_t period = RandomRange(1, 4);
        const double scale = RandomRange(10, 1) / 10.0;
        const int32_t vy = RandomRange(speed, -speed);
        const int32_t vx = RandomRange(speed, -speed);
        const int32_t dy = RandomRange(20, -20);
        const int32_t dx = RandomRange(20, -20);
        SpawnExplosion(o->x + dx, o->y + dy, vx, vy, scale, period, layer, blast01);
    }
}
