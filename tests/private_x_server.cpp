/*
 * Runs a private Xvfb server for tests. Start checks that Xvfb is on PATH, spawns it with a pipe
 * for -displayfd, reads the display number from that pipe within a time bound, then opens an Xlib
 * connection that ShownWindow and SendKey share. Stop closes that connection before it signals and
 * reaps the server, and the destructor calls Stop with SIGTERM. Built without GAME_TEST_X11,
 * Start, ShownWindow and SendKey return false or 0.
 */
#include "private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <vector>

#ifdef GAME_TEST_X11
#include <X11/Xlib.h>
#endif

extern char** environ;

// SDL's X11 video opens D-Bus and never shuts it down, so libdbus keeps its
// allocations to the end: not a leak of the game's.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

// Splits PATH on ':' and tests each non-empty folder for an executable of that name, so "a::b"
// checks only a and b; an unset PATH falls back to /usr/bin:/bin.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A loaded machine starts a server slowly; nothing waits longer than this.
constexpr int kStartBoundMs = 60000;

} // namespace

PrivateXServer::~PrivateXServer() { Stop(SIGTERM); }

void PrivateXServer::Stop(int signal) {
#ifdef GAME_TEST_X11
    // Closed first: Xlib exits the process when its server goes away.
    if (connection_) XCloseDisplay(static_cast<::Display*>(connection_));
#endif
    connection_ = nullptr;
    // The pid_ check keeps a failed Start or a second Stop from signalling anything; waitpid reaps
    // the child so it does not stay a zombie.
    if (pid_ > 0) {
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

bool PrivateXServer::Start(std::string* why) {
#ifndef GAME_TEST_X11
    *why = "built without Xlib";
    return false;
#else
    if (!OnPath("Xvfb")) {
        *why = "no Xvfb on PATH";
        return false;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *why = "no pipe";
        return false;
    }
    // Xvfb picks a free display and writes its number on the pipe once it
    // accepts connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 3 becomes the pipe's write end, matching "-displayfd 3"; dup2 clears
    // close-on-exec on that copy, so only it survives the exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset",
                                     "-screen", "0", "1024x768x24"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that, if Xvfb exits without writing, read sees end of file
    // and the loop stops instead of waiting out the bound.
    close(fds[1]);
    if (spawned != 0) {
        // posix_spawnp gives no pid on failure, so pid_ is reset and Stop will not signal it.
        pid_ = -1;
        close(fds[0]);
        *why = "Xvfb did not start";
        return false;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartBoundMs);
    // Reads one byte at a time until a newline; each poll waits only the time left, and a timeout,
    // poll error or end of file stops the loop.
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    // A digit must come before the newline: "99\n" becomes ":99" and a bare "\n" is rejected. The
    // server keeps running here until Stop or the destructor ends it.
    if (number.size() < 2 || number.back() != '\n') {
        *why = "Xvfb gave no display";
        return false;
    }
    display_ = ":" + number.substr(0, number.size() - 1);
    connection_ = XOpenDisplay(display_.c_str());
    if (!connection_) *why = "cannot open " + display_;
    return connection_ != nullptr;
#endif
}

unsigned long PrivateXServer::ShownWindow() {
#ifdef GAME_TEST_X11
    ::Display* d = static_cast<::Display*>(connection_);
    if (!d) return 0;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Lists the root's top-level children and keeps the first one that is viewable.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    unsigned long shown = 0;
    for (unsigned i = 0; i < count && !shown; i++) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable)
            shown = children[i];
    }
    if (children) XFree(children);
    return shown;
#else
    return 0;
#endif
}

bool PrivateXServer::SendKey(unsigned long window, const char* keysym, bool down) {
#ifdef GAME_TEST_X11
    ::Display* d = static_cast<::Display*>(connection_);
    if (!d || !window) return false;
    XEvent e{};
    e.xkey.type = down ? KeyPress : KeyRelease;
    e.xkey.display = d;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    // A keysym the server cannot map gives keycode 0, and then no event is sent.
    e.xkey.keycode = XKeysymToKeycode(d, XStringToKeysym(keysym));
    if (!e.xkey.keycode) return false;
    const Status sent = XSendEvent(d, window, False, down ? KeyPressMask : KeyReleaseMask, &e);
    // XSync flushes Xlib's buffer and waits until the server has handled the request.
    XSync(d, False);
    return sent != 0;
#else
    (void)window, (void)keysym, (void)down;
    return false;
#endif
}
