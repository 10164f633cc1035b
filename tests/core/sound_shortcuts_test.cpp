// Sound effects through PlaySe and its shortcuts, heard on the headless
// mixer: which sounds each shortcut plays, the volumes set from the
// sound-effect level, and the silence of the 32-step replay fast-forward
// driven through the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include "core/config_file.h"
#include "core/input.h"
#include "core/sound_shortcuts.h"
#include "headless_game.h"
#include "platform/audio.h"
#include "platform/audio_fixtures.h"
#include "core/common_assets.h"

namespace {

constexpr int SAMPLES = 64;

class SoundShortcutTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        config.seVolumeLevel = 9;
    }
    void TearDown() override {
        FreeAllSoundEffects(0);
        std::fill(std::begin(menuSounds), std::end(menuSounds), -1);
        std::fill(std::begin(purchaseSounds), std::end(purchaseSounds), -1);
        std::fill(std::begin(blastSounds), std::end(blastSounds), -1);
        replayState = REPLAY_OFF;
        gameWorld.seMuted = 0;
        LoopTest::TearDown();
    }
    // A mono sound of one constant sample value, at full volume.
    SoundHandle Load(const std::string& name, int value) {
        WriteFile(name, fixtures::MakeWav(plat::test::MIX_RATE, 1, 16, std::vector<int>(SAMPLES, value)));
        SoundHandle s = LoadSoundEffect(name.c_str(), 3);
        SetSoundEffectVolume(255, s);
        return s;
    }
    // The left channel of the first mixed frame; the rest is drained.
    static int Heard() {
        std::vector<int16_t> out(2 * SAMPLES * 2);
        plat::test::MixAudio(out.data(), SAMPLES * 2);
        return out[0];
    }
};

TEST_F(SoundShortcutTest, ShortcutsPlayTheirSounds) {
    // Each sound its own bit, so the mix tells which played.
    for (int i = 0; i < 4; i++) menuSounds[i] = Load("menu" + std::to_string(i) + ".wav", 1 << i);
    for (int i = 0; i < 3; i++) purchaseSounds[i] = Load("shop" + std::to_string(i) + ".wav", 16 << i);
    const int blastSlots[] = {5, 6, 7, 8, 9, 10, 17};
    for (int i = 0; i < 7; i++) blastSounds[blastSlots[i]] = Load("blast" + std::to_string(i) + ".wav", 128 << i);
    struct Case {
        const char* name;
        void (*play)();
        int heard;
    };
    const Case cases[] = {
        {"decide", PlayDecideSe, 1},
        {"power", PlayPowerSe, 2},
        {"cursor", PlayCursorSe, 4},
        {"refuse", PlayRefuseSe, 8},
        {"purchase", PlayPurchaseSe, 16 + 32},
        {"unlock", PlayUnlockSe, 16 + 32 + 64},
        // Six blasts, then bom02 twice.
        {"big blast", PlayBigBlastSe, 128 * (1 + 2 + 4 + 8 + 16 + 32) + 2 * (128 << 6)},
    };
    for (const Case& c : cases) {
        c.play();
        EXPECT_EQ(Heard(), c.heard) << c.name;
    }
}

TEST_F(SoundShortcutTest, VolumesFollowTheSoundEffectLevelOneStepAboveTheBase) {
    constexpr int VALUE = 10000;
    for (int i = 0; i < 4; i++) menuSounds[i] = Load("menu" + std::to_string(i) + ".wav", VALUE);
    for (int i = 0; i < 3; i++) purchaseSounds[i] = Load("shop" + std::to_string(i) + ".wav", VALUE);
    auto expected = [](int volume) { return VALUE * std::sqrt(std::min(volume, 255) / 255.0); };
    struct Case {
        int level;
        void (*play)();
        int volume;
    };
    const Case cases[] = {
        {0, PlayCursorSe, 6},     // round(50 x 1 / 10) + 1
        {0, PlayDecideSe, 6},     // the decide sound is re-applied at 50, not 100
        {9, PlayRefuseSe, 256},   // full volume
        {9, PlayPowerSe, 201},
        {4, PlayCursorSe, 26},
        {4, PlayUnlockSe, 65 + 65 + 101},
    };
    for (const Case& c : cases) {
        config.seVolumeLevel = c.level;
        ApplySeVolumes();
        c.play();
        double want = c.play == PlayUnlockSe ? 2 * expected(65) + expected(101) : expected(c.volume);
        EXPECT_NEAR(Heard(), want, 1.5) << "level " << c.level << " volume " << c.volume;
    }
}

// Plays the decide sound in every logic step.
void DecideEveryStep(StageContext*) { PlayDecideSe(); }

TEST_F(SoundShortcutTest, ReplayFastForwardAt32StepsIsSilent) {
    menuSounds[0] = Load("decide.wav", 1000);
    gameWorld.scene = GameplayFrame;
    gameWorld.stageController = DecideEveryStep;
    padPresent = 1;
    plat::test::SetPadCount(1);
    struct Case {
        int replay;
        InputBits pad;
        bool heard;
    };
    const Case cases[] = {
        {REPLAY_PLAYING, 0, true},
        {REPLAY_PLAYING, static_cast<InputBits>(config.lockButton), true},   // 4 steps
        {REPLAY_PLAYING, static_cast<InputBits>(config.breakButton), false}, // 32 steps
        {REPLAY_PLAYING, 0, true},
        {REPLAY_OFF, static_cast<InputBits>(config.breakButton), true},      // no replay, no muting
    };
    for (const Case& c : cases) {
        replayState = c.replay;
        plat::test::SetPadBits(c.pad);
        ASSERT_TRUE(Frame());
        EXPECT_EQ(Heard() != 0, c.heard) << "replay " << c.replay << " pad " << c.pad;
    }
}

} // namespace
