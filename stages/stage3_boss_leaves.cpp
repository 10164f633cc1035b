// The twelve leaf pods around the stage 3 boss's core (and the opened
// stage-5 hatch cannon's): they circle the ring centre on an ellipse and can
// be shot and locked. Each one destroyed pays its own reward, takes a
// twentieth of the body's life (never the last of it), shortens the body's
// volley intervals, speeds up the core's bursts and, in stage 3, knocks the
// body away; the rest burst unpaid when the body sinks or dies.
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/movement.h"
#include "core/run_state.h"
#include "core/sound_shortcuts.h"
#include "core/stage_assets.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "platform/trig.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "presentation/shadows_marks.h"
#include "stages/stage3_boss_moves.h"
#include "stages/stage3_objects.h"

namespace {

constexpr int32_t BOSS_STAGE = 3;
constexpr int32_t HATCH_STAGE = 5;
constexpr double QUARTER_TURN_F = 1.5707963705062866;
constexpr double RING_WIDTH = 115;
constexpr double RING_HEIGHT = 95;

struct StartFrame {
    int32_t degrees, frame;
};

struct LeafKind {
    ImageHandle* images;
    int32_t life, otherStageLife, score, items;
    int32_t boxLeft, boxRight, boxTop, boxBottom;
    StartFrame starts[6];
    double knockBack;
};

const LeafKind& Leaf01() {
    static const LeafKind k{leaf01, 44000, 4000, 10000, 30, 20, 20, 5, 35,
                            {{30, 22}, {90, 16}, {150, 11}, {210, 5}, {270, 0}, {330, 27}},
                            0.8};
    return k;
}

const LeafKind& Leaf02() {
    static const LeafKind k{leaf02, 28000, 3000, 8000, 25, 16, 16, 6, 26,
                            {{0, 24}, {60, 19}, {120, 13}, {180, 8}, {240, 2}, {300, 30}},
                            0.6};
    return k;
}

const LeafKind& KindOf(const CMover* pod) { return pod->images == leaf01 ? Leaf01() : Leaf02(); }

void SpawnLeaf(CMover* body, double dx, double dy, int32_t a, const LeafKind& kind) {
    CEnemy* p = AllocObject(gameWorld.airEnemies, true);
    if (!p) return;
    p->Init(body->x, body->y, 0, 0, kind.images);
    p->layer = 17;
    p->SetLife(currentStage == BOSS_STAGE ? kind.life : kind.otherStageLife);
    p->scoreValue = kind.score;
    p->scoreValue2 = 400;
    p->itemDrops = kind.items;
    p->parent = body;
    p->animFrames = 1;
    p->imageCount = 32;
    p->animPeriod = 1;
    p->factorX = dx;
    p->factorY = dy;
    p->angularSpeed = DegToRadF(0.01);
    p->angle = -DegToRad(a - 90);
    p->boxLeft = kind.boxLeft;
    p->boxRight = kind.boxRight;
    p->boxTop = kind.boxTop;
    p->boxBottom = kind.boxBottom;
    p->imageIndex = 0;
    for (const StartFrame& s : kind.starts)
        if (s.degrees == a) p->imageIndex = s.frame;
    p->update = Stage3BossLeafFollow;
    p->draw = DrawObjectDamaged;
    p->onDestroyed = Stage3BossLeafDestroyed;
    if (currentStage != HATCH_STAGE) AttachTargetMark(p, 0, 20);
}

void Burst(CMover* p) {
    SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 18);
    SpawnExplosionBurst(p->x, p->y, p->vx, p->vy, 18);
    SpawnEffect(p->x, p->y, redRing, 3, 18, 0.6, EffectGrowFade);
    SpawnEffectBright(p->x, p->y, redRing, 4, 18, 0.3, EffectBurst);
    SpawnEffectBright(p->x, p->y, redRing, 4, 18, 0.3, EffectBurst);
    ScatterParticlesXY(p->x, p->y, 8, 8, 1, 1, 1.5, hahen_parts01, 1, 10);
    ScatterParticlesXY(p->x, p->y, 5, 5, 1, 1, 1.0, hahen_silver, 1, 16);
}

void SpinStep(CMover* p) {
    static const SpinWindow kSpin[4] = {{1000, DegToRadF(0.003), DegToRad(3)},
                                        {1500, -DegToRadF(0.006), DegToRad(-3)},
                                        {2500, -DegToRadF(0.003), DegToRad(-3)},
                                        {3000, DegToRadF(0.006), DegToRad(3)}};
    Spin(p, kSpin);
}

} // namespace

void SpawnStage3BossLeaf01(CMover* body, double dx, double dy, int32_t a) {
    SpawnLeaf(body, dx, dy, a, Leaf01());
}

void SpawnStage3BossLeaf02(CMover* body, double dx, double dy, int32_t a) {
    SpawnLeaf(body, dx, dy, a, Leaf02());
}

void Stage3BossLeafFollow(CMover* p) {
    const CMover* body = p->parent;
    if (currentStage == HATCH_STAGE && !body->IsActive()) {
        p->Vanish();
        return;
    }
    p->Turn(p->angularSpeed);
    SpinStep(p); // the pods spawn in one step, so the ring turns as one
    p->x = body->x + p->factorX + RING_WIDTH * Sin(p->angle);
    p->y = body->y + p->factorY + RING_HEIGHT * Cos(p->angle);
    // The image steps toward the ring direction a quarter turn on.
    p->angle += QUARTER_TURN_F;
    TurnFrameTowardAngle(p);
    p->angle -= QUARTER_TURN_F;
    p->Move(2048, 2048, 2048, false, true);
    p->hitMode = body->hitMode;
    if (body->update == Stage3BossLoopBackground || body->life < 1) {
        Burst(p); // unpaid
        p->Vanish();
    }
}

void Stage3BossLeafDestroyed(CMover* p) {
    CMover* body = p->parent;
    body->life -= body->life / 20; // a body with life keeps at least 1
    body->factorX += 4;
    if (currentStage == BOSS_STAGE) {
        const double k = KindOf(p).knockBack;
        const double away = DegToRad(270) - p->angle;
        body->vx += Cos(away) * k;
        body->vy += Sin(away) * k;
    }
    p->boxLeft *= 3;
    p->boxRight *= 3;
    p->boxTop *= 3;
    p->boxBottom *= 3;
    p->hitMode = HIT_NONE;
    PlaySe(blastSounds[9]);  // bigTank01/don06
    PlaySe(blastSounds[10]); // bigTank01/don08
    Burst(p);
    StartScreenShake(10, 1);
    p->KillRewarded(true);
}
