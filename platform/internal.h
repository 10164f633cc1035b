// Wiring between the platform's own parts; the game never includes this.
#pragma once
#include <cstdint>

namespace plat::detail {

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

// Clock (clock.cpp).
bool ClockIsFake();

// Dialog (dialog.cpp): clears the dialog script, for plat::test::Reset.
void ResetDialogScript();

} // namespace plat::detail
