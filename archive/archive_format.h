// The archive file format: records, scrambling key and the compressed-entry
// codec. Shared by the reader and the packing tool, so both agree on every byte.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "archive records are read by copying little-endian bytes");

constexpr uint8_t ARCHIVE_MAGIC0 = 0x44;
constexpr uint8_t ARCHIVE_MAGIC1 = 0x58;
constexpr uint16_t ARCHIVE_MAX_VERSION = 4;
constexpr size_t ARCHIVE_KEY_SIZE = 12;
constexpr uint32_t ARCHIVE_DIR_ATTRIBUTE = 0x10;
constexpr uint32_t ARCHIVE_STORED = 0xFFFFFFFF;  // compressedSize of a stored entry
constexpr uint32_t ARCHIVE_NO_PARENT = 0xFFFFFFFF;

// At offset 0 of the file; 24 bytes below version 4 (no codePage), 28 in version 4.
struct ArchiveHeader {
    uint8_t magic[2];           // 0x44 0x58
    uint16_t version;           // 0..4
    uint32_t headerBlockSize;
    uint32_t dataStart;         // absolute; entry data offsets count from here
    uint32_t headerBlockStart;  // absolute
    uint32_t fileTableOffset;   // from the header-block start
    uint32_t dirTableOffset;    // from the header-block start
    uint32_t codePage;          // version 4 only
};
static_assert(sizeof(ArchiveHeader) == 28);
static_assert(offsetof(ArchiveHeader, headerBlockSize) == 4);
static_assert(offsetof(ArchiveHeader, dirTableOffset) == 20);
static_assert(offsetof(ArchiveHeader, codePage) == 24);
constexpr size_t ArchiveHeaderSize(unsigned version) { return version >= 4 ? 28 : 24; }

// Head of a name record in the name table (start of the header block):
// unit count N, parity (byte sum of the upper-cased name), then the upper-cased
// name zero-padded to 4*N bytes, then the name as written with a zero byte.
struct ArchiveNameHead {
    uint16_t units;
    uint16_t parity;
};
static_assert(sizeof(ArchiveNameHead) == 4);

// One file or directory in the file table; 40 bytes below version 2
// (no compressedSize), 44 from version 2. Times are Windows file times.
struct ArchiveFileEntry {
    uint32_t nameOffset;      // from the name table
    uint32_t attributes;      // ARCHIVE_DIR_ATTRIBUTE marks a directory
    uint32_t created[2];      // low, high
    uint32_t accessed[2];     // not read
    uint32_t lastWrite[2];    // low, high
    uint32_t dataOffset;      // file: from dataStart; directory: its record in the dir table
    uint32_t size;            // contents after decompression
    uint32_t compressedSize;  // version 2+: block size, or ARCHIVE_STORED
};
static_assert(sizeof(ArchiveFileEntry) == 44);
static_assert(offsetof(ArchiveFileEntry, created) == 8);
static_assert(offsetof(ArchiveFileEntry, lastWrite) == 24);
static_assert(offsetof(ArchiveFileEntry, dataOffset) == 32);
static_assert(offsetof(ArchiveFileEntry, compressedSize) == 40);
constexpr size_t ArchiveEntrySize(unsigned version) { return version >= 2 ? 44 : 40; }

// One directory in the directory table; the root's is at offset 0.
struct ArchiveDirRecord {
    uint32_t unused;
    uint32_t parent;       // offset in the dir table, ARCHIVE_NO_PARENT for the root
    uint32_t entryCount;
    uint32_t firstEntry;   // offset in the file table
};
static_assert(sizeof(ArchiveDirRecord) == 16);

// Head of a compressed block, followed by the code stream.
constexpr size_t COMPRESSED_HEAD_SIZE = 9;  // decompressed size 4, block size 4, escape 1
// Longest back-reference and the fewest bytes that can encode it: bounds how
// much a block can grow when decoded.
constexpr uint32_t COMPRESSED_MAX_MATCH = 8195;
constexpr uint32_t COMPRESSED_MAX_DISTANCE = 1u << 24;

// The two-byte rule of an archive's names from its header.
int ArchiveCharKind(unsigned version, uint32_t codePage);

// The 12-byte working key of a key string (nullptr or "" for none).
void DeriveArchiveKey(const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]);
// The key that opens an archive whatever key string is set.
const uint8_t* FallbackArchiveKey();
// XORs bytes lying at absolute file offset `offset`; its own inverse.
void DescrambleArchiveBytes(size_t count, uint8_t* bytes, uint64_t offset,
                            const uint8_t key[ARCHIVE_KEY_SIZE]);

// Decompressed size from a block's head, or -1 when the block is shorter than it.
int64_t CompressedBlockSize(const uint8_t* block, size_t blockSize);
// Decodes a whole block into exactly outputSize bytes. -1 (output undefined)
// when the head's sizes disagree with blockSize/outputSize or any element is
// cut off, reaches before the output start or past its end.
int64_t DecompressArchiveData(const uint8_t* block, size_t blockSize, uint8_t* output,
                              size_t outputSize);

// The same decode as the block's bytes come, in pieces of any size, so the
// whole block is never held: the head first, then the codes.
class ArchiveBlockDecoder {
public:
    // False when the head's sizes are not blockSize and outputSize.
    bool Start(const uint8_t head[COMPRESSED_HEAD_SIZE], size_t blockSize, uint8_t* output, size_t outputSize);
    // The same for the block's first outputSize bytes only (at most its
    // size): Feed fails once an element would run past them.
    bool StartHead(const uint8_t head[COMPRESSED_HEAD_SIZE], size_t blockSize, uint8_t* output, size_t outputSize);
    size_t Decoded() const { return position_; }
    // Decodes the whole elements at the start of the bytes and returns how
    // many bytes they took (the rest begin an element still to come), or -1
    // for a damaged block. last: the bytes end the block, so all of them
    // must be taken and the output filled. Stops early, after the element
    // that brings its output to outputStep bytes or more: what is left is
    // then to be fed again.
    int64_t Feed(const uint8_t* bytes, size_t count, bool last, size_t outputStep = SIZE_MAX);

private:
    uint8_t* output_ = nullptr;
    size_t outputSize_ = 0;
    size_t position_ = 0;
    uint8_t escape_ = 0;
};
// Bytes of the longest element: an element cut off leaves fewer than these.
constexpr size_t COMPRESSED_MAX_ELEMENT = 6;
