// A fresh world and a seeded generator for driving the effect spawners and
// their behaviours step by step, without the frame loop; and a count of the
// generator draws a call makes.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "core/field.h"
#include "core/run_state.h"
#include "core/world.h"
#include "platform/random.h"

// How many numbers the call took from the generator (each draw takes one).
inline int DrawsMadeBy(const std::function<void()>& call) {
    constexpr uint32_t SEED = 4242;
    constexpr int MOST = 20000;
    static std::vector<int32_t> sequence;
    if (sequence.empty()) {
        SeedRandom(SEED);
        for (int i = 0; i < MOST; i++) sequence.push_back(RandomUpTo(1 << 30));
    }
    SeedRandom(SEED);
    call();
    const int32_t next = RandomUpTo(1 << 30);
    for (int n = 0; n < MOST; n++)
        if (sequence[n] == next) return n;
    return -1;
}

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        ResetWorld();
        gameWorld.stageContext.Reset();
        ResetFieldState();
        currentStage = 1;
        gameWorld.playerShip.Init(0);
        SeedRandom(1);
    }

    // The next InitFull gives this serial number.
    static void NextSerial(int32_t serial) { moverSerial = serial - 1; }

    static void Step(CMover* o, int n = 1) {
        for (int i = 0; i < n && o->IsActive(); i++) o->update(o);
    }
    // Updates until the object is gone; the number of updates it took.
    static int Lifetime(CMover* o, int cap = 5000) {
        int n = 0;
        while (o->IsActive() && n < cap) {
            o->update(o);
            n++;
        }
        return n;
    }

    template <class T, size_t N>
    static void Fill(T (&pool)[N]) {
        for (T& slot : pool) slot.active = 1;
    }
    template <class T, size_t N>
    static int Count(T (&pool)[N], MoverRoutine draw) {
        int n = 0;
        for (T& slot : pool) n += slot.IsActive() && slot.draw == draw;
        return n;
    }
};
