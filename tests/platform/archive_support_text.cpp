/*
 * Checks the platform archive helpers: whether a byte leads a two-byte character under each kind,
 * upper-casing a path in place without touching trail bytes, how positions in a host path are
 * classified, converting a file time into a local date under a forced time zone, and the kit
 * allocator's alloc and free pair.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "platform/archive_support.h"

TEST(ArchiveSupport, LeadBytesByKind) {
    struct Case {
        unsigned char byte;
        bool shiftJis;  // kinds 0 and 1
        bool highBit;   // kinds 2, 3 and 4
    };
    const Case cases[] = {
        {0x41, false, false}, {0x80, false, true}, {0x81, true, true}, {0x9F, true, true},
        {0xA0, false, true},  {0xDF, false, true}, {0xE0, true, true}, {0xFC, true, true},
        {0xFD, false, true},  {0xFF, false, true}, {0x5C, false, false},
    };
    for (const Case& c : cases) {
        // Every byte is checked under all five kinds, so one table row covers both rules.
        for (int kind = 0; kind <= 4; ++kind)
            EXPECT_EQ(IsLeadByte(&c.byte, kind), kind <= 1 ? c.shiftJis : c.highBit)
                << std::hex << int(c.byte) << " kind " << kind;
    }
}

TEST(ArchiveSupport, UpperCaseKeepsTwoByteCharactersWhole) {
    struct Case {
        std::string in;
        int kind;
        std::string out;
    };
    const Case cases[] = {
        {"qd/img/a.png", 0, "QD/IMG/A.PNG"},
        // 0x83 0x61 is one Shift-JIS character: its trail 'a' stays.
        {"x\x83" "a\\b", 0, "X\x83" "a\\B"},
        {"x\x83" "a\\b", 2, "X\x83" "a\\B"},
        // 0xA0 leads only under the high-bit rule.
        {"\xA0" "ab", 0, "\xA0" "AB"},
        {"\xA0" "ab", 3, "\xA0" "aB"},
        // A lone lead byte at the end.
        {"ab\x83", 1, "AB\x83"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        // UpperCaseString rewrites the buffer in place, so each case works on its own copy of the
        // input.
        UpperCaseString(s.data(), c.kind);
        EXPECT_EQ(s, c.out) << c.in << " kind " << c.kind;
    }
}

TEST(ArchiveSupport, HostPathsHaveNoTwoByteCharacters) {
    const char* utf8 = "\xC3\x9F/a"; // "ß/a": 0x9F must not swallow the '/'
    // All four positions classify as 0, including the '/' at index 2 and the 'a' at index 3.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ClassifyCharPosition(utf8, i), 0);
}

TEST(ArchiveSupport, FileTimeToLocalDate) {
    // The old value is copied into saved at once, because setenv may invalidate the pointer getenv
    // returned.
    const char* oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2001-09-09 01:46:40 UTC is Unix time 1,000,000,000.
    LocalDateTime t = LocalDateFromFileTime((1000000000ull + 11644473600ull) * 10000000ull + 9999999);
    EXPECT_EQ(t.year, 2001);
    EXPECT_EQ(t.month, 9);
    EXPECT_EQ(t.day, 9);
    EXPECT_EQ(t.hour, 1);
    EXPECT_EQ(t.minute, 46);
    EXPECT_EQ(t.second, 40);
    t = LocalDateFromFileTime(0);
    EXPECT_EQ(t.year, 1601);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    // JST-9 is a POSIX zone nine hours ahead of UTC, so 01:46 UTC becomes hour 10.
    setenv("TZ", "JST-9", 1);
    tzset();
    t = LocalDateFromFileTime((1000000000ull + 11644473600ull) * 10000000ull);
    EXPECT_EQ(t.hour, 10);
    // TZ is restored, or unset if it was unset, and tzset rereads it so later tests see the old
    // zone.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();

    void* p = AllocKitMemory(16);
    EXPECT_NE(p, nullptr);
    FreeKitMemory(p);
    // Freeing nullptr is expected to do nothing.
    FreeKitMemory(nullptr);
}
