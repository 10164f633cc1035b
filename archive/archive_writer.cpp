// Archive writer: lays out header, data area and header block, compresses
// entries and scrambles the result.
#include "archive/archive_writer.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include "archive/archive_format.h"
#include "platform/archive_support.h"

namespace {

// One name in the path tree built from the pack list; a node with no file is a directory, and its
// children keep the order in which paths first reached them.
struct Node {
    std::string name;
    std::string upper;
    const PackFile* file = nullptr;  // none for a directory
    std::vector<std::unique_ptr<Node>> children;
    // Set in breadth-first order, so the root is 0 and each directory's value is its index times
    // the record size.
    uint32_t dirOffset = 0;          // its record in the dir table
};

// Names are compared and stored in this upper-cased form, so two paths that differ only in case
// clash.
std::string UpperName(const std::string& name, int kind) {
    std::string upper = name;
    UpperCaseString(upper.data(), kind);
    return upper;
}

template <typename T>
void Append(std::vector<uint8_t>* out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out->insert(out->end(), bytes, bytes + sizeof value);
}

// Writes one name record and returns its offset in the names table: a head with unit count and
// byte-sum parity, the upper-cased name zero-padded to whole 4-byte units, then the name as given,
// zero-terminated and unpadded.
uint32_t AppendNameRecord(std::vector<uint8_t>* table, const Node& node) {
    uint32_t offset = uint32_t(table->size());
    ArchiveNameHead head;
    // There is always room for at least one zero byte: "ABC" (3 bytes) takes 1 unit, while "ABCD"
    // (4 bytes) takes 2 units, or 8 bytes.
    head.units = uint16_t((node.upper.size() + 4) / 4);
    uint32_t parity = 0;
    for (unsigned char c : node.upper) parity += c;
    // Sum of the upper-cased bytes, kept to its low 16 bits.
    head.parity = uint16_t(parity);
    Append(table, head);
    table->insert(table->end(), node.upper.begin(), node.upper.end());
    table->resize(table->size() + head.units * 4 - node.upper.size(), 0);
    table->insert(table->end(), node.name.begin(), node.name.end());
    table->push_back(0);
    return offset;
}

void SplitTime(uint64_t t, uint32_t out[2]) {
    out[0] = uint32_t(t);
    out[1] = uint32_t(t >> 32);
}

// The compressor passes a candidate before i, so the two ranges may overlap.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

uint32_t Hash4(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, sizeof v);
    // Multiplies by the 32-bit golden-ratio constant and keeps the top 16 bits, an index into the
    // 65536-slot head table.
    return (v * 2654435761u) >> 16;
}

}  // namespace

// Greedy one-pass coder: at each position it walks a hash chain of earlier 4-byte matches and
// emits either an escape-coded back reference or the literal byte.
std::vector<uint8_t> CompressArchiveData(const uint8_t* data, size_t size) {
    // The rarest byte is the escape: each of its literal uses costs two bytes.
    size_t counts[256] = {};
    for (size_t i = 0; i < size; ++i) ++counts[data[i]];
    // min_element takes the first of equal counts, so ties go to the lowest byte value; empty
    // input gives escape 0.
    uint8_t escape = uint8_t(std::min_element(counts, counts + 256) - counts);

    std::vector<uint8_t> out(COMPRESSED_HEAD_SIZE);
    constexpr int CHAIN_DEPTH = 32;
    // head holds the newest position for each hash, and previous links each position to the next
    // older one with the same hash; -1 ends a chain.
    std::vector<int64_t> head(1 << 16, -1);
    std::vector<int64_t> previous(size, -1);
    auto insert = [&](size_t i) {
        // The last three positions are never hashed, because Hash4 reads four bytes.
        if (i + 4 > size) return;
        uint32_t h = Hash4(data + i);
        previous[i] = head[h];
        head[h] = int64_t(i);
    };
    size_t i = 0;
    while (i < size) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + 4 <= size) {
            size_t limit = std::min<size_t>(COMPRESSED_MAX_MATCH, size - i);
            int64_t candidate = head[Hash4(data + i)];
            for (int depth = 0; candidate >= 0 && depth < CHAIN_DEPTH; ++depth) {
                size_t distance = i - size_t(candidate);
                // Chains run from newer to older positions, so once one candidate is too far,
                // every later one is too.
                if (distance > COMPRESSED_MAX_DISTANCE) break;
                size_t length = MatchLength(data + candidate, data + i, limit);
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit) break;
                }
                candidate = previous[size_t(candidate)];
            }
        }
        // Distance bytes needed: up to 256 takes one, up to 65536 takes two, otherwise three; the
        // field stores distance minus 1.
        size_t width = bestDistance <= 0x100 ? 1 : bestDistance <= 0x10000 ? 2 : 3;
        size_t cost = 2 + (bestLength - 4 > 31 ? 1 : 0) + width;
        // A match is taken only when its token is strictly shorter than the bytes it replaces.
        if (bestLength >= 4 && cost < bestLength) {
            size_t lengthField = bestLength - 4;
            size_t distanceField = bestDistance - 1;
            // Code byte: the low five bits of length minus 4 go in bits 3 to 7, bit 2 is set when
            // one more length byte follows, and bits 0 and 1 hold width minus 1. For length 10 at
            // distance 300: field 6, width 2, v = 49, distance bytes 0x2B 0x01.
            unsigned v = unsigned((lengthField & 31) << 3) | (lengthField > 31 ? 4u : 0u) |
                         unsigned(width - 1);
            out.push_back(escape);
            // Values at or above the escape move up by one, so the code byte never equals the
            // escape, which after an escape marks a literal escape byte. The largest v, 254,
            // becomes at most 255; with escape 7, v 49 is written as 50.
            out.push_back(uint8_t(v >= escape ? v + 1 : v));
            if (lengthField > 31) out.push_back(uint8_t(lengthField >> 5));
            for (size_t b = 0; b < width; ++b) out.push_back(uint8_t(distanceField >> (8 * b)));
            // Every covered position is hashed, so later matches can start inside this one.
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            out.push_back(data[i]);
            if (data[i] == escape) out.push_back(escape);
            insert(i);
            ++i;
        }
    }
    // Head: decoded size, then the whole block size including the head, then the escape byte at
    // offset 8.
    uint32_t sizes[2] = {uint32_t(size), uint32_t(out.size())};
    memcpy(out.data(), sizes, sizeof sizes);
    out[8] = escape;
    return out;
}

bool BuildArchive(const std::vector<PackFile>& files, const PackOptions& options,
                  std::vector<uint8_t>* out, std::string* error) {
    if (options.version > ARCHIVE_MAX_VERSION) {
        *error = "format versions are 0 to 4";
        return false;
    }
    int kind = ArchiveCharKind(options.version, options.codePage);
    Node root;
    for (const PackFile& file : files) {
        Node* dir = &root;
        size_t start = 0;
        for (;;) {
            size_t slash = file.path.find('/', start);
            std::string name = file.path.substr(start, slash == std::string::npos ? slash : slash - start);
            // Empty components (from a leading, doubled or trailing '/'), "." and ".." are
            // refused, so paths must be relative and plain.
            if (name.empty() || name == "." || name == "..") {
                *error = "bad path in the archive: " + file.path;
                return false;
            }
            std::string upper = UpperName(name, kind);
            auto same = std::find_if(dir->children.begin(), dir->children.end(),
                                     [&](const auto& c) { return c->upper == upper; });
            bool last = slash == std::string::npos;
            if (same != dir->children.end()) {
                // A clash is an error when the new path ends here or the existing node is a file;
                // only a shared directory is walked into.
                if (last || (*same)->file) {
                    *error = "two entries share the name " + file.path + " (case is ignored)";
                    return false;
                }
                dir = same->get();
            } else {
                auto node = std::make_unique<Node>();
                node->name = name;
                node->upper = upper;
                if (last) node->file = &file;
                dir->children.push_back(std::move(node));
                dir = dir->children.back().get();
            }
            if (last) break;
            start = slash + 1;
        }
    }

    // Directories breadth first; each one's entries lie together.
    std::vector<Node*> dirs{&root};
    // dirs grows while it is walked, acting as a breadth-first queue.
    for (size_t d = 0; d < dirs.size(); ++d) {
        dirs[d]->dirOffset = uint32_t(d * sizeof(ArchiveDirRecord));
        for (auto& child : dirs[d]->children)
            if (!child->file) dirs.push_back(child.get());
    }
    size_t entrySize = ArchiveEntrySize(options.version);
    std::vector<uint8_t> names, entries, dirTable, dataArea;
    // The root keeps ARCHIVE_NO_PARENT; each other directory's parent is filled in while its
    // parent is written, which breadth-first order puts before the child's own record.
    std::vector<uint32_t> parents(dirs.size(), ARCHIVE_NO_PARENT);
    for (size_t d = 0; d < dirs.size(); ++d) {
        // The last field is the byte offset in the file table of this directory's first entry; its
        // entries follow contiguously.
        ArchiveDirRecord record{0, parents[d], uint32_t(dirs[d]->children.size()),
                                uint32_t(entries.size())};
        Append(&dirTable, record);
        for (auto& child : dirs[d]->children) {
            ArchiveFileEntry e{};
            e.nameOffset = AppendNameRecord(&names, *child);
            e.compressedSize = ARCHIVE_STORED;
            if (child->file) {
                const PackFile& f = *child->file;
                e.attributes = 0x20;
                SplitTime(f.fileTime, e.created);
                SplitTime(f.fileTime, e.lastWrite);
                // Entry data offsets are relative to the start of the data area.
                e.dataOffset = uint32_t(dataArea.size());
                e.size = uint32_t(f.data.size());
                if (f.data.size() > UINT32_MAX) {
                    *error = "file too large for an archive: " + f.path;
                    return false;
                }
                // Entries stay ARCHIVE_STORED with raw bytes unless compression is asked for and
                // the version is 2 or more.
                if (options.compress && options.version >= 2) {
                    std::vector<uint8_t> block = CompressArchiveData(f.data.data(), f.data.size());
                    e.compressedSize = uint32_t(block.size());
                    dataArea.insert(dataArea.end(), block.begin(), block.end());
                } else {
                    dataArea.insert(dataArea.end(), f.data.begin(), f.data.end());
                }
            } else {
                e.attributes = ARCHIVE_DIR_ATTRIBUTE;
                // A directory entry points at its record in the dir table instead of at data.
                e.dataOffset = child->dirOffset;
                size_t index = size_t(std::find(dirs.begin(), dirs.end(), child.get()) - dirs.begin());
                parents[index] = dirs[d]->dirOffset;
            }
            const auto* bytes = reinterpret_cast<const uint8_t*>(&e);
            // Only the version's entry size is written, the leading part of the struct; the header
            // is cut the same way below.
            entries.insert(entries.end(), bytes, bytes + entrySize);
        }
    }

    size_t headerSize = ArchiveHeaderSize(options.version);
    // Layout: header, data area, then the header block of names, file table and dir table, in that
    // order.
    uint64_t total = headerSize + dataArea.size() + names.size() + entries.size() + dirTable.size();
    if (total > UINT32_MAX) {
        *error = "the archive would pass 4 GiB";
        return false;
    }
    ArchiveHeader h{};
    h.magic[0] = ARCHIVE_MAGIC0;
    h.magic[1] = ARCHIVE_MAGIC1;
    h.version = uint16_t(options.version);
    h.headerBlockSize = uint32_t(names.size() + entries.size() + dirTable.size());
    h.dataStart = uint32_t(headerSize);
    h.headerBlockStart = uint32_t(headerSize + dataArea.size());
    // Table offsets in the header are relative to the header block start.
    h.fileTableOffset = uint32_t(names.size());
    h.dirTableOffset = uint32_t(names.size() + entries.size());
    h.codePage = options.codePage;

    out->clear();
    out->reserve(total);
    const auto* header = reinterpret_cast<const uint8_t*>(&h);
    out->insert(out->end(), header, header + headerSize);
    for (const auto* part : {&dataArea, &names, &entries, &dirTable})
        out->insert(out->end(), part->begin(), part->end());

    uint8_t key[ARCHIVE_KEY_SIZE];
    if (options.fallbackKey) memcpy(key, FallbackArchiveKey(), sizeof key);
    else DeriveArchiveKey(options.keyString, key);
    // The whole output, header included, goes from offset 0 through the routine the reader uses,
    // with the fallback key or one derived from the key string.
    DescrambleArchiveBytes(out->size(), out->data(), 0, key);
    return true;
}

bool CollectFolder(const std::string& folder, std::vector<PackFile>* files, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) paths.push_back(it->path());
    if (ec) {
        *error = folder + ": " + ec.message();
        return false;
    }
    // Sorting fixes the name order whatever the iterator yields, and with it the entry order in
    // each directory.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
        std::ifstream in(p, std::ios::binary);
        PackFile file;
        file.path = p.lexically_relative(folder).generic_string();
        file.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        struct stat st;
        // Reading to the end sets both eof and fail, so only a failure without eof is an error.
        if (!in.good() && !in.eof()) {
            *error = "cannot read " + p.string();
            return false;
        }
        // Unix seconds to 100 ns units since 1601.
        if (stat(p.c_str(), &st) == 0 && st.st_mtime >= 0)
            file.fileTime = (uint64_t(st.st_mtime) + 11644473600ull) * 10000000ull;
        // A file whose stat fails, or whose time is before 1970, keeps fileTime 0.
        files->push_back(std::move(file));
    }
    return true;
}
