// The working folder of a fuzz program: its own, fresh, under $TMPDIR (or
// /tmp), removed when the program ends. Inputs are written into it as files.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz_folder {

using Bytes = std::vector<uint8_t>;

inline std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

inline void Enter(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "_XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror(pattern.c_str());
        std::exit(1);
    }
    Folder() = pattern;
    std::filesystem::current_path(Folder());
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    });
}

// For a fuzz program, from LLVMFuzzerInitialize: libFuzzer reads its
// arguments after that, so their paths are made absolute first, and failing
// inputs go to the folder it was started in unless told otherwise.
inline void EnterKeepingPaths(int* argc, char*** argv, const char* name) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    const std::filesystem::path start = std::filesystem::current_path();
    bool prefixed = false;
    for (int i = 0; i < *argc; i++) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-') arg = (start / arg).string();
        for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            if (arg.rfind(flag, 0) != 0) continue;
            arg = flag + (start / arg.substr(flag.size())).string();
            prefixed = prefixed || flag == "-artifact_prefix=";
        }
        args.push_back(arg);
    }
    if (!prefixed) args.push_back("-artifact_prefix=" + start.string() + "/");
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = int(args.size());
    *argv = pointers.data();
    Enter(name);
}

// In one read (the replay file is 34.5 MB) into out, whose storage a caller
// may keep from one read to the next: under AddressSanitizer a buffer that
// size made anew is mapped and zeroed anew, which costs more than the load
// and the save a fuzz input checks.
inline bool ReadFileInto(const std::filesystem::path& path, Bytes* out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const auto size = size_t(in.tellg());
    // Exactly: a kept buffer grown by resize alone would double, past the
    // target's allocation limit.
    if (size > out->capacity()) {
        out->clear();
        out->shrink_to_fit();
        out->reserve(size);
    }
    out->resize(size);
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(out->data()), std::streamsize(out->size())));
}

inline std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
    Bytes bytes;
    if (!ReadFileInto(path, &bytes)) return std::nullopt;
    return bytes;
}

inline bool WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return bool(out.flush());
}

inline bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    return WriteFile(path, bytes.data(), bytes.size());
}

// A fuzz target as the corpus tests name it: tests/data/<name>_corpus holds
// the inputs it once failed on.
template <class Kind>
struct Target {
    Kind kind;
    const char* name;
    friend void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
};

// The inputs a target once failed on, kept in tests/data/<name>_corpus (the
// tests find tests/data through GAME_TEST_DATA); none when it has none.
inline std::vector<Bytes> CommittedInputs(const std::string& name) {
    std::vector<Bytes> inputs;
    const char* data = std::getenv("GAME_TEST_DATA");
    if (!data) {
        std::fprintf(stderr, "GAME_TEST_DATA is not set (run under ctest)\n");
        std::abort();
    }
    const std::filesystem::path folder = std::filesystem::path(data) / (name + "_corpus");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (std::optional<Bytes> bytes = ReadFile(entry.path())) inputs.push_back(*bytes);
    return inputs;
}

} // namespace fuzz_folder
