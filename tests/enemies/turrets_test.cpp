// Turrets on a bare owner: how each is attached, how it mirrors its owner's
// damage and breaks, its gate and its fire clock in each game mode.
#include <functional>
#include <string>
#include <vector>
#include "core/angles.h"
#include "core/world_draw.h"
#include "enemies/enemy_bullets.h"
#include "enemies/attached_parts.h"
#include "enemies/tanks.h"
#include "enemies/turrets.h"
#include "enemy_fixture.h"

namespace {

using Attach = std::function<CMover*(CMover* owner)>;

// Names a turret kind and the call that attaches it to a given owner.
struct Kind {
    const char* name;
    Attach attach;
};

// The lambdas fix the extra arguments that some attach calls take. An unknown name records a test
// failure and returns the first kind, so the test can run on.
const Kind& KindNamed(const std::string& name) {
    static const std::vector<Kind> kinds = {
        {"ship", AttachShipCannon},
        {"twin", AttachShipCannonTwin},
        {"heavy", AttachShipCannonHeavy},
        {"flyer", AttachFlyerCannon},
        {"middle04", [](CMover* o) { return AttachMiddleEnemy04Cannon(o, -52, 5, 0); }},
        {"middle03", [](CMover* o) { return AttachMiddleEnemy03Cannon(o, 35, 5, 1); }},
        {"middle02", AttachMiddleEnemy02Cannon},
        {"spider01V", AttachSpiderTank01VCannon},
        {"spider01", AttachSpiderTank01Cannon},
        {"spider02", AttachSpiderTank02Cannon},
        {"gun", [](CMover* o) { return AttachMapCannonGun(o, 1); }},
        {"airGun", [](CMover* o) { return AttachMapCannonGun(o, 0); }},
        {"sub", [](CMover* o) { return AttachTankSubCannon(o, 10, 20); }},
        {"main", [](CMover* o) { return AttachTankMainCannon(o, 0, -45); }},
        {"carTank", AttachCarTankCannon},
        {"tank02", AttachTank02Cannon},
        {"tank01", AttachTank01Cannon},
        {"zakoTank03", AttachZakoTank03Cannon},
    };
    for (const Kind& k : kinds)
        if (name == k.name) return k;
    ADD_FAILURE() << name;
    return kinds[0];
}

// The bare owner's life. Kinds whose maxLife is checked against this value, or half of it for
// "sub", take their life from the owner.
constexpr int32_t OWNER_LIFE = 2000;

class TurretTest : public EnemyTest {
protected:
    CMover* owner = nullptr;
    // Makes a fresh ground owner at (x, y) and keeps it in the fixture, so tests can damage it and
    // read its children and timer.
    CMover* Attach(const std::string& kind, double x = 300, double y = 150) {
        owner = GroundOwner(x, y, OWNER_LIFE);
        return KindNamed(kind).attach(owner);
    }
};

// Each case gives the pool (air or ground), maxLife, score, and the owner's child slot, where -1
// means none of the 16. It also gives the first image, whether the turret draws itself with
// DrawObjectDamaged, and its onGround flag. For example, flyer goes to the air parts with the
// owner's life, no score, child slot 0 and first image 16.
TEST_F(TurretTest, EachTurretIsAttachedWithItsValues) {
    struct Case {
        const char* kind;
        bool air;
        int32_t life, score, child;
        int32_t firstImage;
        bool drawsItself;
        uint8_t onGround;
    };
    const Case cases[] = {
        {"ship", false, 240, 310, -1, 0, true, 1},
        {"twin", false, 1000, 310, -1, 0, true, 1},
        {"heavy", false, 1500, 740, -1, 0, true, 1},
        {"flyer", true, OWNER_LIFE, 0, 0, 16, false, 1},
        {"middle04", true, OWNER_LIFE, 0, 0, 0, false, 0},
        {"middle03", true, OWNER_LIFE, 0, 1, 0, false, 0},
        {"middle02", true, OWNER_LIFE, 0, 0, 0, false, 0},
        {"spider01V", false, 250, 310, 0, 0, false, 1},
        {"spider01", false, 250, 310, -1, 0, true, 1},
        {"spider02", false, 600, 540, -1, 0, true, 1},
        {"gun", false, 200, 400, 0, 0, false, 1},
        {"airGun", true, 200, 400, 0, 0, false, 1},
        {"sub", false, OWNER_LIFE / 2, 500, -1, 0, true, 1},
        {"main", false, OWNER_LIFE, 0, -1, 0, true, 1},
        {"carTank", false, 100, 300, -1, 0, true, 1},
        {"tank02", false, 100, 440, -1, 0, true, 1},
        {"tank01", false, 80, 220, -1, 0, true, 1},
        {"zakoTank03", false, 400, 440, -1, 0, true, 1},
    };
    for (const Case& c : cases) {
        ResetAll();
        CMover* t = Attach(c.kind);
        ASSERT_NE(t, nullptr) << c.kind;
        EXPECT_EQ(CountActive(gameWorld.airParts), c.air ? 1 : 0) << c.kind;
        EXPECT_EQ(CountActive(gameWorld.groundParts), c.air ? 0 : 1) << c.kind;
        EXPECT_EQ(t->parent, owner) << c.kind;
        EXPECT_EQ(t->maxLife, c.life) << c.kind;
        EXPECT_EQ(t->scoreValue, c.score) << c.kind;
        EXPECT_EQ(t->imageIndex, c.firstImage) << c.kind;
        EXPECT_EQ(t->layer, owner->layer) << c.kind;
        EXPECT_EQ(t->onGround, c.onGround) << c.kind;
        EXPECT_EQ(t->draw == DrawObjectDamaged, c.drawsItself) << c.kind;
        // All 16 slots are checked, so a kind stored in a wrong slot, or in a slot when it should
        // be in none, fails here.
        for (int32_t k = 0; k < 16; k++)
            EXPECT_EQ(owner->children[k], k == c.child ? t : nullptr) << c.kind << " child " << k;
    }
}

// The damage lands on the owner, never on the turret itself. A loss of maxLife - 1 leaves the
// turret at 1: sub (maxLife 1000) after 999, owner-life kinds after 1999. One more point breaks
// the turret, which pays its scoreValue. For the kinds marked here, it also raises the owner's
// timer by one.
TEST_F(TurretTest, TurretMirrorsItsOwnersLossAndBreaksWithItsReward) {
    struct Case {
        const char* kind;
        bool countsOnOwner; // one more destroyed part in the owner's timer
    };
    const Case cases[] = {
        {"ship", true},     {"twin", true},     {"heavy", true},    {"flyer", true},
        {"middle04", false}, {"middle03", false}, {"middle02", false}, {"spider01V", true},
        {"spider01", true}, {"spider02", true}, {"gun", true},      {"sub", true},
        {"main", false},    {"carTank", true},  {"tank02", true},   {"tank01", true},
        {"zakoTank03", true},
    };
    for (const Case& c : cases) {
        ResetAll();
        CMover* t = Attach(c.kind);
        const int32_t life = t->maxLife;
        owner->Damage(life - 1, WEAPON_SUB, 0);
        Step(t);
        EXPECT_TRUE(t->IsActive()) << c.kind;
        EXPECT_EQ(t->life, 1) << c.kind;
        EXPECT_EQ(t->hitFlash, 1) << c.kind; // it flashes with its owner
        EXPECT_EQ(t->lastHitKind, WEAPON_SUB) << c.kind;
        const int32_t score = ScoreGained();
        owner->Damage(1, WEAPON_MAIN, 0);
        Step(t);
        EXPECT_FALSE(t->IsActive()) << c.kind;
        EXPECT_EQ(enemiesDestroyed, 1) << c.kind;
        EXPECT_EQ(ScoreGained() - score, t->scoreValue) << c.kind;
        EXPECT_EQ(owner->timer, c.countsOnOwner ? 1 : 0) << c.kind;
    }
}

// The owner has already lost 300, more than the ship cannon's 240 maxLife. The cannon therefore
// breaks on its first step and counts on the owner.
TEST_F(TurretTest, TurretAttachedAfterItsLossBreaksOnItsFirstStep) {
    owner = GroundOwner(300, 150, 500);
    owner->life = 200; // already lost 300 of 500
    CMover* t = AttachShipCannon(owner);
    Step(t);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(owner->timer, 1);
}

// After the owner vanishes, the turret leaves on its next step and counts as nothing destroyed.
TEST_F(TurretTest, TurretVanishesWithoutRewardWhenItsOwnerIsGone) {
    for (const char* kind : {"ship", "flyer", "gun", "main", "tank01"}) {
        ResetAll();
        CMover* t = Attach(kind);
        owner->Vanish(); // left the field
        Step(t);
        EXPECT_FALSE(t->IsActive()) << kind;
        EXPECT_EQ(enemiesDestroyed, 0) << kind;
    }
}

// Attach makes a new owner each pass. Both part pools are full, so every kind returns nullptr and
// leaves all of that owner's children empty.
TEST_F(TurretTest, NoFreePartSlotAttachesNothing) {
    Fill(gameWorld.airParts);
    Fill(gameWorld.groundParts);
    for (const char* kind : {"ship", "flyer", "middle04", "spider01V", "gun", "airGun", "sub",
                             "main", "tank01", "zakoTank03"}) {
        EXPECT_EQ(Attach(kind), nullptr) << kind;
        for (CMover* child : owner->children) EXPECT_EQ(child, nullptr) << kind;
    }
}

// The steps on which bullets appeared and how many, the turret alone being
// stepped (bullets never move here, so the count only grows).
struct Volleys {
    // Parallel lists: the age after each step that added bullets, and how many bullets it added.
    std::vector<int32_t> ages, bullets;
};

// Stepping stops once the turret goes inactive. Age is read after the step, so it is the age at
// which the volley appeared.
Volleys Watch(CMover* t, int32_t steps) {
    Volleys v;
    for (int32_t i = 0; i < steps && t->IsActive(); i++) {
        const int32_t before = CountActive(gameWorld.enemyBullets) +
                               CountActive(gameWorld.enemyBulletsLower);
        t->update(t);
        const int32_t now = CountActive(gameWorld.enemyBullets) +
                            CountActive(gameWorld.enemyBulletsLower);
        if (now > before) {
            v.ages.push_back(t->age);
            v.bullets.push_back(now - before);
        }
    }
    return v;
}

// Each case sets the mode, stage and the ship's shot level before the turret is attached, then
// watches 250 steps. For example, middle02 in original first fires at 80, 65 and 50 for shot
// levels 0, 1 and 2. tank01 in simple fires never on stage 1, once at 60 on stage 2, and every 60
// on stage 5.
TEST_F(TurretTest, EachTurretFiresOnItsClockByMode) {
    struct Case {
        const char* kind;
        int32_t mode, stage, shotLevel;
        int32_t first, period; // first volley's age; 0: no volley / no second one
        int32_t perVolley;
    };
    constexpr int32_t S = MODE_SIMPLE, O = MODE_ORIGINAL, U = MODE_UNLIMITED;
    const Case cases[] = {
        {"ship", O, 1, 0, 40, 40, 2},       {"ship", U, 1, 0, 16, 16, 5},
        {"ship", S, 1, 0, 50, 50, 2},       {"twin", O, 1, 0, 25, 25, 2},
        {"twin", U, 1, 0, 12, 12, 10},      {"twin", S, 1, 0, 50, 50, 2},
        {"heavy", O, 1, 0, 40, 40, 3},      {"heavy", U, 1, 0, 30, 30, 9},
        {"heavy", S, 1, 0, 40, 40, 3},      {"flyer", O, 1, 0, 40, 40, 1},
        {"flyer", U, 1, 0, 10, 10, 3},      {"flyer", S, 1, 0, 80, 80, 1},
        {"middle04", O, 1, 0, 63, 3, 1},    {"middle04", U, 1, 0, 63, 3, 8},
        {"middle04", S, 1, 0, 63, 3, 1},    {"middle03", O, 1, 0, 60, 8, 3},
        {"middle03", U, 1, 0, 56, 8, 15},   {"middle03", S, 1, 0, 60, 8, 3},
        {"middle02", O, 1, 0, 80, 80, 42},  {"middle02", O, 1, 1, 65, 65, 42},
        {"middle02", O, 1, 2, 50, 50, 42},  {"middle02", U, 1, 0, 25, 25, 105},
        {"middle02", S, 1, 0, 60, 60, 5},   {"spider01V", O, 1, 0, 30, 30, 1},
        {"spider01V", U, 1, 0, 8, 8, 1},    {"spider01V", S, 1, 0, 45, 45, 1},
        {"spider01", O, 1, 0, 30, 30, 1},   {"spider01", U, 1, 0, 8, 8, 1},
        {"spider01", S, 1, 0, 45, 45, 1},   {"spider02", O, 1, 0, 30, 30, 2},
        {"spider02", U, 1, 0, 20, 20, 10},  {"spider02", S, 1, 0, 45, 45, 2},
        {"gun", O, 1, 0, 70, 70, 4},        {"gun", U, 1, 0, 16, 16, 4},
        {"gun", S, 1, 0, 120, 0, 2},        {"sub", O, 1, 0, 5, 5, 1},
        {"sub", U, 1, 0, 3, 3, 3},          {"sub", S, 1, 0, 0, 0, 0},
        {"main", O, 1, 0, 5, 5, 4},         {"main", U, 1, 0, 4, 4, 16},
        {"main", S, 1, 0, 20, 20, 4},       {"carTank", O, 1, 0, 20, 20, 1},
        {"carTank", U, 1, 0, 8, 8, 1},      {"carTank", S, 1, 0, 0, 0, 0},
        {"tank01", O, 1, 0, 0, 0, 0},       {"tank01", O, 1, 1, 61, 61, 1},
        {"tank01", O, 5, 1, 45, 45, 1},     {"tank01", U, 1, 0, 5, 5, 1},
        {"tank01", S, 1, 0, 0, 0, 0},       {"tank01", S, 2, 0, 60, 0, 1},
        {"tank01", S, 5, 0, 60, 60, 1},     {"tank02", O, 1, 0, 104, 96, 2},
        {"tank02", O, 5, 0, 8, 8, 2},       {"tank02", U, 1, 0, 4, 4, 1},
        {"tank02", S, 1, 0, 120, 120, 1},   {"zakoTank03", O, 1, 0, 16, 16, 3},
        {"zakoTank03", U, 1, 0, 12, 12, 6}, {"zakoTank03", S, 1, 0, 50, 50, 3},
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        currentStage = c.stage;
        Ship().shotLevel = c.shotLevel;
        CMover* t = Attach(c.kind);
        const Volleys v = Watch(t, 250);
        const std::string what = std::string(c.kind) + " mode " + std::to_string(c.mode) +
                                 " stage " + std::to_string(c.stage);
        // No volley is allowed at all in 250 steps.
        if (c.first == 0) {
            EXPECT_TRUE(v.ages.empty()) << what;
            continue;
        }
        ASSERT_GE(v.ages.size(), 1u) << what;
        EXPECT_EQ(v.ages[0], c.first) << what;
        EXPECT_EQ(v.bullets[0], c.perVolley) << what;
        // Exactly one volley is allowed in 250 steps.
        if (c.period == 0) {
            EXPECT_EQ(v.ages.size(), 1u) << what;
            continue;
        }
        ASSERT_GE(v.ages.size(), 2u) << what;
        // The period is taken only from the first two volleys, and the second must be as large as
        // the first.
        EXPECT_EQ(v.ages[1] - v.ages[0], c.period) << what;
        EXPECT_EQ(v.bullets[1], c.perVolley) << what;
    }
}

// Runs in unlimited mode. Each case places the ship and the owner, and can shut the owner with
// HIT_NONE. `fires` means any volley within 250 steps. Every kind but main must also change its
// image, so a gate holds the fire while the aim keeps turning.
TEST_F(TurretTest, GatesHoldTheFireButNotTheAim) {
    struct Case {
        const char* kind;
        double ownerX, ownerY, shipX, shipY;
        bool shut;   // the owner in HIT_NONE
        bool fires;  // within 250 steps
    };
    const Case cases[] = {
        {"ship", 300, 150, 300, 200, false, false},     // near the ship
        {"ship", 540, 150, 370, 460, false, false},     // aside
        {"ship", 300, 350, 370, 460, false, false},     // low
        {"ship", 300, 150, 370, 460, true, false},      // shut
        {"twin", 300, 150, 370, 460, true, true},       // the twin ignores shut
        {"flyer", 300, 150, 370, 200, false, true},     // the flyer minds low only
        {"flyer", 300, 350, 370, 460, false, false},
        // A walker near the ship holds its cannon's fire even when the
        // cannon, 10 above it, is farther away; spiderTank02 tests itself.
        {"spider01", 300, 150, 300, 270, false, false},
        {"spider02", 300, 150, 300, 270, false, true},
        {"spider02", 300, 150, 370, 460, true, true},
        {"middle03", 300, 400, 300, 420, false, true},  // no gate at all
        {"main", 300, 25, 370, 460, false, false},      // not above y 30
        {"zakoTank03", 300, -5, 370, 460, false, false}, // not above the screen
        {"tank01", 300, 5, 370, 460, false, false},     // not above y 10
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = MODE_UNLIMITED;
        ParkShip(c.shipX, c.shipY);
        CMover* t = Attach(c.kind, c.ownerX, c.ownerY);
        if (c.shut) owner->hitMode = HIT_NONE;
        const int32_t image = t->imageIndex;
        const Volleys v = Watch(t, 250);
        EXPECT_EQ(!v.ages.empty(), c.fires) << c.kind << " at " << c.ownerX << "," << c.ownerY;
        if (c.kind != std::string("main")) {
            EXPECT_NE(t->imageIndex, image) << c.kind; // it kept turning
        }
    }
}

// At y 300 this cannon neither turns nor changes its angle in 100 steps, unlike the gated turrets
// above.
TEST_F(TurretTest, MiddleEnemy04CannonIsFrozenWhileGated) {
    CMover* t = Attach("middle04", 300, 300); // low in the original mode
    const double angle = t->angle;
    Watch(t, 100);
    EXPECT_EQ(t->imageIndex, 0);
    EXPECT_EQ(t->angle, angle);
}

TEST_F(TurretTest, MiddleEnemy04CannonFiresOneStreamInSimpleOnly) {
    gameMode = MODE_SIMPLE;
    CMover* t = Attach("middle04");
    // In simple mode, 19 volleys 3 steps apart run from 63 to 117 over 500 steps: (117 - 63) / 3 +
    // 1 = 19. Original mode repeats the stream, giving 38 in 400 steps.
    const Volleys v = Watch(t, 500);
    ASSERT_EQ(v.ages.size(), 19u);
    EXPECT_EQ(v.ages.front(), 63);
    EXPECT_EQ(v.ages.back(), 117);
    gameMode = MODE_ORIGINAL;
    t = Attach("middle04");
    EXPECT_EQ(Watch(t, 400).ages.size(), 19u * 2); // its clock returns to 0 at 200
}

// While locked, its 16-step clock runs on through ages 16 and 32 with no fire. After the release
// the first volley waits for age 48.
TEST_F(TurretTest, MapCannonGunHoldsItsFireWhileItsBaseIsLocked) {
    gameMode = MODE_UNLIMITED;
    CMover* t = Attach("gun");
    owner->lockCount = 1;
    EXPECT_TRUE(Watch(t, 40).ages.empty());
    owner->lockCount = 0;
    const Volleys v = Watch(t, 40);
    ASSERT_FALSE(v.ages.empty());
    EXPECT_EQ(v.ages[0], 48); // the next multiple of 16
}

// The owner starts out drawing itself and the gun. Breaking the gun with its full 200 life
// switches the owner to drawing itself alone.
TEST_F(TurretTest, BrokenMapCannonGunLeavesItsBaseDrawingAlone) {
    CMover* t = Attach("gun");
    owner->draw = DrawObjectAndPartDamaged;
    owner->Damage(200, WEAPON_MAIN, 0);
    Step(t);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(owner->draw, DrawObjectDamaged);
}

// Runs in simple mode. Starting from frame 6, 20 steps end on frame 0 with exactly four bullets,
// one at each barrel end: (+52, +1), (0, -40), (-52, -1) and (0, +40) from the centre.
TEST_F(TurretTest, MainCannonFiresFromItsFourBarrelEnds) {
    gameMode = MODE_SIMPLE;
    CMover* t = Attach("main", 300, 200);
    // It animates a frame every second step: from 6 it stands on frame 0 at age 20.
    t->imageIndex = 6;
    Watch(t, 20);
    ASSERT_EQ(t->imageIndex, 0);
    ASSERT_EQ(CountActive(gameWorld.enemyBullets), 4);
    // Along -0, -90, -180 and -270 degrees; at frame 0 the quarter-turned
    // pair (no mirror entry) lies 40 above and below the centre.
    const double x = t->x, y = t->y;
    const double ends[4][2] = {{x + 52, y + 1}, {x, y - 40}, {x - 52, y - 1}, {x, y + 40}};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(gameWorld.enemyBullets[i].x, ends[i][0], 1e-9) << i;
        EXPECT_NEAR(gameWorld.enemyBullets[i].y, ends[i][1], 1e-9) << i;
    }
}

// Scroll is 2 and the tank moves at speed 1 at angle 0.5. The turret is stepped after the tank,
// and after every pair of steps it sits exactly on the tank's x and y, with no drift from the
// scroll.
TEST_F(TurretTest, Tank01TurretSitsOnItsTankWhileTheScrollKeepsItsSpeed) {
    gameWorld.stageContext.scrollVY = 2;
    CMover* tank = SpawnTank01(300, 100, 0.5, 1, DoNothing, 3, nullptr);
    ASSERT_NE(tank, nullptr);
    CMover& turret = gameWorld.groundParts[0];
    for (int i = 0; i < 20; i++) {
        Step(tank);
        Step(&turret);
        EXPECT_DOUBLE_EQ(turret.x, tank->x) << i;
        EXPECT_DOUBLE_EQ(turret.y, tank->y) << i;
    }
}

} // namespace

namespace {

// The mine missile of the stage-5 mid-boss.
class MineTest : public EnemyTest {};

// The missile starts at (300, 400) heading down at speed 2 and cannot be locked. Forty steps take
// it to y 480, where it bursts in every mode but simple. With the ship at x 100, it is 200 across
// from the missile and draws parting shots; at x 300 it is within 125 and draws none.
TEST_F(MineTest, MissileBurstsLowOnTheScreenUnlessSimple) {
    struct Case {
        int32_t mode;
        double shipX; // the ship's distance decides the parting shots
        bool bursts;
        int32_t bullets;
    };
    const Case cases[] = {
        {MODE_ORIGINAL, 100, true, 1},
        {MODE_UNLIMITED, 100, true, 5},
        {MODE_UNLIMITED, 300, true, 0}, // within 125 pixels: no shots
        {MODE_SIMPLE, 100, false, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        ParkShip(c.shipX, 420);
        CMover* m = SpawnMineMissile(300, 400, PI_F / 2, 2, nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->maxLocks, 0);
        EXPECT_EQ(m->layer, 19);
        Step(m, 40); // down past y 460
        // Only a missile that did not burst stays, and only while it is above y 500; in simple,
        // 400 + 40 × 2 = 480 keeps it.
        EXPECT_EQ(m->IsActive(), !c.bursts && m->y < 500) << c.mode;
        EXPECT_EQ(Bullets(), c.bullets) << c.mode;
        EXPECT_EQ(enemiesDestroyed, 0) << c.mode; // a burst pays nothing
    }
}

// A mine at x 350 dies to 30 damage and pays 50. Its last shots depend on mode, stage and height,
// with the ship fixed at (200, 460). Unlimited mode throws 5 shots on stage 4 and 3 on stage 2,
// and simple mode throws none.
TEST_F(MineTest, DestroyedMineThrowsItsLastShotsByModeAndStage) {
    struct Case {
        int32_t mode, stage;
        double mineY;
        int32_t bullets;
    };
    const Case cases[] = {
        {MODE_ORIGINAL, 1, 100, 1},
        {MODE_ORIGINAL, 1, 350, 0},  // low on the screen
        {MODE_UNLIMITED, 4, 100, 5}, // the spray thrown upward
        {MODE_UNLIMITED, 4, 450, 0}, // not 16 above the ship
        {MODE_UNLIMITED, 2, 100, 3},
        {MODE_SIMPLE, 1, 100, 0},
    };
    for (const Case& c : cases) {
        ResetAll();
        gameMode = c.mode;
        currentStage = c.stage;
        ParkShip(200, 460);
        CMover* m = SpawnMineMissile(350, c.mineY, 0, 0, nullptr);
        m->Damage(30, WEAPON_MAIN, 0);
        EXPECT_FALSE(m->IsActive());
        EXPECT_EQ(ScoreGained(), 50);
        EXPECT_EQ(Bullets(), c.bullets) << c.mode << " stage " << c.stage << " y " << c.mineY;
    }
    EXPECT_EQ(gameWorld.enemyBullets[0].update, BulletAppear);
}

} // namespace
