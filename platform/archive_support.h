// Small services of the archive reader: memory, two-byte text rules, file times.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/types.h"

void* AllocKitMemory(size_t bytes);  // null on failure
void FreeKitMemory(void* p);         // null allowed

// Two-byte kinds: 0 and 1 follow the Shift-JIS rule (0x81-0x9F, 0xE0-0xFC lead),
// 2, 3 and 4 the high-bit rule (every byte >= 0x80 leads).
bool IsLeadByte(const unsigned char* p, int kind);
// 0 single byte, 1 lead byte, 2 trail byte, under the host rule: paths on this
// system have no two-byte characters (UTF-8 never hides '/' inside a character).
int ClassifyCharPosition(const char* text, size_t index);
void UpperCaseString(char* text, int kind); // a..z only; two-byte characters kept whole
// 100 ns units since 1601-01-01 UTC to local civil time.
LocalDateTime LocalDateFromFileTime(uint64_t fileTime);
