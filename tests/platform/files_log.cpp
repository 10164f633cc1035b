/*
 * Checks Log.txt and debug output: the log is emptied at startup, each line is on disk as soon as
 * it is written, and lines are dropped while logging is off or after shutdown. Debug text goes to
 * a sink while one is set and to stderr once an empty sink is set.
 */
#include "files_temp_folder.h"
#include "platform/internal.h"
#include "platform/log.h"

using LogFile = TempFolderTest;

TEST_F(LogFile, TruncatedAtStartFlushedPerLineSilentWhileOff) {
    WriteFile("Log.txt", "left from the last run\n");
    plat::detail::LogStartup();
    EXPECT_EQ(ReadFile("Log.txt"), "");

    const char* tooMany = "同時に開けるファイルの数が限界を超えました\n";
    WriteLogLine(tooMany);
    EXPECT_EQ(ReadFile("Log.txt"), tooMany) << "on disk before the log closes";
    SetLogEnabled(0);
    WriteLogLine("missing asset\n");
    SetLogEnabled(1);
    WriteLogLine("after\n");
    EXPECT_EQ(ReadFile("Log.txt"), std::string(tooMany) + "after\n");

    plat::detail::LogShutdown();
    WriteLogLine("closed\n");
    EXPECT_EQ(ReadFile("Log.txt"), std::string(tooMany) + "after\n");
    plat::detail::LogShutdown(); // twice is harmless
}

TEST(DebugOutput, GoesToTheSinkWhileOneIsSet) {
    std::string captured;
    SetDebugOutputSink([&](const std::string& text) { captured += text; });
    WriteDebugOutput("データファイルのオープンに失敗しました。保存を中止しました。\n");
    // An empty function clears the sink, so the next text falls back to stderr.
    SetDebugOutputSink({});
    testing::internal::CaptureStderr();
    WriteDebugOutput("to stderr\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\n");
    EXPECT_EQ(captured, "データファイルのオープンに失敗しました。保存を中止しました。\n");
}
