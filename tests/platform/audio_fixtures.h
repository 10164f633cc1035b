// Sound fixtures made by the tests themselves: PCM WAV files and Ogg Vorbis
// files encoded with libvorbisenc, and a plain decode of an Ogg file to
// compare the mixer's music against.
#pragma once
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files_temp_folder.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace fixtures {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// samples: interleaved, 8-bit unsigned or 16-bit signed.
inline std::vector<uint8_t> MakeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * (bits / 8));
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    PutLe(out, dataBytes, 4);
    for (int s : samples) PutLe(out, static_cast<uint32_t>(s), bits / 8);
    return out;
}

// frames of a tone (a different one per channel) encoded as Ogg Vorbis.
inline std::vector<uint8_t> MakeOgg(int rate, int channels, int frames) {
    std::vector<uint8_t> out;
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return {};
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) append(page);

    const int block = 1024;
    for (int done = 0; done <= frames;) {
        int n = std::min(block, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer[c][i] = 0.5f * std::sin(2.0f * 3.14159265f * (220.0f * (c + 1)) * (done + i) / rate);
        }
        vorbis_analysis_wrote(&vd, n); // 0 marks the end
        done += n > 0 ? n : 1;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) append(page);
            }
        }
    }
    while (ogg_stream_flush(&os, &page)) append(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The whole file decoded as interleaved int16.
inline std::vector<int16_t> DecodeOgg(const char* path) {
    std::vector<int16_t> pcm;
    OggVorbis_File vf;
    if (ov_fopen(path, &vf) != 0) return pcm;
    char buffer[4096];
    int section = 0;
    long n;
    while ((n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section)) != 0) {
        if (n < 0) continue;
        size_t at = pcm.size();
        pcm.resize(at + static_cast<size_t>(n) / 2);
        std::memcpy(pcm.data() + at, buffer, static_cast<size_t>(n));
    }
    ov_clear(&vf);
    return pcm;
}

// The mixer without a device, pulled by the test, in a fresh working folder.
class AudioTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        plat::detail::AudioStartup(false);
    }
    void TearDown() override {
        plat::detail::AudioShutdown();
        TempFolderTest::TearDown();
    }
    static std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        plat::test::MixAudio(out.data(), frames);
        return out;
    }
    static bool Silent(const std::vector<int16_t>& pcm) {
        for (int16_t s : pcm)
            if (s != 0) return false;
        return true;
    }
};

} // namespace fixtures
