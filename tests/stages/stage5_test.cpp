// Stage 5: the convoy paths and squads, the heavy ship and its bits, and the
// sections played through the real frame loop.
#include <cmath>

#include "core/angles.h"
#include "core/common_assets.h"
#include "core/run_state.h"
#include "core/score.h"
#include "enemies/bullet_cancel.h"
#include "enemies/enemy_bullets.h"
#include "enemies/heavy_ship.h"
#include "enemies/small_enemies.h"
#include "enemies/tanks.h"
#include "platform/input.h"
#include "player/break_modes.h"
#include "stage_run.h"
#include "stages/stage5_objects.h"
#include "frontend/stage_clear.h"

namespace {

class Stage5 : public StageRun {
protected:
    // Fixture for the stage 5 tests: helpers that run one mover's own update, read a heading from
    // its velocity, keep the ship from being hit, and run whole frames until a chosen section
    // controller is active. TearDown clears the run-wide values some tests change before
    // StageRun's own teardown.
    static void Step(CMover* o) { o->update(o); }
    // The heading comes from vx and vy, not from a stored angle, so a turn only shows here once it
    // has reached the velocity; a mover going right reads 0 and one with positive vy reads a
    // positive angle.
    static double Heading(const CMover* t) { return std::atan2(t->vy, t->vx); }
    // Resets a pending stage clear, the continue count set by the full-stage test and the final
    // boss route, so the next test does not start with them.
    void TearDown() override {
        CancelPendingStageClear();
        continuesUsed = 0;
        finalBossRoute = 0;
        StageRun::TearDown();
    }
    // The loops below set this again before every frame, so the ship survives long scripted runs.
    static void Invincible() { gameWorld.playerShip.hitRoutine = IgnoreShipHit; }
    // Frames until the section is the one given; false at the cap.
    bool FramesUntilSection(StageController section, int cap) {
        // Stops as soon as the section matches; each frame counts toward the cap, and a failed
        // frame ends the wait with false.
        for (int i = 0; i < cap && Section() != section; i++) {
            Invincible();
            if (!Frame()) return false;
        }
        // Checked again after the loop, so reaching the cap without a switch gives false, while a
        // section that is already active gives true without running a frame.
        return Section() == section;
    }
};

// Path 17 at 157 degrees shows frame 11 of the row picked by age mod 3: ages 1, 2 and 3 give 43,
// 75 and 11. Path 05 at 198 degrees is compared with a twin whose path does nothing, so its frame
// must come from the tank's own picking.
TEST_F(Stage5, PickShowsTheAgesRowAtTheDiagonalFrameAndBobs) {
    CMover* diagonal = SpawnTank02(300, 100, DegToRad(157), 1.4, Stage5EnemyPath17, 3, nullptr);
    CMover* other = SpawnTank02(300, 200, DegToRad(198), 1.8, Stage5EnemyPath05, 3, nullptr);
    CMover* twin = SpawnTank02(300, 300, DegToRad(198), 1.8, DoNothing, 3, nullptr);
    ASSERT_TRUE(diagonal && other && twin);
    // Seven steps cover ages 1 to 7, so every age mod 3 and both bob ages, 3 and 6, are seen.
    for (int i = 0; i < 7; i++) {
        // The y before the step; the expected y is this plus the step's vy and the bob.
        const double y = diagonal->y;
        Step(diagonal);
        Step(other);
        Step(twin);
        EXPECT_EQ(diagonal->imageIndex, (diagonal->age % 3) * 32 + 11) << "age " << diagonal->age;
        EXPECT_EQ(other->imageIndex, twin->imageIndex) << "other headings keep their own frame";
        // The bob adds +1 to y at ages 6k, -1 at ages 6k+3 and 0 otherwise: age 3 moves y by vy -
        // 1 and age 6 by vy + 1.
        const double bob = diagonal->age % 6 == 0 ? 1 : diagonal->age % 6 == 3 ? -1 : 0;
        EXPECT_DOUBLE_EQ(diagonal->y, y + diagonal->vy + bob);
    }
}

// Each case checks the state a path sets at exactly one age. For example, path 05 is untouchable
// at 94, hittable from 95, untouchable again at 118 and gone by 351; path 03 moves from layer 7 to
// layer 5 at 141.
TEST_F(Stage5, PathsSwitchTouchabilityLayerAndVanishByAge) {
    struct Case {
        MoverRoutine path;
        int32_t age, hitMode, layer;
        bool active;
    };
    const Case cases[] = {
        {Stage5EnemyPath05, 94, HIT_NONE, 3, true},   {Stage5EnemyPath05, 95, HIT_NORMAL, 3, true},
        {Stage5EnemyPath05, 117, HIT_NORMAL, 3, true}, {Stage5EnemyPath05, 118, HIT_NONE, 3, true},
        {Stage5EnemyPath05, 272, HIT_NORMAL, 3, true}, {Stage5EnemyPath05, 351, HIT_NORMAL, 3, false},
        {Stage5EnemyPath03, 140, HIT_NORMAL, 7, true}, {Stage5EnemyPath03, 141, HIT_NORMAL, 5, true},
        {Stage5EnemyPath03, 231, HIT_NONE, 5, true},   {Stage5EnemyPath10, 10, HIT_NORMAL, 3, true},
        {Stage5EnemyPath23, 75, HIT_NONE, 5, true},    {Stage5EnemyPath23, 76, HIT_NORMAL, 5, true},
        {Stage5EnemyPath21, 421, HIT_NONE, 3, true},   {Stage5EnemyPath16, 371, HIT_NONE, 3, false},
    };
    for (const Case& c : cases) {
        // A fresh tank for every case at speed 0, so only the age-driven switches matter.
        CMover* t = SpawnTank01(300, 100, DegToRad(90), 0, c.path, 3, nullptr);
        ASSERT_NE(t, nullptr);
        // Set one below the case's age because a step adds one, which the assert after the step
        // confirms.
        t->age = c.age - 1;
        Step(t);
        ASSERT_EQ(t->age, c.age);
        EXPECT_EQ(t->hitMode, c.hitMode) << "age " << c.age;
        EXPECT_EQ(t->layer, c.layer) << "age " << c.age;
        // A shadow, when the tank has one, must change layer together with its tank.
        if (t->shadow) { EXPECT_EQ(t->shadow->layer, c.layer); }
        EXPECT_EQ(t->IsActive(), c.active) << "age " << c.age;
        // Removed so that every case starts from a lone tank.
        t->Vanish();
    }
}

// In the step to age 160, path 21 changes the heading taken from vx and vy by -0.6 degrees: the
// sum of every turn the path applies at that age.
TEST_F(Stage5, OverlappingTurnsAddUp) {
    CMover* t = SpawnTank01(300, 100, DegToRad(10), 1.6, Stage5EnemyPath21, 3, nullptr);
    ASSERT_NE(t, nullptr);
    t->age = 159;
    const double before = Heading(t);
    Step(t);
    EXPECT_NEAR(Heading(t) - before, DegToRadF(-0.6), 1e-6);
}

// Path 27: the first step still moves the tank with its spawn velocity, then leaves it stopped and
// untouchable. Its x stays fixed through age 19, and the step to age 20 makes it hittable and
// gives back the spawn vx.
TEST_F(Stage5, WaitAndGoHoldsStillUntouchableThenDrivesOn) {
    CMover* t = SpawnTank02(300, 100, DegToRad(0), 1.6, Stage5EnemyPath27, 3, nullptr);
    ASSERT_NE(t, nullptr);
    const double vx = t->vx;
    Step(t); // moves once with its spawn velocity, then stops
    EXPECT_EQ(t->age, 1);
    EXPECT_EQ(t->hitMode, HIT_NONE);
    // The x after the first step; later steps up to age 19 must not change it.
    const double x = t->x;
    while (t->age < 19) Step(t);
    EXPECT_DOUBLE_EQ(t->x, x);
    Step(t);
    EXPECT_EQ(t->hitMode, HIT_NORMAL);
    EXPECT_DOUBLE_EQ(t->vx, vx);
}

// ParkTank: a tank heading left (180 degrees) has vx exactly 0 and is on layer 5 by age 75, while
// one heading right still has vx above 0.05 then and keeps slowing until vx reaches 0.
TEST_F(Stage5, ParkedTanksBrakeLeftAtOnceAndRightSmoothly) {
    CMover* left = SpawnTank01(400, 100, DegToRad(180), 3.4, ParkTank, 3, nullptr);
    CMover* right = SpawnTank01(200, 200, DegToRad(0), 3.4, ParkTank, 3, nullptr);
    ASSERT_TRUE(left && right);
    while (left->age < 75) {
        Step(left);
        Step(right);
    }
    EXPECT_EQ(left->vx, 0);
    EXPECT_GT(right->vx, 0.05);
    EXPECT_EQ(left->layer, 5);
    while (right->vx != 0) Step(right);
    EXPECT_EQ(right->animPeriod, 10000); // both axes stopped: the picture holds still
}

// RefillTankSquadB fills all 16 child slots on its first step, with slot 1 at x 650. After slot
// 3's tank vanishes and the scroll moves from 5000 to 5010, the next step puts a new active tank
// in slot 3 at y 47 * 3 - 100 + 10 = 51. Slot 4, whose tank is still there, keeps the same object.
TEST_F(Stage5, SquadSlotsRefillFromTheFormulaPointOnlyWhenTheirTankHasGone) {
    Stage().scrollY = 5000;
    CMover* carrier = SpawnTank02Base(360, 100, RefillTankSquadB);
    ASSERT_NE(carrier, nullptr);
    Step(carrier);
    // Each of the 16 slots must hold a tank after a single step.
    for (int k = 0; k < 16; k++) ASSERT_NE(carrier->children[k], nullptr) << k;
    EXPECT_DOUBLE_EQ(carrier->children[1]->x, 650);
    CMover* lost = carrier->children[3];
    const CMover* kept = carrier->children[4];
    // Only slot 3 is emptied; slot 4 is the control that must not be refilled.
    lost->Vanish();
    Stage().scrollY = 5010;
    Step(carrier);
    ASSERT_TRUE(carrier->children[3]->IsActive());
    EXPECT_DOUBLE_EQ(carrier->children[3]->y, 47 * 3 - 100 + 10);
    EXPECT_EQ(carrier->children[4], kept);
}

// The heavy ship spawns at y -128 and is running MiddleEnemy13Attack by age 21, with drones in
// children 0 to 7 whose parent is the ship. Once all eight drones are destroyed, its life is 27548
// and 90 minus its whole factorX is 41.
TEST_F(Stage5, EightLostDronesLeaveTheHeavyShipWeakerAndFasterFiring) {
    CMover* ship = SpawnMiddleEnemy13(380, -128, 0, 4);
    ASSERT_NE(ship, nullptr);
    while (ship->age < 21) Step(ship);
    ASSERT_EQ(ship->update, MiddleEnemy13Attack);
    for (int i = 0; i < 8; i++) {
        CMover* d = ship->children[i];
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->parent, ship);
        // This damage is enough to remove the drone in one call, as the next check requires.
        d->Damage(99999, WEAPON_MAIN, 0);
        EXPECT_FALSE(d->IsActive());
    }
    EXPECT_EQ(ship->life, 27548);
    // factorX is cast to an integer before the subtraction, so any fraction is dropped: a factorX
    // of 49.x gives 90 - 49 = 41.
    EXPECT_EQ(90 - static_cast<int32_t>(ship->factorX), 41);
}

// A heavy ship destroyed at age 21 switches to MiddleEnemy13Wreck. Its drone's next own step
// removes the drone, and runScore.low does not change, so that removal pays nothing.
TEST_F(Stage5, DronesVanishUnpaidWhenTheirShipIsDestroyed) {
    CMover* ship = SpawnMiddleEnemy13(300, 200, 0, 0);
    ASSERT_NE(ship, nullptr);
    while (ship->age < 21) Step(ship);
    CMover* d = ship->children[0];
    ship->Damage(99999, WEAPON_MAIN, 0);
    ASSERT_EQ(ship->update, MiddleEnemy13Wreck);
    // Read after the ship's kill, so only what the drone's step adds is compared.
    const uint32_t low = runScore.low;
    Step(d);
    EXPECT_FALSE(d->IsActive());
    EXPECT_EQ(runScore.low, low);
}

// Its death's cancel rings out from the wreck and pays by the ship's own
// score value and by the weapon and volley that killed it.
TEST_F(Stage5, HeavyShipsCancelFormsAroundItAndPaysByItsKill) {
    CMover* ship = SpawnMiddleEnemy13(300, 200, 0, 0);
    ASSERT_NE(ship, nullptr);
    while (ship->age < 21) Step(ship);
    gameWorld.playerShip.x = 360;
    gameWorld.playerShip.y = 440;
    // The ship's bullets are put on the field before the kill so that the cancel has something to
    // turn into fragments. After one step of the cancel controller, exactly one CancelFragmentSeek
    // fragment is active.
    FireBulletFan(250, 300, 0, 1, 1, 0, bullet31, 4, 1, 1, 0, ship, 1, false);
    // A lock-laser kill with 12 locks. The controller must carry the weapon, the 12 locks and a
    // score value of 23000, and each fragment must get a score value of 20 and the same 12 locks.
    ship->Damage(99999, WEAPON_LOCK_LASER, 12);
    ASSERT_EQ(ship->update, MiddleEnemy13Wreck);
    // The kill leaves this global set, with the controller placed at the wreck's position.
    CMover* c = cancelController;
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->x, ship->x);
    EXPECT_DOUBLE_EQ(c->y, ship->y);
    EXPECT_EQ(c->scoreValue, 23000);
    EXPECT_EQ(c->lastHitKind, WEAPON_LOCK_LASER);
    EXPECT_EQ(c->lastHitLocks, 12);
    // The fragments are counted only after one step of the controller.
    c->update(c);
    int fragments = 0;
    for (const CMover& f : gameWorld.topEffects) {
        if (!f.IsActive() || f.update != CancelFragmentSeek) continue;
        fragments++;
        EXPECT_EQ(f.scoreValue, 20);
        EXPECT_EQ(f.lastHitLocks, 12);
    }
    EXPECT_EQ(fragments, 1);
}

// The break mark has a single picture: the heavy ship's side blasts and the
// break burst's wall show it on all sixteen frames.
TEST_F(Stage5, HeavyShipsSideBlastsAndTheBurstWallShowTheBreakMark) {
    constexpr ImageHandle MARK = 77; // a stand-in: no pictures are loaded here
    // The first entry of breakMark128_r is saved and replaced with MARK, so the blasts can be
    // recognised by their image handles; it is put back at the end.
    const ImageHandle saved = breakMark128_r[0];
    breakMark128_r[0] = MARK;
    // Counts the active explosions at exactly this y that have 16 frames, all of them MARK; blasts
    // at other heights or with other frame counts are ignored.
    const auto markBlasts = [&](double y) {
        int n = 0;
        for (const CMover& e : gameWorld.explosions) {
            if (!e.IsActive() || e.y != y || e.imageCount != 16) continue;
            bool mark = true;
            // A single frame that is not MARK rules the blast out; the bool then adds 0 or 1 to
            // the count.
            for (int k = 0; k < 16; k++) mark = mark && e.images[k] == MARK;
            n += mark;
        }
        return n;
    };
    CMover* ship = SpawnMiddleEnemy13(300, 200, 0, 0);
    ASSERT_NE(ship, nullptr);
    while (ship->age < 21) Step(ship);
    ship->Damage(99999, WEAPON_MAIN, 0);
    // Destroying the ship leaves four marked blasts at the ship's own y.
    EXPECT_EQ(markBlasts(ship->y), 4);

    // The world is reset so the ship's blasts are not counted together with the burst's.
    ResetWorld();
    StartBreakBurst(1200);
    CMover* burst = nullptr;
    for (CMover& b : gameWorld.bursts)
        if (b.IsActive() && b.update == BreakBurstUpdate) burst = &b;
    ASSERT_NE(burst, nullptr);
    while (burst->age < 4) burst->update(burst);
    EXPECT_EQ(markBlasts(530 - 15 * 4), 6);
    breakMark128_r[0] = saved;
}

// A falling bit spawned at y 512 starts on layer 1 and stays untouchable while its y is 190 or
// more. The first step that begins with y below 190 makes it hittable and moves it to layer 17.
TEST_F(Stage5, FallingBitIsUntouchableUntilItHasClimbedAbove190) {
    CMover* b = SpawnFallingBit(360, 512, 0, -13);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->layer, 1);
    while (b->y >= 190) {
        EXPECT_EQ(b->hitMode, HIT_NONE) << "y " << b->y;
        Step(b);
        // The age cap ends the test if the bit never climbs above 190.
        ASSERT_LT(b->age, 200);
    }
    Step(b);
    EXPECT_EQ(b->hitMode, HIT_NORMAL);
    EXPECT_EQ(b->layer, 17);
}

// The sections from the stage start to the boss; the mid-boss is destroyed
// as soon as it is up.
TEST_F(Stage5, SectionsHandOverAtTheirScrollMarks) {
    Start(5, 0);
    ASSERT_TRUE(Frame());
    EXPECT_DOUBLE_EQ(Stage().scrollVY, 4 - 0.014); // the set-up speed, then the first slow-down
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE5A);

    ASSERT_TRUE(FramesUntilSection(Stage5MidController, 20000));
    const double handOver = Stage().scrollY - Stage().scrollVY; // as the start section saw it
    // That scroll is above 4930, and one step earlier it was at most 4930, so the hand-over came
    // in the first step that crossed 4930.
    EXPECT_GT(handOver, 4930);
    EXPECT_LE(handOver - Stage().scrollVY, 4930);

    // At the pre-final hand-over, the speed is above 10 by no more than 0.01, the scroll it was
    // entered at is past 7350, and the mid-boss phase is on.
    ASSERT_TRUE(FramesUntilSection(Stage5PreFinalController, 30000));
    const double speed = Stage().scrollVY;
    EXPECT_GT(speed, 10);
    EXPECT_LE(speed - 0.01, 10);
    EXPECT_GT(Stage().scrollY - speed, 7350);
    EXPECT_EQ(Stage().stagePhase, PHASE_MIDBOSS);

    // Dealing the mid-boss its full life ends the mid-boss phase at once, before any further
    // frame.
    for (CEnemy& e : gameWorld.groundEnemies)
        if (e.IsActive() && e.onDestroyed == Stage5MidBossDeath) e.Damage(e.life, WEAPON_MAIN, 0);
    ASSERT_EQ(Stage().stagePhase, PHASE_NORMAL);
    ASSERT_TRUE(FramesUntilSection(Stage5FinalController, 20000));
    EXPECT_DOUBLE_EQ(Stage().scrollY, 3); // reset to 0, then one step at 3

    double warnedAt = 0;
    // The scroll seen before the warning banner's first frame must lie between 3970 and 3970.4, so
    // the warning comes in the first step past 3970.
    while (Stage().scrollY <= 4200) {
        Invincible();
        const double before = Stage().scrollY;
        ASSERT_TRUE(Frame());
        if (NewWarningBanner()) warnedAt = before; // the scroll the section saw
        // The stage counter bounds the loop in case the scroll never passes 4200.
        ASSERT_LT(Stage().STAGE_COUNTER, 200000);
    }
    ASSERT_TRUE(Frame()); // the section sees the crossing
    EXPECT_GT(warnedAt, 3970);
    EXPECT_LT(warnedAt, 3970 + 0.4);
    // The frame after passing 4200 starts the boss phase and the boss track.
    EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE5_BOSS);
}

TEST_F(Stage5, BossStartEntersTheFinalSectionSilent) {
    stageStartPoint = 1;
    Start(5, 1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Section(), Stage5FinalController);
    EXPECT_EQ(stageStartPoint, 0);
    EXPECT_EQ(Stage().STAGE_COUNTER, STAGE5_BOSS_START_COUNTER + 1);
    EXPECT_DOUBLE_EQ(Stage().scrollY, STAGE5_BOSS_START_SCROLL + 0.4);
    int layers = 0;
    for (const CMover& o : gameWorld.backgroundLayers) layers += o.IsActive();
    EXPECT_EQ(layers, 2); // the final strip and the horizontal gate
    // No track plays at all until the scroll passes 4200.
    while (Stage().scrollY <= 4200) {
        EXPECT_EQ(PlayingTrack(), -1) << "scroll " << Stage().scrollY;
        Invincible();
        ASSERT_TRUE(Frame());
    }
    ASSERT_TRUE(Frame());
    // The speed is still 0.4 after the crossing, so this start scrolls at 0.4 the whole way.
    EXPECT_DOUBLE_EQ(Stage().scrollVY, 0.4);
    EXPECT_EQ(PlayingTrack(), MUSIC_STAGE5_BOSS);
}

// The whole stage from its start to its clear on route 0 (a normal run that
// used a continue), the fights ended by a test-only damage hook: a fixed
// loss per step on whichever body can be hit.
TEST_F(Stage5, PlaysFromItsStartToItsClear) {
    // A continue is counted before the start; the run must still end with finalBossRoute at 0.
    continuesUsed = 1;
    Start(5, 0);
    // What the loop sees: the scroll at each hand-over and at the warning and the boss's arrival,
    // the pre-final speed, the boss track, whether the entering boss could be hit, and the last
    // age seen in the dying routine.
    struct Seen {
        double midAt = 0, preFinalSpeed = 0, warningAt = 0, bossAt = 0;
        bool midBoss = false, phaseCleared = false, hitEarly = false;
        int32_t bossTrack = -1, dyingAge = -1;
    } seen;
    // Returns the first active enemy in the pool with the given death routine, or null; both
    // fights are found this way in every frame.
    auto find = [](auto& pool, MoverRoutine death) -> CMover* {
        for (CMover& e : pool)
            if (e.IsActive() && e.onDestroyed == death) return &e;
        return nullptr;
    };
    int step = 0;
    // Capped at 60000 frames; the loop ends as soon as the phase is the stage clear.
    for (; step < 60000 && Stage().stagePhase != PHASE_STAGE_CLEAR; step++) {
        Invincible();
        // Read before the frame, so a hand-over is tied to the scroll the old section saw.
        const StageController before = Section();
        const double scroll = Stage().scrollY;
        CMover* boss = find(gameWorld.bosses, Stage5BossDeath);
        // Read before the frame, so the last age kept is the one from the step before the clear
        // began.
        if (boss && boss->update == Stage5BossDying) seen.dyingAge = boss->age;
        ASSERT_TRUE(Frame());
        if (before == Stage5StartController && Section() == Stage5MidController) seen.midAt = scroll;
        if (before == Stage5MidController && Section() == Stage5PreFinalController)
            seen.preFinalSpeed = Stage().scrollVY;
        if (NewWarningBanner()) seen.warningAt = scroll;
        // Once it is hittable and older than 200, the mid-boss loses 3000 life in every frame.
        if (CMover* mid = find(gameWorld.groundEnemies, Stage5MidBossDeath)) {
            seen.midBoss = true;
            if (mid->hitMode == HIT_NORMAL && mid->age > 200) mid->Damage(3000, WEAPON_MAIN, 0);
        }
        // Recorded once the pre-final section runs in the normal phase after a mid-boss has been
        // seen.
        if (seen.midBoss && Section() == Stage5PreFinalController && Stage().stagePhase == PHASE_NORMAL)
            seen.phaseCleared = true;
        // Looked up again after the frame, so the first frame with a boss records the scroll from
        // before that frame and the track then playing.
        boss = find(gameWorld.bosses, Stage5BossDeath);
        if (boss && !seen.bossAt) {
            seen.bossAt = scroll;
            seen.bossTrack = PlayingTrack();
            EXPECT_EQ(Stage().stagePhase, PHASE_BOSS);
        }
        // Set if the boss is touchable in any frame while it is still entering.
        if (boss && boss->update == Stage5BossEnter && boss->hitMode != HIT_NONE) seen.hitEarly = true;
        // 4000 damage in every frame while the boss is hittable; the damage stops once the dying
        // routine runs.
        if (boss && boss->hitMode == HIT_NORMAL && boss->update != Stage5BossDying)
            boss->Damage(4000, WEAPON_MAIN, 0);
    }
    ASSERT_EQ(Stage().stagePhase, PHASE_STAGE_CLEAR) << "no clear after " << step << " steps";
    EXPECT_GT(seen.midAt, 4930);
    EXPECT_GT(seen.preFinalSpeed, 10);
    EXPECT_TRUE(seen.midBoss);
    EXPECT_TRUE(seen.phaseCleared);
    EXPECT_GT(seen.warningAt, 3970);
    EXPECT_LT(seen.warningAt, 3970.4);
    EXPECT_GT(seen.bossAt, 4200);
    EXPECT_LT(seen.bossAt, 4200.4);
    EXPECT_EQ(seen.bossTrack, MUSIC_STAGE5_BOSS);
    EXPECT_FALSE(seen.hitEarly);
    EXPECT_EQ(seen.dyingAge, 509); // the clear starts in the step of age 510
    EXPECT_EQ(finalBossRoute, 0);
}

} // namespace
