// The real game stepped frame by frame through its loop with the pad as the
// input source, so a script gives whole input words; the front-end tests and
// the play benchmark drive it the same way.
#pragma once
#include <cstddef>
#include <functional>
#include "core/input.h"
#include "core/main_loop.h"
#include "core/my_ship.h"
#include "core/world.h"
#include "frontend/mode_select.h"
#include "frontend/title_menu.h"
#include "platform/testing.h"

// The pad toward (x, y), still within slack of it on each axis.
inline InputBits SteerTo(double x, double y, double slack) {
    const CMyShip& ship = gameWorld.playerShip;
    InputBits bits = 0;
    if (ship.x < x - slack) bits |= PAD_RIGHT;
    if (ship.x > x + slack) bits |= PAD_LEFT;
    if (ship.y < y - slack) bits |= PAD_DOWN;
    if (ship.y > y + slack) bits |= PAD_UP;
    return bits;
}

struct FrontEndDriver {
    // One frame of the real loop; the play benchmark times it.
    static inline bool (*runFrame)() = RunMainLoopFrame;
    static bool Frame() { return runFrame(); }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    static void Hold(InputBits bits) { plat::test::SetPadBits(bits); }
    // Released for a frame, then pressed for one frame, then released.
    static void Tap(InputBits bits) {
        Hold(0);
        Frame();
        Hold(bits);
        Frame();
        Hold(0);
    }
    // n presses of a key, each held for one frame and followed by the ten
    // frames of the menu repeat delay.
    static void Step(InputBits key, int n) {
        for (int i = 0; i < n; i++) {
            Hold(key);
            Frame();
            Hold(0);
            Frames(10);
        }
    }
    static void Down(int n) { Step(PAD_DOWN, n); }
    static void Up(int n) { Step(PAD_UP, n); }
    static void Right(int n) { Step(PAD_RIGHT, n); }
    static void Left(int n) { Step(PAD_LEFT, n); }
    // Frames until the condition holds; false when it never did.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; i++) {
            if (done()) return true;
            if (!Frame()) return done();
        }
        return done();
    }

    // The object serving the main menu and its sub-screens, or nullptr.
    static CMover* TitleMenu() {
        for (CMover& o : gameWorld.groundParts)
            if (o.IsActive() && o.layer == 3) return &o;
        return nullptr;
    }
    static CMover* FirstActive(CMover* pool, size_t n, MoverRoutine update) {
        for (size_t i = 0; i < n; i++)
            if (pool[i].IsActive() && pool[i].update == update) return &pool[i];
        return nullptr;
    }
    template <size_t N>
    static CMover* Find(CMover (&pool)[N], MoverRoutine update) {
        return FirstActive(pool, N, update);
    }

    // From the title to an open main menu taking input.
    static bool ReachMainMenu() {
        return RunUntil([] { return TitleMenu() && TitleMenu()->update == UpdateMainMenu; }, 600);
    }

    // From the main menu: start a game, take the first mode (ORIGINAL) and
    // the first ship (type 0); the run then loads.
    static bool ChooseOriginalAndFirstShip() {
        constexpr InputBits shot = PAD_BUTTON1;
        Tap(shot);
        CMover* select = nullptr;
        if (!RunUntil([&] { return (select = Find(gameWorld.screenObjects, UpdateModeSelect)) != nullptr; }, 300))
            return false;
        if (!RunUntil([&] { return select->age >= 120; }, 200)) return false;
        Tap(shot);
        if (!RunUntil([&] { return select->update == UpdateShipSelect && select->age >= 120; }, 300)) return false;
        Tap(shot);
        return true;
    }
};
