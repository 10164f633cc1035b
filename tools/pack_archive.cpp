// Packs a folder into an asset archive that stands in place of it:
//   pack_archive [--version N] [--compress] [--key TEXT] FOLDER ARCHIVE
// e.g. pack_archive --compress Qd Qd.zaze
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "archive/archive.h"
#include "archive/archive_writer.h"

namespace {

// Prints the option summary and returns 2, the exit code that main shares for every argument
// error.
int Usage() {
    std::fprintf(stderr,
                 "usage: pack_archive [--version 0-4] [--compress] [--key TEXT] FOLDER ARCHIVE\n"
                 "  --version   format version (default 2); 0 and 1 store every entry\n"
                 "  --compress  compress every file (versions 2 to 4)\n"
                 "  --key       archive key string (default: the game's own)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    PackOptions options;
    // The key is set to the configured one before parsing, so a later --key replaces it.
    options.keyString = ConfiguredArchiveKey();
    std::vector<const char*> positional;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--compress") == 0) {
            options.compress = true;
        } else if (std::strcmp(arg, "--version") == 0 && i + 1 < argc) {
            char* end = nullptr;
            // A trailing non-digit leaves *end nonzero, so "2x" is refused, as is anything outside
            // 0 to 4, before the unsigned cast.
            long version = std::strtol(argv[++i], &end, 10);
            if (*end || version < 0 || version > 4) return Usage();
            options.version = unsigned(version);
        } else if (std::strcmp(arg, "--key") == 0 && i + 1 < argc) {
            options.keyString = argv[++i];
        } else if (arg[0] == '-' && arg[1] == '-') {
            // Any other double-dash word lands here, including --version or --key given last with
            // no value after it.
            return Usage();
        } else {
            // Single-dash words count as positional too.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return Usage();
    // This check waits until every argument is read, since --compress may come before --version.
    if (options.compress && options.version < 2) {
        std::fprintf(stderr, "pack_archive: versions 0 and 1 cannot hold compressed entries\n");
        return 2;
    }

    std::vector<PackFile> files;
    std::vector<uint8_t> archive;
    std::string error;
    // BuildArchive runs only once CollectFolder has filled files.
    if (!CollectFolder(positional[0], &files, &error) || !BuildArchive(files, options, &archive, &error)) {
        std::fprintf(stderr, "pack_archive: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(positional[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
    out.close();
    // Testing the stream after close catches both a failed open and a failed write.
    if (!out) {
        std::fprintf(stderr, "pack_archive: cannot write %s\n", positional[1]);
        return 1;
    }
    std::printf("%s: %zu files, %zu bytes\n", positional[1], files.size(), archive.size());
    return 0;
}
