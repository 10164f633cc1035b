// Time: a 31-bit monotonic millisecond clock, local date, sleeping.
#pragma once
#include "platform/types.h"

int32_t GetMillis();                    // never 0 at the first frame
int GetLocalDateTime(LocalDateTime* out);
void SleepMillis(int ms);               // 0 only yields
