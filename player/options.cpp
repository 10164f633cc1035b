/*
 * Places the options each step. Activate hands out the next index from the ship's optionCount, and
 * Init picks the mover by ship type. OptionFormationMove steers toward a slot offset from the
 * ship, chosen by break state and lock mode, through SeekPoint. OptionTrailMove instead copies a
 * position from the ship's 60-entry trail ring. OptionReappear hides an option for a while and
 * then hands it back to its mover.
 */
#include "player/options.h"

#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/movement.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "core/world_draw.h"
#include "presentation/explosions.h"
#include "presentation/shadows_marks.h"

namespace {

struct Offset {
    double x, y;
};

// Slots around the ship per option index.
constexpr Offset NormalFormation[10] = {{35, 5},   {-35, 5},  {50, 20},  {-50, 20}, {70, -20},
                                        {-70, -20}, {90, 15}, {-90, 15}, {110, -5}, {-110, -5}};
constexpr Offset LockFormation[10] = {{28, -46},  {-26, -46}, {45, -30}, {-43, -30}, {62, -25},
                                      {-60, -25}, {77, 10},   {-75, 10}, {92, -10}, {-90, -10}};
constexpr Offset BreakFormation[10] = {{56, 5},    {-54, 5},  {89, 20},   {-87, 20}, {100, -20},
                                       {-98, -20}, {120, 15}, {-118, 15}, {140, -5}, {-138, -5}};

// Firing angles in whole degrees (270 is straight up). At most six options
// are in use; the unused entries fire straight up.
constexpr int32_t OptionAnglesNormal[10] = {272, 268, 275, 265, 280, 260, 270, 270, 270, 270};
constexpr int32_t OptionAnglesType3[10] = {276, 264, 286, 254, 270, 270, 270, 270, 270, 270};
constexpr int32_t OptionAnglesLock[10] = {269, 271, 268, 272, 267, 273, 272, 268, 271, 269};

constexpr int32_t REAPPEAR_STEPS = 100;

void Follow(COption* o, double sx, double sy, const Offset& slot, double step,
            const int32_t* angles) {
    const CMyShip& s = Ship();
    // The slot is scaled per axis. For type 2 in lock mode at index 0, the target is 14 pixels
    // right of and 55.2 above the ship (0.5 × 28, 1.2 × −46).
    o->SeekPoint(s.x + sx * slot.x, s.y + sy * slot.y, step);
    if (angles) o->angle = DegToRad(angles[o->index]);
}

} // namespace

void COption::Init(int32_t i) {
    const CMyShip& s = Ship();
    const bool trail = s.shipType == 1;
    CMover::Init(0, 0, 0, 0, trail ? option02 : option01);
    x = s.x;
    y = s.y;
    imageCount = 128;
    animFrames = 4;
    animPeriod = 4;
    imageIndex = 0;
    angle = DegToRad(270);
    scale = 1;
    lockCount = 0;
    index = i;
    draw = DrawOption;
    shadowImages = trail ? option02_shadow : option01_shadow;
    optionProcess = trail ? OptionTrailMove : OptionFormationMove;
    // Type 0's even options spin the other way.
    if (s.shipType == 0 && i % 2 == 0) animPeriod = -4;
}

void COption::Activate() {
    CMyShip& s = gameWorld.playerShip;
    // The index is the count before this option, so the first option gets 0.
    const int32_t i = s.optionCount++;
    Init(i);
    AttachShipShadow(this, 0.4, 0, 0, 0);
    altitude = s.altitude;
}

void COption::SeekPoint(double tx, double ty, double step) {
    const double dx = tx - x, dy = ty - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // A step longer than the distance lands exactly on the point. This branch also takes a zero
    // distance whenever step is positive, so there is no division by zero. At a distance of 20
    // with step 8, the option moves 8 toward the point.
    if (step > d) {
        vx = dx;
        vy = dy;
    } else {
        vx = step * dx / d;
        vy = step * dy / d;
    }
    // The direction frame turns toward the mirrored angle; the angle stays.
    angle = PI_F - angle;
    TurnFrameTowardAngle(this);
    angle = PI_F - angle;
    Move(512, 512, 512, false, true);
    const StageContext& stage = gameWorld.stageContext;
    x -= stage.scrollVX + stage.scrollVX_ms; // options ignore both drifts
    // With 128 images this gives directions 0 to 3.
    directionIndex = imageIndex / 32;
}

void OptionFormationMove(COption* o) {
    const CMyShip& s = Ship();
    const int32_t i = o->index;
    const bool type2 = s.shipType == 2;
    const bool lock = s.lockMode == 1;
    const int32_t state = s.breakState;
    // Break starting comes first and passes no angles, so the firing angles stay as they were.
    // Only normal flight uses the slower step of 5.
    if (state == BREAK_STARTING) {
        Follow(o, 1, 1, LockFormation[i], 8, nullptr);
    } else if (lock) {
        Follow(o, type2 ? 0.5 : 1, type2 ? 1.2 : 1, LockFormation[i], 8, OptionAnglesLock);
    } else if (state == BREAK_OFF) {
        Follow(o, type2 ? 1.5 : 1, 1, NormalFormation[i], 5,
               type2 ? OptionAnglesType3 : OptionAnglesNormal);
    } else {
        Follow(o, type2 ? 1.2 : 1, 1, BreakFormation[i], 8,
               type2 ? OptionAnglesType3 : OptionAnglesNormal);
    }
}

void OptionTrailMove(COption* o) {
    const CMyShip& s = Ship();
    if (s.lockMode == 1) {
        // The trail is frozen and shifted with the ship: move with it.
        const StageContext& stage = gameWorld.stageContext;
        o->vx = s.vx - stage.scrollVX_ms - stage.scrollVX;
        o->vy = s.vy;
    } else {
        // Option i sits 10 (i + 1) recorded positions behind the newest.
        const int32_t k = ((s.trailIndex - 10 * o->index + 50) % 60 + 60) % 60;
        o->x = s.trailX[k];
        o->y = s.trailY[k];
        o->vx = o->vy = 0;
    }
    o->Move(65536, 65536, 65536, false, true);
    o->directionIndex = o->imageIndex / 32;
}

void OptionReappear(COption* o) {
    o->timer++;
    // Options burst one after another: option 0 at step 15 and each next option 5 steps later. All
    // of them return together at step 100.
    if (o->timer == 5 * o->index + 15) {
        SpawnOverlayExplosion(o->x, o->y, o->vx, o->vy);
        o->draw = DoNothing;
    }
    if (o->timer == REAPPEAR_STEPS) {
        o->optionProcess = Ship().shipType == 1 ? OptionTrailMove : OptionFormationMove;
        o->draw = DrawOption;
        o->timer = 0;
    }
}

void OptionIdle(COption*) {}

void DrawOption(CMover* o) { DrawObjectShaken(o); }
