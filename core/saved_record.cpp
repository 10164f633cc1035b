#include "core/saved_record.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/log.h"

namespace {

constexpr const char* SAVE_FAILED_MESSAGE =
    "データファイルのオープンに失敗しました。保存を中止しました。\n";

bool SavedFileExists(const char* path) {
    FILE* file = OpenSaveFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

} // namespace

SavedRecordFile::ReadResult SavedRecordFile::Read(void* out) {
    held_.clear();
    keepAside_ = false;
    std::vector<uint8_t> bytes;
    if (!ReadSaveFile(path_, &bytes)) {
        return ReadResult::MISSING;
    }
    if (bytes.size() != size_) {
        keepAside_ = true;
        return ReadResult::WRONG_SIZE;
    }
    std::memcpy(out, bytes.data(), size_);
    return ReadResult::READ;
}

void SavedRecordFile::MarkHeld(const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    held_.assign(bytes, bytes + size_);
}

bool SavedRecordFile::Write(const void* data) {
    if (!held_.empty() && std::memcmp(held_.data(), data, size_) == 0) {
        return true;
    }
    // The record's own folder ("data", "replay").
    const std::string folder(path_, std::strcspn(path_, "\\/"));
    if (path_[folder.size()] != '\0') CreateFolder(folder.c_str());
    if (keepAside_) {
        // Never write over a file the player may still want back.
        if (KeepFileAside(path_)) {
            WriteDebugOutput((std::string(path_) + " was not usable; kept as " + path_ + ".bad\n").c_str());
        } else if (SavedFileExists(path_)) {
            WriteDebugOutput((std::string(path_) + " was not usable and could not be kept aside.\n").c_str());
            WriteDebugOutput(SAVE_FAILED_MESSAGE);
            return false;
        }
        keepAside_ = false;
    }
    if (!WriteSaveFile(path_, data, size_)) {
        held_.clear();
        WriteDebugOutput(SAVE_FAILED_MESSAGE);
        return false;
    }
    MarkHeld(data);
    return true;
}
