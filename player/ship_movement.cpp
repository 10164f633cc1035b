#include "core/common_assets.h"
#include "core/field.h"
#include "core/input.h"
#include "core/my_ship.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/world.h"
#include "player/break_modes.h"
#include "player/shots.h"
#include "presentation/particles.h"

namespace {

constexpr double DIAGONAL_DIVISOR = 1.3;
constexpr int32_t SIGHT_GROWTH = 16;
constexpr int32_t SIGHT_MAX = 300;
constexpr int32_t SIGHT_IDLE = 40;
// The walls of the ship's area; its box must stay inside them.
constexpr double WALL_LEFT = 170, WALL_RIGHT = 550, WALL_TOP = 50, WALL_BOTTOM = 460;

// The first speed pair of the break state's two (the second is with lock).
int32_t SpeedPairBase(int32_t breakState) {
    return breakState == BREAK_MODE ? 2 : breakState == DOUBLE_BREAK_MODE ? 4 : 0;
}

void BecomeInvincible(CMyShip* ship, int32_t timer) {
    ship->drawRoutine = DrawShipAura;
    ship->processRoutine = ShipInvinciblePhase;
    ship->hitRoutine = IgnoreShipHit;
    ship->timer = timer;
}

// The break and burst controllers live in the bursts pool; with no room for
// one, the button must not spend the gauge or change the break state.
bool BurstsHaveRoom() { return AllocObject(gameWorld.bursts) != nullptr; }

void PressBreak(CMyShip* ship) {
    if (gameMode != MODE_SIMPLE && ship->breakGauge == GAUGE_FULL) {
        if (!BurstsHaveRoom()) return;
        ship->breakGauge = 0;
        if (ship->breakState != BREAK_OFF) {
            ship->breakState = DOUBLE_BREAK_STARTING;
            StartDoubleBreak();
        } else {
            ship->breakState = BREAK_STARTING;
            StartBreakMode(BREAK_DURATION);
        }
        BecomeInvincible(ship, 0);
    } else if (ship->breakGauge >= GAUGE_HALF && ship->breakState != BREAK_STARTING &&
               ship->breakState != DOUBLE_BREAK_STARTING && ship->burstActive == 0) {
        if (!BurstsHaveRoom()) return;
        ship->breakGauge -= GAUGE_HALF;
        ship->burstActive = 1;
        StartBreakBurst(BURST_TIMER);
        BecomeInvincible(ship, 120);
    }
}

// One axis of the bank counter: +1 moving one way, -1 the other, else toward 0.
int32_t CountBank(int32_t counter, double v) {
    if (v > 0) return counter + 1;
    if (v < 0) return counter - 1;
    return counter > 0 ? counter - 1 : counter < 0 ? counter + 1 : 0;
}

void BankSideways(CMyShip* s) {
    if (s->bankCounterX != 0) {
        if (s->bankCounterX >= s->bankDelay) {
            s->bankCounterX = 0;
            if (s->bankX != 5) {
                s->bankX++;
                s->imageIndex++;
            }
        } else if (s->bankCounterX <= -s->bankDelay) {
            s->bankCounterX = 0;
            if (s->bankX != -5) {
                s->bankX--;
                s->imageIndex--;
            }
        }
    } else if (s->bankX > 0) {
        s->bankCounterX = s->bankDelay - 1;
        s->bankX--;
        s->imageIndex--;
    } else if (s->bankX < 0) {
        s->bankCounterX = 1 - s->bankDelay;
        s->bankX++;
        s->imageIndex++;
    }
}

// Moving down tilts toward row 4, moving up toward row 0.
void Tilt(CMyShip* s) {
    if (s->bankCounterY == 0) {
        if (s->bankY > 0) {
            s->bankCounterY = s->bankDelay - 1;
            s->bankY--;
            s->imageIndex -= 11;
        } else if (s->bankY < 0) {
            s->bankCounterY = 1 - s->bankDelay;
            s->bankY++;
            s->imageIndex += 11;
        }
    } else if (s->bankCounterY == s->bankDelay) {
        s->bankCounterY = 0;
        if (s->bankY != 2) {
            s->bankY++;
            s->imageIndex += 11;
        }
    } else if (s->bankCounterY == -s->bankDelay) {
        s->bankCounterY = 0;
        if (s->bankY != -2) {
            s->bankY--;
            s->imageIndex -= 11;
        }
    }
}

// Three sparks a step below the ship while a break runs.
void SpawnBreakSparks(const CMyShip* s) {
    struct BreakSpark {
        double v;
        int32_t r;
        double scale;
    };
    static constexpr BreakSpark sparks[2][3] = {
        {{6, 24, 0.8}, {5, 14, 0.7}, {8, 20, 0.5}}, // ship types 0 and 2
        {{6, 25, 0.8}, {5, 14, 0.8}, {8, 25, 0.8}}, // ship type 1
    };
    const bool type1 = s->shipType == 1;
    ImageHandle* images = type1 ? particle01 : particle03;
    for (const BreakSpark& spark : sparks[type1]) {
        const int32_t r = RandomRange(-spark.r, spark.r);
        SpawnSpark(s->x + r, s->y + 5, 0, spark.v, 0, 0.9, spark.scale, images);
    }
}

} // namespace

void CMyShip::HandleInput() {
    frameFireRoutine = NoFire;
    const InputBits word = inputBits;
    const int32_t pair = SpeedPairBase(breakState);
    if (word & lockMask) {
        lockMode = 1;
        vx = speedPairs[pair + 1].x;
        vy = speedPairs[pair + 1].y;
        if (word & shotMask) frameFireRoutine = lockFireRoutine;
        if (lasersInFlight + lockedCount < lockCapacity) lockSightRadius += SIGHT_GROWTH;
        else lockSightRadius = 0;
        UpdateLocks();
        if (lockSightRadius > SIGHT_MAX) lockSightRadius = SIGHT_MAX;
        if (LOCK_INTERVAL > 0) LOCK_INTERVAL--;
    } else {
        vx = speedPairs[pair].x;
        vy = speedPairs[pair].y;
        if (word & shotMask) frameFireRoutine = fireRoutine;
        // Letting go of the lock button fires the release volley instead.
        if (lockMode == 1 && lockedCount > 0) frameFireRoutine = lockReleaseRoutine;
        lockMode = 0;
        lockSightRadius = SIGHT_IDLE;
    }
    // No edge test: a held button acts as soon as its conditions hold.
    if ((word & breakMask) && gameWorld.stageContext.stagePhase != PHASE_STAGE_CLEAR) PressBreak(this);
    if (breakState == BREAK_STARTING) {
        vx *= 0.7;
        vy *= 0.7;
    } else if (breakState == DOUBLE_BREAK_STARTING) {
        vx *= 0.4;
        vy *= 0.4;
    }
    lockedCount = int32_t(lockList.size());
}

void CMyShip::ReadMoveKeys() {
    const InputBits word = inputBits;
    const bool vertical = word & (PAD_UP | PAD_DOWN);
    const bool horizontal = word & (PAD_LEFT | PAD_RIGHT);
    // Left wins over right, up over down.
    if (word & PAD_LEFT) vx = vertical ? -vx / DIAGONAL_DIVISOR : -vx;
    else if (word & PAD_RIGHT) vx = vertical ? vx / DIAGONAL_DIVISOR : vx;
    else vx = 0;
    if (word & PAD_UP) vy = horizontal ? -vy / DIAGONAL_DIVISOR : -vy;
    else if (word & PAD_DOWN) vy = horizontal ? vy / DIAGONAL_DIVISOR : vy;
    else vy = 0;

    if ((vx != 0 || vy != 0) && lockMode != 1) {
        trailX[trailIndex] = x;
        trailY[trailIndex] = y;
        trailIndex = (trailIndex + 1) % 60;
    }
}

void CMyShip::UpdateStep() {
    bankCounterX = CountBank(bankCounterX, vx);
    bankCounterY = CountBank(bankCounterY, vy);

    // A step that would leave the area is refused on that axis, not shortened.
    if (x + vx < WALL_LEFT + boxLeft || x + vx > WALL_RIGHT - boxRight) vx = 0;
    if (y + vy < WALL_TOP + boxTop || y + vy > WALL_BOTTOM - boxBottom) vy = 0;
    x += vx;
    y += vy;
    age++;

    // While locking, the trail travels with the ship.
    if (lockMode == 1) {
        for (int i = 0; i < 60; i++) {
            trailX[i] += vx;
            trailY[i] += vy;
        }
    }

    directionIndex = imageIndex % (imageCount / animFrames);
    BankSideways(this);
    Tilt(this);
    if (shipType == 2) imageIndex = directionIndex = age % 8;

    if (breakState >= BREAK_MODE) SpawnBreakSparks(this);
    if (shotCooldown > 0) shotCooldown--;

    StageContext& stage = gameWorld.stageContext;
    stage.scrollVX_ms = 0;
    if (stage.followShip == 1) stage.scrollVX_ms = -vx / 3;

    const int32_t phase = stage.stagePhase;
    // A boss fight outside a stage (no stage number yet) decays as in stage 1.
    const int32_t stageDivisor = currentStage > 0 ? currentStage : 1;
    const int32_t decay = phase == PHASE_BOSS ? multiplier / 100 / stageDivisor : multiplier / 100;
    AddMultiplier(-decay - 1);

    if (gameMode == MODE_SIMPLE && breakGauge == GAUGE_FULL) {
        const bool held = phase == PHASE_MIDBOSS || phase == PHASE_BOSS ||
                          (phase == PHASE_STAGE_CLEAR && currentStage != 6);
        if (!held) AddScore(starTotal / 2000 * 10);
    }
}
