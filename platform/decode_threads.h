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
#include <functional>
#include <memory>
#include <string>
#include "platform/streams.h"

namespace plat::detail {

// One decode: made on the game thread (where it finds its source), run on a
// loader thread, its results read back on the game thread.
class DecodeJob {
public:
    virtual ~DecodeJob() = default;
    // The bytes it will hold once run, from its file's head, read on a loader
    // thread before it starts; its file's size when the head cannot be read.
    virtual uint64_t Measure() = 0;
    // Gives up soon once cancel is set. May throw std::bad_alloc: the job
    // then fails as for a damaged file.
    virtual void Run(const std::atomic<bool>& cancel) = 0;
    // The bytes it holds once run, until taken.
    virtual uint64_t Weight() const = 0;
};
using MakeDecodeJob = std::function<std::unique_ptr<DecodeJob>()>;

void DecodeThreadsStartup();
// Cancels what runs and drops every result; waits half a second at most for
// the threads: one still in a decode that cannot see its cancel ends on its
// own, touching only what that start of the threads and its job own, and
// SDL (see SdlUse).
void DecodeThreadsShutdown();

// Queues the job of that name to run ahead, unless it is asked for already.
void PrefetchDecode(const std::string& name, const MakeDecodeJob& make);
// The job of that name, run to its end: the one asked for ahead when there is
// one (jobs asked for before it and not taken are dropped: loads come in the
// order they were asked for), else made now and run before anything else.
// The game thread waits for it; null when it ran out of memory (taken as a
// file that did not decode), or when, meanwhile, the game was told to quit
// (the window closed, SIGTERM or SIGINT, Escape): the job is then given up.
std::unique_ptr<DecodeJob> TakeDecode(const std::string& name, const MakeDecodeJob& make);

// A whole file read on a loader thread while the game thread waits, as
// TakeDecode waits; false when missing, unreadable or given up for a quit.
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
// Tests: throws std::bad_alloc, as an allocation under a low address-space
// limit would, when a decode's result of this many bytes is over the limit
// the test set (plat::test::FailDecodesOver).
void CheckDecodeMemory(uint64_t bytes);

} // namespace plat::detail
