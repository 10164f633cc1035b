// The real game stepped frame by frame from the title under the headless
// platform (nothing rasterised), driven as front_end_driver.h says.
#pragma once
#include "core/asset_loader.h"
#include "core/headless_game.h"
#include "front_end_driver.h"

class FrontEndTest : public GameFolderTest, public FrontEndDriver {
public:
    void SetUp() override {
        GameFolderTest::SetUp();
        plat::test::UseHeadless({.raster = false});
        plat::test::SetPadCount(1);
        ASSERT_EQ(InitKit(), 0);
        StartMainLoop();
        // The common set is assumed loaded: the title comes at once.
        gameWorld.scene = MenuWorldFrame;
        SoundsLoaded = 1;
        menuRepeatDelay = 0;
        gameMode = MODE_ORIGINAL;
        gameWorld.playerShip.shipType = 0;
    }
};
