/*
 * Runs the program from start to shutdown. A start-up dialog picks window mode, colour depth and
 * vsync into playData, and those choices are applied before the platform kit starts. The archive
 * stream layer is installed, then the kit starts and the archive key and extension are set, and
 * two required images are probed before the main loop runs. The dialog callbacks send both init
 * and command messages through ConfigDialogProc. On init it centres the dialog and checks buttons
 * from freshly loaded playData; on OK it stores the checked buttons back.
 */
#include "core/entry.h"

#include <cstdio>
#include <initializer_list>
#include "archive/archive.h"
#include "core/main_loop.h"
#include "core/play_data.h"
#include "core/saved_record.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/log.h"

namespace {
// Adapters that fit the dialog's separate init and command callbacks onto the single procedure.
void OnDialogInit(ConfigDialog* dialog) { ConfigDialogProc(dialog, DialogMessage::INIT, 0); }

int OnDialogCommand(ConfigDialog* dialog, int commandId) {
    return ConfigDialogProc(dialog, DialogMessage::COMMAND, commandId);
}

// Checks the button of a group for a stored value; a value outside the
// group checks nothing.
void CheckChoice(ConfigDialog* dialog, int value, std::initializer_list<int> ids) {
    // A button's position in the list is the value it stands for: windowMode 2 checks
    // ID_FULLSCREEN_WIDE, the third id, while 3 or -1 matches no position.
    int i = 0;
    for (int id : ids) {
        if (value == i++) DialogCheckButton(dialog, id);
    }
}

void StoreChoices(ConfigDialog* dialog) {
    // In this order, so the last checked button wins; none keeps the value.
    if (DialogIsChecked(dialog, ID_WINDOWED)) playData.windowMode = 0;
    if (DialogIsChecked(dialog, ID_FULLSCREEN)) playData.windowMode = 1;
    if (DialogIsChecked(dialog, ID_FULLSCREEN_WIDE)) playData.windowMode = 2;
    // Unlike windowMode, these two are always overwritten: an unchecked ID_COLOR16 means 32-bit
    // and an unchecked ID_VSYNC_ON means vsync off, even when neither button of the pair is
    // checked.
    playData.colorDepth32 = DialogIsChecked(dialog, ID_COLOR16) ? 0 : 1;
    playData.vsyncOff = DialogIsChecked(dialog, ID_VSYNC_ON) ? 0 : 1;
}

void ApplyDisplayChoices() {
    // Any colorDepth32 other than 1 gives 16-bit.
    const int depth = playData.colorDepth32 == 1 ? 32 : 16;
    switch (playData.windowMode) {
    case 0:
        SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, depth, 60);
        SetWindowedMode(1);
        break;
    case 1:
        SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, depth, 60);
        SetWindowedMode(0);
        break;
    case 2:
        // Wide fullscreen changes only the width, to 720; the height stays SCREEN_HEIGHT and the
        // rate stays 60.
        SetScreenMode(720, SCREEN_HEIGHT, depth, 60);
        SetWindowedMode(0);
        break;
    default:
        break; // the platform's defaults
    }
    // A vsyncOff other than 0 or 1 leaves the wait setting untouched.
    if (playData.vsyncOff == 0) SetVsyncWait(1);
    else if (playData.vsyncOff == 1) SetVsyncWait(0);
}

// Both images stay loaded until the end.
const char* MissingRequiredImage() {
    // The patch image is probed first, so when both images fail only its path is reported.
    if (LoadImageFile(REQUIRED_IMAGE_PATCH, 0) == -1) return REQUIRED_IMAGE_PATCH;
    if (LoadImageFile(REQUIRED_IMAGE_OPTION, 0) == -1) return REQUIRED_IMAGE_OPTION;
    return nullptr;
}
} // namespace

int ConfigDialogProc(ConfigDialog* dialog, DialogMessage message, int commandId) {
    if (message == DialogMessage::INIT) {
        CenterDialog(dialog);
        InitConfigDialog(dialog);
        return 1;
    }
    // Any command other than OK returns 0.
    if (commandId == ID_OK) {
        StoreChoices(dialog);
        DialogEnd(dialog, ID_OK);
        return 1;
    }
    // Cancel ends the dialog with ID_CANCEL but still returns 0.
    if (commandId == ID_CANCEL) DialogEnd(dialog, ID_CANCEL);
    return 0;
}

void InitConfigDialog(ConfigDialog* dialog) {
    // Reloads playData each time the dialog opens, so the buttons show the last stored choices.
    LoadPlayData();
    CheckChoice(dialog, playData.windowMode, {ID_WINDOWED, ID_FULLSCREEN, ID_FULLSCREEN_WIDE});
    CheckChoice(dialog, playData.colorDepth32, {ID_COLOR16, ID_COLOR32});
    CheckChoice(dialog, playData.vsyncOff, {ID_VSYNC_ON, ID_VSYNC_OFF});
}

void CenterDialog(ConfigDialog* dialog) {
    int x = 0, y = 0, width = 0, height = 0, screenWidth = 0, screenHeight = 0;
    DialogGetRect(dialog, &x, &y, &width, &height);
    GetPrimaryDisplaySize(&screenWidth, &screenHeight);
    // Integer halves; a dialog larger than the screen gets a negative origin.
    DialogMove(dialog, (screenWidth - width) / 2, (screenHeight - height) / 2);
}

int WinMain() {
    PrepareSavedFiles();
    // Cancelled or not shown: nothing is started and nothing saved.
    if (ShowConfigDialog(OnDialogInit, OnDialogCommand) != ID_OK) return -1;

    ApplyDisplayChoices();
    SetWindowCaption(GAME_CAPTION);
    SetRunWhenInactive(1);
    InstallArchiveStreamLayer();
    // A failed InitKit ends the program with -1, the same code as a cancelled dialog.
    if (InitKit() == -1) return -1;
    SetArchiveKey(ConfiguredArchiveKey());
    SetArchiveExtension("zaze");

    // Logging is off only while the required images are probed and comes back on once both have
    // loaded.
    SetLogEnabled(0);
    if (const char* missing = MissingRequiredImage()) {
        // Told to quit while it loaded: out as from the first frame, the choices kept.
        const bool quit = WindowClosed() == 1;
        if (quit) FinishMainLoop();
        ShutdownKit();
        if (quit) return 0;
        // The missing path goes to stderr, and exit code 1 sets this case apart from the -1 start
        // failures.
        std::fprintf(stderr, "Cannot start: the required image \"%s\" is missing or unreadable.\n",
                     missing);
        return 1;
    }
    SetLogEnabled(1);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    AllowWindowResize(1, 1);
    // A fixed 1.5 scale on both axes, set after resizing is allowed and before the loop starts.
    SetWindowScale(1.5, 1.5);

    RunMainLoop();

    // Images and sound effects are released before ShutdownKit, the reverse of their start order.
    DeleteAllImages(0);
    FreeAllSoundEffects(0);
    ShutdownKit();
    return 0;
}
