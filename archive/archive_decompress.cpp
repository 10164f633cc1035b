// Decoder of compressed archive entries: bytes stand for themselves, and an
// escape byte introduces a literal escape byte or a back-reference.
#include <cstring>
#include "archive/archive_format.h"

namespace {

// Reads a 32-bit word through memcpy, so unaligned head bytes are fine; the format header asserts
// little-endian, so this gives the stored value.
uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// The first head word is the decompressed size; the block-size word is not looked at here.
int64_t CompressedBlockSize(const uint8_t* block, size_t blockSize) {
    if (!block || blockSize < COMPRESSED_HEAD_SIZE) return -1;
    return Load32(block);
}

bool ArchiveBlockDecoder::Start(const uint8_t head[COMPRESSED_HEAD_SIZE], size_t blockSize, uint8_t* output,
                                size_t outputSize) {
    // Start adds to StartHead that the decompressed size equals outputSize exactly, so a finished
    // decode fills the whole output.
    return Load32(head) == outputSize && StartHead(head, blockSize, output, outputSize);
}

bool ArchiveBlockDecoder::StartHead(const uint8_t head[COMPRESSED_HEAD_SIZE], size_t blockSize, uint8_t* output,
                                    size_t outputSize) {
    // The second head word must equal blockSize, and the decompressed size may not be smaller than
    // outputSize; a null output is allowed only when outputSize is 0.
    if (Load32(head + 4) != blockSize || Load32(head) < outputSize || (outputSize && !output)) return false;
    output_ = output;
    outputSize_ = outputSize;
    position_ = 0;
    escape_ = head[8];
    return true;
}

int64_t ArchiveBlockDecoder::Feed(const uint8_t* bytes, size_t count, bool last, size_t outputStep) {
    const uint8_t escape = escape_;
    uint8_t* const output = output_;
    const size_t outputSize = outputSize_;
    size_t pos = position_;
    // Where the rest of the output is within the step, it needs no stop.
    const size_t stop = outputSize - pos > outputStep ? pos + outputStep : SIZE_MAX;
    const uint8_t* in = bytes;
    const uint8_t* const end = bytes + count;
    // The stop test is made only before each element, so the element that crosses it still
    // finishes. For example, outputSize 100, pos 10 and outputStep 50 give stop 60.
    while (in < end && pos < stop) {
        uint8_t b = *in++;
        if (b != escape) {
            if (pos == outputSize) return -1;
            output[pos++] = b;
            continue;
        }
        // An element cut off by the end of the bytes is handed back whole: in returns to its
        // escape byte, and it is not counted as taken.
        const uint8_t* element = in - 1;
        if (in == end) {
            if (last) return -1;
            in = element;
            break;
        }
        uint8_t k = *in++;
        if (k == escape) {
            if (pos == outputSize) return -1;
            output[pos++] = escape;
            continue;
        }
        // Code values above the escape shift down by one, so the escape value itself stays free
        // for a literal escape. With escape 0x10, code 0x09 gives v 9: width 2, no extra byte,
        // length 5. Code 0x11 gives v 16: width 1, length 6.
        unsigned v = k > escape ? k - 1u : k;
        unsigned width = (v & 3) + 1;
        // Width 4 (v & 3 == 3) is not an encoding.
        if (width > 3) return -1;
        size_t extra = (v & 4) ? 1 : 0;
        if (size_t(end - in) < extra + width) {
            if (last) return -1;
            in = element;
            break;
        }
        // Five bits from v and eight from the extra byte give at most 8191, plus 4, which is
        // COMPRESSED_MAX_MATCH (8195).
        size_t length = ((v >> 3) | (extra ? size_t(*in++) << 5 : 0)) + 4;
        size_t distance = in[0];
        if (width >= 2) distance |= size_t(in[1]) << 8;
        if (width == 3) distance |= size_t(in[2]) << 16;
        in += width;
        // Distances are stored minus one, so a stored 0 copies from the byte just written.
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
                // The bytes from src up to dst+copied already repeat with period distance, so each
                // memcpy may take distance+copied bytes without overlap. Distance 1 with length 5
                // copies 1, then 2, then 2.
                size_t n = distance + copied;
                if (n > length - copied) n = length - copied;
                memcpy(dst + copied, src, n);
                copied += n;
            }
        }
        pos += length;
    }
    position_ = pos;
    // With last set, the bytes must end on an element boundary and leave the output exactly full.
    if (last && in == end && pos != outputSize) return -1;
    return in - bytes;
}

// A convenience wrapper that feeds the whole block as the last piece, with no step limit.
int64_t DecompressArchiveData(const uint8_t* block, size_t blockSize, uint8_t* output,
                              size_t outputSize) {
    if (!block || blockSize < COMPRESSED_HEAD_SIZE) return -1;
    ArchiveBlockDecoder decoder;
    if (!decoder.Start(block, blockSize, output, outputSize) ||
        decoder.Feed(block + COMPRESSED_HEAD_SIZE, blockSize - COMPRESSED_HEAD_SIZE, true) < 0)
        return -1;
    return int64_t(outputSize);
}
