// The program's entry: the start-up configuration dialog, the platform
// settings it chooses, the start of the platform and the archive layer, the
// required images, the main loop and the shut-down.
#pragma once
#include "platform/dialog.h"

// Dialog control ids.
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;
constexpr int ID_WINDOWED = 1006;
constexpr int ID_FULLSCREEN = 1002;
constexpr int ID_FULLSCREEN_WIDE = 1003;
constexpr int ID_COLOR16 = 1007;
constexpr int ID_COLOR32 = 1008;
constexpr int ID_VSYNC_ON = 1009;
constexpr int ID_VSYNC_OFF = 1010;

// The caption of the dialog, also the window's.
constexpr const char* GAME_CAPTION = "スカルネルver1.01";

// The required images: without them the game cannot start.
constexpr const char* REQUIRED_IMAGE_PATCH = "Qd_v101patch/v101.png";
constexpr const char* REQUIRED_IMAGE_OPTION = "Qd/img/player/shot/myship03_op.png";

enum class DialogMessage { INIT, COMMAND };

// The dialog procedure: 1 when the message was handled, else 0.
int ConfigDialogProc(ConfigDialog* dialog, DialogMessage message, int commandId);
void InitConfigDialog(ConfigDialog* dialog);
void CenterDialog(ConfigDialog* dialog);

// The whole program: -1 when the dialog is not confirmed or the platform
// cannot start, 1 when a required image is missing, else 0.
int WinMain();
