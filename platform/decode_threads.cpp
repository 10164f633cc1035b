#include "platform/decode_threads.h"

#include <SDL.h>
#include <sched.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include "platform/internal.h"
#include "platform/testing.h"

namespace plat::detail {
namespace {

// Decodes ahead start only while what is read and not yet taken stays under
// this; a single larger one still runs alone.
constexpr uint64_t kAheadBudget = uint64_t{128} << 20;
constexpr int kMaxThreads = 4;
// How often a waiting game thread looks for a quit.
constexpr auto kQuitPoll = std::chrono::milliseconds(10);

struct Entry {
    std::string name;
    std::unique_ptr<DecodeJob> job;
    uint64_t weight = 0;
    std::atomic<bool> cancel{false};
    bool running = false;
    bool done = false;
    bool urgent = false;   // the game thread waits for it
    bool dropped = false;  // nobody takes it any more
};

struct Pool {
    std::mutex mutex;
    std::condition_variable work;  // a job to run, or stopping
    std::condition_variable done;  // a job has ended
    // Asked for ahead, in the order asked; a job asked for now stands first.
    std::deque<std::shared_ptr<Entry>> entries;
    std::vector<std::thread> threads;
    uint64_t held = 0;  // weight of the jobs running or done and not taken
    size_t busy = 0;    // threads running a job
    bool stopping = false;
};
Pool pool;

std::atomic<int> slowReadMillis{0};
plat::test::DecodeCounts counts;

// The next job to start: one the game thread waits for first, else the
// oldest that fits the budget while a thread stays free for the game
// thread's next wait.
std::shared_ptr<Entry> NextRunnable() {
    std::shared_ptr<Entry> fitting;
    for (const std::shared_ptr<Entry>& e : pool.entries) {
        if (e->running || e->done) continue;
        if (e->urgent) return e;
        if (!fitting && (pool.held == 0 || pool.held + e->weight <= kAheadBudget)) fitting = e;
    }
    return pool.busy == 0 || pool.busy + 1 < pool.threads.size() ? fitting : nullptr;
}

void RunJobs() {
    std::unique_lock lock(pool.mutex);
    for (;;) {
        std::shared_ptr<Entry> e;
        pool.work.wait(lock, [&] { return pool.stopping || (e = NextRunnable()) != nullptr; });
        if (pool.stopping) {
            // SDL keeps error text per thread; one it did not start frees its own.
            SDL_TLSCleanup();
            return;
        }
        e->running = true;
        pool.held += e->weight;
        ++pool.busy;
        lock.unlock();
        e->job->Run(e->cancel);
        const uint64_t weight = e->job->Weight();
        lock.lock();
        --pool.busy;
        e->running = false;
        e->done = true;
        pool.held = pool.held - e->weight + weight;
        e->weight = weight;
        if (e->dropped) pool.held -= e->weight;
        pool.done.notify_all();
        pool.work.notify_all();
    }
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

} // namespace

void DecodeThreadsStartup() {
    std::lock_guard lock(pool.mutex);
    pool.stopping = false;
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                  : static_cast<int>(std::thread::hardware_concurrency());
    // One at least, so the game thread can answer a quit while a file decodes.
    const int count = std::clamp(cores - 1, 1, kMaxThreads);
    for (int i = 0; i < count; i++) pool.threads.emplace_back(RunJobs);
}

void DecodeThreadsShutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(pool.mutex);
        pool.stopping = true;
        for (const std::shared_ptr<Entry>& e : pool.entries) e->cancel = true;
        threads.swap(pool.threads);
    }
    pool.work.notify_all();
    for (std::thread& t : threads) t.join();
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
    e->weight = e->job->Weight();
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
            job->Run(never);
            return job;
        }
        e = std::make_shared<Entry>();
        e->name = name;
        e->weight = job->Weight();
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
    uint64_t Weight() const override { return source_ ? source_->Size() : bytes.size(); }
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

} // namespace plat::detail

namespace plat::test {

DecodeCounts TakeDecodeCounts() {
    std::lock_guard lock(plat::detail::pool.mutex);
    return std::exchange(plat::detail::counts, DecodeCounts{});
}

void SetSlowAssetReads(int milliseconds) { plat::detail::slowReadMillis = std::max(milliseconds, 0); }

} // namespace plat::test
