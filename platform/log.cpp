// "Log.txt" in the working folder, and the debugger output on stderr.
#include "platform/log.h"
#include <cstdio>
#include <utility>
#include "platform/internal.h"

namespace {

FILE* g_logFile = nullptr;
bool g_logOn = true;
std::function<void(const std::string&)> g_debugSink;

} // namespace

int SetLogEnabled(int on) {
    g_logOn = on != 0;
    return 0;
}

int WriteLogLine(const char* text) {
    if (!g_logOn || !g_logFile || !text) return 0;
    // Flushed per line so a crash keeps everything written before it.
    std::fputs(text, g_logFile);
    std::fflush(g_logFile);
    return 0;
}

void WriteDebugOutput(const char* text) {
    if (!text) return;
    if (g_debugSink) {
        g_debugSink(text);
        return;
    }
    std::fputs(text, stderr);
}

void SetDebugOutputSink(std::function<void(const std::string&)> sink) {
    g_debugSink = std::move(sink);
}

namespace plat::detail {

void LogStartup() {
    LogShutdown();
    g_logFile = std::fopen("Log.txt", "w"); // a read-only folder simply leaves no log
}

void LogShutdown() {
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
}

} // namespace plat::detail
