/*
 * Step routines for the stage's walking ground enemies, each called once per step and keyed
 * entirely on the walker's age. Each turn program runs Stage3PathFirstFrame, which at age 1 sets
 * layer, zero altitude and a shadow, then walks, then applies its own turn windows, untouchable
 * spans and vanish age. The stop programs freeze a walker at a set age by zeroing its velocity and
 * giving its animation a period that never comes round. The emerge programs keep a walker
 * untouchable for its first 100 steps.
 */
#include "stages/stage3_paths.h"

#include "core/angles.h"
#include "core/field.h"
#include "core/movement.h"
#include "presentation/shadows_marks.h"
#include "stages/path_steps.h"

namespace {

// A walk animation period that never comes round: the walker stands.
constexpr double FROZEN_WALK = 99999;

void Walk(CMover* w) { BobInWindow(w, 0, 1000); }

// Walks on each step before the given age and stops only on the step equal to it. Later steps do
// nothing, so the walker stays stopped.
void StopAt(CMover* w, int32_t age) {
    if (w->age < age) Walk(w);
    if (w->age != age) return;
    w->vx = w->vy = 0;
    w->animPeriod = FROZEN_WALK;
}

// The head of every turn program: first-step set-up, the layer where it is
// kept every step, and the walk.
void TurnProgram(CMover* w, int32_t layer, bool keepLayer) {
    Stage3PathFirstFrame(w, layer);
    // When keepLayer is false, the layer is set only at age 1 by Stage3PathFirstFrame and is not
    // forced again afterwards.
    if (keepLayer) w->layer = layer;
    Walk(w);
}

bool Between(const CMover* w, int32_t from, int32_t to) { return from <= w->age && w->age <= to; }

void VanishAfter(CMover* w, int32_t age) {
    if (w->age > age) w->Vanish();
}

// Sets layer 3 on every step and makes the walker untouchable before age 100. When degrees is not
// 0, it adds a turn window over ages 160 to 200. It removes the walker from vanishAge on, and a
// vanishAge of 0 never removes it.
void Emerge(CMover* w, double degrees, int32_t vanishAge) {
    Walk(w);
    w->layer = 3;
    Untouchable(w, w->age < 100);
    if (degrees != 0) TurnDuring(w, {{degrees, 160, 200}});
    if (vanishAge > 0 && w->age >= vanishAge) w->Vanish();
}

} // namespace

// Acts only at age 1, so the shadow is attached once.
void Stage3PathFirstFrame(CMover* w, int32_t layer) {
    if (w->age != 1) return;
    w->layer = layer;
    w->altitude = 0;
    AttachShadow(w, 1.0, layer);
}

// Unlike StopAt, this bobs only within ages 0 to 190 and keeps layer 7 and a walk period of 5
// until it stops.
void Stage3PathStopAt190(CMover* w) {
    w->layer = 7;
    if (w->age < 190) {
        BobInWindow(w, 0, 190);
        w->animPeriod = 5.0;
    }
    if (w->age == 190) {
        w->vx = w->vy = 0;
        w->animPeriod = FROZEN_WALK;
    }
}

void Stage3PathStopAt100(CMover* w) { StopAt(w, 100); }
void Stage3PathStopAt50(CMover* w) { StopAt(w, 50); }

void Stage3PathSideDrift(CMover* w) {
    Walk(w);
    TurnDuring(w, {{1, 160, 200}});
    const int32_t r = RandomRange(-20, 20); // drawn on every step, used on two
    // With r between -20 and 20, the heading turns by -2.0 to 2.0 degrees.
    TurnHeadingDuring(w, DegToRadF(r / 10.0), 160, 161);
    if (w->age == 350) w->Vanish();
}

void Stage3PathTurns01(CMover* w) {
    TurnProgram(w, 3, true);
    TurnDuring(w, {{-1, 70, 85}, {1, 175, 180}, {-1, 270, 285}, {1, 305, 312}, {-1, 350, 357}});
}

void Stage3PathTurns02(CMover* w) {
    TurnProgram(w, 3, true);
    Untouchable(w, Between(w, 129, 169));
    TurnDuring(w, {{-1, 50, 60}, {-1, 115, 123}, {0.2, 215, 250}, {1, 310, 320}, {1, 345, 370}});
}

void Stage3PathTurns03(CMover* w) {
    TurnProgram(w, 3, true);
    Untouchable(w, Between(w, 241, 316));
    TurnDuring(w, {{-1, 145, 160}});
}

void Stage3PathTurns04(CMover* w) {
    TurnProgram(w, 5, true);
    TurnDuring(w, {{1, 140, 145}, {-1, 190, 210}, {1, 220, 225}, {-1, 240, 255}});
}

void Stage3PathTurns05(CMover* w) {
    TurnProgram(w, 3, true);
    Untouchable(w, w->age < 40);
    TurnDuring(w, {{-1, 80, 90}, {1, 135, 140}, {-1, 200, 203}, {-1, 235, 238}, {1, 365, 375},
                   {-1, 460, 465}, {-1, 480, 490}});
}

void Stage3PathTurns06(CMover* w) {
    TurnProgram(w, 3, true);
    Untouchable(w, w->age < 100 || Between(w, 231, 304));
    TurnDuring(w, {{-1, 230, 240}, {-1, 365, 405}});
}

void Stage3PathTurns07(CMover* w) {
    TurnProgram(w, 5, true);
    TurnDuring(w, {{0.1, 150, 250}, {1, 295, 310}});
}

void Stage3PathTurns08(CMover* w) {
    TurnProgram(w, 5, true);
    TurnDuring(w, {{1, 250, 263}, {-1, 330, 333}});
}

void Stage3PathTurns09(CMover* w) {
    TurnProgram(w, 5, false);
    TurnDuring(w, {{1, 100, 110}, {-1, 200, 220}, {1, 300, 310}, {-1, 330, 340}});
    VanishAfter(w, 450);
}

void Stage3PathTurns10(CMover* w) {
    TurnProgram(w, 5, false);
    TurnDuring(w, {{-1, 60, 100}, {1, 180, 210}, {1, 300, 330}});
    VanishAfter(w, 450);
}

void Stage3PathTurns11(CMover* w) {
    TurnProgram(w, 5, false);
    if (w->age >= 429) w->hitMode = HIT_NONE; // never cleared
    TurnDuring(w, {{-1, 70, 130}, {-1, 180, 258}, {-2, 370, 425}});
    VanishAfter(w, 460);
}

void Stage3PathTurns12(CMover* w) {
    TurnProgram(w, 5, false);
    TurnDuring(w, {{-1, 40, 110}, {-1, 150, 210}, {-2, 210, 230}});
    VanishAfter(w, 320);
}

void Stage3PathTurns13(CMover* w) {
    TurnProgram(w, 5, false);
    TurnDuring(w, {{-1, 30, 170}, {-1, 215, 245}});
    VanishAfter(w, 290);
}

void Stage3PathEmerge01(CMover* w) { Emerge(w, -1, 350); }
void Stage3PathEmerge02(CMover* w) { Emerge(w, -0.5, 800); }
void Stage3PathEmerge03(CMover* w) { Emerge(w, 0.5, 800); }
void Stage3PathEmerge04(CMover* w) { Emerge(w, 1, 350); }
void Stage3PathEmerge05(CMover* w) { Emerge(w, 0, 0); }
