// The screens opened from the main menu, reached the way a player reaches
// them: from the title, the cursor moved with DOWN and the row opened with
// the main shot, every menu sound heard on the mixer.
#pragma once
#include <cstdint>
#include "front_end_fixture.h"
#include "menu_sound_probe.h"

class MenuScreenTest : public FrontEndTest {
public:
    static constexpr InputBits SHOT = PAD_BUTTON1;
    static constexpr InputBits LOCK = PAD_BUTTON2;

    void SetUp() override {
        FrontEndTest::SetUp();
        sounds.Load();
    }
    void TearDown() override {
        MenuSoundProbe::Unload();
        FrontEndTest::TearDown();
    }

    // Row `row` of the main menu's first page opened, its repeat delay run out.
    void Open(int32_t row) {
        ASSERT_TRUE(ReachMainMenu());
        menu = TitleMenu();
        sounds.FullVolume();
        Down(row);
        Tap(SHOT);
        Frames(20);
        MenuSoundProbe::Heard();
    }
    static int Heard() { return MenuSoundProbe::Heard(); }
    static int32_t Row(const CMover* screen) { return static_cast<int32_t>(screen->vy); }

    MenuSoundProbe sounds;
    CMover* menu = nullptr;
};
