// Decoder of compressed archive entries: bytes stand for themselves, and an
// escape byte introduces a literal escape byte or a back-reference.
#include <cstring>
#include "archive/archive_format.h"

namespace {

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

int64_t CompressedBlockSize(const uint8_t* block, size_t blockSize) {
    if (!block || blockSize < COMPRESSED_HEAD_SIZE) return -1;
    return Load32(block);
}

int64_t DecompressArchiveData(const uint8_t* block, size_t blockSize, uint8_t* output,
                              size_t outputSize) {
    if (!block || blockSize < COMPRESSED_HEAD_SIZE) return -1;
    uint32_t decompressed = Load32(block);
    uint32_t compressed = Load32(block + 4);
    uint8_t escape = block[8];
    if (compressed != blockSize || decompressed != outputSize) return -1;
    if (outputSize && !output) return -1;

    const uint8_t* in = block + COMPRESSED_HEAD_SIZE;
    const uint8_t* end = block + blockSize;
    size_t pos = 0;
    while (in < end) {
        uint8_t b = *in++;
        if (b != escape) {
            if (pos == outputSize) return -1;
            output[pos++] = b;
            continue;
        }
        if (in == end) return -1;
        uint8_t k = *in++;
        if (k == escape) {
            if (pos == outputSize) return -1;
            output[pos++] = escape;
            continue;
        }
        unsigned v = k > escape ? k - 1u : k;
        unsigned width = (v & 3) + 1;
        if (width > 3) return -1;
        size_t extra = (v & 4) ? 1 : 0;
        if (size_t(end - in) < extra + width) return -1;
        size_t length = ((v >> 3) | (extra ? size_t(*in++) << 5 : 0)) + 4;
        size_t distance = in[0];
        if (width >= 2) distance |= size_t(in[1]) << 8;
        if (width == 3) distance |= size_t(in[2]) << 16;
        in += width;
        distance += 1;
        if (distance > pos || length > outputSize - pos) return -1;
        uint8_t* dst = output + pos;
        const uint8_t* src = dst - distance;
        if (distance >= length) {
            memcpy(dst, src, length);
        } else {
            // The last `distance` bytes repeat: copy blocks that double in size.
            size_t copied = 0;
            while (copied < length) {
                size_t n = distance + copied;
                if (n > length - copied) n = length - copied;
                memcpy(dst + copied, src, n);
                copied += n;
            }
        }
        pos += length;
    }
    return pos == outputSize ? int64_t(decompressed) : -1;
}
