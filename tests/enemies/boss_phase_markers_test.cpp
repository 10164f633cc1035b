// Damage-phase markers: where their notches sit, when they show, and which
// phase routine the owner is left with after a step's damage.
#include <gtest/gtest.h>

#include <vector>
#include "core/world.h"
#include "core/world_draw.h"
#include "enemies/boss_phase_markers.h"
#include "presentation/effect_sprites.h"

namespace {

std::vector<int> reached; // which test routine fired, in order

void PhaseA(CMover*) {}
void PhaseB(CMover*) {}
void OwnerStep(CMover*) {}

template <int N, MoverRoutine phase>
void Reached(CMover* marker) {
    reached.push_back(N);
    BurstBossPhaseMarker(marker);
    marker->parent->update = phase;
}

class BossPhaseMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        reached.clear();
        owner = &gameWorld.bosses[0];
        owner->Init(360, 100, 0, 0, nullptr);
        owner->SetLife(730000);
        owner->update = OwnerStep;
    }
    void TearDown() override { ResetWorld(); }

    // One pass of the screen objects, as the world update makes it.
    static void StepMarkers() {
        for (CMover& o : gameWorld.screenObjects)
            if (o.IsActive()) o.update(&o);
    }
    static int Sparks() {
        int n = 0;
        for (const CMover& o : gameWorld.screenObjects) n += o.IsActive() && o.update == EffectSwell;
        return n;
    }
    static int Markers() {
        int n = 0;
        for (const CMover& o : gameWorld.screenObjects) n += o.IsActive() && o.update == UpdateBossPhaseMarker;
        return n;
    }

    CMover* owner = nullptr;
};

TEST_F(BossPhaseMarkers, NotchesOfEveryOwnerAndMode) {
    struct Row {
        int32_t maxLife, threshold, x;
    };
    // The twelve on-reached rows by mode where their values differ.
    const Row rows[] = {
        {640000, 185000, 439}, {730000, 240000, 424}, {800000, 250000, 430}, // stage 2 boss, 2
        {640000, 460000, 280}, {730000, 530000, 277}, {800000, 550000, 291}, // stage 2 boss, 3
        {300000, 175000, 330},                                               // stage 3 mid-boss
        {610000, 200000, 424}, {650000, 200000, 432},                        // stage 3 boss, 2
        {610000, 500000, 242}, {650000, 500000, 261},                        // stage 3 boss, 3
        {120000, 60000, 361},  {175000, 125000, 281}, {200000, 125000, 314}, // stage 4 mid-boss
        {510000, 180000, 415}, {760000, 250000, 424}, {800000, 250000, 430}, // stage 4 boss, 2
        {510000, 360000, 284}, {760000, 540000, 283}, {800000, 540000, 296}, // stage 4 boss, 3
        {300000, 150000, 361}, {350000, 180000, 355},                        // stage 5 mid-boss
        {1190000, 200000, 483}, {1190000, 600000, 359}, {1190000, 945000, 252}, // stage 5 boss
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BossPhaseMarkerX(r.maxLife, r.threshold), r.x) << r.maxLife << " " << r.threshold;
        owner->SetLife(r.maxLife);
        AddBossPhaseMarker(owner, r.threshold, Reached<1, PhaseA>);
        const CMover& m = gameWorld.screenObjects[0];
        EXPECT_EQ(m.x, r.x);
        EXPECT_EQ(m.y, 39);
        EXPECT_EQ(m.maxLife, r.threshold);
        gameWorld.screenObjects[0].Vanish();
    }
}

TEST_F(BossPhaseMarkers, InvisibleUntilTheGaugeHasFilled) {
    AddBossPhaseMarker(owner, 240000, Reached<1, PhaseA>);
    CMover& m = gameWorld.screenObjects[0];
    // Steps see ages 0, 1, ...: the one that sees 255 sparks at the notch,
    // the one that sees 258 shows it.
    for (int step = 0; step <= 258; step++) {
        EXPECT_EQ(m.draw, DoNothing) << step;
        if (step < 256) {
            EXPECT_EQ(Sparks(), 0) << step;
        } else if (step == 256) {
            EXPECT_EQ(Sparks(), 3);
        }
        StepMarkers();
    }
    EXPECT_EQ(m.draw, DrawObject);
    EXPECT_TRUE(m.IsActive());
    EXPECT_TRUE(reached.empty());
}

TEST_F(BossPhaseMarkers, ThresholdsPassedInOneStepLeaveTheHighestPhase) {
    AddBossPhaseMarker(owner, 240000, Reached<1, PhaseA>);
    AddBossPhaseMarker(owner, 530000, Reached<2, PhaseB>);
    owner->Damage(239999, 0, 0);
    StepMarkers();
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(owner->update, OwnerStep);

    owner->Damage(300000, 0, 0); // 539999 taken: both passed at once
    StepMarkers();
    EXPECT_EQ(reached, (std::vector<int>{1, 2}));
    EXPECT_EQ(owner->update, PhaseB);
    EXPECT_EQ(Markers(), 0);
}

TEST_F(BossPhaseMarkers, AMarkerRegisteredPastItsThresholdFiresAtOnce) {
    owner->Damage(250000, 0, 0);
    AddBossPhaseMarker(owner, 240000, Reached<1, PhaseA>);
    StepMarkers();
    EXPECT_EQ(reached, (std::vector<int>{1}));
    EXPECT_EQ(owner->update, PhaseA);
}

TEST_F(BossPhaseMarkers, OwnerGoneOrDeadBurstsWithoutThePhase) {
    AddBossPhaseMarker(owner, 240000, Reached<1, PhaseA>);
    AddBossPhaseMarker(owner, 530000, Reached<2, PhaseB>);
    owner->Vanish();
    StepMarkers();
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(Markers(), 0);
    EXPECT_EQ(Sparks(), 6); // each pops at its notch

    // One step both kills the owner and passes its thresholds: the death
    // stays in charge, no phase start is put on the wreck.
    owner->Init(360, 100, 0, 0, nullptr);
    owner->SetLife(730000);
    owner->update = OwnerStep;
    AddBossPhaseMarker(owner, 240000, Reached<1, PhaseA>);
    AddBossPhaseMarker(owner, 530000, Reached<2, PhaseB>);
    owner->Damage(730010, 0, 0);
    StepMarkers();
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(owner->update, OwnerStep);
    EXPECT_EQ(Markers(), 0);
}

TEST_F(BossPhaseMarkers, NoMarkerWhenScreenObjectsIsFull) {
    for (CMover& o : gameWorld.screenObjects) o.Init(0, 0, 0, 0, nullptr);
    AddBossPhaseMarker(owner, 240000, Reached<1, PhaseA>);
    for (const CMover& o : gameWorld.screenObjects) EXPECT_NE(o.update, UpdateBossPhaseMarker);
}

} // namespace
