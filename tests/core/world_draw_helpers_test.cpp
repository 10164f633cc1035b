// The draw helpers objects store in their draw field, checked on the pixels
// of the headless back buffer: shake and rotation by ground or air, the red
// flash of a damaged enemy, the hit flash, and the draw state left behind.
#include <gtest/gtest.h>

#include <cmath>
#include "core/angles.h"
#include "core/config_file.h"
#include "core/field.h"
#include "core/world_draw.h"
#include "headless_game.h"

namespace {

// BLACK is what the tests expect wherever ClearScreen left the back buffer untouched, and GREY is
// the colour they expect from the grey test images drawn without any tint.
constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t GREY = 0xFF808080u;

// Packs an opaque pixel as alpha, red, green, blue from the top byte down: Rgb(128, 0, 0) gives
// 0xFF800000, the grey image with its green and blue scaled to zero.
uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | r << 16 | g << 8 | b; }

class DrawHelperTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        ResetWorld();
        WritePng("bar.png", 8, 2);      // grey, 8 wide, 2 high
        WritePng("square.png", 8, 8);
        bar_[0] = LoadImageFile("bar.png", 0);
        square_[0] = LoadImageFile("square.png", 0);
        ASSERT_GE(bar_[0], 0);
        ASSERT_GE(square_[0], 0);
        // The helpers read the global shake offsets and clip rectangle, so both are reset here; a
        // clip left over from another test could hide the pixels checked below.
        shakeX = shakeY = 0;
        SetDrawClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    void TearDown() override {
        shakeX = shakeY = 0;
        LoopTest::TearDown();
    }
    // Every call reuses and re-initialises effects slot 0, so it always returns the same object
    // with its fields reset. Drawing a second "object" therefore moves the first one, which is why
    // the loops below call Object again after that draw.
    CMover* Object(ImageHandle* images, double x, double y) {
        CMover& o = gameWorld.effects[0];
        o.InitFull(x, y, 0, 0, 0, 0, 1.0, images);
        return &o;
    }
    static uint32_t Px(int x, int y) { return plat::test::BackBufferPixel(x, y); }

    ImageHandle bar_[1] = {-1};
    ImageHandle square_[1] = {-1};
};

TEST_F(DrawHelperTest, GroundObjectsShakeUnrotatedAirObjectsTurnInPlace) {
    shakeX = 5;
    shakeY = 7;
    CMover* o = Object(bar_, 100, 100);
    // At a quarter turn the 8 by 2 bar stands upright around (100, 100), covering x 99..100 and y
    // 96..103. Shaken on the ground it lies flat around (105, 107), covering x 101..108 and y
    // 106..107. Unrotated and unshaken it covers x 96..103 and y 99..100.
    o->angle = PI_F / 2;

    ClearScreen();
    DrawObjectRotatedShaken(o); // air: turned upright, not shaken
    EXPECT_EQ(Px(100, 102), GREY);
    EXPECT_EQ(Px(97, 100), BLACK);
    EXPECT_EQ(Px(105, 106), BLACK);

    ClearScreen();
    o->onGround = 1;
    DrawObjectRotatedShaken(o); // ground: flat and moved by the shake
    EXPECT_EQ(Px(101, 106), GREY);
    EXPECT_EQ(Px(108, 107), GREY);
    EXPECT_EQ(Px(100, 102), BLACK);

    ClearScreen();
    o->onGround = 0;
    DrawObjectShaken(o); // air, unrotated, not shaken
    EXPECT_EQ(Px(96, 99), GREY);
    EXPECT_EQ(Px(100, 102), BLACK);
}

TEST_F(DrawHelperTest, DamagedEnemyFlashesRedMoreOftenTheLessLifeIsLeft) {
    struct Case {
        int32_t maxLife, life, age;
        bool red;
    };
    // Reading the cases: 30 of 90 life turns red on age 30 but not on 29, and 30 of 900 turns red
    // on age 3 but not on 4. At 30 of 9000 it still uses a period of 3, so age 6 is red. Zero life
    // is treated like 1 and goes red on age 3.
    const Case cases[] = {
        {90, 30, 30, true},   // a third: every 30 steps
        {90, 30, 29, false},
        {90, 31, 0, false},   // above a third: never
        {900, 30, 3, true},   // a thirtieth: every 3 steps
        {900, 30, 4, false},
        {9000, 30, 6, true},  // capped at every 3 steps
        {90, 0, 3, true},     // no life left counts as 1
    };
    CMover* o = Object(square_, 100, 100);
    for (const Case& c : cases) {
        o->maxLife = c.maxLife;
        o->life = c.life;
        o->age = c.age;
        ClearScreen();
        DrawObjectDamaged(o);
        EXPECT_EQ(Px(100, 100), c.red ? Rgb(128, 0, 0) : GREY)
            << c.maxLife << "/" << c.life << " at age " << c.age;
        // The colour scale is back to white for the next draw.
        DrawObject(Object(square_, 200, 200));
        EXPECT_EQ(Px(200, 200), GREY);
        // Re-initialising the slot resets every field, so the next case starts from a clean object
        // back at (100, 100).
        o = Object(square_, 100, 100);
    }
}

TEST_F(DrawHelperTest, HitFlashAddsCyanOnEvenStageCounters) {
    CMover* o = Object(square_, 100, 100);
    o->maxLife = o->life = 10;
    o->hitFlash = 1;
    // With hitFlash set, an even STAGE_COUNTER should raise green and blue above the grey 0x80
    // while red stays at 0x80. An odd counter should raise all three channels together.
    for (int32_t counter : {4, 5}) {
        gameWorld.stageContext.STAGE_COUNTER = counter;
        ClearScreen();
        DrawObjectDamaged(o);
        const uint32_t p = Px(100, 100);
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        EXPECT_GT(g, 0x80) << counter;
        EXPECT_EQ(g, b) << counter;
        if (counter % 2 == 0) {
            EXPECT_EQ(r, 0x80) << "cyan adds no red";
        } else {
            EXPECT_EQ(r, g) << "white on odd counters";
        }
    }
    DrawObject(Object(square_, 200, 200));
    EXPECT_EQ(Px(200, 200), GREY) << "opaque and white again";
}

TEST_F(DrawHelperTest, BlendingHelpersLeaveTheDrawStateOpaque) {
    struct Case {
        const char* name;
        MoverRoutine draw;
    };
    const Case cases[] = {
        {"faded", DrawObjectFaded},
        {"faded rotated", DrawObjectFadedRotated},
        {"additive", DrawObjectAdditive},
        {"additive rotated", DrawObjectAdditiveRotated},
        {"heated", DrawObjectHeated},
        {"damaged bright", DrawObjectDamagedBright},
    };
    for (const Case& c : cases) {
        CMover* o = Object(square_, 100, 100);
        // A half fade, a brightness of 100 and full life together make each helper change the
        // pixel visibly. The plain draw that follows catches any blend mode or colour scale the
        // helper left switched on.
        o->fade = 128;
        o->brightness = 100;
        o->maxLife = o->life = 1;
        ClearScreen();
        c.draw(o);
        EXPECT_NE(Px(100, 100), BLACK) << c.name;
        EXPECT_NE(Px(100, 100), GREY) << c.name << " blends or tints";
        DrawObject(Object(square_, 200, 200));
        EXPECT_EQ(Px(200, 200), GREY) << c.name;
    }
}

TEST_F(DrawHelperTest, ShakeClipsTheTopRowsOfTheScreenOverlay) {
    // The 8-pixel-high square centred on y 4 would normally start at row 0. With a vertical shake
    // of 3 the checks expect row 2 to stay black and row 3 to be grey.
    shakeY = 3;
    CMover& overlay = gameWorld.overlayScreen[0];
    overlay.InitFull(320, 4, 0, 0, 0, 0, 1.0, square_);
    overlay.draw = DrawObject;
    ClearScreen();
    DrawWorld(&gameWorld);
    EXPECT_EQ(Px(320, 2), BLACK);
    EXPECT_EQ(Px(320, 3), GREY);
}

} // namespace
