// Test hooks: a headless backend (the rasterizer without a window, no
// display, no audio device), injected input, a fake clock and a scripted dialog.
// Selected before InitKit; production code never calls these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/types.h"

namespace plat::test {

struct HeadlessOptions {
    bool raster = true;           // false: draws are validated but not rasterised
    // Draws go through SDL's software renderer instead of the platform's own
    // rasterizer, for the frame benchmark's comparison; nothing reads them back.
    bool sdlComparison = false;
    int32_t startMillis = 100000; // fake clock at InitKit
};
void UseHeadless(const HeadlessOptions& options = {});
bool IsHeadless();
void Reset();                     // back to the window backend, hooks cleared

// Input, applied at the next PumpMessages.
void SetKey(int dikCode, bool down);
void ReleaseAllKeys();
void SetPadCount(int count);
void SetPadBits(InputBits bits);
void RequestClose();
// DirectInput code of an SDL scancode (USB usage number), 0 when unmapped.
int KeyCodeForScancode(int scancode);

// Fake clock: SleepMillis advances it and records the request. The local
// date stands at 2000-01-01 12:00:00 unless a test sets it.
void SetMillis(int32_t ms);
void AdvanceMillis(int32_t ms);
const std::vector<int>& SleepLog();
void ClearSleepLog();
void SetLocalDateTime(const LocalDateTime& when);

// The rasterizer's instruction-set path (all draw the same pixels); Reset
// goes back to the best the CPU has.
enum class RasterPath { Plain, Sse2, Avx2, Avx512 };
std::vector<RasterPath> AvailableRasterPaths();
void UseRasterPath(RasterPath path);
RasterPath ActiveRasterPath();
uint64_t DrawnPixels();  // by the rasterizer since the program started
// Threads the rasterizer draws its bands on, the game's own included (0: the
// default); every count draws the same pixels. Reset goes back to the default.
void UseBandThreads(int count);
int BandThreads();

// The picture.
bool ReadBackBuffer(std::vector<uint32_t>* argb); // 640*480, 0xAARRGGBB
uint32_t BackBufferPixel(int x, int y);           // 0xAARRGGBB
bool SaveBackBufferPng(const char* path);
int PresentCount();

// Sound: the mixer pulled by the test, 44,100 Hz stereo int16.
constexpr int MIX_RATE = 44100;
void MixAudio(int16_t* out, int frames);

// Music: the track playing (path as given to PlayMusicFile, empty when none
// plays: never started, stopped, failed to open or played out), its play
// type, the last volume set (0..255) and how many tracks have started.
struct MusicState {
    std::string path;
    int playType = 0;
    int volume = 255;
    int starts = 0;
};
MusicState CurrentMusic();

// Dialog: the fake runs the init routine, clicks the buttons in order
// (auto radio; each click also reaches the command routine with the button's
// id, as a real click does), then sends the command; failToShow returns -1.
// A command routine that leaves the dialog open gets 2, as if it were closed.
// Without a display, GetPrimaryDisplaySize reports 1920 x 1080.
struct DialogScript {
    std::vector<int> clicks;
    int command = 1;
    bool failToShow = false;
};
void SetDialogScript(const DialogScript& script);
std::vector<int> LastDialogCheckedIds();  // checked when the fake dialog ended, ascending
bool DialogWasShown();

// Video: the driver SDL falls back to at the next start of the video, as it
// does when no display can be opened (nullptr: SDL's own choice), until Reset.
void ForceVideoFallback(const char* driver);

// Saved files: every read of, or every commit (the final rename) onto, a
// saved file whose host path ends with `name` fails as an I/O error would,
// until ClearSavedFileFaults or Reset; or the program is killed (SIGKILL)
// right before such a commit, or before RemoveSavedFile removes the file.
enum class SavedFileFault { READ, COMMIT, KILL_AT_COMMIT, KILL_AT_REMOVAL };
void FailSavedFile(const std::string& name, SavedFileFault fault);
// Also forgets which folders were said to have no lock to be had.
void ClearSavedFileFaults();

// The largest block the archive reader asked for since the last call.
size_t LargestKitAllocation();
// The archive reader's requests of at least this many bytes find no memory
// (0: all are served); Reset clears it.
void FailKitAllocationsFrom(size_t bytes);

// Loader threads: since the last call, the loads that found their decode
// asked for ahead, and those whose decode only began when they asked.
struct DecodeCounts {
    int ahead = 0;
    int onDemand = 0;
    // The most the decodes running (as weighed before they started) and those
    // done, not yet taken, held at once; never over DecodeAheadBudget() but
    // while one decode that weighs more runs, or waits to be taken, alone.
    uint64_t peakHeld = 0;
};
DecodeCounts TakeDecodeCounts();
uint64_t DecodeAheadBudget();
// The budget the next decodes share (0: the game's own); Reset restores it.
void SetDecodeAheadBudget(uint64_t bytes);
// Returns once no decode asked for ahead can start: each has run, or waits
// for room in the budget.
void WaitForDecodesAhead();
// Sound decodes that have begun changing their rate to the mixer's, since
// the last call.
int TakeResamplesBegun();
// Each sound decode, as it begins changing its rate, first waits this long
// where no cancel reaches it, as a decode inside one long call of SDL's
// would (0, the default: none); Reset clears it.
void StallResampling(int milliseconds);
// Each read of an asset file first waits this long, as on a slow disk (0,
// the default: none); Reset clears it.
void SetSlowAssetReads(int milliseconds);
// Each allocation a decode makes of more than this many bytes (what it
// reads, SDL's copy of a sound, the texels, the cells, the converted
// samples) runs out of memory, as under a low address-space limit (0, the
// default: none); Reset clears it.
void FailDecodesOver(uint64_t bytes);
// The next `count` image or sound handles the game thread adds run out of
// memory (std::bad_alloc in the handle table); Reset clears it.
void FailHandleAdds(int count);
// Screenshots find no memory for their picture, as under a low
// address-space limit; Reset clears it.
void FailScreenshotMemory(bool fail);

} // namespace plat::test
