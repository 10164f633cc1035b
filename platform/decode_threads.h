// The loader threads: asset files read and decoded away from the game
// thread, by threads started once with the kit. The game thread asks for
// decodes ahead of time and takes each result when the game loads that
// asset, so a loading frame only hands over what is ready; every platform
// call the game makes still returns its result on the game thread, in the
// game's order. Platform-internal: the game asks through PrefetchImageFile,
// PrefetchImageGrid and PrefetchSoundEffect.
#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include "platform/streams.h"

namespace plat::detail {

// One decode: made on the game thread (where it finds its source), run on a
// loader thread, its results read back on the game thread.
class DecodeJob {
public:
    // What Measure gives for a job its head does not weigh: it runs alone.
    static constexpr uint64_t kUnweighed = std::numeric_limits<uint64_t>::max();

    virtual ~DecodeJob() = default;
    // The most it will hold at any one moment of its run (its file or entry
    // read whole, the decode, a conversion's working memory), never less, from
    // its head and its size, read on a loader thread before it starts.
    virtual uint64_t Measure() = 0;
    // Gives up soon once cancel is set. May throw std::bad_alloc: the job
    // then fails as for a damaged file.
    virtual void Run(const std::atomic<bool>& cancel) = 0;
    // The bytes it holds once run, until taken.
    virtual uint64_t Weight() const = 0;
};
using MakeDecodeJob = std::function<std::unique_ptr<DecodeJob>()>;

// What reading a file or an archived entry whole holds beside its bytes: an
// entry's compressed pieces and its decoder.
constexpr uint64_t kReadOverhead = uint64_t{1} << 20;

void DecodeThreadsStartup();
// Cancels what runs and drops every result; waits half a second at most for
// the threads: one still in a decode that cannot see its cancel ends on its
// own, touching only what that start of the threads and its job own, and
// SDL (see SdlUse).
void DecodeThreadsShutdown();

// Queues the job of that name to run ahead, unless it is asked for already.
// Decodes ahead start in the order asked for, each once what the jobs running
// and done, not yet taken, hold leaves room for it in the budget.
// Throws std::bad_alloc when there is no memory for the job: it is then only
// not asked for ahead.
void PrefetchDecode(const std::string& name, const MakeDecodeJob& make);
// The job of that name, run to its end: the one asked for ahead when there is
// one (jobs asked for before it and not taken are dropped: loads come in the
// order they were asked for), else made now; it runs before anything else
// once it fits in the budget, results asked for after it and not yet taken
// dropped if they are in its way, or alone when it weighs more than the
// budget. The game thread waits for it; null when, meanwhile, the game was
// told to quit (the window closed, SIGTERM or SIGINT, Escape): the job is then
// given up. Throws std::bad_alloc when it, or making it, ran out of memory.
std::unique_ptr<DecodeJob> TakeDecode(const std::string& name, const MakeDecodeJob& make);

// A whole file read on a loader thread while the game thread waits, as
// TakeDecode waits; false when missing, unreadable or given up for a quit.
// Throws std::bad_alloc when there is no memory for it.
bool ReadAssetWaiting(const char* path, AssetBytes* out);

// SDL state a sound decode needs that SDL frees as it quits: its hints,
// which SDL_LoadWAV_RW reads, and its resampler's filter, freed as its audio
// quits. A decode calls SDL only while it holds one of these, which it gets
// only while its job is not given up; a stop gives up every job, so a
// decode it left running in SDL holds one, and SDL stays up under it.
class SdlUse {
public:
    explicit SdlUse(const std::atomic<bool>& cancel);
    ~SdlUse();
    SdlUse(const SdlUse&) = delete;
    SdlUse& operator=(const SdlUse&) = delete;
    explicit operator bool() const { return held_; }

private:
    bool held_ = false;
};
// Whether a decode holds SDL: its audio, and SDL as a whole, must not quit.
bool SdlHeldByDecodes();

// Tests: each read of an asset file first waits this long, as a slow disk would.
void WaitAsSlowDisk();
// Tests: whether an allocation of this many bytes for a decode fails, as
// under a low address-space limit, by the limit the test set
// (plat::test::FailDecodesOver); CheckDecodeMemory throws std::bad_alloc then.
bool DecodeAllocationFails(uint64_t bytes);
void CheckDecodeMemory(uint64_t bytes);
// Tests: throws std::bad_alloc as adding an image or sound handle would under
// a low address-space limit (plat::test::FailHandleAdds).
void CheckHandleMemory();
// Tests: each resampling, as it begins, waits this long where no cancel
// reaches it (plat::test::StallResampling).
void StallAsResampling();

// "<what>: <path>: <why>" on stderr, and in the log when asked (what: "Sound
// effect not loaded", ...):
// assets given up for lack of memory and sounds refused with a reason are
// said where a player sees them, as the game keeps its log off while it loads.
void SayNotLoaded(const char* what, const char* path, const std::string& why, bool alsoLog);
// Whether the SDL call that just failed on this thread ran out of memory.
bool SdlOutOfMemory();

} // namespace plat::detail
