// Test programs run with the game's start-up wiring installed, as the game
// itself does before its first frame.
#include "game/wiring.h"

namespace {
const bool wired = (InstallGameHooks(), true);
}
