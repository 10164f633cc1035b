// The start-up dialog: a small modal SDL window, shown before InitKit, with
// three radio groups and two push buttons laid out in dialog units. The game's
// routines decide what is checked and what is stored; this file only shows
// the controls and reports the commands. A test script replaces the window.
#include "platform/dialog.h"

#include <SDL.h>
#include <SDL_test_font.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/font_lookup.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace {

// Drawing and input depend on the kind: group boxes and static texts are given group -1, so
// ControlAt never hits them and MoveFocus never stops on them.
enum class Kind { GroupBox, Radio, StaticText, Button };

// Controls as in the dialog's resource. Positions in dialog units; texts in
// Japanese, with ASCII stand-ins for machines without a Japanese font.
struct Control {
    Kind kind;
    int id;    // 0: group boxes and static texts send nothing
    int group; // radio group 0..2, push buttons 3, -1 not focusable
    // The label used when a Japanese font opened; LoadLabels picks either this or asciiText for
    // every control at once, never a mix of the two.
    const char* text;
    const char* asciiText;
    // Scaled to pixels by PixelRect; LabelRoom, Draw and ControlAt all work from that pixel
    // rectangle.
    int x, y, width, height;
};

// The array order is the Tab order, since MoveFocus walks this array; checked[] and labels_[]
// share its indices, and radio exclusivity goes by the group number, not by position.
constexpr Control CONTROLS[] = {
    {Kind::GroupBox, 0, -1, "ウィンドウモード", "Window mode", 7, 7, 206, 61},
    {Kind::Radio, 1006, 0, "ウィンドウ", "Window", 12, 18, 54, 9},
    {Kind::Radio, 1002, 0, "フルスクリーン", "Full screen", 12, 30, 57, 10},
    {Kind::Radio, 1003, 0, "フルスクリーン / ワイドモニタ用補正", "Full screen / wide", 12, 42, 129, 11},
    {Kind::StaticText, 0, -1, "（720*480の解像度に対応している必要があります）",
     "(needs a 720x480 screen mode)", 13, 54, 167, 8},
    {Kind::GroupBox, 0, -1, "カラー", "Colour", 7, 71, 206, 35},
    {Kind::Radio, 1007, 1, "16bit（色：ちょっと荒い / 処理：軽い）", "16 bit (coarse, light)", 11, 81, 129, 10},
    {Kind::Radio, 1008, 1, "32bit（色：キレイ / 処理：重い）", "32 bit (fine, heavy)", 11, 93, 112, 10},
    {Kind::GroupBox, 0, -1, "垂直同期", "Vertical sync", 7, 109, 206, 45},
    {Kind::Radio, 1009, 2, "オン", "On", 12, 119, 28, 10},
    {Kind::Radio, 1010, 2, "オフ", "Off", 12, 130, 27, 10},
    {Kind::StaticText, 0, -1, "（フルスクリーン時の入力遅延が改善される可能性があります）",
     "(may cut input lag in full screen)", 11, 140, 197, 8},
    {Kind::Button, 1, 3, "ゲーム開始", "Start game", 39, 160, 58, 14},
    {Kind::Button, 2, 3, "キャンセル", "Cancel", 114, 160, 58, 14},
};
// Fourteen controls; this sizes ConfigDialog::checked and DialogWindow::labels_, both indexed like
// CONTROLS.
constexpr int CONTROL_COUNT = static_cast<int>(std::size(CONTROLS));
constexpr const char* CAPTION = "スカルネルver1.01";
// With 2 pixels per unit, the client area is 440 x 362 pixels.
constexpr int DIALOG_UNITS_WIDE = 220;
constexpr int DIALOG_UNITS_HIGH = 181;
// The ids of the Start game and Cancel buttons; result starts as CANCEL_ID, and Enter presses
// OK_ID's button.
constexpr int OK_ID = 1;
constexpr int CANCEL_ID = 2;

// Pixels per dialog unit: roomy enough for a 13-pixel Japanese font.
constexpr int PX_PER_UNIT_X = 2;
constexpr int PX_PER_UNIT_Y = 2;
constexpr int DIALOG_WIDTH = DIALOG_UNITS_WIDE * PX_PER_UNIT_X;
constexpr int DIALOG_HEIGHT = DIALOG_UNITS_HIGH * PX_PER_UNIT_Y;
// Stand-in for the display size when no display is open (scripted dialog).
constexpr int STAND_IN_DISPLAY_WIDTH = 1920;
constexpr int STAND_IN_DISPLAY_HEIGHT = 1080;

// Index of the first control with this id, or -1. Id 0 is rejected first because group boxes and
// static texts share it and send nothing.
int FindControl(int id) {
    if (id == 0) return -1;
    for (int i = 0; i < CONTROL_COUNT; ++i)
        if (CONTROLS[i].id == id) return i;
    return -1;
}

// As FindControl, but -1 for anything that is not a radio button, so the button ids 1 and 2
// neither check nor read as checked.
int FindRadio(int id) {
    const int index = FindControl(id);
    return index >= 0 && CONTROLS[index].kind == Kind::Radio ? index : -1;
}

// When set, ShowConfigDialog plays this script instead of opening a window; SetDialogScript sets
// it and ResetDialogScript clears it.
std::optional<plat::test::DialogScript> g_script;
// Ids of the radio buttons checked when the last scripted run ended, in ascending order; only
// RunScript fills it.
std::vector<int> g_lastCheckedIds;
// Set only by a scripted run that got past failToShow.
bool g_wasShown = false;

} // namespace

// State shared during one run between the game's init and command routines and either the window
// or the script; checked[] is indexed like CONTROLS.
struct ConfigDialog {
    DialogCommandRoutine command = nullptr;
    bool checked[CONTROL_COUNT] = {};
    // Once set, the window's event loop and the script's click loop both stop, and result is what
    // the run returns.
    bool ended = false;
    int result = CANCEL_ID;
    SDL_Window* window = nullptr; // null while scripted
    int x = 0, y = 0;             // scripted position
};

// Checks the radio button with this id and unchecks every other one in its group. For example, id
// 1008 (group 1) unchecks 1007 and leaves groups 0 and 2 as they were. A null dialog or a
// non-radio id changes nothing.
void DialogCheckButton(ConfigDialog* dialog, int id) {
    const int index = FindRadio(id);
    if (!dialog || index < 0) return;
    for (int i = 0; i < CONTROL_COUNT; ++i)
        if (CONTROLS[i].kind == Kind::Radio && CONTROLS[i].group == CONTROLS[index].group)
            dialog->checked[i] = i == index;
}

// Returns an int, 1 or 0; it gives 0 for a null dialog, an unknown id or a non-radio id.
int DialogIsChecked(ConfigDialog* dialog, int id) {
    const int index = FindRadio(id);
    return dialog && index >= 0 && dialog->checked[index] ? 1 : 0;
}

// Only records the end; the window closes later, after Run's loop sees ended. A later call
// overwrites result.
void DialogEnd(ConfigDialog* dialog, int result) {
    if (!dialog) return;
    dialog->ended = true;
    dialog->result = result;
}

// With a window, the returned rectangle includes the window manager's frame. Example: client at
// (100,80), 440 x 362, borders top 30 and left, right and bottom 1 gives (99,50,442,393). Scripted
// runs give the stored position with the unscaled size, and a null dialog gives 0,0. Any out
// pointer may be null.
void DialogGetRect(ConfigDialog* dialog, int* x, int* y, int* width, int* height) {
    int left = 0, top = 0, w = DIALOG_WIDTH, h = DIALOG_HEIGHT;
    if (dialog && dialog->window) {
        // The outer frame, as the window manager draws it (zero while hidden).
        int frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
        SDL_GetWindowBordersSize(dialog->window, &frameTop, &frameLeft, &frameBottom, &frameRight);
        SDL_GetWindowPosition(dialog->window, &left, &top);
        SDL_GetWindowSize(dialog->window, &w, &h);
        left -= frameLeft;
        top -= frameTop;
        w += frameLeft + frameRight;
        h += frameTop + frameBottom;
    } else if (dialog) {
        left = dialog->x;
        top = dialog->y;
    }
    if (x) *x = left;
    if (y) *y = top;
    if (width) *width = w;
    if (height) *height = h;
}

// The inverse of DialogGetRect: x,y is the frame's top-left, so the left and top borders are added
// back to get the client position SDL sets. With borders 1 and 30, moving to (99,50) puts the
// client at (100,80).
void DialogMove(ConfigDialog* dialog, int x, int y) {
    if (!dialog) return;
    if (dialog->window) {
        int frameTop = 0, frameLeft = 0;
        SDL_GetWindowBordersSize(dialog->window, &frameTop, &frameLeft, nullptr, nullptr);
        SDL_SetWindowPosition(dialog->window, x + frameLeft, y + frameTop);
    } else {
        dialog->x = x;
        dialog->y = y;
    }
}

// Uses display 0's desktop mode, or 1920 x 1080 when video is not started or the query fails.
void GetPrimaryDisplaySize(int* width, int* height) {
    SDL_DisplayMode mode{};
    const bool known = SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (width) *width = known ? mode.w : STAND_IN_DISPLAY_WIDTH;
    if (height) *height = known ? mode.h : STAND_IN_DISPLAY_HEIGHT;
}

namespace {

// Sends a command; Cancel always ends the dialog, whatever the routine does.
void SendCommand(ConfigDialog& dialog, int id) {
    // The routine runs first so it can end the dialog with its own result; only if it leaves the
    // dialog open does Cancel end it with CANCEL_ID.
    if (dialog.command) dialog.command(&dialog, id);
    if (id == CANCEL_ID && !dialog.ended) DialogEnd(&dialog, CANCEL_ID);
}

// A click: radio buttons check themselves, then every control with an id
// reports it, as the game's command routine expects.
void Activate(ConfigDialog& dialog, int index) {
    const Control& control = CONTROLS[index];
    // The radio button is checked before the routine runs, so DialogIsChecked inside the routine
    // already sees the new choice.
    if (control.kind == Kind::Radio) DialogCheckButton(&dialog, control.id);
    if (control.id != 0) SendCommand(dialog, control.id);
}

int RunScript(const plat::test::DialogScript& script, DialogInitRoutine init, DialogCommandRoutine command) {
    if (script.failToShow) return -1;
    g_wasShown = true;
    ConfigDialog dialog;
    dialog.command = command;
    if (init) init(&dialog);
    for (int id : script.clicks) {
        if (dialog.ended) break;
        const int index = FindControl(id);
        if (index >= 0) Activate(dialog, index);
    }
    if (!dialog.ended) SendCommand(dialog, script.command);
    // Nobody is left to press anything: the window is closed.
    if (!dialog.ended) SendCommand(dialog, CANCEL_ID);
    // Recorded after the run ends, whichever command ended it.
    g_lastCheckedIds.clear();
    for (int i = 0; i < CONTROL_COUNT; ++i)
        if (dialog.checked[i]) g_lastCheckedIds.push_back(CONTROLS[i].id);
    std::sort(g_lastCheckedIds.begin(), g_lastCheckedIds.end());
    return dialog.result;
}

// --- The window ---

constexpr SDL_Color FACE = {240, 240, 240, 255};
constexpr SDL_Color TEXT = {0, 0, 0, 255};
constexpr SDL_Color FRAME = {160, 160, 160, 255};
constexpr SDL_Color HIGHLIGHT = {255, 255, 255, 255};
constexpr SDL_Color BUTTON_FACE = {225, 225, 225, 255};
constexpr SDL_Color BUTTON_PRESSED = {204, 228, 247, 255};
constexpr SDL_Color BUTTON_FRAME = {173, 173, 173, 255};
constexpr SDL_Color DEFAULT_FRAME = {0, 120, 215, 255};
constexpr SDL_Color RADIO_DOT = {51, 51, 51, 255};
// A 6-pixel radius gives 13-pixel discs; the gap of 17 is the disc's 12-pixel span from the
// control's left edge plus 5 pixels before the label.
constexpr int RADIO_RADIUS = 6;
constexpr int RADIO_LABEL_GAP = 2 * RADIO_RADIUS + 5;
constexpr int GROUP_TITLE_INSET = 8;
// Radio and static texts may run past their control but stay inside the group box.
constexpr int TEXT_RIGHT_LIMIT = (7 + 206 - 3) * PX_PER_UNIT_X;
// OpenFittingFont tries pixel sizes from 13 down to 8.
constexpr int LARGEST_FONT_PX = 13;
constexpr int SMALLEST_FONT_PX = 8;
constexpr int FALLBACK_GLYPH_PX = 8; // SDLTest_DrawString's fixed 8 x 8 cell

// For example, the Start game button at (39,160,58,14) units becomes (78,320,116,28) pixels.
SDL_Rect PixelRect(const Control& control) {
    return {control.x * PX_PER_UNIT_X, control.y * PX_PER_UNIT_Y, control.width * PX_PER_UNIT_X,
            control.height * PX_PER_UNIT_Y};
}

// Room for a control's label, in pixels.
int LabelRoom(const Control& control) {
    const SDL_Rect r = PixelRect(control);
    switch (control.kind) {
    case Kind::GroupBox: return r.w - 2 * GROUP_TITLE_INSET;
    case Kind::Radio: return TEXT_RIGHT_LIMIT - (r.x + RADIO_LABEL_GAP);
    case Kind::StaticText: return TEXT_RIGHT_LIMIT - r.x;
    case Kind::Button: return r.w - 8;
    }
    // Reached only for a value outside the four kinds.
    return 0;
}

// width and height come from the rendered texture, or else 8 pixels per byte of text by 8 pixels
// for the built-in font.
struct Label {
    SDL_Texture* texture = nullptr; // null: drawn with the built-in 8 x 8 font
    const char* text = "";
    int width = 0, height = 0;
};

// Owns the renderer, the label textures and the TTF start-up, and stores the window in
// dialog_.window. Open must succeed before Run. The destructor frees whatever exists, even after a
// failed Open.
class DialogWindow {
public:
    explicit DialogWindow(ConfigDialog& dialog) : dialog_(dialog) {}
    ~DialogWindow();
    bool Open();
    void Run();

private:
    void LoadLabels();
    TTF_Font* OpenFittingFont(const std::string& path, bool japanese);
    void Draw();
    void DrawLabel(int index, int x, int y);
    void DrawDisc(int cx, int cy, int radius, SDL_Color color);
    void DrawFocus(SDL_Rect r);
    void Fill(SDL_Rect r, SDL_Color color);
    void Outline(SDL_Rect r, SDL_Color color);
    void HandleEvent(const SDL_Event& event);
    int ControlAt(int x, int y) const;
    void MoveFocus(int step, bool withinGroup);

    ConfigDialog& dialog_;
    SDL_Renderer* renderer_ = nullptr;
    bool ttfStarted_ = false;
    Label labels_[CONTROL_COUNT];
    // focus_ is the index of the focused control or -1; pressed_ is the control under a held left
    // button, -1 otherwise.
    int focus_ = -1;
    int pressed_ = -1;
};

// Textures go before their renderer, and the renderer before the window. dialog_.window is nulled
// so DialogGetRect and DialogMove fall back to the stored fields. TTF_Quit runs only when TTF_Init
// succeeded.
DialogWindow::~DialogWindow() {
    for (Label& label : labels_)
        if (label.texture) SDL_DestroyTexture(label.texture);
    SDLTest_CleanupTextDrawing(); // its glyph cache belongs to this renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (dialog_.window) SDL_DestroyWindow(dialog_.window);
    dialog_.window = nullptr;
    if (ttfStarted_) TTF_Quit();
}

// The window starts hidden, so the init routine can move it before Run shows it. On false, the
// destructor frees what was made. A failed TTF_Init is not fatal: the labels then use the built-in
// font.
bool DialogWindow::Open() {
    dialog_.window = SDL_CreateWindow(CAPTION, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DIALOG_WIDTH,
                                      DIALOG_HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!dialog_.window) return false;
    // A still picture: the software renderer works on every display.
    renderer_ = SDL_CreateRenderer(dialog_.window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    ttfStarted_ = TTF_Init() == 0;
    LoadLabels();
    return true;
}

// Returns the largest size, from 13 down to 8, at which every control's label fits its LabelRoom;
// size 8 is returned even if something still overflows. Each size reopens the file, and null means
// the file would not open.
TTF_Font* DialogWindow::OpenFittingFont(const std::string& path, bool japanese) {
    for (int px = LARGEST_FONT_PX; px >= SMALLEST_FONT_PX; --px) {
        TTF_Font* font = TTF_OpenFont(path.c_str(), px);
        if (!font) return nullptr;
        bool fits = true;
        for (const Control& control : CONTROLS) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, japanese ? control.text : control.asciiText, &w, &h);
            fits = fits && w <= LabelRoom(control);
        }
        if (fits || px == SMALLEST_FONT_PX) return font;
        TTF_CloseFont(font);
    }
    return nullptr;
}

void DialogWindow::LoadLabels() {
    // Japanese labels need a Japanese font; any other font gets the ASCII
    // labels, and without a font the built-in 8 x 8 one draws them.
    TTF_Font* font = nullptr;
    bool japanese = false;
    if (ttfStarted_) {
        const std::string jaFont = FindFontFile("ja");
        if (!jaFont.empty()) font = OpenFittingFont(jaFont, true);
        japanese = font != nullptr;
        if (!font) {
            const std::string anyFont = FindFontFile(nullptr);
            if (!anyFont.empty()) font = OpenFittingFont(anyFont, false);
        }
    }
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        Label& label = labels_[i];
        label.text = japanese ? CONTROLS[i].text : CONTROLS[i].asciiText;
        // The built-in font's size is set first and kept when rendering or the texture fails, so
        // that label falls back to SDLTest_DrawString.
        label.width = FALLBACK_GLYPH_PX * static_cast<int>(std::strlen(label.text));
        label.height = FALLBACK_GLYPH_PX;
        if (!font) continue;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, label.text, TEXT);
        if (!surface) continue;
        label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (label.texture) {
            label.width = surface->w;
            label.height = surface->h;
        }
        SDL_FreeSurface(surface);
    }
    // The textures no longer need the font once made.
    if (font) TTF_CloseFont(font);
}

void DialogWindow::Fill(SDL_Rect r, SDL_Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &r);
}

void DialogWindow::Outline(SDL_Rect r, SDL_Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawRect(renderer_, &r);
}

// Each row spans the widest dx with (dx+1)^2 + dy^2 <= r^2 + r. For radius 6: the middle row has
// limit 42, stops at dx 6 and is 13 pixels wide; the rows at dy ±6 stop at dx 2 (9 + 36 = 45 > 42)
// and are 5 pixels wide.
void DialogWindow::DrawDisc(int cx, int cy, int radius, SDL_Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const int limit = radius * radius + radius; // (r + 1/2)^2 rounded: a rounder edge
    for (int dy = -radius; dy <= radius; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= limit) ++dx;
        SDL_RenderDrawLine(renderer_, cx - dx, cy + dy, cx + dx, cy + dy);
    }
}

// A dotted frame: every second pixel along each edge.
void DialogWindow::DrawFocus(SDL_Rect r) {
    SDL_SetRenderDrawColor(renderer_, TEXT.r, TEXT.g, TEXT.b, TEXT.a);
    for (int x = r.x; x < r.x + r.w; x += 2) {
        SDL_RenderDrawPoint(renderer_, x, r.y);
        SDL_RenderDrawPoint(renderer_, x, r.y + r.h - 1);
    }
    for (int y = r.y; y < r.y + r.h; y += 2) {
        SDL_RenderDrawPoint(renderer_, r.x, y);
        SDL_RenderDrawPoint(renderer_, r.x + r.w - 1, y);
    }
}

void DialogWindow::DrawLabel(int index, int x, int y) {
    const Label& label = labels_[index];
    if (label.texture) {
        const SDL_Rect at = {x, y, label.width, label.height};
        SDL_RenderCopy(renderer_, label.texture, nullptr, &at);
    } else {
        SDL_SetRenderDrawColor(renderer_, TEXT.r, TEXT.g, TEXT.b, TEXT.a);
        SDLTest_DrawString(renderer_, x, y, label.text);
    }
}

// Repaints everything on each call: the background first, then each control in array order, with
// its focus frame drawn right after it.
void DialogWindow::Draw() {
    Fill({0, 0, DIALOG_WIDTH, DIALOG_HEIGHT}, FACE);
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const Control& control = CONTROLS[i];
        const Label& label = labels_[i];
        const SDL_Rect r = PixelRect(control);
        SDL_Rect focusRect = {};
        switch (control.kind) {
        case Kind::GroupBox: {
            // An etched frame whose top line runs through the middle of the title.
            const int lineY = r.y + label.height / 2;
            // A white frame one pixel down and right under the grey one gives the etched look.
            Outline({r.x + 1, lineY + 1, r.w - 1, r.y + r.h - lineY - 1}, HIGHLIGHT);
            Outline({r.x, lineY, r.w - 1, r.y + r.h - lineY - 1}, FRAME);
            // Clears the frame line behind the title, with 2 pixels to spare on either side.
            Fill({r.x + GROUP_TITLE_INSET - 2, r.y, label.width + 4, label.height}, FACE);
            DrawLabel(i, r.x + GROUP_TITLE_INSET, r.y);
            break;
        }
        case Kind::Radio: {
            const int cy = r.y + r.h / 2;
            const int cx = r.x + RADIO_RADIUS;
            DrawDisc(cx, cy, RADIO_RADIUS, FRAME);
            DrawDisc(cx, cy, RADIO_RADIUS - 1, HIGHLIGHT);
            if (dialog_.checked[i]) DrawDisc(cx, cy, RADIO_RADIUS - 3, RADIO_DOT);
            const int textY = cy - label.height / 2;
            DrawLabel(i, r.x + RADIO_LABEL_GAP, textY);
            // For a radio button, the focus frame surrounds only its label.
            focusRect = {r.x + RADIO_LABEL_GAP - 2, textY - 1, label.width + 4, label.height + 2};
            break;
        }
        // Static texts leave focusRect empty; focus never lands on them anyway.
        case Kind::StaticText: DrawLabel(i, r.x, r.y); break;
        case Kind::Button: {
            Fill(r, i == pressed_ ? BUTTON_PRESSED : BUTTON_FACE);
            if (control.id == OK_ID) { // the default button: Enter presses it
                Outline(r, DEFAULT_FRAME);
                Outline({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, DEFAULT_FRAME);
            } else {
                Outline(r, BUTTON_FRAME);
            }
            DrawLabel(i, r.x + (r.w - label.width) / 2, r.y + (r.h - label.height) / 2);
            focusRect = {r.x + 3, r.y + 3, r.w - 6, r.h - 6};
            break;
        }
        }
        if (i == focus_) DrawFocus(focusRect);
    }
    SDL_RenderPresent(renderer_);
}

// The first focusable control whose pixel rectangle holds the point; group boxes are skipped, so a
// click inside one reaches the radio buttons.
int DialogWindow::ControlAt(int x, int y) const {
    const SDL_Point point = {x, y};
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const SDL_Rect r = PixelRect(CONTROLS[i]);
        if (CONTROLS[i].group >= 0 && SDL_PointInRect(&point, &r)) return i;
    }
    return -1;
}

// Tab walks every control; arrows stay within the focused control's group.
void DialogWindow::MoveFocus(int step, bool withinGroup) {
    // Starts from the focused control, or index 0. The double modulo wraps negative steps: i = -1
    // gives (-1 % 14 + 14) % 14 = 13. After a full circle with no match, the focus stays as it
    // was.
    const int from = focus_ >= 0 ? focus_ : 0;
    for (int i = from + step;; i += step) {
        const int index = (i % CONTROL_COUNT + CONTROL_COUNT) % CONTROL_COUNT;
        if (index == from) return;
        const int group = CONTROLS[index].group;
        // Example: Down on 1010 (index 10) passes the static text and both buttons, wraps around,
        // and lands on 1009 (index 9).
        if (group >= 0 && (!withinGroup || group == CONTROLS[from].group)) {
            focus_ = index;
            return;
        }
    }
}

// Closing, quitting and Escape all send Cancel, so the routine sees it and the dialog always ends.
void DialogWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: SendCommand(dialog_, CANCEL_ID); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) SendCommand(dialog_, CANCEL_ID);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // A press only records and focuses; Activate waits for the release.
            pressed_ = ControlAt(event.button.x, event.button.y);
            if (pressed_ >= 0) focus_ = pressed_;
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // Released over the control it was pressed on, like a real button.
            const int released = ControlAt(event.button.x, event.button.y);
            const int wasPressed = pressed_;
            pressed_ = -1;
            if (released >= 0 && released == wasPressed) Activate(dialog_, released);
        }
        break;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE: SendCommand(dialog_, CANCEL_ID); break;
        case SDLK_RETURN:
        // Enter activates the Start game button wherever the focus is; only the routine decides
        // whether that ends the dialog.
        case SDLK_KP_ENTER: Activate(dialog_, FindControl(OK_ID)); break;
        case SDLK_SPACE:
            // Space checks a focused radio button or presses a focused button.
            if (focus_ >= 0) Activate(dialog_, focus_);
            break;
        case SDLK_TAB: MoveFocus((event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1, false); break;
        case SDLK_UP:
        case SDLK_LEFT: MoveFocus(-1, true); break;
        case SDLK_DOWN:
        case SDLK_RIGHT: MoveFocus(1, true); break;
        default: break;
        }
        break;
    default: break;
    }
}

void DialogWindow::Run() {
    if (dialog_.ended) return; // ended by the init routine: never shown
    // The first radio group's checked button takes the focus, else its first.
    focus_ = FindControl(1006);
    for (int i = 0; i < CONTROL_COUNT; ++i)
        if (CONTROLS[i].group == 0 && dialog_.checked[i]) focus_ = i;
    SDL_StopTextInput(); // no input method window over the dialog
    SDL_ShowWindow(dialog_.window);
    SDL_RaiseWindow(dialog_.window);
    while (!dialog_.ended) {
        Draw();
        SDL_Event event;
        // If waiting fails, the dialog cancels so the loop cannot spin on nothing.
        if (!SDL_WaitEvent(&event)) {
            SendCommand(dialog_, CANCEL_ID);
            break;
        }
        // Handles every queued event before redrawing once, and stops at the one that ends the
        // dialog, leaving the rest for the flush.
        do HandleEvent(event);
        while (!dialog_.ended && SDL_PollEvent(&event));
    }
}

int RunWindow(DialogInitRoutine init, DialogCommandRoutine command) {
    // Dummy and offscreen drivers have no one to click. Checked before
    // starting video too, which would leave a bus connection open.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (plat::detail::DriverShowsNothing(requested)) {
        std::fprintf(stderr, "The start-up dialog cannot be shown with SDL_VIDEODRIVER=%s.\n", requested);
        return -1;
    }
    if (!plat::detail::StartVideo(0)) return -1;
    int result = -1;
    {
        ConfigDialog dialog;
        dialog.command = command;
        DialogWindow window(dialog);
        const char* driver = SDL_GetCurrentVideoDriver();
        if (plat::detail::DriverShowsNothing(driver)) { // asked for in a list of drivers
            std::fprintf(stderr, "The start-up dialog cannot be shown with the \"%s\" video driver.\n", driver);
        } else if (window.Open()) {
            if (init) init(&dialog);
            window.Run();
            result = dialog.result;
        }
    }
    // Leftover events from the dialog, such as a close or a key, must not reach the game's own
    // loop.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Only a result of Start game keeps video running for the game window; a cancel, a failure or
    // -1 stops the video subsystem.
    if (result == OK_ID) {
        plat::detail::HoldVideoForWindow(); // the game window starts next
    } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return result;
}

} // namespace

// Returns the ending command's id, or -1 when nothing could be shown. A script wins over headless
// mode, and headless mode over a window.
int ShowConfigDialog(DialogInitRoutine init, DialogCommandRoutine command) {
    if (g_script) return RunScript(*g_script, init, command);
    // Headless runs never open a display.
    if (plat::test::IsHeadless()) return -1;
    return RunWindow(init, command);
}

// Clears the script and its records, so the next call opens a real window.
void plat::detail::ResetDialogScript() {
    g_script.reset();
    g_lastCheckedIds.clear();
    g_wasShown = false;
}

namespace plat::test {

// Keeps its own copy of the script and clears the previous run's records.
void SetDialogScript(const DialogScript& script) {
    g_script = script;
    g_lastCheckedIds.clear();
    g_wasShown = false;
}

// Returns a copy, empty until a scripted run has finished.
std::vector<int> LastDialogCheckedIds() { return g_lastCheckedIds; }

bool DialogWasShown() { return g_wasShown; }

} // namespace plat::test
