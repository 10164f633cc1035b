// "Log.txt" in the working folder, and the debugger output (stderr).
#pragma once
#include <functional>
#include <string>

int SetLogEnabled(int on);
int WriteLogLine(const char* text);     // appended and flushed while the log is on
void WriteDebugOutput(const char* text);
// Tests capture the debugger output; an empty sink restores stderr.
void SetDebugOutputSink(std::function<void(const std::string&)> sink);
