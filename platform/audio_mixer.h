// What the sound-effect mixer and the music player share. Everything the
// audio callback touches is guarded by AudioLock.
#pragma once
#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <string>

namespace plat::detail {

constexpr int MIX_RATE = 44100;
constexpr int MIX_CHANNELS = 2;

SDL_AudioDeviceID AudioDevice(); // 0 without a device

// Holds the device's callback off; without a device there is no other thread.
class AudioLock {
public:
    AudioLock() : device_(AudioDevice()) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~AudioLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

inline int ClampVolume(int volume) {
    return volume < 0 ? 0 : volume > 255 ? 255 : volume;
}
// 10*log10(v/255) dB as an amplitude factor.
inline float VolumeGain(int volume) {
    return static_cast<float>(std::sqrt(ClampVolume(volume) / 255.0));
}
inline int32_t ApplyGain(int16_t sample, float gain) {
    return static_cast<int32_t>(std::lrint(sample * gain));
}

// SDL's resampler keeps back up to about 512 source frames even when
// flushed: a music track that ends is followed by this much silence, and its
// output cut at the length the rate change gives (a sound effect's too).
constexpr int RESAMPLER_TAIL_FRAMES = 1024;
inline int64_t ResampledFrames(int64_t frames, int rate) {
    return (frames * MIX_RATE + rate / 2) / rate;
}

// Source rates a sound or a track is taken at. Far above, SDL's resampler
// overflows; far below, each source frame becomes dozens of mixer frames and
// a small file asks for hundreds of megabytes.
constexpr long MIN_SOURCE_RATE = 1000;
constexpr long MAX_SOURCE_RATE = 384000;
inline bool PlayableRate(long rate) { return rate >= MIN_SOURCE_RATE && rate <= MAX_SOURCE_RATE; }
inline std::string RateProblem(long rate) {
    return "its sample rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(MIN_SOURCE_RATE) +
           ".." + std::to_string(MAX_SOURCE_RATE);
}

// Music (music.cpp), called with the lock held.
void MixMusicLocked(int32_t* accumulator, int frames);
void StartPendingMusicLocked();
// Game thread: a PLAY_ONCE track that has ended is released; at shutdown the
// track is stopped and the volume set back to its default.
void ReleaseFinishedMusic();
void ShutdownMusic();

} // namespace plat::detail
