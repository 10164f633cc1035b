// The mixer: 44,100 Hz stereo int16, accumulated in int32 and saturated.
// Sound effects are converted to that format once at load; each has n voices
// that share its samples, so up to n plays overlap.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <span>
#include <string>
#include <vector>
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/decode_threads.h"
#include "platform/handle_table.h"
#include "platform/internal.h"
#include "platform/streams.h"
#include "platform/testing.h"

namespace {

using plat::detail::AudioLock;
using plat::detail::HandleTable;
using plat::detail::MIX_CHANNELS;
using plat::detail::MIX_RATE;

struct Voice {
    uint32_t position = 0; // in frames
    bool playing = false;
};

struct SoundEffect {
    std::vector<int16_t> samples; // interleaved stereo
    uint32_t frames = 0;
    std::vector<Voice> voices;
    size_t nextVoice = 0;
    float gain = 1.0f;
};

std::atomic<int> g_resamplesBegun{0};  // tests

SDL_AudioDeviceID g_device = 0;
int g_audioStarts = 0;  // SDL_InitSubSystem(SDL_INIT_AUDIO) calls not yet quit
HandleTable<SoundEffect> g_sounds;
std::vector<int32_t> g_accumulator;

struct AudioStreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

struct WavDeleter {
    void operator()(Uint8* pcm) const { SDL_FreeWAV(pcm); }
};

// Mixer frames a piece of a sound's conversion gives, about: SDL's working
// memory stays small, and a cancel is seen between pieces.
constexpr int64_t kPieceFrames = 16384;
// What SDL's own resampler keeps back of each call, in source frames: about
// 512 frames at the higher of the two rates, as right-hand padding for its
// next call. Libsamplerate, which SDL uses when told to, keeps back its
// filter's reach besides (up to about 150 frames, more when the rate goes
// down); a stream that keeps back more than twice SDL's own is not used.
int64_t ResamplerHeldBack(int64_t rate) {
    return (rate > MIX_RATE ? (512 * rate + MIX_RATE - 1) / MIX_RATE : 512) + 16;
}
int64_t MostHeldBack(int64_t rate) { return 2 * ResamplerHeldBack(rate); }

// A resampler drops the fraction of a frame its output ends on at each call
// and starts its clock again at the next, so a sound fed to it in pieces
// would drift and step. Each piece of `step` source frames, a whole number of
// steps of the rates' common grid (`in` source frames give `out` mixer frames
// exactly), is resampled from a fresh start with `before` frames ahead of it
// and `after` past it, each at least what the stream keeps back, which
// covers its filter's reach; of its output only the piece's own frames are
// kept, which fall on the grid one call over the whole sound gives.
struct RatePieces {
    int64_t in, out, step, before, after;
    int64_t Window() const { return before + step + after; }
};

RatePieces PlanPieces(int rate, int64_t heldBack) {
    const int64_t g = std::gcd<int64_t>(rate, MIX_RATE);
    RatePieces p{rate / g, MIX_RATE / g, 0, 0, 0};
    p.step = p.in * std::max<int64_t>(1, kPieceFrames * rate / std::max(rate, MIX_RATE) / p.in);
    p.before = p.in * ((heldBack + p.in - 1) / p.in);
    p.after = heldBack + p.in;  // one step more: the last frame a call drops
    return p;
}

// What a resampler keeps of its own: libsamplerate's filter history, when
// SDL uses it, is about 0.9 MiB for two channels at its best quality.
constexpr uint64_t kResamplerState = uint64_t{1} << 20;

// What the pieces of a conversion hold at once besides the source and the
// output: SDL's working buffers and queues for the layout (frameBytes a
// source frame) and the rate, the resampler's state, and the window and its
// resampled output.
uint64_t PieceBytes(int rate, uint64_t frameBytes) {
    const uint64_t layout = frameBytes * 4 + 32;  // SDL's float work buffer, a frame out, our window
    if (rate == MIX_RATE) return uint64_t(kPieceFrames) * layout + (uint64_t{64} << 10);
    const uint64_t window = uint64_t(PlanPieces(rate, MostHeldBack(rate)).Window());
    const uint64_t resampled = (window * MIX_RATE + rate - 1) / rate;
    return window * (layout + 16) + resampled * 24 + kResamplerState + (uint64_t{64} << 10);
}

// Puts bytes into the stream and appends what comes out to out.
bool Through(SDL_AudioStream* stream, const void* data, size_t bytes, std::vector<int16_t>* out) {
    if (bytes > INT32_MAX || SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) != 0) return false;
    const int available = SDL_AudioStreamAvailable(stream);
    const size_t at = out->size();
    out->resize(at + static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, out->data() + at, available);
    if (got < 0) return false;
    out->resize(at + static_cast<size_t>(got) / sizeof(int16_t));
    return true;
}

// Why the SDL call that just failed did: its error, else `otherwise`;
// std::bad_alloc when it ran out of memory.
std::string SdlReason(const char* otherwise) {
    if (plat::detail::SdlOutOfMemory()) throw std::bad_alloc();
    const char* error = SDL_GetError();
    return error && *error ? error : otherwise;
}

// SDL's samples in the mixer's format, in pieces: each through the layout
// at the file's rate, so the resampler only ever sees 16-bit samples, whose
// silence is 0, then through the rate, appended to the output, which is
// reserved first to the length the rate change gives (ours, the one large
// allocation: no piece drives SDL out of memory). False with the reason for
// a sound SDL does not convert, and without one when given up.
bool Convert(const SDL_AudioSpec& source, const Uint8* pcm, uint32_t length, const std::atomic<bool>& cancel,
             std::vector<int16_t>* out, std::string* reason) {
    const auto failed = [&](std::string why) {
        *reason = std::move(why);
        return false;
    };
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(source.format)) / 8 * source.channels;
    if (frameBytes == 0 || length % frameBytes != 0) return failed("its samples do not make whole frames");
    const int64_t frames = length / frameBytes;
    const int64_t mixed = plat::detail::ResampledFrames(frames, source.freq);
    plat::detail::CheckDecodeMemory(uint64_t(mixed) * MIX_CHANNELS * sizeof(int16_t));
    out->clear();
    out->reserve(size_t(mixed) * MIX_CHANNELS);
    const AudioStreamPtr layout(
        SDL_NewAudioStream(source.format, source.channels, source.freq, AUDIO_S16SYS, MIX_CHANNELS, source.freq));
    if (!layout) return failed(SdlReason("SDL does not convert its samples"));
    // Source frames [from, to) in the mixer's layout, appended; silence past the end.
    const auto lay = [&](int64_t from, int64_t to, std::vector<int16_t>* into) {
        const int64_t end = std::min(to, frames);
        return from >= end || Through(layout.get(), pcm + from * frameBytes, (end - from) * frameBytes, into);
    };
    const char* const notConverted = "SDL could not convert it";
    if (source.freq == MIX_RATE) {
        for (int64_t from = 0; from < frames; from += kPieceFrames) {
            if (cancel.load(std::memory_order_relaxed)) return false;
            if (!lay(from, from + kPieceFrames, out)) return failed(SdlReason(notConverted));
        }
        return true;
    }

    ++g_resamplesBegun;
    plat::detail::StallAsResampling();
    const AudioStreamPtr rate(
        SDL_NewAudioStream(AUDIO_S16SYS, MIX_CHANNELS, source.freq, AUDIO_S16SYS, MIX_CHANNELS, MIX_RATE));
    if (!rate) return failed(SdlReason("SDL does not convert its rate"));
    const int64_t most = MostHeldBack(source.freq);
    const RatePieces widest = PlanPieces(source.freq, most);
    std::vector<int16_t> window, resampled;
    window.reserve(size_t(widest.Window()) * MIX_CHANNELS);
    resampled.reserve(size_t(widest.Window() * MIX_RATE / source.freq + 1) * MIX_CHANNELS);
    // What the stream keeps back, whichever resampler SDL was told to use,
    // found with silence: what did not come out of it.
    window.resize(size_t(most + widest.in) * MIX_CHANNELS, 0);
    if (!Through(rate.get(), window.data(), window.size() * sizeof(int16_t), &resampled))
        return failed(SdlReason(notConverted));
    SDL_AudioStreamClear(rate.get());
    const int64_t given = int64_t(resampled.size() / MIX_CHANNELS);
    const int64_t heldBack = std::max<int64_t>(0, most + widest.in - given * source.freq / MIX_RATE);
    if (heldBack > most)
        return failed("the resampler SDL uses keeps back more than " + std::to_string(most) + " frames");
    const RatePieces plan = PlanPieces(source.freq, heldBack);
    for (int64_t from = 0; int64_t(out->size()) < mixed * MIX_CHANNELS; from += plan.step) {
        if (cancel.load(std::memory_order_relaxed)) return false;
        const int64_t start = std::max<int64_t>(0, from - plan.before), end = from + plan.step + plan.after;
        window.clear();
        resampled.clear();
        if (!lay(start, end, &window)) return failed(SdlReason(notConverted));
        window.resize(size_t(end - start) * MIX_CHANNELS, 0);
        if (!Through(rate.get(), window.data(), window.size() * sizeof(int16_t), &resampled))
            return failed(SdlReason(notConverted));
        SDL_AudioStreamClear(rate.get());
        const int64_t skip = (from - start) / plan.in * plan.out;
        const int64_t keep = std::min((from + plan.step) / plan.in * plan.out, mixed) - from / plan.in * plan.out;
        if (int64_t(resampled.size()) < (skip + keep) * MIX_CHANNELS)
            return failed("the resampler SDL uses gave fewer frames than the rate change does");
        out->insert(out->end(), resampled.begin() + skip * MIX_CHANNELS,
                    resampled.begin() + (skip + keep) * MIX_CHANNELS);
    }
    return true;
}

uint32_t ReadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint32_t ReadLe16(const uint8_t* p) { return p[0] | p[1] << 8; }

// Where SDL reads a WAV's chunks from: files that start with "RIFF" (to the
// end its size gives, 0: unknown, to the file's end), or with "WAVE" (no
// RIFF header); 0 for anything else, which is left to SDL to refuse.
size_t FirstChunk(std::span<const uint8_t> file) {
    if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0) return 12;
    return file.size() >= 4 && std::memcmp(file.data(), "WAVE", 4) == 0 ? 4 : 0;
}

// Visits the chunk headers from `at` on, before `end`, that lie in bytes:
// visit(header, claimed size) returns false to stop.
template <class Visit>
void ForEachChunk(std::span<const uint8_t> bytes, size_t at, size_t end, Visit&& visit) {
    while (at < end && at + 8 <= bytes.size()) {
        const uint32_t size = ReadLe32(&bytes[at + 4]);
        if (!visit(&bytes[at], size)) return;
        at += size_t{8} + size + (size & 1);  // odd chunks are padded
    }
}

// SDL allocates what a chunk claims before it reads: a WAV file whose
// chunks claim more than the file holds is refused first, with the reason.
bool RiffChunksFit(std::span<const uint8_t> file, std::string* reason) {
    auto tooLong = [&](const uint8_t* id, uint32_t claimed, size_t held) {
        *reason = "its '" + std::string(reinterpret_cast<const char*>(id), 4) + "' chunk claims " +
                  std::to_string(claimed) + " bytes, the file holds " + std::to_string(held);
        return false;
    };
    const size_t first = FirstChunk(file);
    if (first == 0) return true;
    size_t end = file.size();
    if (first == 12) {
        const uint32_t riff = ReadLe32(&file[4]);
        if (riff > file.size() - 8) return tooLong(file.data(), riff, file.size() - 8);
        // SDL reads the next chunk while the last one ended before the RIFF
        // size's end.
        if (riff != 0) end = size_t{8} + riff;
    }
    bool fit = true;
    ForEachChunk(file, first, end, [&](const uint8_t* chunk, uint32_t claimed) {
        const size_t held = file.size() - size_t(chunk - file.data()) - 8;
        if (claimed > held) fit = tooLong(chunk, claimed, held);
        return fit;
    });
    return fit;
}

// The most a sound's decode holds at once, from its head ('fmt ' and the
// 'data' chunk header) and the file's size: the file, with SDL's 'data'
// chunk read and, for encodings SDL widens (24-bit, A-law, mu-law, ADPCM:
// at most 4 bits a sample), its copy widened; then SDL's copy, the output
// and the pieces on their way. kUnweighed when the head does not show them.
uint64_t HeldAtMost(std::span<const uint8_t> head, uint64_t fileSize) {
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    uint64_t data = 0;
    bool found = false;
    ForEachChunk(head, FirstChunk(head), head.size(), [&](const uint8_t* chunk, uint32_t size) {
        const size_t left = head.size() - size_t(chunk - head.data()) - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && left >= 16) {
            format = ReadLe16(chunk + 8);
            channels = ReadLe16(chunk + 10);
            rate = ReadLe32(chunk + 12);
            bits = ReadLe16(chunk + 22);
            if (format == 0xFFFE && size >= 40 && left >= 26) format = ReadLe16(chunk + 32);  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = size;
            found = channels != 0 && bits != 0;
            return false;
        }
        return true;
    });
    if (FirstChunk(head) == 0 || !found) return plat::detail::DecodeJob::kUnweighed;
    const uint64_t frames = data * 8 / (uint64_t{bits} * channels);
    const bool plain = format == 1 || format == 3;  // PCM, float
    const uint64_t sampleBytes = !plain ? 2 : bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
    const uint64_t copy = frames * channels * sampleBytes;
    const uint64_t load = fileSize + plat::detail::kReadOverhead + data + (copy > data ? copy : 0);
    if (!plat::detail::PlayableRate(rate)) return load;
    const uint64_t mixed = uint64_t(plat::detail::ResampledFrames(int64_t(frames), int(rate))) * MIX_CHANNELS *
                           sizeof(int16_t);
    return std::max(load, copy + mixed + PieceBytes(int(rate), sampleBytes * channels));
}

// A whole WAV file, freed as soon as SDL has its own copy, to the mixer's
// format; false with the reason for anything SDL cannot read or convert and
// for a rate the mixer does not take, and without one when given up.
bool DecodeWav(AssetBytes file, const std::atomic<bool>& cancel, std::vector<int16_t>* out, std::string* reason) {
    const plat::detail::SdlUse sdl(cancel);
    if (!sdl) return false;
    SDL_ClearError();
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_AudioSpec wavFormat;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &samples, &length)) {
        *reason = SdlReason("SDL could not read it");
        return false;
    }
    const std::unique_ptr<Uint8, WavDeleter> pcm(samples);
    file = AssetBytes();
    plat::detail::CheckDecodeMemory(length);
    if (!plat::detail::PlayableRate(wavFormat.freq)) {
        *reason = plat::detail::RateProblem(wavFormat.freq);
        return false;
    }
    return Convert(wavFormat, pcm.get(), length, cancel, out, reason);
}

// One sound file read and decoded to the mixer's format.
class SoundJob : public plat::detail::DecodeJob {
public:
    explicit SoundJob(const char* path) : source_(LocateAsset(path)) {}
    uint64_t Measure() override {
        if (!source_) return 0;
        uint8_t head[4096];  // room for chunks before 'data' (LIST, bext)
        const int64_t n = source_->ReadHead(head, sizeof head);
        return HeldAtMost({head, static_cast<size_t>(std::max<int64_t>(n, 0))}, source_->Size());
    }
    uint64_t Weight() const override { return samples.capacity() * sizeof(int16_t); }
    void Run(const std::atomic<bool>& cancel) override {
        const std::unique_ptr<AssetSource> source = std::move(source_);
        AssetBytes file;
        if (!source) return;
        if (!source->Read(&file, cancel)) {
            if (!cancel.load(std::memory_order_relaxed)) reason = "it could not be read";
            return;
        }
        if (file.size() == 0 || file.size() > INT32_MAX) {
            reason = file.size() == 0 ? "it is empty" : "it is larger than SDL reads (2 GiB)";
            return;
        }
        if (!RiffChunksFit({file.data(), file.size()}, &reason)) return;
        ok = DecodeWav(std::move(file), cancel, &samples, &reason);
    }

    bool ok = false;
    std::vector<int16_t> samples;
    std::string reason;  // why a file that was found is not loaded; empty when given up

private:
    std::unique_ptr<AssetSource> source_;
};

std::string JobName(const char* path) { return std::string("sound ") + path; }

void MixSoundEffectsLocked(int32_t* accumulator, int frames) {
    g_sounds.ForEach([&](SoundEffect& sound) {
        for (Voice& voice : sound.voices) {
            if (!voice.playing) continue;
            uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(frames), sound.frames - voice.position);
            const int16_t* src = sound.samples.data() + size_t{voice.position} * MIX_CHANNELS;
            for (uint32_t i = 0; i < n * MIX_CHANNELS; ++i)
                accumulator[i] += plat::detail::ApplyGain(src[i], sound.gain);
            voice.position += n;
            if (voice.position >= sound.frames) voice = {};
        }
    });
}

// Fills out with frames of mixed sound; called with the lock held.
void MixLocked(int16_t* out, int frames) {
    size_t count = static_cast<size_t>(frames) * MIX_CHANNELS;
    if (g_accumulator.size() < count) g_accumulator.resize(count);
    int32_t* acc = g_accumulator.data();
    std::fill(acc, acc + count, 0);
    MixSoundEffectsLocked(acc, frames);
    plat::detail::MixMusicLocked(acc, frames);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
}

void AudioCallback(void*, Uint8* stream, int length) {
    MixLocked(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(sizeof(int16_t) * MIX_CHANNELS));
}

} // namespace

// A sound that runs out of memory on the game thread is not loaded either,
// as one that does not decode.
SoundHandle LoadSoundEffect(const char* path, int voices) {
    if (!path || voices < 1) return -1;
    try {
        const std::unique_ptr<plat::detail::DecodeJob> job =
            plat::detail::TakeDecode(JobName(path), [&] { return std::make_unique<SoundJob>(path); });
        auto* decoded = static_cast<SoundJob*>(job.get());
        if (!decoded || !decoded->ok) {
            if (decoded && !decoded->reason.empty())
                plat::detail::SayNotLoaded("Sound effect not loaded", path, decoded->reason, true);
            return -1;
        }
        auto sound = std::make_unique<SoundEffect>();
        sound->samples = std::move(decoded->samples);
        sound->frames = static_cast<uint32_t>(sound->samples.size() / MIX_CHANNELS);
        sound->voices.resize(static_cast<size_t>(voices));
        plat::detail::CheckHandleMemory();
        AudioLock lock;
        return g_sounds.Add(std::move(sound));
    } catch (const std::bad_alloc&) {
        plat::detail::SayNotLoaded("Sound effect not loaded", path, "out of memory", false);
        return -1;
    }
}

int PrefetchSoundEffect(const char* path) {
    if (!path) return -1;
    try {
        plat::detail::PrefetchDecode(JobName(path), [&] { return std::make_unique<SoundJob>(path); });
    } catch (const std::bad_alloc&) {
        // only not asked for ahead
    }
    return 0;
}

int SetSoundEffectVolume(int volume, SoundHandle sound) {
    AudioLock lock;
    SoundEffect* s = g_sounds.Get(sound);
    if (!s) return -1;
    s->gain = plat::detail::VolumeGain(volume);
    return 0;
}

// Sounds always play once from their first sample; the caller's play type and
// restart flag are always PLAY_ONCE and 1.
int PlaySoundEffect(SoundHandle sound, int, int) {
    AudioLock lock;
    SoundEffect* s = g_sounds.Get(sound);
    if (!s) return -1;
    // The oldest of n overlapping plays is cut off by the next one.
    s->voices[s->nextVoice] = {0, s->frames > 0};
    s->nextVoice = (s->nextVoice + 1) % s->voices.size();
    return 0;
}

int FreeSoundEffect(SoundHandle sound) {
    std::unique_ptr<SoundEffect> freed;
    {
        AudioLock lock;
        freed = g_sounds.Remove(sound);
    }
    return freed ? 0 : -1;
}

int FreeAllSoundEffects(int) {
    std::vector<std::unique_ptr<SoundEffect>> freed;
    {
        AudioLock lock;
        freed = g_sounds.RemoveAll();
    }
    return 0;
}

namespace plat::detail {

SDL_AudioDeviceID AudioDevice() {
    return g_device;
}

namespace {

// exit() with the device open (Xlib's handler calls it when the display goes
// away): SDL's audio thread would go on mixing from the sounds and tables
// that are being destroyed. The device is locked for good instead: the
// callback running ends first, and none starts again.
void HoldAudioAtExit() {
    if (g_device) SDL_LockAudioDevice(g_device);
}
bool g_heldAtExit = false;

} // namespace

bool AudioStartup(bool openDevice) {
    if (!openDevice || g_device) return true;
    if (!g_heldAtExit) g_heldAtExit = std::atexit(HoldAudioAtExit) == 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    ++g_audioStarts;
    SDL_AudioSpec want{};
    want.freq = MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIX_CHANNELS;
    want.samples = 1024; // about 23 ms
    want.callback = AudioCallback;
    // No allowed changes: SDL converts to whatever the hardware wants.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!g_device) {
        // Not fatal: the game runs on in silence.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        --g_audioStarts;
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void AudioShutdown() {
    ShutdownMusic();
    FreeAllSoundEffects(0);
    if (g_device) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    // Quitting SDL's audio frees its resampler's filter: a sound decode a
    // stop left running may still use it. Quit by the next shutdown after it.
    if (plat::detail::SdlHeldByDecodes()) return;
    for (; g_audioStarts > 0; --g_audioStarts) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOnPresent() {
    AudioLock lock;
    StartPendingMusicLocked();
}

void AudioOnPump() {
    ReleaseFinishedMusic();
}

} // namespace plat::detail

int plat::test::TakeResamplesBegun() { return g_resamplesBegun.exchange(0); }

void plat::test::MixAudio(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    plat::detail::AudioLock lock;
    MixLocked(out, frames);
}
