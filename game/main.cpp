/*
 * Sets the out-of-memory handler and installs the game hooks, then runs WinMain.
 */
#include "core/entry.h"
#include "game/wiring.h"
#include "platform/out_of_memory.h"

int main() {
    EndOnOutOfMemory();
    InstallGameHooks();
    return WinMain();
}
