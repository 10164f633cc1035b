// One Ogg Vorbis music track. The whole file is read first (on a loader
// thread, while the game thread waits) and kept; the audio callback decodes
// from memory, resamples to the mixer rate, and loops from PCM sample 0 without a
// gap. A new track starts at the next PresentFrame, so a volume set right
// after PlayMusicFile applies from its first sample.
#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/decode_threads.h"
#include "platform/log.h"
#include "platform/streams.h"
#include "platform/testing.h"

namespace {

using plat::detail::AudioLock;
using plat::detail::MIX_CHANNELS;
using plat::detail::MIX_RATE;

struct MusicTrack {
    std::string path;
    AssetBytes file; // the memory stream reads it; outlives the decoder
    OggVorbis_File vorbis{};
    bool vorbisOpen = false;
    int channels = 0;
    int rate = 0;
    int64_t framesIn = 0;     // decoded since the start (only a track that ends needs it)
    int64_t framesOut = 0;    // mixed since the start
    int64_t framesTotal = -1; // known once decoding has ended
    SDL_AudioStream* resampler = nullptr;
    bool loop = false;
    bool pending = true;        // waits for the next PresentFrame
    bool decodeEnded = false;   // the resampler holds the last of it
    bool finished = false;      // played out; released on the game thread
    bool decodedSinceRewind = false;

    ~MusicTrack() {
        if (vorbisOpen) ov_clear(&vorbis);
        if (resampler) SDL_FreeAudioStream(resampler);
    }
};

std::unique_ptr<MusicTrack> g_track;
float g_musicGain = 1.0f;
int g_musicVolume = 255;
int g_musicStarts = 0;
std::vector<int16_t> g_musicBuffer;

// vorbisfile reads the file through the memory-stream set, which touches no
// global state and so may run on the audio thread.
size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    int64_t n = GetMemoryStreamOps().read(buffer, size, count, reinterpret_cast<uintptr_t>(source));
    return n < 0 ? 0 : static_cast<size_t>(n);
}
int SeekCallback(void* source, ogg_int64_t offset, int origin) {
    return GetMemoryStreamOps().seek(reinterpret_cast<uintptr_t>(source), offset, origin);
}
long TellCallback(void* source) {
    return static_cast<long>(GetMemoryStreamOps().tell(reinterpret_cast<uintptr_t>(source)));
}
int CloseCallback(void* source) {
    return GetMemoryStreamOps().close(reinterpret_cast<uintptr_t>(source));
}

void EndDecoding(MusicTrack& track) {
    std::vector<int16_t> silence(size_t{plat::detail::RESAMPLER_TAIL_FRAMES} * track.channels, 0);
    SDL_AudioStreamPut(track.resampler, silence.data(), static_cast<int>(silence.size() * sizeof(int16_t)));
    SDL_AudioStreamFlush(track.resampler);
    track.framesTotal = plat::detail::ResampledFrames(track.framesIn, track.rate);
    track.decodeEnded = true;
}

// Feeds the resampler with one more block of decoded sound.
void DecodeMore(MusicTrack& track) {
    char pcm[4096];
    int section = 0;
    long n = ov_read(&track.vorbis, pcm, sizeof(pcm), 0 /* little-endian */, 2, 1, &section);
    if (n == OV_HOLE) return; // a gap in the data: skip it
    if (n > 0) {
        // A chained file whose layout changes part-way cannot go through one resampler.
        vorbis_info* info = ov_info(&track.vorbis, section);
        if (!info || info->channels != track.channels ||
            SDL_AudioStreamPut(track.resampler, pcm, static_cast<int>(n)) != 0) {
            EndDecoding(track);
            return;
        }
        track.decodedSinceRewind = true;
        track.framesIn += n / (2 * track.channels);
        return;
    }
    // End of data, or an error. An empty file would rewind forever.
    if (n == 0 && track.loop && track.decodedSinceRewind && ov_pcm_seek(&track.vorbis, 0) == 0) {
        track.decodedSinceRewind = false;
        return;
    }
    EndDecoding(track);
}

std::unique_ptr<MusicTrack> TakeTrack() {
    AudioLock lock;
    return std::move(g_track);
}

// The track of that file, to start at the next PresentFrame; -1 when it
// does not decode. Throws std::bad_alloc when there is no memory for it.
int PlayTrack(const char* path, int playType) {
    auto track = std::make_unique<MusicTrack>();
    if (!plat::detail::ReadAssetWaiting(path, &track->file) || track->file.size() > UINT32_MAX) return -1;
    MemoryStream* source = OpenMemoryStream(track->file.data(), static_cast<uint32_t>(track->file.size()));
    if (!source) return -1;
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(source, &track->vorbis, nullptr, 0, callbacks) != 0) {
        CloseMemoryStream(source); // a failed open leaves the source to us
        return -1;
    }
    track->vorbisOpen = true;
    vorbis_info* info = ov_info(&track->vorbis, -1);
    if (!info || info->channels < 1 || info->channels > 255) return -1;
    if (!plat::detail::PlayableRate(info->rate)) {
        WriteLogLine(("Music not played: " + std::string(path) + ": " + plat::detail::RateProblem(info->rate) + "\n").c_str());
        return -1;
    }
    track->channels = info->channels;
    track->rate = static_cast<int>(info->rate);
    track->resampler = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels),
                                          static_cast<int>(info->rate), AUDIO_S16SYS, MIX_CHANNELS, MIX_RATE);
    if (!track->resampler) return -1;
    track->loop = playType == PLAY_LOOP;
    track->path = path;

    AudioLock lock;
    g_track = std::move(track);
    ++g_musicStarts;
    return 0;
}

} // namespace

// A track that runs out of memory on the game thread is not played, as one
// that does not decode.
int PlayMusicFile(const char* path, int playType) {
    StopMusicTrack();
    if (!path) return -1;
    try {
        return PlayTrack(path, playType);
    } catch (const std::bad_alloc&) {
        plat::detail::SayNotLoaded("Music not played", path, "out of memory", false);
        return -1;
    }
}

int StopMusicTrack() {
    TakeTrack(); // freed here, outside the lock
    return 0;
}

int SetMusicTrackVolume(int volume) {
    AudioLock lock;
    g_musicGain = plat::detail::VolumeGain(volume);
    g_musicVolume = std::clamp(volume, 0, 255);
    return 0;
}

plat::test::MusicState plat::test::CurrentMusic() {
    AudioLock lock;
    MusicState state;
    if (g_track && !g_track->finished) {
        state.path = g_track->path;
        state.playType = g_track->loop ? PLAY_LOOP : PLAY_ONCE;
    }
    state.volume = g_musicVolume;
    state.starts = g_musicStarts;
    return state;
}

namespace plat::detail {

void MixMusicLocked(int32_t* accumulator, int frames) {
    MusicTrack* track = g_track.get();
    if (!track || track->pending || track->finished) return;
    const int frameBytes = MIX_CHANNELS * static_cast<int>(sizeof(int16_t));
    int bytes = frames * frameBytes;
    while (!track->decodeEnded && SDL_AudioStreamAvailable(track->resampler) < bytes) DecodeMore(*track);
    if (track->decodeEnded)
        bytes = static_cast<int>(std::min<int64_t>(bytes, (track->framesTotal - track->framesOut) * frameBytes));
    if (g_musicBuffer.size() < static_cast<size_t>(frames) * MIX_CHANNELS)
        g_musicBuffer.resize(static_cast<size_t>(frames) * MIX_CHANNELS);
    int got = bytes > 0 ? SDL_AudioStreamGet(track->resampler, g_musicBuffer.data(), bytes) : 0;
    if (got < 0) got = 0;
    int samples = got / static_cast<int>(sizeof(int16_t));
    for (int i = 0; i < samples; ++i) accumulator[i] += ApplyGain(g_musicBuffer[i], g_musicGain);
    track->framesOut += got / frameBytes;
    if (track->decodeEnded &&
        (track->framesOut >= track->framesTotal || SDL_AudioStreamAvailable(track->resampler) == 0))
        track->finished = true;
}

void StartPendingMusicLocked() {
    if (g_track) g_track->pending = false;
}

void ReleaseFinishedMusic() {
    std::unique_ptr<MusicTrack> done;
    {
        AudioLock lock;
        if (g_track && g_track->finished) done = std::move(g_track);
    }
}

void ShutdownMusic() {
    StopMusicTrack();
    SetMusicTrackVolume(255);
}

} // namespace plat::detail
