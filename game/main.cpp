#include "core/entry.h"
#include "game/wiring.h"

int main() {
    InstallGameHooks();
    return WinMain();
}
