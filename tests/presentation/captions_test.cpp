// Captions and pop-ups: the bonus tally counting into its parent's total,
// and the lifetimes of the ending, star, score and pickup captions.
#include "core/common_assets.h"
#include "core/world_draw.h"
#include "effect_fixture.h"
#include "presentation/captions.h"
#include "presentation/effect_sprites.h"

namespace {

// Each test starts from the fresh world that EffectTest gives and drives the tally and captions
// with Step and Lifetime. The tests steer them only through the parent's vy and read the parent's
// total back through Value.
class CaptionTest : public EffectTest {
protected:
    // The stage-clear object the lines belong to, with a total of 0.
    static CMover& Parent() {
        // Slot 15 holds the parent, and the tests read the tally and the captions from slots 0, 1
        // and 2.
        CMover& parent = gameWorld.screenObjects[15];
        parent.Init(360, 240, 0, 0, nullptr);
        // The total is kept in two parts: maxLife holds whole SCORE_UNITs and life holds the
        // remainder. The tally reads vy as its command, and with 0 it counts nothing.
        parent.maxLife = parent.life = 0;
        parent.vy = 0;
        return parent;
    }
    // The product is widened to 64 bits before the remainder is added. For example, maxLife 1 and
    // life 500 give SCORE_UNIT + 500.
    static int64_t Value(const CMover& o) { return int64_t{o.maxLife} * SCORE_UNIT + o.life; }
};

TEST_F(CaptionTest, TheTallyCountsIntoTheTotalInStepsOf1111000) {
    struct Row {
        ScoreEntry bonus;
        // This is the number of updates under TALLY_COUNTING until update stops being
        // BonusTallyUpdate. For example, 2222001 takes three: two whole steps of 1111000, then one
        // step for the last 1. A zero bonus still takes one.
        int frames; // while counting, until the line waits
    };
    const Row rows[] = {
        {ScoreEntry(0, 1111000), 1},
        {ScoreEntry(0, 2222001), 3},
        {ScoreEntry(0, 0), 1},
        {ScoreEntry(1, 500), 91},
    };
    for (const Row& row : rows) {
        Fresh();
        CMover& parent = Parent();
        ShowBonusTally(460, 160, row.bonus, &parent);
        CMover& tally = gameWorld.screenObjects[0];
        EXPECT_EQ(tally.draw, DrawBonusValue);
        Step(&tally, 5); // nothing moves before the count starts
        EXPECT_EQ(Value(parent), 0);
        parent.vy = TALLY_COUNTING;
        int frames = 0;
        // The cap of 1000 ends the loop even if the tally never leaves BonusTallyUpdate.
        while (tally.update == BonusTallyUpdate && frames < 1000) {
            Step(&tally);
            frames++;
        }
        EXPECT_EQ(frames, row.frames) << row.bonus.low;
        // The whole bonus has moved into the parent, and the tally is left holding nothing.
        EXPECT_EQ(Value(parent), int64_t{row.bonus.high} * SCORE_UNIT + row.bonus.low);
        EXPECT_EQ(Value(tally), 0);
        // The finished tally stays on screen until the parent's vy says TALLY_DISMISSED, and then
        // one step removes it.
        EXPECT_TRUE(tally.IsActive());
        parent.vy = TALLY_DISMISSED;
        Step(&tally);
        EXPECT_FALSE(tally.IsActive());
    }
}

TEST_F(CaptionTest, SkippingMovesTheRestAtOnceAndAGoneParentTakesNothing) {
    CMover& parent = Parent();
    ShowBonusTally(460, 160, ScoreEntry(0, 9000000), &parent);
    ShowBonusCaption(190, 140, "NO MISS BONUS", &parent);
    CMover& tally = gameWorld.screenObjects[0];
    CMover& caption = gameWorld.screenObjects[1];
    EXPECT_STREQ(caption.label, "NO MISS BONUS");
    parent.vy = TALLY_COUNTING;
    Step(&tally, 2);
    // Two counting steps move 2 × 1111000 into the parent.
    EXPECT_EQ(Value(parent), 2222000);
    parent.vy = TALLY_SKIP;
    Step(&tally);
    // TALLY_SKIP moves the remaining 6778000 in one step.
    EXPECT_EQ(Value(parent), 9000000);
    EXPECT_EQ(tally.update, BonusCaptionWait);

    ShowBonusTally(460, 180, ScoreEntry(0, 5000000), &parent);
    // The third object shown lands in slot 2.
    CMover& orphan = gameWorld.screenObjects[2];
    parent.vy = TALLY_COUNTING;
    parent.Vanish();
    // While its parent is gone, the tally ends on its first step without adding anything.
    Step(&orphan);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_EQ(Value(parent), 9000000);
    Step(&caption);
    EXPECT_FALSE(caption.IsActive());
}

TEST_F(CaptionTest, AnEndingCaptionFadesInStandsAndFadesOut) {
    // The last two arguments are the image index and the length of the fade-in.
    ShowEndingCaption(360, 240, star_M, 3, 255);
    CMover& caption = gameWorld.upperEffects[0];
    EXPECT_EQ(caption.imageIndex, 3);
    EXPECT_EQ(caption.draw, DrawObjectFaded);
    // After 255 updates the fade is fully in, and fade reads 0.
    Step(&caption, 255);
    EXPECT_EQ(caption.fade, 0);
    Step(&caption, 179); // 180 frames at full strength, counting the first
    EXPECT_EQ(caption.fade, 0);
    // After its time at full strength, the caption takes 128 further updates to vanish.
    EXPECT_EQ(Lifetime(&caption), 128);
}

TEST_F(CaptionTest, StarCountPopupsStopRisingAtAge10AndFadeAfter25) {
    SpawnStarCountPopup(300, 300, 1, -2, 1, 50, font_0123456789_itemGet);
    CMover& popup = gameWorld.starPopups[0];
    EXPECT_EQ(popup.scoreValue, 50);
    Step(&popup, 10);
    // At vy -2, ten steps lift the popup from 300 to 280, and after that its height holds.
    EXPECT_EQ(popup.y, 280);
    Step(&popup, 20);
    EXPECT_EQ(popup.y, 280);
    // At vx 1, the popup has drifted sideways over all 30 steps, from 300 to 330.
    EXPECT_EQ(popup.x, 330); // it drifts on sideways
    EXPECT_EQ(popup.fade, 4 * 20); // from age 26
    EXPECT_EQ(Lifetime(&popup), 9);
}

TEST_F(CaptionTest, ScorePopupsDriftAtAQuarterOfTheirObjectsSpeedAndFade) {
    CMover& tank = gameWorld.groundEnemies[0];
    tank.Init(300, 300, 8, -4, nullptr);
    SpawnScorePopup(&tank, 20);
    CMover& popup = gameWorld.upperEffects[0];
    // The tank moves at (8, -4), and a quarter of that is (2, -1).
    EXPECT_EQ(popup.vx, 2);
    EXPECT_EQ(popup.vy, -1);
    EXPECT_EQ(popup.scale, 0.5);
    // The lifetime is the 20 passed to SpawnScorePopup plus 64 further updates.
    EXPECT_EQ(Lifetime(&popup), 20 + 64);
}

TEST_F(CaptionTest, PickupCaptionsRiseWithThreeRingsAndAShake) {
    CMyShip& ship = gameWorld.playerShip;
    ship.x = 320;
    ship.y = 380;
    ShowPickupCaption(ship.x + 20, ship.y - 20, directFont, 1);
    CMover& caption = gameWorld.upperEffects[0];
    EXPECT_EQ(caption.imageIndex, 1);
    // The caption adds three additive rings to the explosion pool and one screen shake.
    EXPECT_EQ(Count(gameWorld.explosions, DrawObjectAdditive), 3);
    EXPECT_DOUBLE_EQ(gameWorld.explosions[2].scale, 0.9);
    EXPECT_EQ(gameWorld.explosions[2].update, EffectBurst);
    EXPECT_EQ(CountActive(gameWorld.shakes), 1);
    Step(&caption, 25);
    // The caption started at (340, 360), and 25 steps moved it by +1 in x and -1 in y on each
    // step.
    EXPECT_EQ(caption.x, 365);
    EXPECT_EQ(caption.y, 335);
    EXPECT_EQ(caption.draw, DrawObjectFaded);
    EXPECT_EQ(Lifetime(&caption), 26);
}

} // namespace
