// Wiring between the platform's own parts; the game never includes this.
#pragma once
#include <cstdint>

struct stat;

namespace plat::detail {

// Files (files.cpp): a file opened for reading (links followed) only when it
// is a regular file. open(2) waits for a writer on a pipe and for a line on
// some devices, and opening a device can act on it: whatever else stands
// under the name is refused unopened, and once more after a non-blocking
// open, should it have taken the name in between. The descriptor, or -1:
// then st_mode is 0 and errno says why, or st shows what was refused.
int OpenRegularFile(const char* hostPath, struct stat* st);

// Audio (audio.cpp). Without a device (headless, or the device failed) the
// mixer still exists and tests pull it; sounds then play nothing audible.
bool AudioStartup(bool openDevice);
void AudioShutdown();
void AudioOnPresent();   // releases a pending music start
void AudioOnPump();      // releases a finished PLAY_ONCE track on the game thread

// Log (log.cpp): "Log.txt" opened (truncated) at InitKit, closed at shutdown.
void LogStartup();
void LogShutdown();

// Stream layer (streams.cpp): calls the registered hooks, remembers the
// working folder through slot 8 and sets it back through slot 7.
void StreamLayerStartup();
void StreamLayerShutdown();

// Kit (kit.cpp): while the game thread waits for a decode, whether the game
// was told to quit (the window closed, SIGTERM or SIGINT, Escape down). What
// it saw is kept for the next PumpMessages and input sample, so the loop
// then ends.
// Before the game's first frame (the required images), Escape does not count.
bool QuitAskedWhileWaiting();

// Clock (clock.cpp).
bool ClockIsFake();

// Dialog (dialog.cpp): clears the dialog script, for plat::test::Reset.
void ResetDialogScript();

// Video (kit.cpp). Offscreen and dummy drivers run with nothing on screen.
bool DriverShowsNothing(const char* driver);
// Starts SDL's video with the other subsystems given (SDL
// flags); false, with a message on stderr, when it cannot start or when SDL
// fell back to a driver that shows nothing (offscreen, dummy) that the user
// did not ask for through SDL_VIDEODRIVER.
bool StartVideo(uint32_t otherSubsystems);
// The dialog's video keeps running until the game window has started its
// own: stopping it in between can drop the display connection (a virtual X
// server resets when its last client leaves) and leave SDL no display.
void HoldVideoForWindow();
void ReleaseHeldVideo();

} // namespace plat::detail
