// The mixer: 44,100 Hz stereo int16, accumulated in int32 and saturated.
// Sound effects are converted to that format once at load; each has n voices
// that share its samples, so up to n plays overlap.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/decode_threads.h"
#include "platform/handle_table.h"
#include "platform/internal.h"
#include "platform/log.h"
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

// Puts data (and silence after it), flushes, and takes everything out.
bool Drain(SDL_AudioStream* stream, const void* data, size_t bytes, size_t silenceBytes,
           std::vector<int16_t>* out) {
    std::vector<uint8_t> silence(silenceBytes, 0);
    if (!stream || bytes > INT32_MAX || SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) != 0 ||
        (silenceBytes && SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silenceBytes)) != 0) ||
        SDL_AudioStreamFlush(stream) != 0)
        return false;
    int available = SDL_AudioStreamAvailable(stream);
    out->clear();
    if (available <= 0) return available == 0;
    plat::detail::CheckDecodeMemory(static_cast<uint64_t>(available));
    out->assign(static_cast<size_t>(available) / sizeof(int16_t), 0);
    int got = SDL_AudioStreamGet(stream, out->data(), available);
    if (got < 0) return false;
    out->resize(static_cast<size_t>(got) / sizeof(int16_t) / MIX_CHANNELS * MIX_CHANNELS);
    return true;
}

uint32_t ReadLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// SDL allocates what a chunk claims before it reads: a WAV file whose
// chunks claim more than the file holds is refused first, with the reason.
// SDL reads files that start with "RIFF", or with "WAVE" (no RIFF header);
// anything else is left to SDL to refuse.
bool RiffChunksFit(std::span<const uint8_t> file, std::string* reason) {
    auto tooLong = [&](const uint8_t* id, uint32_t claimed, size_t held) {
        *reason = "its '" + std::string(reinterpret_cast<const char*>(id), 4) + "' chunk claims " +
                  std::to_string(claimed) + " bytes, the file holds " + std::to_string(held);
        return false;
    };
    size_t first = 4, end = file.size();
    if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0) {
        const uint32_t riff = ReadLe32(&file[4]);
        if (riff > file.size() - 8) return tooLong(file.data(), riff, file.size() - 8);
        // SDL reads the next chunk while the last one ended before the RIFF
        // size's end (a size of 0 is unknown: to the file's end).
        first = 12;
        if (riff != 0) end = size_t{8} + riff;
    } else if (file.size() < 4 || std::memcmp(file.data(), "WAVE", 4) != 0) {
        return true;
    }
    for (size_t at = first; at < end && at + 8 <= file.size();) {
        const uint32_t claimed = ReadLe32(&file[at + 4]);
        const size_t held = file.size() - at - 8;
        if (claimed > held) return tooLong(&file[at], claimed, held);
        at += size_t{8} + claimed + (claimed & 1); // odd chunks are padded
    }
    return true;
}

// What a WAV's samples will take in the mixer's format, from its head (the
// 'fmt ' and 'data' chunk headers; for compressed encodings, more than
// that); 0 when the head does not show them.
uint64_t MixedBytes(std::span<const uint8_t> head) {
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(&head[8], "WAVE", 4) != 0)
        return 0;
    uint32_t channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= head.size();) {
        const uint32_t size = ReadLe32(&head[at + 4]);
        if (std::memcmp(&head[at], "fmt ", 4) == 0 && size >= 16 && at + 24 <= head.size()) {
            channels = head[at + 10] | head[at + 11] << 8;
            rate = ReadLe32(&head[at + 12]);
            bits = head[at + 22] | head[at + 23] << 8;
        } else if (std::memcmp(&head[at], "data", 4) == 0) {
            if (channels == 0 || bits == 0 || !plat::detail::PlayableRate(rate)) return 0;
            const int64_t frames = int64_t{size} * 8 / (int64_t{bits} * channels);
            return uint64_t(plat::detail::ResampledFrames(frames, static_cast<int>(rate))) * MIX_CHANNELS *
                   sizeof(int16_t);
        }
        at += size_t{8} + size + (size & 1);
    }
    return 0;
}

// Whole WAV in memory to the mixer format; false for anything SDL cannot read,
// for a rate the mixer does not take (reason says so), and when given up
// before it began. The layout is converted first at the file's rate, so the
// resampler only ever sees 16-bit samples, whose silence is 0. The resampling
// is one call into SDL, which no cancel reaches: fed in pieces, SDL's
// resampler gives other samples.
bool DecodeWav(const AssetBytes& file, const std::atomic<bool>& cancel, std::vector<int16_t>* out,
               std::string* reason) {
    const plat::detail::SdlUse sdl(cancel);
    if (!sdl) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!rw) return false;
    SDL_AudioSpec wavFormat;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &samples, &length)) return false;
    // Freed too when a conversion runs out of memory.
    std::unique_ptr<Uint8, WavDeleter> pcm(samples);
    if (!plat::detail::PlayableRate(wavFormat.freq)) {
        *reason = plat::detail::RateProblem(wavFormat.freq);
        return false;
    }
    AudioStreamPtr layout(SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                                             MIX_CHANNELS, wavFormat.freq));
    bool ok = Drain(layout.get(), pcm.get(), length, 0, out);
    pcm.reset();
    if (!ok || wavFormat.freq == MIX_RATE) return ok;

    std::vector<int16_t> atFileRate = std::move(*out);
    AudioStreamPtr rate(SDL_NewAudioStream(AUDIO_S16SYS, MIX_CHANNELS, wavFormat.freq, AUDIO_S16SYS,
                                           MIX_CHANNELS, MIX_RATE));
    const size_t tailBytes = size_t{plat::detail::RESAMPLER_TAIL_FRAMES} * MIX_CHANNELS * sizeof(int16_t);
    ++g_resamplesBegun;
    if (!Drain(rate.get(), atFileRate.data(), atFileRate.size() * sizeof(int16_t), tailBytes, out)) return false;
    int64_t frames = plat::detail::ResampledFrames(static_cast<int64_t>(atFileRate.size() / MIX_CHANNELS), wavFormat.freq);
    out->resize(std::min(out->size(), static_cast<size_t>(frames) * MIX_CHANNELS));
    return true;
}

// One sound file read and decoded to the mixer's format.
class SoundJob : public plat::detail::DecodeJob {
public:
    explicit SoundJob(const char* path) : source_(LocateAsset(path)) {}
    uint64_t Measure() override {
        if (!source_) return 0;
        uint8_t head[4096];  // room for chunks before 'data' (LIST, bext)
        const int64_t n = source_->ReadHead(head, sizeof head);
        const uint64_t samples = n > 0 ? MixedBytes({head, static_cast<size_t>(n)}) : 0;
        return samples ? samples : source_->Size();
    }
    uint64_t Weight() const override { return samples.size() * sizeof(int16_t); }
    void Run(const std::atomic<bool>& cancel) override {
        AssetBytes file;
        ok = source_ && source_->Read(&file, cancel) && file.size() <= INT32_MAX &&
             RiffChunksFit({file.data(), file.size()}, &reason) && DecodeWav(file, cancel, &samples, &reason);
        source_.reset();
    }

    bool ok = false;
    std::vector<int16_t> samples;
    std::string reason;  // why a file that was read is refused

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

SoundHandle LoadSoundEffect(const char* path, int voices) {
    if (!path || voices < 1) return -1;
    std::unique_ptr<plat::detail::DecodeJob> job =
        plat::detail::TakeDecode(JobName(path), [&] { return std::make_unique<SoundJob>(path); });
    auto* decoded = static_cast<SoundJob*>(job.get());
    if (!decoded || !decoded->ok) {
        if (decoded && !decoded->reason.empty())
            WriteLogLine(("Sound effect not loaded: " + std::string(path) + ": " + decoded->reason + "\n").c_str());
        return -1;
    }
    auto sound = std::make_unique<SoundEffect>();
    sound->samples = std::move(decoded->samples);
    sound->frames = static_cast<uint32_t>(sound->samples.size() / MIX_CHANNELS);
    sound->voices.resize(static_cast<size_t>(voices));
    AudioLock lock;
    return g_sounds.Add(std::move(sound));
}

int PrefetchSoundEffect(const char* path) {
    if (!path) return -1;
    plat::detail::PrefetchDecode(JobName(path), [&] { return std::make_unique<SoundJob>(path); });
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
