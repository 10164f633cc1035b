/*
 * Runs the sound test: vy is the row and vx the column, 0 or 1, and the track is row + 12 *
 * column, so the right column holds tracks 12 to 23. A track is open only when shop row
 * SHOP_SOUND_TEST + track is bought, which ties each track to its sound test row in the shop
 * table. Decide plays an open track through gameWorld.PlayBgm; back returns to the main menu and
 * restarts the title music.
 */
#include "frontend/sound_test.h"

#include <cstdio>
#include <cstring>
#include "core/input.h"
#include "core/mover.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "frontend/menu_widgets.h"
#include "frontend/shop_table.h"
#include "frontend/title_menu.h"
#include "presentation/music.h"

namespace {
constexpr int32_t BACKDROP_ALPHA = 180;
constexpr int32_t TITLE_FRAME = 6;
constexpr size_t TITLE_SIZE = 32;

// A track's title: its file name without the extension.
void TrackTitle(int32_t track, char (&title)[TITLE_SIZE]) {
    const char* file = MusicTracks()[track].file;
    // The title runs up to the last dot, or is the whole file name when there is none; snprintf
    // cuts it at 31 characters.
    const char* dot = std::strrchr(file, '.');
    const int length = static_cast<int>(dot ? dot - file : std::strlen(file));
    std::snprintf(title, sizeof title, "%.*s", length, file);
}
} // namespace

int32_t SoundTestTrack(int32_t row, int32_t column) { return row + SOUND_TEST_ROWS * column; }

bool IsSoundTestTrackOpen(int32_t track) { return IsShopRowBought(SHOP_SOUND_TEST + track); }

void UpdateSoundTest(CMover* screen) {
    MenuCursorY(screen, SOUND_TEST_ROWS);
    if (menuRepeatDelay == 0) {
        // The column switches on held LEFT or RIGHT, paced by menuRepeatDelay rather than by a
        // fresh press.
        if ((inputBits & PAD_RIGHT) && screen->vx == 0) {
            screen->vx = 1;
            PlayDecideSe();
        } else if ((inputBits & PAD_LEFT) && screen->vx == 1) {
            screen->vx = 0;
            PlayDecideSe();
        }
    }
    if (FreshPress()) {
        if (BackHeld()) {
            PlayCursorSe();
            ReturnToMainMenu(screen, MENU_SOUND_TEST);
            gameWorld.PlayBgm(MUSIC_TITLE);
            screen->vx = 0;
        }
        // Decide reads the row and column after a back.
        const int32_t track = SoundTestTrack(static_cast<int32_t>(screen->vy), static_cast<int32_t>(screen->vx));
        if (DecideHeld()) {
            if (IsSoundTestTrackOpen(track)) gameWorld.PlayBgm(track);
            else PlayRefuseSe();
        }
    }
    screen->age++;
}

void DrawSoundTest(CMover* screen) {
    const int32_t row = static_cast<int32_t>(screen->vy);
    const int32_t column = static_cast<int32_t>(screen->vx);
    DrawSubScreenBackdrop(screen, BACKDROP_ALPHA, TITLE_FRAME, 350);
    DrawSoundTestCursorBar(screen, row, 40 + 300 * column, 86, 16);
    for (int32_t t = 0; t < SOUND_TEST_TRACKS; t++) {
        const double x = t < SOUND_TEST_ROWS ? 75 : 375;
        const double y = 86 + 25 * (t % SOUND_TEST_ROWS);
        // A closed track keeps this placeholder and is drawn with the closed flag set.
        char title[TITLE_SIZE] = "?????????????????";
        const bool open = IsSoundTestTrackOpen(t);
        if (open) TrackTitle(t, title);
        DrawRowText(title, x, y, -4, !open);
    }
    DrawBackPrompt(screen, 195, 460, false);
}
