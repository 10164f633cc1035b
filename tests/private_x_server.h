// A virtual X server (Xvfb) of the test's own, on a display number it picks
// itself, and keys sent to the game's window on it the way a window manager
// or xdotool sends them. Kept apart from the tests: Xlib's macros clash.
#pragma once
#include <sys/types.h>
#include <string>

class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer();

    // False, with the reason, where there is no Xvfb or it does not start.
    bool Start(std::string* why);
    const std::string& Display() const { return display_; }
    // Ends the server with that signal (SIGKILL: the display goes away at
    // once, as when an X server dies); the destructor ends it with SIGTERM.
    void Stop(int signal);

    // The one window shown on the server, 0 while there is none.
    unsigned long ShownWindow();
    // Pressed or let go; the server has sent it on when this returns.
    bool SendKey(unsigned long window, const char* keysym, bool down);

private:
    pid_t pid_ = -1;
    std::string display_;
    void* connection_ = nullptr;
};
