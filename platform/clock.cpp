// Time: a 31-bit millisecond clock counted from process start (plus 1,000 so
// it is never 0 at the first frame), the local date, and sleeping. Headless
// runs use a fake clock that sleeping advances, and a fake date, so what they
// draw (the score display shows the time of day) is the same in every run.
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>
#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/render_state.h"
#include "platform/testing.h"

namespace {

const auto processStart = std::chrono::steady_clock::now();

struct FakeClock {
    bool active = false;
    int32_t millis = 0;
    std::vector<int> sleeps;
    LocalDateTime date{2000, 1, 1, 12, 0, 0};  // until a test sets one
};
FakeClock fake;

} // namespace

namespace plat::detail {
bool ClockIsFake() { return fake.active; }
} // namespace plat::detail

namespace plat::render {
void ClockStartup(bool isFake, int32_t startMillis) {
    if (isFake && !fake.active) fake.millis = startMillis;
    fake.active = isFake;
}
void ResetFakeClock() { fake = FakeClock{}; }
} // namespace plat::render

int32_t GetMillis() {
    if (fake.active) return fake.millis & 0x7FFFFFFF;
    const auto elapsed = std::chrono::steady_clock::now() - processStart;
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<int32_t>((ms + 1000) & 0x7FFFFFFF);
}

int GetLocalDateTime(LocalDateTime* out) {
    if (!out) return 0;
    if (fake.active) {
        *out = fake.date;
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    *out = LocalDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    return 0;
}

void SleepMillis(int ms) {
    if (ms < 0) ms = 0;
    if (fake.active) {
        fake.sleeps.push_back(ms);
        fake.millis = static_cast<int32_t>((static_cast<uint32_t>(fake.millis) + uint32_t(ms)) & 0x7FFFFFFF);
        return;
    }
    if (ms == 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace plat::test {

void SetMillis(int32_t ms) {
    fake.active = true;
    fake.millis = ms;
}

void AdvanceMillis(int32_t ms) {
    fake.millis = static_cast<int32_t>((static_cast<uint32_t>(fake.millis) + static_cast<uint32_t>(ms)) & 0x7FFFFFFF);
}

const std::vector<int>& SleepLog() { return fake.sleeps; }
void ClearSleepLog() { fake.sleeps.clear(); }

void SetLocalDateTime(const LocalDateTime& when) { fake.date = when; }

} // namespace plat::test
