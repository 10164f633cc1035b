#include "platform/decode_threads.h"

#include <SDL.h>
#include <sched.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include "platform/internal.h"
#include "platform/log.h"
#include "platform/testing.h"
#include "platform/threads.h"

namespace plat::detail {
namespace {

// Decodes start only while what the jobs running and done, not yet taken,
// hold stays within this, each weighed before it starts by the most it will
// hold; a single larger one runs alone.
constexpr uint64_t kAheadBudget = uint64_t{128} << 20;
constexpr int kMaxThreads = 4;
// How often a waiting game thread looks for a quit.
constexpr auto kQuitPoll = std::chrono::milliseconds(10);
// How long a stop (a shutdown, exit()) waits for the threads to see their
// cancel: a decode that never looks at it (SDL's loading of a WAV is one
// call) or a read that never returns must not hold a quit.
constexpr auto kStopWait = std::chrono::milliseconds(500);

struct Entry {
    std::string name;
    std::unique_ptr<DecodeJob> job;  // null once it ran out of memory
    uint64_t weight = 0;  // once weighed: the most it will hold; once run: what it holds
    std::atomic<bool> cancel{false};
    bool outOfMemory = false;
    bool weighed = false;
    bool busy = false;     // a thread weighs or runs it
    bool running = false;
    bool done = false;
    bool urgent = false;   // the game thread waits for it
    bool dropped = false;  // nobody takes it any more
};

// The loader threads of one start of the kit, held by each of them: a thread
// a stop left in a decode touches only this and its own job once it ends,
// never a later start's threads or results, nor anything the program's end
// destroys.
struct Pool {
    std::mutex mutex;
    std::condition_variable work;  // a job to run, or stopping
    std::condition_variable done;  // a job has ended, or a thread
    // Asked for ahead, in the order asked; a job asked for now stands first.
    std::deque<std::shared_ptr<Entry>> entries;
    std::vector<std::thread> threads;
    std::array<bool, kMaxThreads> returned{};  // by thread, in start order
    uint64_t held = 0;  // weight of the jobs running or done and not taken
    size_t busy = 0;    // threads weighing or running a job
    size_t live = 0;    // threads not yet returned
    bool stopping = false;
};
// The kit's, while it runs; the game thread's alone.
std::shared_ptr<Pool> running;
bool exitHandled = false;

// Decodes in SDL: see SdlUse.
std::mutex sdlUseMutex;
int sdlUses = 0;

std::atomic<int> slowReadMillis{0};
std::atomic<int> resamplingStallMillis{0};
std::atomic<uint64_t> failDecodesOver{0};
std::atomic<uint64_t> aheadBudget{kAheadBudget};
int failingHandleAdds = 0;  // the game thread's
plat::test::DecodeCounts counts;

uint64_t Budget() { return aheadBudget.load(std::memory_order_relaxed); }

// A job starts when it fits beside what the pool holds, or alone.
bool Fits(const Pool& pool, uint64_t weight) {
    const uint64_t budget = Budget();
    return pool.held == 0 || (pool.held <= budget && weight <= budget - pool.held);
}

// What a loader thread does next: weigh or run the job the game thread waits
// for, nothing else while it waits for room; else, in the order asked for,
// weigh the next job not yet weighed, or start the next one that fits, none
// past one that waits for room, while a thread stays free for the game
// thread's next wait.
std::shared_ptr<Entry> NextStep(const Pool& pool) {
    for (const std::shared_ptr<Entry>& e : pool.entries) {
        if (!e->urgent || e->done || e->running) continue;
        if (e->busy) return nullptr;  // being weighed
        return !e->weighed || Fits(pool, e->weight) ? e : nullptr;
    }
    if (pool.busy != 0 && pool.busy + 1 >= pool.threads.size()) return nullptr;
    bool waiting = false;  // an earlier job is being weighed, or waits for room
    for (const std::shared_ptr<Entry>& e : pool.entries) {
        if (e->done || e->running) continue;
        if (!e->busy && !e->weighed) return e;
        if (!e->busy && !waiting && Fits(pool, e->weight)) return e;
        waiting = true;
    }
    return nullptr;
}

// The counts belong to the running start: a stopping pool notes nothing.
void NoteHeld(const Pool& pool) {
    if (!pool.stopping) counts.peakHeld = std::max(counts.peakHeld, pool.held);
}

// A job that runs out of memory fails as a damaged file does: what it held
// goes with it, and the game goes on.
std::unique_ptr<DecodeJob> RunJob(std::unique_ptr<DecodeJob> job, const std::atomic<bool>& cancel,
                                  bool* outOfMemory) {
    try {
        job->Run(cancel);
    } catch (const std::bad_alloc&) {
        job.reset();
        *outOfMemory = true;
    }
    return job;
}

// One that cannot be weighed runs alone.
uint64_t Weigh(DecodeJob& job) {
    uint64_t weight = DecodeJob::kUnweighed;
    try {
        weight = job.Measure();
    } catch (const std::bad_alloc&) {
    }
    return weight == DecodeJob::kUnweighed ? Budget() + 1 : weight;
}

void Drop(Pool& pool, const std::shared_ptr<Entry>& e);

// SDL makes a thread's error buffer at the thread's first error; when memory
// has run out by then, that allocation's failure is an error too, and so on
// until the stack overflows. A loader thread makes its own as it starts, with
// room for SDL's messages.
void MakeSdlErrorBuffer() {
    char room[256];
    std::memset(room, ' ', sizeof room - 1);
    room[sizeof room - 1] = 0;
    SDL_SetError("%s", room);
    SDL_ClearError();
}

// The job the game thread waits for may not fit beside results asked for
// after it, which are taken only after it: those go, the last asked for
// first, to be decoded again when asked for.
void MakeRoomForTheWaitedFor(Pool& pool) {
    const auto waited = std::find_if(pool.entries.begin(), pool.entries.end(), [](const std::shared_ptr<Entry>& e) {
        return e->urgent && e->weighed && !e->busy && !e->done;
    });
    if (waited == pool.entries.end()) return;
    const uint64_t weight = (*waited)->weight;
    for (size_t i = pool.entries.size(); i-- > 0 && !Fits(pool, weight);) {
        const std::shared_ptr<Entry> e = pool.entries[i];
        if (e->done && !e->urgent) Drop(pool, e);
    }
}

void RunJobs(Pool& pool, size_t index) {
    MakeSdlErrorBuffer();
    std::unique_lock lock(pool.mutex);
    for (;;) {
        std::shared_ptr<Entry> e;
        pool.work.wait(lock, [&] {
            if (pool.stopping) return true;
            MakeRoomForTheWaitedFor(pool);
            return (e = NextStep(pool)) != nullptr;
        });
        if (pool.stopping) break;
        e->busy = true;
        ++pool.busy;
        if (!e->weighed) {
            lock.unlock();
            const uint64_t weight = Weigh(*e->job);
            lock.lock();
            e->weight = weight;
            e->weighed = true;
        } else {
            e->running = true;
            pool.held += e->weight;
            NoteHeld(pool);
            lock.unlock();
            bool outOfMemory = false;
            e->job = RunJob(std::move(e->job), e->cancel, &outOfMemory);
            const uint64_t weight = e->job ? e->job->Weight() : 0;
            lock.lock();
            e->outOfMemory = outOfMemory;
            e->running = false;
            e->done = true;
            pool.held = pool.held - e->weight + weight;
            e->weight = weight;
            NoteHeld(pool);
            if (e->dropped) pool.held -= e->weight;
        }
        e->busy = false;
        --pool.busy;
        pool.done.notify_all();
        pool.work.notify_all();
    }
    --pool.live;
    pool.returned[index] = true;
    pool.done.notify_all();
    lock.unlock();
    // SDL keeps error text per thread; one it did not start frees its own.
    SDL_TLSCleanup();
}

// Takes an entry out of the list; one still running ends on its own.
void Drop(Pool& pool, const std::shared_ptr<Entry>& e) {
    e->dropped = true;
    e->cancel = true;
    if (e->done) pool.held -= e->weight;
    pool.entries.erase(std::find(pool.entries.begin(), pool.entries.end(), e));
}

std::shared_ptr<Entry> FindEntry(const Pool& pool, const std::string& name) {
    for (const std::shared_ptr<Entry>& e : pool.entries)
        if (e->name == name) return e;
    return nullptr;
}

// Tells the threads to stop and every job to give up, and waits a moment for
// them. Those that returned are joined; one still in a decode that cannot see
// its cancel, or in a read that never returns, is left to end on its own.
// exit() stops them too (Xlib's handler calls it when the display goes
// away): a thread still joinable when its std::thread is destroyed ends the
// process in std::terminate.
void StopThreads(Pool& pool) {
    std::unique_lock lock(pool.mutex);
    pool.stopping = true;
    for (const std::shared_ptr<Entry>& e : pool.entries) e->cancel = true;
    std::vector<std::thread> threads;
    threads.swap(pool.threads);
    pool.work.notify_all();
    pool.done.wait_for(lock, kStopWait, [&] { return pool.live == 0; });
    const std::array<bool, kMaxThreads> returned = pool.returned;
    lock.unlock();
    for (size_t i = 0; i < threads.size(); i++) returned[i] ? threads[i].join() : threads[i].detach();
}

void StopThreadsAtExit() {
    if (running) StopThreads(*running);
}

// Without loader threads the game thread decodes each file itself.
std::unique_ptr<DecodeJob> DecodeHere(std::unique_ptr<DecodeJob> job) {
    const std::atomic<bool> never{false};
    job->Run(never);
    return job;
}

} // namespace

void DecodeThreadsStartup() {
    if (running) return;
    if (!std::exchange(exitHandled, true)) std::atexit(StopThreadsAtExit);
    auto pool = std::make_shared<Pool>();
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
    // One at least, so the game thread can answer a quit while a file decodes.
    const int count = std::clamp(cores - 1, 1, kMaxThreads);
    {
        std::lock_guard lock(pool->mutex);
        for (int i = 0; i < count; i++) {
            try {
                pool->threads.push_back(
                    StartPlatformThread("loader", [pool, i] { RunJobs(*pool, static_cast<size_t>(i)); }));
            } catch (const std::system_error&) {
                break;  // with none, the game thread decodes each file itself
            }
            ++pool->live;
        }
    }
    running = std::move(pool);
}

void DecodeThreadsShutdown() {
    if (!running) return;
    StopThreads(*running);
    {
        // Results not taken go; a job still running goes with its thread.
        std::lock_guard lock(running->mutex);
        running->entries.clear();
    }
    running.reset();
}

void PrefetchDecode(const std::string& name, const MakeDecodeJob& make) {
    if (!running) return;
    Pool& pool = *running;
    {
        std::lock_guard lock(pool.mutex);
        if (pool.threads.empty() || FindEntry(pool, name)) return;
    }
    auto e = std::make_shared<Entry>();
    e->name = name;
    e->job = make();
    std::lock_guard lock(pool.mutex);
    pool.entries.push_back(std::move(e));
    pool.work.notify_one();
}

std::unique_ptr<DecodeJob> TakeDecode(const std::string& name, const MakeDecodeJob& make) {
    if (!running) {
        ++counts.onDemand;
        return DecodeHere(make());
    }
    Pool& pool = *running;
    std::unique_lock lock(pool.mutex);
    std::shared_ptr<Entry> e = FindEntry(pool, name);
    if (e) {
        ++counts.ahead;
        while (pool.entries.front() != e) Drop(pool, pool.entries.front());
    } else {
        ++counts.onDemand;
        lock.unlock();
        std::unique_ptr<DecodeJob> job = make();
        auto made = std::make_shared<Entry>();
        lock.lock();
        if (pool.threads.empty()) {
            lock.unlock();
            return DecodeHere(std::move(job));
        }
        e = std::move(made);
        e->name = name;
        e->job = std::move(job);
        pool.entries.push_front(e);
    }
    e->urgent = true;
    pool.work.notify_all();
    while (!e->done) {
        if (pool.done.wait_for(lock, kQuitPoll, [&] { return e->done; })) break;
        lock.unlock();
        const bool quit = QuitAskedWhileWaiting();
        lock.lock();
        if (quit && !e->done) {
            Drop(pool, e);
            return nullptr;
        }
    }
    pool.held -= e->weight;
    pool.entries.erase(std::find(pool.entries.begin(), pool.entries.end(), e));
    pool.work.notify_all();  // room for the next
    if (e->outOfMemory) throw std::bad_alloc();
    return std::move(e->job);
}

namespace {

class FileJob : public DecodeJob {
public:
    explicit FileJob(const char* path) : source_(LocateAsset(path)) {}
    uint64_t Measure() override { return source_ ? source_->Size() + kReadOverhead : 0; }
    uint64_t Weight() const override { return bytes.size(); }
    void Run(const std::atomic<bool>& cancel) override {
        ok = source_ && source_->Read(&bytes, cancel);
        source_.reset();
    }

    bool ok = false;
    AssetBytes bytes;

private:
    std::unique_ptr<AssetSource> source_;
};

} // namespace

bool ReadAssetWaiting(const char* path, AssetBytes* out) {
    if (!path || !out) return false;
    const std::unique_ptr<DecodeJob> job =
        TakeDecode(std::string("file ") + path, [&] { return std::make_unique<FileJob>(path); });
    auto* file = static_cast<FileJob*>(job.get());
    if (!file || !file->ok) return false;
    *out = std::move(file->bytes);
    return true;
}

void WaitAsSlowDisk() {
    if (const int ms = slowReadMillis.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SdlUse::SdlUse(const std::atomic<bool>& cancel) {
    std::lock_guard lock(sdlUseMutex);
    held_ = !cancel.load(std::memory_order_relaxed);
    sdlUses += held_;
}

SdlUse::~SdlUse() {
    std::lock_guard lock(sdlUseMutex);
    sdlUses -= held_;
}

bool SdlHeldByDecodes() {
    std::lock_guard lock(sdlUseMutex);
    return sdlUses > 0;
}

bool DecodeAllocationFails(uint64_t bytes) {
    const uint64_t limit = failDecodesOver.load(std::memory_order_relaxed);
    return limit != 0 && bytes > limit;
}

void CheckDecodeMemory(uint64_t bytes) {
    if (DecodeAllocationFails(bytes)) throw std::bad_alloc();
}

void CheckHandleMemory() {
    if (failingHandleAdds > 0) {
        --failingHandleAdds;
        throw std::bad_alloc();
    }
}

void StallAsResampling() {
    if (const int ms = resamplingStallMillis.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SayNotLoaded(const char* what, const char* path, const std::string& why, bool alsoLog) {
    try {
        const std::string line = std::string(what) + ": " + path + ": " + why + "\n";
        if (alsoLog) WriteLogLine(line.c_str());
        WriteDebugOutput(line.c_str());
    } catch (const std::bad_alloc&) {
        WriteDebugOutput("An asset was not loaded: out of memory\n");
    }
}

bool SdlOutOfMemory() {
    const char* error = SDL_GetError();
    return error && std::strcmp(error, "Out of memory") == 0;
}

} // namespace plat::detail

namespace plat::test {

DecodeCounts TakeDecodeCounts() {
    using namespace plat::detail;
    std::unique_lock<std::mutex> lock;
    if (running) lock = std::unique_lock(running->mutex);
    return std::exchange(counts, DecodeCounts{});
}

void SetSlowAssetReads(int milliseconds) { plat::detail::slowReadMillis = std::max(milliseconds, 0); }

void FailDecodesOver(uint64_t bytes) { plat::detail::failDecodesOver = bytes; }

void FailHandleAdds(int count) { plat::detail::failingHandleAdds = std::max(count, 0); }

void StallResampling(int milliseconds) { plat::detail::resamplingStallMillis = std::max(milliseconds, 0); }

uint64_t DecodeAheadBudget() { return plat::detail::Budget(); }

void SetDecodeAheadBudget(uint64_t bytes) {
    plat::detail::aheadBudget = bytes != 0 ? bytes : plat::detail::kAheadBudget;
}

void WaitForDecodesAhead() {
    using namespace plat::detail;
    if (!running) return;
    Pool& pool = *running;
    std::unique_lock lock(pool.mutex);
    pool.done.wait(lock, [&] { return pool.busy == 0 && !NextStep(pool); });
}

} // namespace plat::test
