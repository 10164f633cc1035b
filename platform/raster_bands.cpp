// The frame's recorded draws and the threads that rasterize them in bands.
// The game's thread records; every few hundred draws it wakes the drawing
// threads so they keep up, and at Finish it takes bands itself until every
// band has run every draw. One thread holds a band at a time and runs its
// draws in order, so each pixel sees them in order whoever runs them.
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include "platform/raster_bands.h"
#include "platform/threads.h"

namespace plat::raster {
namespace {

constexpr int kMaxThreads = 16;
// Bands a thread: rows differ in cost, so threads that finish theirs take others.
constexpr int kBandsPerThread = 2;
constexpr int kMinBandRows = 8;
constexpr uint64_t kCapacity = 8192;  // draws not yet run by every band; more waits for them
constexpr uint64_t kWakeEvery = 256;  // draws between wake-ups of the drawing threads

// Frame rows top .. bottom - 1 and how far their draws have run.
struct alignas(64) Band {
    int top = 0, bottom = 0;
    std::atomic<bool> held{false};
    std::atomic<uint64_t> done{0};  // draws run, by their sequence number
    uint64_t drawn = 0;             // pixels, counted by the band's holder
};

struct RowSpan {
    int16_t top, bottom;
};

int DefaultThreads() {
    if (const char* asked = std::getenv("SHMUP_DRAW_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(asked, &end, 10);
        if (end != asked && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxThreads));
    }
    // The processors we may run on: a process pinned to one draws on one.
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, kMaxThreads);
}

class Bands {
public:
    ~Bands() { EndThreads(); }

    void Record(const Command& command, int top, int bottom) {
        if (top >= bottom) return;
        if (!bands_) Lay();
        if (count_ - oldest_ >= kCapacity) {
            oldest_ = Oldest();
            if (count_ - oldest_ >= kCapacity) Finish();
        }
        commands_[count_ % kCapacity] = command;
        rows_[count_ % kCapacity] = {static_cast<int16_t>(top), static_cast<int16_t>(bottom)};
        count_++;
        if (threads_ > 1 && count_ - published_.load(std::memory_order_relaxed) >= kWakeEvery) Publish();
    }

    void Finish() {
        if (finished_ == count_) return;
        Publish();
        Work(*scratch_[0], 0);
        if (!AllDone()) {
            // Drawing threads hold the last bands: wait for them, off the processor.
            std::unique_lock<std::mutex> lock(mutex_);
            finishing_ = true;
            done_.wait(lock, [this] { return AllDone(); });
            finishing_ = false;
        }
        finished_ = oldest_ = count_;
    }

    void SetThreads(int count) {
        Finish();
        EndThreads();
        requested_ = std::max(count, 0);
        Lay();
    }

    int Threads() {
        if (!bands_) Lay();
        return threads_;
    }

    void Stop() {
        Finish();
        EndThreads();
    }

    uint64_t Drawn() {
        Finish();
        uint64_t total = drawnBefore_;
        for (int i = 0; i < bandCount_; i++) total += bands_[i].drawn;
        return total;
    }

private:
    // Bands and tables for the thread count asked for; no drawing thread runs.
    void Lay() {
        for (int i = 0; i < bandCount_; i++) drawnBefore_ += bands_[i].drawn;
        threads_ = requested_ > 0 ? std::min(requested_, kMaxThreads) : DefaultThreads();
        bandCount_ = threads_ == 1 ? 1 : std::min(FRAME_HEIGHT / kMinBandRows, threads_ * kBandsPerThread);
        bands_ = std::make_unique<Band[]>(static_cast<size_t>(bandCount_));
        for (int i = 0; i < bandCount_; i++) {
            bands_[i].top = FRAME_HEIGHT * i / bandCount_;
            bands_[i].bottom = FRAME_HEIGHT * (i + 1) / bandCount_;
            bands_[i].done.store(count_, std::memory_order_relaxed);
        }
        while (scratch_.size() < static_cast<size_t>(threads_)) scratch_.push_back(std::make_unique<Scratch>());
        if (!commands_) {
            commands_ = std::make_unique<Command[]>(kCapacity);
            rows_ = std::make_unique<RowSpan[]>(kCapacity);
        }
    }

    // Hands the draws recorded so far to the bands.
    void Publish() {
        published_.store(count_, std::memory_order_release);
        if (threads_ <= 1) return;
        if (workers_.empty()) StartThreads();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wakeups_++;
        }
        wake_.notify_all();
    }

    // Takes every band with draws to run that no thread holds, until none is left.
    void Work(Scratch& scratch, int first) {
        for (bool ran = true; ran;) {
            ran = false;
            const uint64_t published = published_.load(std::memory_order_acquire);
            for (int k = 0; k < bandCount_; k++) {
                Band& band = bands_[(first + k) % bandCount_];
                if (band.done.load(std::memory_order_relaxed) >= published) continue;
                if (band.held.exchange(true, std::memory_order_acquire)) continue;
                const uint64_t end = published_.load(std::memory_order_acquire);
                for (uint64_t at = band.done.load(std::memory_order_relaxed); at < end; at++) {
                    const RowSpan rows = rows_[at % kCapacity];
                    if (rows.top < band.bottom && rows.bottom > band.top)
                        RunCommand(commands_[at % kCapacity], band.top, band.bottom, &scratch, &band.drawn);
                }
                band.done.store(end, std::memory_order_release);
                band.held.store(false, std::memory_order_release);
                ran = true;
                std::lock_guard<std::mutex> lock(mutex_);
                if (finishing_) done_.notify_one();
            }
        }
    }

    bool AllDone() const {
        for (int i = 0; i < bandCount_; i++)
            if (bands_[i].done.load(std::memory_order_acquire) != count_) return false;
        return true;
    }

    // The first draw some band has still to run: slots before it are free.
    uint64_t Oldest() const {
        uint64_t oldest = count_;
        for (int i = 0; i < bandCount_; i++) oldest = std::min(oldest, bands_[i].done.load(std::memory_order_acquire));
        return oldest;
    }

    void StartThreads() {
        for (int i = 1; i < threads_; i++) {
            const int first = i * bandCount_ / threads_;  // the threads start apart
            try {
                workers_.push_back(
                    plat::detail::StartPlatformThread("draw bands", [this, i, first] { RunThread(i, first); }));
            } catch (const std::system_error&) {
                break;  // the threads there are take every band
            }
        }
        threads_ = 1 + static_cast<int>(workers_.size());
    }

    void RunThread(int index, int first) {
        Scratch& scratch = *scratch_[static_cast<size_t>(index)];
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || wakeups_ != seen; });
                if (stopping_) return;
                seen = wakeups_;
            }
            Work(scratch, first);
        }
    }

    // Draws handed out run to the end first; those not handed out stay.
    void EndThreads() {
        if (workers_.empty()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
        stopping_ = false;
    }

    // The game's thread alone touches these.
    int requested_ = 0;
    int threads_ = 1;
    uint64_t count_ = 0, finished_ = 0, oldest_ = 0;
    uint64_t drawnBefore_ = 0;  // pixels of bands laid out before
    std::vector<std::thread> workers_;
    // Set while no drawing thread runs; read by them.
    int bandCount_ = 0;
    std::unique_ptr<Band[]> bands_;
    std::vector<std::unique_ptr<Scratch>> scratch_;  // one a thread, the game's first
    std::unique_ptr<Command[]> commands_;            // by sequence number modulo kCapacity
    std::unique_ptr<RowSpan[]> rows_;
    // Shared.
    std::atomic<uint64_t> published_{0};
    std::mutex mutex_;
    std::condition_variable wake_;  // the drawing threads: draws to run, or stop
    std::condition_variable done_;  // the game's thread: a band has run its draws
    uint64_t wakeups_ = 0;  // under mutex_
    bool stopping_ = false;  // under mutex_
    bool finishing_ = false;  // under mutex_: the game's thread waits in Finish
};

// Made at the first draw, so it ends before the images whose texels it reads.
Bands& TheBands() {
    static Bands bands;
    return bands;
}

} // namespace

void Record(const Command& command, int top, int bottom) { TheBands().Record(command, top, bottom); }

void Finish() { TheBands().Finish(); }

void SetBandThreads(int count) { TheBands().SetThreads(count); }

int BandThreads() { return TheBands().Threads(); }

void StopBandThreads() { TheBands().Stop(); }

uint64_t DrawnPixels() { return TheBands().Drawn(); }

} // namespace plat::raster
