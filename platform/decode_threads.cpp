#include "platform/decode_threads.h"

#include <SDL.h>
#include <sched.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include "platform/internal.h"
#include "platform/testing.h"
#include "platform/threads.h"

namespace plat::detail {
namespace {

// Decodes ahead start only while what the jobs running and done, not yet
// taken, hold stays under this, each weighed before it starts by what it
// will hold; a single larger one still runs alone.
constexpr uint64_t kAheadBudget = uint64_t{128} << 20;
constexpr int kMaxThreads = 4;
// How often a waiting game thread looks for a quit.
constexpr auto kQuitPoll = std::chrono::milliseconds(10);
// How long exit() waits for the threads to see their cancel: a read that
// never returns must not hold the process.
constexpr auto kExitWait = std::chrono::seconds(1);

struct Entry {
    std::string name;
    std::unique_ptr<DecodeJob> job;  // null once it ran out of memory
    uint64_t weight = 0;  // once weighed: what it will hold; once run: what it holds
    std::atomic<bool> cancel{false};
    bool weighed = false;
    bool busy = false;     // a thread weighs or runs it
    bool running = false;
    bool done = false;
    bool urgent = false;   // the game thread waits for it
    bool dropped = false;  // nobody takes it any more
};

struct Pool {
    std::mutex mutex;
    std::condition_variable work;  // a job to run, or stopping
    std::condition_variable done;  // a job has ended, or a thread
    // Asked for ahead, in the order asked; a job asked for now stands first.
    std::deque<std::shared_ptr<Entry>> entries;
    std::vector<std::thread> threads;
    uint64_t held = 0;  // weight of the jobs running or done and not taken
    size_t busy = 0;    // threads weighing or running a job
    size_t live = 0;    // threads not yet returned
    bool stopping = false;
    bool exitHandled = false;
};
// Never destroyed: at exit a thread stuck in a read may still hold it.
Pool& pool = *new Pool;

std::atomic<int> slowReadMillis{0};
std::atomic<uint64_t> failDecodesOver{0};
plat::test::DecodeCounts counts;

// What a loader thread does next: run the job the game thread waits for;
// else, in the order asked for, weigh the next job not yet weighed or start
// the next that fits the budget, while a thread stays free for the game
// thread's next wait.
std::shared_ptr<Entry> NextStep() {
    std::shared_ptr<Entry> ahead;
    for (const std::shared_ptr<Entry>& e : pool.entries) {
        if (e->busy || e->done) continue;
        if (e->urgent) return e;
        if (!ahead && (!e->weighed || pool.held == 0 || pool.held + e->weight <= kAheadBudget)) ahead = e;
    }
    return pool.busy == 0 || pool.busy + 1 < pool.threads.size() ? ahead : nullptr;
}

void NoteHeld() { counts.peakHeld = std::max(counts.peakHeld, pool.held); }

// A job that runs out of memory fails as a damaged file does: what it held
// goes with it, and the game goes on.
std::unique_ptr<DecodeJob> RunJob(std::unique_ptr<DecodeJob> job, const std::atomic<bool>& cancel) {
    try {
        job->Run(cancel);
    } catch (const std::bad_alloc&) {
        job.reset();
    }
    return job;
}

void RunJobs() {
    std::unique_lock lock(pool.mutex);
    for (;;) {
        std::shared_ptr<Entry> e;
        pool.work.wait(lock, [&] { return pool.stopping || (e = NextStep()) != nullptr; });
        if (pool.stopping) break;
        e->busy = true;
        ++pool.busy;
        // The one waited for starts at once: it runs whatever it weighs.
        if (!e->weighed && !e->urgent) {
            lock.unlock();
            const uint64_t weight = e->job->Measure();
            lock.lock();
            e->weight = weight;
            e->weighed = true;
        } else {
            e->running = true;
            pool.held += e->weight;
            NoteHeld();
            lock.unlock();
            e->job = RunJob(std::move(e->job), e->cancel);
            const uint64_t weight = e->job ? e->job->Weight() : 0;
            lock.lock();
            e->running = false;
            e->done = true;
            pool.held = pool.held - e->weight + weight;
            e->weight = weight;
            NoteHeld();
            if (e->dropped) pool.held -= e->weight;
        }
        e->busy = false;
        --pool.busy;
        pool.done.notify_all();
        pool.work.notify_all();
    }
    --pool.live;
    pool.done.notify_all();
    lock.unlock();
    // SDL keeps error text per thread; one it did not start frees its own.
    SDL_TLSCleanup();
}

// Takes an entry out of the list; one still running ends on its own.
void Drop(const std::shared_ptr<Entry>& e) {
    e->dropped = true;
    e->cancel = true;
    if (e->done) pool.held -= e->weight;
    pool.entries.erase(std::find(pool.entries.begin(), pool.entries.end(), e));
}

std::shared_ptr<Entry> FindEntry(const std::string& name) {
    for (const std::shared_ptr<Entry>& e : pool.entries)
        if (e->name == name) return e;
    return nullptr;
}

// Tells the threads to stop and every job to give up; the threads, to join.
std::vector<std::thread> StopThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(pool.mutex);
        pool.stopping = true;
        for (const std::shared_ptr<Entry>& e : pool.entries) e->cancel = true;
        threads.swap(pool.threads);
    }
    pool.work.notify_all();
    return threads;
}

// exit() with the threads running (Xlib's handler calls it when the display
// goes away): a thread still joinable when its std::thread is destroyed
// ends the process in std::terminate. Those that see their cancel in time
// are joined; one stuck in a read is left to the end of the process.
void StopThreadsAtExit() {
    std::vector<std::thread> threads = StopThreads();
    std::unique_lock lock(pool.mutex);
    const bool ended = pool.done.wait_for(lock, kExitWait, [] { return pool.live == 0; });
    lock.unlock();
    for (std::thread& t : threads) ended ? t.join() : t.detach();
}

} // namespace

void DecodeThreadsStartup() {
    std::lock_guard lock(pool.mutex);
    if (!std::exchange(pool.exitHandled, true)) std::atexit(StopThreadsAtExit);
    pool.stopping = false;
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
    // One at least, so the game thread can answer a quit while a file decodes.
    const int count = std::clamp(cores - 1, 1, kMaxThreads);
    for (int i = 0; i < count; i++) {
        try {
            pool.threads.push_back(StartPlatformThread("loader", RunJobs));
        } catch (const std::system_error&) {
            break;  // with none, the game thread decodes each file itself
        }
        ++pool.live;
    }
}

void DecodeThreadsShutdown() {
    for (std::thread& t : StopThreads()) t.join();
    std::lock_guard lock(pool.mutex);
    pool.entries.clear();
    pool.held = 0;
    pool.busy = 0;
}

void PrefetchDecode(const std::string& name, const MakeDecodeJob& make) {
    {
        std::lock_guard lock(pool.mutex);
        if (pool.threads.empty() || FindEntry(name)) return;
    }
    auto e = std::make_shared<Entry>();
    e->name = name;
    e->job = make();
    std::lock_guard lock(pool.mutex);
    pool.entries.push_back(std::move(e));
    pool.work.notify_one();
}

std::unique_ptr<DecodeJob> TakeDecode(const std::string& name, const MakeDecodeJob& make) {
    std::unique_lock lock(pool.mutex);
    std::shared_ptr<Entry> e = FindEntry(name);
    if (e) {
        ++counts.ahead;
        while (pool.entries.front() != e) Drop(pool.entries.front());
    } else {
        ++counts.onDemand;
        lock.unlock();
        std::unique_ptr<DecodeJob> job = make();
        lock.lock();
        if (pool.threads.empty()) {
            // No loader threads: decode here.
            lock.unlock();
            const std::atomic<bool> never{false};
            return RunJob(std::move(job), never);
        }
        e = std::make_shared<Entry>();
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
            Drop(e);
            return nullptr;
        }
    }
    pool.held -= e->weight;
    pool.entries.erase(std::find(pool.entries.begin(), pool.entries.end(), e));
    return std::move(e->job);
}

namespace {

class FileJob : public DecodeJob {
public:
    explicit FileJob(const char* path) : source_(LocateAsset(path)) {}
    uint64_t Measure() override { return source_ ? source_->Size() : 0; }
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
    std::unique_ptr<DecodeJob> job =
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

void CheckDecodeMemory(uint64_t bytes) {
    const uint64_t limit = failDecodesOver.load(std::memory_order_relaxed);
    if (limit != 0 && bytes > limit) throw std::bad_alloc();
}

} // namespace plat::detail

namespace plat::test {

DecodeCounts TakeDecodeCounts() {
    std::lock_guard lock(plat::detail::pool.mutex);
    return std::exchange(plat::detail::counts, DecodeCounts{});
}

void SetSlowAssetReads(int milliseconds) { plat::detail::slowReadMillis = std::max(milliseconds, 0); }

void FailDecodesOver(uint64_t bytes) { plat::detail::failDecodesOver = bytes; }

uint64_t DecodeAheadBudget() { return plat::detail::kAheadBudget; }

void WaitForDecodesAhead() {
    using namespace plat::detail;
    std::unique_lock lock(pool.mutex);
    pool.done.wait(lock, [] { return pool.busy == 0 && !NextStep(); });
}

} // namespace plat::test
