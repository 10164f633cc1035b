// The archive reader: opens an archive file (streaming) or image, checks every
// table reference before it is followed, looks names up and reads entries.
#include "archive/archive_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include "platform/archive_support.h"
#include "platform/clock.h"

namespace {

// Reads are synchronous on this platform, so the idle test passes at once;
// the bound only keeps a misbehaving file from hanging the game.
constexpr int MAX_IDLE_POLLS = 100000;

// A cap shared by every open archive on the header block, on entry sizes and on compressed block
// sizes; SetArchiveEntrySizeLimit swaps it.
uint32_t g_entrySizeLimit = ARCHIVE_ENTRY_SIZE_LIMIT;

// Polls until PlainFileIdle reports 1, yielding with SleepMillis(0) between polls. A negative
// result, or MAX_IDLE_POLLS polls, counts as a failed read.
bool WaitFileIdle(StreamHandle file) {
    for (int polls = 0;; ++polls) {
        int idle = PlainFileIdle(file);
        if (idle == 1) return true;
        if (idle < 0 || polls >= MAX_IDLE_POLLS) return false;
        SleepMillis(0);
    }
}

// Compares against total - offset, so offset + length cannot overflow. Offset 10 with length 5
// fits a total of 15 but not 14.
bool FitsIn(uint64_t offset, uint64_t length, uint64_t total) {
    return offset <= total && length <= total - offset;
}

// Reads n raw bytes at an absolute offset of the archive file; seeks only
// when the file stands elsewhere. False on any short read.
bool ReadRaw(ArchiveState& s, uint64_t offset, uint8_t* buffer, size_t n) {
    if (!FitsIn(offset, n, s.totalSize)) return false;
    // filePosition is where the file stands after the last read, or -1 when unknown. It is set to
    // -1 before the seek, so a failed seek forces a seek on the next read.
    if (s.filePosition != int64_t(offset)) {
        s.filePosition = -1;
        if (PlainFileSeek(s.file, int64_t(offset), SEEK_ORIGIN_START) != 0) return false;
        s.filePosition = int64_t(offset);
    }
    // A zero-length read calls no read function but still waits for the file to be idle.
    int64_t got = n ? PlainFileRead(buffer, 1, n, s.file) : 0;
    if (!WaitFileIdle(s.file) || got != int64_t(n)) {
        s.filePosition = -1;
        return false;
    }
    s.filePosition += int64_t(n);
    return true;
}

bool ReadDescrambled(ArchiveState& s, uint64_t offset, uint8_t* buffer, size_t n) {
    if (!ReadRaw(s, offset, buffer, n)) return false;
    // The key phase is the absolute offset mod 12, so bytes must be descrambled with the offset
    // they were read at, not an offset within the buffer.
    DescrambleArchiveBytes(n, buffer, offset, s.key);
    return true;
}

// Picks the working key under which the first bytes show the magic: the one
// of the key string, else the fallback key.
bool CheckHeaderStart(const uint8_t raw[8], const char* keyString, uint8_t key[ARCHIVE_KEY_SIZE]) {
    // The derived key is tried first and the fallback key second; key keeps the one that showed
    // the magic. If the magic matches but the version is above ARCHIVE_MAX_VERSION, the call fails
    // without trying the other key.
    DeriveArchiveKey(keyString, key);
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint8_t head[8];
        // Each attempt descrambles a copy, so raw stays scrambled for the second attempt and for
        // the caller.
        memcpy(head, raw, sizeof head);
        DescrambleArchiveBytes(sizeof head, head, 0, key);
        uint16_t version;
        memcpy(&version, head + 2, sizeof version);
        if (head[0] == ARCHIVE_MAGIC0 && head[1] == ARCHIVE_MAGIC1)
            return version <= ARCHIVE_MAX_VERSION;
        memcpy(key, FallbackArchiveKey(), ARCHIVE_KEY_SIZE);
    }
    return false;
}

// Takes the descrambled header bytes and checks that the tables it points to
// lie inside the file.
bool AdoptHeader(ArchiveState& s, const uint8_t* bytes) {
    ArchiveHeader& h = s.header;
    // The header is zeroed before only the version's header size is copied, so a header below
    // version 4 never carries stray codePage bytes.
    memset(&h, 0, sizeof h);
    memcpy(&h, bytes, ArchiveHeaderSize(uint16_t(bytes[2] | bytes[3] << 8)));
    if (h.version < 4) h.codePage = 0;
    s.charKind = ArchiveCharKind(h.version, h.codePage);
    // All later lookups read only inside the header block, so the bounds are checked here once.
    // The root directory record, at dir-table offset 0, must fit whole. A file table offset equal
    // to the block size is accepted, and an empty table is then the only thing that reads cleanly
    // there.
    return h.headerBlockSize <= g_entrySizeLimit &&
           FitsIn(h.headerBlockStart, h.headerBlockSize, s.totalSize) &&
           h.dataStart <= s.totalSize && h.fileTableOffset <= h.headerBlockSize &&
           FitsIn(h.dirTableOffset, sizeof(ArchiveDirRecord), h.headerBlockSize);
}

bool InBlock(const ArchiveState& s, uint64_t offset, uint64_t length) {
    return FitsIn(offset, length, s.header.headerBlockSize);
}

bool GetDirRecord(const ArchiveState& s, uint32_t dir, ArchiveDirRecord* out) {
    // dir is a byte offset into the directory table, not an index; the sum is taken in 64 bits.
    uint64_t offset = uint64_t(s.header.dirTableOffset) + dir;
    if (!InBlock(s, offset, sizeof *out)) return false;
    memcpy(out, s.block + offset, sizeof *out);
    return true;
}

bool GetEntry(const ArchiveState& s, const ArchiveDirRecord& dir, uint32_t index,
              ArchiveFileEntry* out) {
    size_t size = ArchiveEntrySize(s.header.version);
    // For example, entry 3 of a version-2 directory whose firstEntry is 88 starts at
    // fileTableOffset + 88 + 3 * 44.
    uint64_t offset = uint64_t(s.header.fileTableOffset) + dir.firstEntry + uint64_t(index) * size;
    if (index >= dir.entryCount || !InBlock(s, offset, size)) return false;
    memcpy(out, s.block + offset, size);
    // Entries below version 2 have no compressedSize field (40 bytes are copied), so they are
    // marked stored.
    if (s.header.version < 2) out->compressedSize = ARCHIVE_STORED;
    return true;
}

// Pieces a whole entry is read in: a compressed one never holds more of its
// block than this, and a cancel is seen between pieces.
constexpr size_t ENTRY_PIECE = size_t{256} << 10;
// Output of one decoding step of a piece: one piece can decode to 512 MiB,
// and a cancel is seen between steps too.
constexpr size_t DECODE_STEP = size_t{4} << 20;

// Descrambled bytes at an absolute offset of the archive; false on a short read.
using DescrambledReader = std::function<bool(uint64_t offset, uint8_t* buffer, size_t n)>;

// An entry's contents into out, which holds exactly its size: a stored entry
// read in place, a compressed one decoded piece by piece as its block is read.
bool ReadWholeEntry(const DescrambledReader& read, uint64_t start, const ArchiveFileEntry& e, uint8_t* out,
                    const std::atomic<bool>* cancel) {
    // cancel may be null. A relaxed load is enough, since the flag only asks the read to stop
    // between pieces.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    if (e.compressedSize == ARCHIVE_STORED) {
        for (size_t at = 0; at < e.size; at += ENTRY_PIECE) {
            if (cancelled() || !read(start + at, out + at, std::min<size_t>(ENTRY_PIECE, e.size - at))) return false;
        }
        return true;
    }
    uint8_t head[COMPRESSED_HEAD_SIZE];
    ArchiveBlockDecoder decoder;
    // codes below relies on compressedSize being at least the head size, which EntryDataFits
    // ensures for entries found by FindArchiveFileEntry.
    if (!read(start, head, sizeof head) || !decoder.Start(head, e.compressedSize, out, e.size)) return false;
    const size_t codes = e.compressedSize - COMPRESSED_HEAD_SIZE;
    // The + 1 keeps the allocation non-zero when the block has no code bytes.
    auto* piece = static_cast<uint8_t*>(AllocKitMemory(std::min(ENTRY_PIECE, codes + 1)));
    bool ok = piece != nullptr;
    // Bytes of a cut-off element wait at the piece's start for the rest.
    size_t at = 0, waiting = 0;
    while (ok) {  // once at least, for an empty block too
        // New bytes fill the piece after the waiting bytes. For example, 3 waiting bytes leave
        // room for ENTRY_PIECE - 3 new ones.
        const size_t n = std::min(ENTRY_PIECE - waiting, codes - at);
        ok = !cancelled() && read(start + COMPRESSED_HEAD_SIZE + at, piece + waiting, n);
        at += n;
        const size_t have = waiting + n;
        size_t used = 0;
        while (ok) {
            // last is true once the final code bytes are in the piece, so Feed must then take
            // everything and fill out. A step of 0 means only a cut-off element remains, which
            // waits for more bytes.
            const int64_t step = decoder.Feed(piece + used, have - used, at == codes, DECODE_STEP);
            ok = step >= 0;
            if (!ok || step == 0) break;
            used += size_t(step);
            if (used == have) break;
            ok = !cancelled();
        }
        if (!ok || at == codes) break;
        // Only bytes of an unfinished element can be left, because Feed is re-fed until it takes
        // everything or returns 0. They move to the front of the piece for the next read.
        waiting = have - used;
        memmove(piece, piece + used, waiting);
    }
    FreeKitMemory(piece);
    return ok;
}

// An entry's first n bytes (n at most its size): of a compressed one, only
// the codes that can make them are read, and decoded into room for one more
// element than n.
bool ReadEntryHead(const DescrambledReader& read, uint64_t start, const ArchiveFileEntry& e, uint8_t* out, size_t n) {
    // Stored entries need no decoding: their first n bytes are read in place.
    if (n == 0 || e.compressedSize == ARCHIVE_STORED) return n == 0 || read(start, out, n);
    if (e.compressedSize < COMPRESSED_HEAD_SIZE) return false;
    // No byte out takes more than two code bytes (an escaped escape).
    const size_t codes = std::min<size_t>(e.compressedSize - COMPRESSED_HEAD_SIZE, 2 * n + COMPRESSED_MAX_ELEMENT);
    // An element starting before byte n can run up to COMPRESSED_MAX_MATCH bytes past it, so room
    // leaves space for that. Room is capped at the entry size, because StartHead refuses an output
    // longer than the decompressed size.
    const size_t room = std::min<size_t>(e.size, n + COMPRESSED_MAX_MATCH);
    uint8_t head[COMPRESSED_HEAD_SIZE];
    ArchiveBlockDecoder decoder;
    auto* buffer = static_cast<uint8_t*>(AllocKitMemory(room + codes));
    if (!buffer) return false;
    // A single allocation holds the decoded output first and the code bytes after it.
    uint8_t* const code = buffer + room;
    bool ok = read(start, head, sizeof head) && decoder.StartHead(head, e.compressedSize, buffer, room) &&
              read(start + COMPRESSED_HEAD_SIZE, code, codes);
    // A code byte at a time: each Feed ends one element at most.
    for (size_t at = 0, waiting = 0; ok && decoder.Decoded() < n && at < codes; at++) {
        // The window starts at the first byte of the unfinished element and ends at the new byte.
        // Feed therefore takes all of it when the element completes, or 0 when it does not, and
        // waiting tracks the difference.
        const int64_t used = decoder.Feed(code + at - waiting, waiting + 1, false);
        ok = used >= 0;
        waiting = waiting + 1 - size_t(used);
    }
    // The search fails if the code bytes run out before n bytes are decoded.
    ok = ok && decoder.Decoded() >= n;
    if (ok) memcpy(out, buffer, n);
    FreeKitMemory(buffer);
    return ok;
}

// An archived file read apart from the open archive and the stream table:
// the archive file opened anew, the entry found beforehand.
class ArchiveEntrySource : public AssetSource {
public:
    // The source copies the key and the entry and keeps no pointer to the ArchiveState, so reads
    // go through its own file and need no archive lookup.
    ArchiveEntrySource(std::unique_ptr<PositionalFile> file, const uint8_t key[ARCHIVE_KEY_SIZE], uint64_t start,
                       const ArchiveFileEntry& entry)
        : file_(std::move(file)), start_(start), entry_(entry) {
        memcpy(key_, key, sizeof key_);
    }
    uint64_t Size() const override { return entry_.size; }
    int64_t ReadHead(uint8_t* out, size_t n) override {
        // The request is clamped to the entry size; the result is the byte count delivered, or -1.
        const size_t head = static_cast<size_t>(std::min<uint64_t>(n, entry_.size));
        return ReadEntryHead(Reader(), start_, entry_, out, head) ? static_cast<int64_t>(head) : -1;
    }
    bool Read(AssetBytes* out, const std::atomic<bool>& cancel) override {
        out->Allocate(entry_.size);
        return ReadWholeEntry(Reader(), start_, entry_, out->data(), &cancel);
    }

private:
    DescrambledReader Reader() {
        // The lambda captures this, so it must not be used after the source is gone. It
        // descrambles by absolute file offset, as the open archive does.
        return [this](uint64_t offset, uint8_t* buffer, size_t n) {
            if (!file_->ReadAt(offset, buffer, n)) return false;
            DescrambleArchiveBytes(n, buffer, offset, key_);
            return true;
        };
    }

    std::unique_ptr<PositionalFile> file_;
    uint8_t key_[ARCHIVE_KEY_SIZE];
    uint64_t start_;
    ArchiveFileEntry entry_;
};

bool IsDir(const ArchiveFileEntry& e) { return (e.attributes & ARCHIVE_DIR_ATTRIBUTE) != 0; }
bool IsCompressed(const ArchiveFileEntry& e) { return e.compressedSize != ARCHIVE_STORED; }

// The pointers point into the header block, so they are only valid while that block stays
// allocated.
struct NameView {
    ArchiveNameHead head;
    const uint8_t* upper;  // 4 * units bytes
    const char* name;      // as written
    size_t nameLength;
};

bool GetName(const ArchiveState& s, uint32_t offset, NameView* out) {
    if (!InBlock(s, offset, sizeof out->head)) return false;
    memcpy(&out->head, s.block + offset, sizeof out->head);
    uint64_t upper = uint64_t(offset) + sizeof out->head;
    uint64_t units = uint64_t(out->head.units) * 4;
    if (!InBlock(s, upper, units)) return false;
    out->upper = s.block + upper;
    uint64_t name = upper + units;
    // The name as written must end with a zero byte inside the header block. The memchr is bounded
    // by the block's end, which InBlock has already shown lies at or past name.
    const void* end = memchr(s.block + name, 0, s.header.headerBlockSize - name);
    if (!end) return false;
    out->name = reinterpret_cast<const char*>(s.block + name);
    out->nameLength = static_cast<const char*>(end) - out->name;
    return true;
}

// Checks the head only, so most entries are rejected without reading their name.
bool NameMatches(const ArchiveState& s, const ArchiveFileEntry& e, const ArchiveSearchName& search) {
    // Units and parity are compared before the full upper-cased bytes, which are compared only
    // when both agree.
    ArchiveNameHead head;
    if (!InBlock(s, e.nameOffset, sizeof head)) return false;
    memcpy(&head, s.block + e.nameOffset, sizeof head);
    if (head.units != search.units || head.parity != search.parity) return false;
    NameView view;
    return GetName(s, e.nameOffset, &view) &&
           memcmp(view.upper, search.name, size_t(search.units) * 4) == 0;
}

// Where an entry's bytes lie: refuses sizes beyond the limit, ranges outside
// the file and compressed blocks that could not decode to the claimed size.
bool EntryDataFits(const ArchiveState& s, const ArchiveFileEntry& e) {
    // The sum is taken in 64 bits, since dataStart and dataOffset are each 32-bit.
    uint64_t start = uint64_t(s.header.dataStart) + e.dataOffset;
    if (e.size > g_entrySizeLimit) return false;
    if (!IsCompressed(e)) return FitsIn(start, e.size, s.totalSize);
    if (e.compressedSize < COMPRESSED_HEAD_SIZE || e.compressedSize > g_entrySizeLimit) return false;
    if (!FitsIn(start, e.compressedSize, s.totalSize)) return false;
    // A back-reference of at most 8195 bytes takes at least 4 code bytes.
    return e.size <= uint64_t(e.compressedSize - COMPRESSED_HEAD_SIZE) * (COMPRESSED_MAX_MATCH / 4 + 1);
}

// A character takes two bytes only when its lead byte, judged by the name's two-byte rule, is
// followed by another byte within length. A lead byte in the last position counts as one byte.
size_t CharLength(const char* text, size_t i, size_t length, int kind) {
    return i + 1 < length && IsLeadByte(reinterpret_cast<const unsigned char*>(text + i), kind) ? 2 : 1;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index of the last separator of the given set outside two-byte characters, or -1.
ptrdiff_t LastSeparator(const char* path, int kind, bool colonToo) {
    ptrdiff_t last = -1;
    size_t length = strlen(path);
    // The loop steps a whole character at a time, so a second byte that equals a separator inside
    // a two-byte character is not taken as one.
    for (size_t i = 0; i < length;) {
        size_t n = CharLength(path, i, length, kind);
        if (n == 1 && (IsSeparator(path[i]) || (colonToo && path[i] == ':'))) last = ptrdiff_t(i);
        i += n;
    }
    return last;
}

// Only directory entries of currentDir are searched. On a match, currentDir moves to the
// subdirectory's record once that record is shown to be readable; on any failure currentDir is
// left unchanged.
int FindArchiveSubdir(ArchiveState* s, const ArchiveSearchName& search) {
    ArchiveDirRecord dir;
    if (!GetDirRecord(*s, s->currentDir, &dir)) return -1;
    ArchiveFileEntry e;
    for (uint32_t i = 0; i < dir.entryCount; ++i) {
        if (!GetEntry(*s, dir, i, &e)) return -1;
        if (!IsDir(e) || !NameMatches(*s, e, search)) continue;
        ArchiveDirRecord sub;
        if (!GetDirRecord(*s, e.dataOffset, &sub)) return -1;
        s->currentDir = e.dataOffset;
        return 0;
    }
    return -1;
}

// '*' matches any run of characters and '?' any single character. Two-byte characters compare as
// units, and other bytes compare exactly, so callers must give names and patterns in the same
// case. On a mismatch, the search backtracks only to the last star. For example, "*.TXT" against
// "A.TXT": the star first takes nothing, 'A' fails against '.', the star takes "A", and the rest
// matches.
bool MatchWildcard(const char* name, size_t nameLength, const char* pattern, size_t patternLength,
                   int kind) {
    constexpr size_t NONE = size_t(-1);
    size_t n = 0, p = 0, starPattern = NONE, starName = 0;
    while (n < nameLength) {
        if (p < patternLength && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        size_t nameChar = CharLength(name, n, nameLength, kind);
        if (p < patternLength) {
            size_t patternChar = CharLength(pattern, p, patternLength, kind);
            if ((patternChar == 1 && pattern[p] == '?') ||
                (patternChar == nameChar && memcmp(pattern + p, name + n, nameChar) == 0)) {
                p += patternChar;
                n += nameChar;
                continue;
            }
        }
        if (starPattern == NONE) return false;
        // Let the last star take one more character and try again from there.
        starName += CharLength(name, starName, nameLength, kind);
        n = starName;
        p = starPattern;
    }
    while (p < patternLength && pattern[p] == '*') ++p;
    return p == patternLength;
}

void FillDotResult(FindResult* r, const char* name) {
    memset(r, 0, sizeof *r);
    strcpy(r->name, name);
    r->isDirectory = 1;
}

// Joins the low and high halves of a Windows file time.
uint64_t FileTime(const uint32_t parts[2]) { return uint64_t(parts[1]) << 32 | parts[0]; }

}  // namespace

// Returns the previous limit; the new one applies to checks made from then on.
uint32_t SetArchiveEntrySizeLimit(uint32_t bytes) {
    const uint32_t previous = g_entrySizeLimit;
    g_entrySizeLimit = bytes;
    return previous;
}

// Puts the state back to its defaults without closing anything.
void ResetArchiveState(ArchiveState* state) { *state = ArchiveState{}; }

// The state is built in the local s and copied to *state only on success, so a failed open leaves
// the caller's state as it was. The file size comes from seeking to the end and reading the
// position.
int OpenArchiveStreaming(ArchiveState* state, const char* path, const char* keyString) {
    if (!state || state->isOpen || !path) return -1;
    ArchiveState s;
    s.file = PlainFileOpen(path, 0, 0, 1);
    if (!s.file) return -1;
    uint8_t header[sizeof(ArchiveHeader)];
    bool ok = PlainFileSeek(s.file, 0, SEEK_ORIGIN_END) == 0;
    int64_t size = ok ? PlainFileTell(s.file) : -1;
    ok = size >= 0;
    if (ok) {
        s.totalSize = uint64_t(size);
        // ReadRaw fetches the first 8 bytes still scrambled, and CheckHeaderStart then picks the
        // key that reveals the magic.
        ok = ReadRaw(s, 0, header, 8) && CheckHeaderStart(header, keyString, s.key);
    }
    if (ok) {
        // header still holds the raw bytes; here they are descrambled in place with the chosen
        // key.
        DescrambleArchiveBytes(8, header, 0, s.key);
        uint16_t version = uint16_t(header[2] | header[3] << 8);
        // The remaining 16 or 20 header bytes are read at offset 8, so the key phase continues
        // correctly.
        size_t rest = ArchiveHeaderSize(version) - 8;
        ok = ReadDescrambled(s, 8, header + 8, rest) && AdoptHeader(s, header);
    }
    if (ok) {
        // The header block is held descrambled in memory for every lookup until CloseArchive frees
        // it.
        s.block = static_cast<uint8_t*>(AllocKitMemory(s.header.headerBlockSize));
        ok = s.block && ReadDescrambled(s, s.header.headerBlockStart, s.block, s.header.headerBlockSize);
    }
    if (!ok) {
        PlainFileClose(s.file);
        FreeKitMemory(s.block);
        return -1;
    }
    s.currentDir = 0;
    s.isOpen = true;
    *state = s;
    return 0;
}

int OpenArchiveFromMemory(ArchiveState* state, uint8_t* image, size_t imageSize,
                          const char* keyString) {
    // CheckHeaderStart reads 8 bytes, so a shorter image is refused first.
    if (!state || state->isOpen || !image || imageSize < 8) return -1;
    ArchiveState s;
    if (!CheckHeaderStart(image, keyString, s.key)) return -1;
    s.totalSize = imageSize;
    // The whole image is descrambled in place and stays that way while the archive is open. The
    // same XOR on failure, or in CloseArchive, restores the caller's bytes, so the image must
    // outlive the open archive.
    DescrambleArchiveBytes(imageSize, image, 0, s.key);
    uint16_t version = uint16_t(image[2] | image[3] << 8);
    if (imageSize < ArchiveHeaderSize(version) || !AdoptHeader(s, image)) {
        DescrambleArchiveBytes(imageSize, image, 0, s.key);
        return -1;
    }
    s.image = image;
    s.block = image + s.header.headerBlockStart;
    s.inMemory = 1;
    s.isOpen = true;
    *state = s;
    return 0;
}

// A null or closed state is a no-op that returns 0.
int CloseArchive(ArchiveState* state) {
    if (!state || !state->isOpen) return 0;
    if (state->inMemory) {
        // Applying the XOR again scrambles the image back to the bytes the caller passed in.
        DescrambleArchiveBytes(state->totalSize, state->image, 0, state->key);
    } else {
        PlainFileClose(state->file);
        FreeKitMemory(state->block);
    }
    ResetArchiveState(state);
    return 0;
}

uint8_t* GetArchiveImage(const ArchiveState* state) {
    return state && state->isOpen && state->inMemory ? state->image : nullptr;
}

// The name is built from one path component, up to a separator or the end. ASCII letters are
// upper-cased and two-byte characters are copied as they are. Parity is the 16-bit truncation of
// the byte sum. Units is (i + 4) / 4, which always leaves a zero byte. For example, "ab" gives
// "AB" plus two zero bytes, 1 unit, and parity 131.
int MakeArchiveSearchName(ArchiveSearchName* out, const ArchiveState* state,
                          const char* component, size_t* length) {
    size_t i = 0;
    uint32_t parity = 0;
    while (component[i] && !IsSeparator(component[i])) {
        // A lead byte with no byte after it counts as a single character.
        size_t n = component[i + 1] &&
                           IsLeadByte(reinterpret_cast<const unsigned char*>(component + i),
                                      state->charKind)
                       ? 2 : 1;
        // The padded name keeps at least one zero byte.
        if (i + n >= ARCHIVE_SEARCH_NAME_MAX) return -1;
        for (size_t k = 0; k < n; ++k) {
            uint8_t b = uint8_t(component[i + k]);
            if (n == 1 && b >= 'a' && b <= 'z') b = uint8_t(b - 'a' + 'A');
            out->name[i + k] = b;
            parity += b;
        }
        i += n;
    }
    size_t units = (i + 4) / 4;
    memset(out->name + i, 0, units * 4 - i);
    out->units = uint16_t(units);
    out->parity = uint16_t(parity);
    if (length) *length = i;
    return 0;
}

// "." and ".." are handled only as the whole path; inside a longer path they are looked up as
// names. Otherwise each component is searched in turn, and a separator at the start or a doubled
// separator restarts from the root. On failure, restore puts back the starting directory; without
// it, the directories already walked are kept.
int ChangeArchiveDir(ArchiveState* s, const char* path, bool restore) {
    if (!s || !s->isOpen || !path) return -1;
    uint32_t saved = s->currentDir;
    if (strcmp(path, ".") == 0) return 0;
    if (strcmp(path, "\\") == 0 || strcmp(path, "/") == 0) {
        s->currentDir = 0;
        return 0;
    }
    if (strcmp(path, "..") == 0) {
        ArchiveDirRecord dir, parent;
        if (!GetDirRecord(*s, s->currentDir, &dir) || dir.parent == ARCHIVE_NO_PARENT ||
            !GetDirRecord(*s, dir.parent, &parent))
            return -1;
        s->currentDir = dir.parent;
        return 0;
    }
    for (size_t i = 0; path[i];) {
        if (IsSeparator(path[i])) {
            s->currentDir = 0;  // an empty component: from the root
            ++i;
            continue;
        }
        ArchiveSearchName search;
        size_t length;
        if (MakeArchiveSearchName(&search, s, path + i, &length) != 0 ||
            FindArchiveSubdir(s, search) != 0) {
            if (restore) s->currentDir = saved;
            return -1;
        }
        i += length;
        if (path[i]) ++i;  // a separator that ends the path ends the walk
    }
    return 0;
}

// The path is split at its last separator, and the directory part is walked with restore.
// currentDir is always put back at the end, so a lookup never moves the archive's directory. The
// first matching non-directory decides the result: if its data does not fit, the search stops
// there.
int FindArchiveFileEntry(const char* path, ArchiveState* s, ArchiveFileEntry* out) {
    if (!s || !s->isOpen || !path) return -1;
    uint32_t saved = s->currentDir;
    ptrdiff_t split = LastSeparator(path, s->charKind, false);
    int result = -1;
    // With no separator, split is -1 and the name is the whole path.
    const char* name = path + split + 1;
    bool dirOk = true;
    if (split == 0) {
        s->currentDir = 0;
    } else if (split > 0) {
        std::string dirPart(path, size_t(split));
        dirOk = ChangeArchiveDir(s, dirPart.c_str(), true) == 0;
    }
    ArchiveSearchName search;
    ArchiveDirRecord dir;
    // A path ending in a separator leaves an empty name and fails.
    if (dirOk && *name && MakeArchiveSearchName(&search, s, name, nullptr) == 0 &&
        GetDirRecord(*s, s->currentDir, &dir)) {
        ArchiveFileEntry e;
        for (uint32_t i = 0; i < dir.entryCount && GetEntry(*s, dir, i, &e); ++i) {
            if (IsDir(e) || !NameMatches(*s, e, search)) continue;
            if (EntryDataFits(*s, e)) {
                *out = e;
                result = 0;
            }
            break;
        }
    }
    s->currentDir = saved;
    return result;
}

// The offset is absolute within the archive file. For a compressed entry it is the start of its
// block, while size is the decompressed size.
int GetArchiveFileLocation(ArchiveState* state, const char* path, uint64_t* offset, uint32_t* size) {
    ArchiveFileEntry e;
    if (FindArchiveFileEntry(path, state, &e) != 0) return -1;
    *offset = uint64_t(state->header.dataStart) + e.dataOffset;
    *size = e.size;
    return 0;
}

// In-memory archives are refused, because the source reopens the archive by its path, archiveFile.
std::unique_ptr<AssetSource> LocateArchiveAsset(ArchiveState* s, const char* archiveFile, const char* path) {
    ArchiveFileEntry e;
    if (!s || s->inMemory || FindArchiveFileEntry(path, s, &e) != 0) return nullptr;
    std::unique_ptr<PositionalFile> file = PositionalFile::Open(archiveFile);
    if (!file) return nullptr;
    return std::make_unique<ArchiveEntrySource>(std::move(file), s->key, uint64_t(s->header.dataStart) + e.dataOffset,
                                                e);
}

// Compressed entries are decoded whole into contents at open, while stored entries are read from
// the archive on each read. *stream is written only on success. The stream keeps s, so reads need
// the archive still open.
int OpenFileInArchive(ArchiveStream* stream, ArchiveState* s, const char* path, int async) {
    ArchiveFileEntry e;
    if (!stream || FindArchiveFileEntry(path, s, &e) != 0) return -1;
    ArchiveStream fresh;
    fresh.archive = s;
    fresh.entry = e;
    fresh.async = async;
    if (IsCompressed(e)) {
        const uint64_t start = uint64_t(s->header.dataStart) + e.dataOffset;
        // A zero-size entry still gets a one-byte allocation, so contents is non-null and marks
        // the stream as decoded.
        fresh.contents = static_cast<uint8_t*>(AllocKitMemory(e.size ? e.size : 1));
        if (!fresh.contents) return -1;
        const DescrambledReader read = [s](uint64_t offset, uint8_t* buffer, size_t n) {
            if (!s->inMemory) return ReadDescrambled(*s, offset, buffer, n);
            memcpy(buffer, s->image + offset, n);
            return true;
        };
        if (!ReadWholeEntry(read, start, e, fresh.contents, nullptr)) {
            FreeKitMemory(fresh.contents);
            return -1;
        }
    }
    *stream = fresh;
    return 0;
}

// The read is clamped to the bytes left, and eof is set only by a read that starts at or past the
// end. With size 10, position 8 and count 5, the call returns 2, and the next call returns 0 and
// sets eof.
int64_t ReadArchiveStream(ArchiveStream* stream, void* buffer, size_t count) {
    if (!stream || !stream->archive || (!buffer && count)) return -1;
    if (stream->eof) return 0;
    const ArchiveFileEntry& e = stream->entry;
    if (stream->position >= e.size) {
        stream->eof = 1;
        return 0;
    }
    size_t n = count < e.size - stream->position ? count : e.size - stream->position;
    ArchiveState& s = *stream->archive;
    // For stored data, the offset is absolute in the file or image.
    uint64_t at = uint64_t(s.header.dataStart) + e.dataOffset + stream->position;
    if (stream->contents) {
        memcpy(buffer, stream->contents + stream->position, n);
    } else if (s.inMemory) {
        memcpy(buffer, s.image + at, n);
    } else if (!ReadDescrambled(s, at, static_cast<uint8_t*>(buffer), n)) {
        return -1;
    }
    stream->position += uint32_t(n);
    stream->eof = 0;
    return int64_t(n);
}

// The target is clamped into 0..size. Clamping the offset to ±size first keeps base + offset from
// overflowing. For example, size 100, current position 90 and offset 50 give 140, which is clamped
// to 100.
int SeekArchiveStream(ArchiveStream* stream, int64_t offset, int origin) {
    if (!stream || !stream->archive) return -1;
    int64_t base;
    switch (origin) {
    case SEEK_ORIGIN_START: base = 0; break;
    case SEEK_ORIGIN_CURRENT: base = stream->position; break;
    case SEEK_ORIGIN_END: base = stream->entry.size; break;
    default: return -1;
    }
    int64_t size = stream->entry.size;
    // Offsets beyond any entry size clamp without overflowing.
    int64_t target = offset > size ? size : offset < -size ? -size : offset;
    target += base;
    stream->position = uint32_t(target < 0 ? 0 : target > size ? size : target);
    // Any successful seek clears eof.
    stream->eof = 0;
    return 0;
}

int64_t TellArchiveStream(ArchiveStream* stream) {
    return stream && stream->archive ? int64_t(stream->position) : -1;
}

// The eof flag is reported as -1, and not being at the end as 0.
int ArchiveStreamEof(ArchiveStream* stream) {
    if (!stream || !stream->archive) return -1;
    return stream->eof ? -1 : 0;
}

// Any stream with an archive reports idle, since each read finishes before it returns.
int ArchiveStreamIdle(ArchiveStream* stream) { return stream && stream->archive ? 1 : -1; }

// The decoded contents are freed, if any, and the stream is emptied for reuse.
int CloseArchiveStream(ArchiveStream* stream) {
    if (!stream) return -1;
    FreeKitMemory(stream->contents);
    *stream = ArchiveStream{};
    return 0;
}

// The pattern is the part after the last separator or colon, upper-cased to match the stored
// upper-cased names. Its directory part is walked with restore, and currentDir is put back
// afterwards. The first result is fetched at once; if nothing matches, the record is freed and
// nullptr returned. Otherwise the caller frees it with DeleteArchiveFind.
ArchiveFindRecord* ArchiveFindFirst(ArchiveState* s, const char* patternPath, FindResult* result) {
    if (!s || !s->isOpen || !patternPath || !result) return nullptr;
    ptrdiff_t split = LastSeparator(patternPath, s->charKind, true);
    const char* pattern = patternPath + split + 1;
    // The pattern and its zero byte must fit ARCHIVE_PATTERN_MAX.
    if (strlen(pattern) >= ARCHIVE_PATTERN_MAX) return nullptr;
    auto* find = new (std::nothrow) ArchiveFindRecord{};
    if (!find) return nullptr;
    find->archive = s;
    strcpy(find->pattern, pattern);
    UpperCaseString(find->pattern, s->charKind);
    find->dir = s->currentDir;
    // A split at index 0 walks nothing, so the search stays in the current directory.
    if (split > 0) {
        uint32_t saved = s->currentDir;
        std::string dirPart(patternPath, size_t(split));
        int walked = ChangeArchiveDir(s, dirPart.c_str(), true);
        find->dir = s->currentDir;
        s->currentDir = saved;
        if (walked != 0) {
            delete find;
            return nullptr;
        }
    }
    if (ArchiveFindNext(find, result) != 0) {
        delete find;
        return nullptr;
    }
    return find;
}

// next counts 0 for ".", 1 for "..", and from 2 up the entries at index next - 2. ".." is skipped
// at the root. Running past the last entry makes GetEntry fail, and that -1 ends the search.
int ArchiveFindNext(ArchiveFindRecord* find, FindResult* result) {
    if (!find || !result) return -1;
    const ArchiveState& s = *find->archive;
    ArchiveDirRecord dir;
    if (!GetDirRecord(s, find->dir, &dir)) return -1;
    size_t patternLength = strlen(find->pattern);
    for (;;) {
        uint32_t index = find->next;
        if (index < 2) {
            find->next = index + 1;
            const char* dot = index == 0 ? "." : "..";
            if (index == 1 && dir.parent == ARCHIVE_NO_PARENT) continue;
            // The length index + 1 is 1 for "." and 2 for "..".
            if (!MatchWildcard(dot, index + 1, find->pattern, patternLength, s.charKind)) continue;
            FillDotResult(result, dot);
            return 0;
        }
        ArchiveFileEntry e;
        NameView name;
        if (!GetEntry(s, dir, index - 2, &e) || !GetName(s, e.nameOffset, &name)) return -1;
        find->next = index + 1;
        const char* upper = reinterpret_cast<const char*>(name.upper);
        // The upper-cased name is zero-padded to 4 * units bytes; strnlen finds its real length
        // within them.
        size_t upperLength = strnlen(upper, size_t(name.head.units) * 4);
        if (!MatchWildcard(upper, upperLength, find->pattern, patternLength, s.charKind)) continue;
        // A name the result cannot hold whole ends the search.
        if (name.nameLength >= sizeof result->name) return -1;
        memset(result, 0, sizeof *result);
        memcpy(result->name, name.name, name.nameLength);
        result->isDirectory = IsDir(e) ? 1 : 0;
        result->sizeLow = e.size;
        // The created and last-write times are the entry's file times converted to local dates.
        result->created = LocalDateFromFileTime(FileTime(e.created));
        result->lastWrite = LocalDateFromFileTime(FileTime(e.lastWrite));
        return 0;
    }
}

void DeleteArchiveFind(ArchiveFindRecord* find) { delete find; }

// Returns 0 on a match and -1 otherwise; case is compared exactly as given.
int MatchArchiveWildcard(const char* name, const char* pattern, int charKind) {
    return MatchWildcard(name, strlen(name), pattern, strlen(pattern), charKind) ? 0 : -1;
}
