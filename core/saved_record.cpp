#include "core/saved_record.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/config_file.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/replay.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

constexpr const char* SAVE_FAILED_MESSAGE =
    "データファイルのオープンに失敗しました。保存を中止しました。\n";

void Report(const std::string& text) { WriteDebugOutput(text.c_str()); }

bool SaveFailed() {
    Report(SAVE_FAILED_MESSAGE);
    return false;
}

} // namespace

SavedRecordFile::ReadResult SavedRecordFile::Read(void* out) {
    held_.clear();
    aside_ = Aside::NONE;
    readError_ = 0;
    int error = 0;
    switch (ReadSaveFile(path_, out, size_, &error)) {
    case SavedFileRead::MISSING:
        return ReadResult::MISSING;
    case SavedFileRead::UNREADABLE:
        readError_ = error != 0 ? error : EIO;
        return ReadResult::UNREADABLE;
    case SavedFileRead::READ:
        return ReadResult::READ;
    case SavedFileRead::NOT_A_FILE:
    case SavedFileRead::TOO_LONG:
    case SavedFileRead::SHORT:
        break;
    }
    aside_ = Aside::REJECTED;
    return ReadResult::REJECTED;
}

void SavedRecordFile::MarkHeld(const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    held_.assign(bytes, bytes + size_);
}

// A file that could not be read may hold what the player values most.
bool SavedRecordFile::MayReplace() {
    if (readError_ == 0) return true;
    if (!SavedFileExists(path_)) { // taken away by the player since
        readError_ = 0;
        return true;
    }
    Report(std::string(path_) + " could not be read (" + std::strerror(readError_) +
           "); it is left as it is.\n");
    return false;
}

// The record's own folder ("data", "replay").
void SavedRecordFile::CreateFolder() const {
    const std::string folder(path_, std::strcspn(path_, "\\/"));
    if (path_[folder.size()] != '\0') ::CreateFolder(folder.c_str());
}

bool SavedRecordFile::KeepAside(SavedRecordFile* const* files, size_t count) {
    std::vector<SavedRecordFile*> keep;
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; i++) {
        SavedRecordFile* file = files[i];
        if (file->aside_ == Aside::NONE) continue;
        if (!SavedFileExists(file->path_)) { // nothing left to keep
            file->aside_ = Aside::NONE;
            continue;
        }
        keep.push_back(file);
        paths.emplace_back(file->path_);
    }
    if (keep.empty()) return true;
    const std::string suffix = KeepFilesAside(paths);
    for (SavedRecordFile* file : keep) {
        const std::string path = file->path_;
        if (suffix.empty()) {
            Report(path + " was not usable and could not be kept aside.\n");
        } else if (file->aside_ == Aside::REJECTED) {
            Report(path + " was not usable; kept as " + path + suffix + "\n");
        } else {
            Report(path + " had values out of range; the original is kept as " + path + suffix + "\n");
        }
        // Kept once: a retried save does not make another copy.
        if (!suffix.empty()) file->aside_ = Aside::NONE;
    }
    return !suffix.empty();
}

bool SavedRecordFile::Write(const void* data) {
    if (!held_.empty() && std::memcmp(held_.data(), data, size_) == 0) {
        return true;
    }
    if (!MayReplace()) return SaveFailed();
    CreateFolder();
    SavedRecordFile* self = this;
    AtomicFileWriter writer(path_);
    // The new bytes are safe on disk before anything is kept aside.
    if (!writer.Write(data, size_) || !writer.Finish() || !KeepAside(&self, 1) || !writer.Commit()) {
        held_.clear();
        return SaveFailed();
    }
    MarkHeld(data);
    return true;
}

bool SavedRecordFile::WritePair(SavedRecordFile& first, const void* firstData,
                                SavedRecordFile& second, const void* secondData) {
    first.held_.clear();
    second.held_.clear();
    const bool firstMay = first.MayReplace();
    if (!second.MayReplace() || !firstMay) return SaveFailed();
    first.CreateFolder();
    second.CreateFolder();
    AtomicFileWriter firstWriter(first.path_);
    AtomicFileWriter secondWriter(second.path_);
    SavedRecordFile* both[] = {&first, &second};
    // Both sets of new bytes are safe on disk before either file is replaced.
    if (!firstWriter.Write(firstData, first.size_) || !firstWriter.Finish() ||
        !secondWriter.Write(secondData, second.size_) || !secondWriter.Finish() ||
        !KeepAside(both, 2) || !firstWriter.CommitRevertibly()) {
        return SaveFailed();
    }
    if (!secondWriter.Commit()) {
        if (!firstWriter.Revert()) {
            Report(std::string(first.path_) + " could not be put back; it no longer matches " +
                   second.path_ + ".\n");
        }
        return SaveFailed();
    }
    return true;
}

void PrepareSavedFiles() {
    IgnoreFileSizeSignal();
    RemoveSaveLeftovers(CONFIG_FILE_PATH);
    RemoveSaveLeftovers(PLAY_DATA_FILE_PATH);
    RemoveSaveLeftovers(REPLAY_FILE_PATH);
    for (int32_t mode = 0; mode < 3; mode++) {
        for (int32_t ship = 0; ship < 3; ship++) {
            RemoveSaveLeftovers(RankingFilePath(mode, ship));
            RemoveSaveLeftovers(StageFilePath(mode, ship));
        }
    }
}
