#include "core/saved_record.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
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

bool Locked(const SaveFolderLock& lock) {
    if (lock.Held()) return true;
    Report(lock.Failure() + "; nothing was saved.\n");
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
    const SaveFolderLock lock(path_);
    if (!Locked(lock)) {
        held_.clear();
        return SaveFailed();
    }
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

namespace {

// "<first file>.pair": both new files of a pair save, written and synced
// before either file is replaced and removed once both are. One found on
// reading the pair is a save a kill cut short, finished from it. After the
// header, both game paths, each ending in '\0', then the first file's bytes
// and the second's.
struct PairJournalHeader {
    char tag[8];         //  0: "PAIRSAVE"
    uint32_t firstSize;  //  8
    uint32_t secondSize; // 12
    uint32_t namesSize;  // 16: both paths with their '\0'
    uint32_t checksum;   // 20: FNV-1a of all that follows the header
};
static_assert(sizeof(PairJournalHeader) == 24);
static_assert(offsetof(PairJournalHeader, firstSize) == 8);
static_assert(offsetof(PairJournalHeader, namesSize) == 16);
static_assert(offsetof(PairJournalHeader, checksum) == 20);

constexpr char PAIR_JOURNAL_TAG[8] = {'P', 'A', 'I', 'R', 'S', 'A', 'V', 'E'};

uint32_t Checksum(const uint8_t* bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

std::string JournalPath(const char* firstPath) { return std::string(firstPath) + ".pair"; }

// The header and names a journal of this pair starts with; its checksum 0.
std::vector<uint8_t> JournalStart(const char* firstPath, size_t firstSize, const char* secondPath,
                                  size_t secondSize) {
    const size_t namesSize = std::strlen(firstPath) + 1 + std::strlen(secondPath) + 1;
    PairJournalHeader header = {};
    std::memcpy(header.tag, PAIR_JOURNAL_TAG, sizeof header.tag);
    header.firstSize = uint32_t(firstSize);
    header.secondSize = uint32_t(secondSize);
    header.namesSize = uint32_t(namesSize);
    std::vector<uint8_t> bytes(sizeof header + namesSize);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, firstPath, std::strlen(firstPath) + 1);
    std::memcpy(bytes.data() + sizeof header + std::strlen(firstPath) + 1, secondPath,
                std::strlen(secondPath) + 1);
    return bytes;
}

void SealJournal(std::vector<uint8_t>& bytes) {
    const uint32_t checksum =
        Checksum(bytes.data() + sizeof(PairJournalHeader), bytes.size() - sizeof(PairJournalHeader));
    std::memcpy(bytes.data() + offsetof(PairJournalHeader, checksum), &checksum, sizeof checksum);
}

} // namespace

bool SavedRecordFile::PreparePair(SavedRecordFile* const (&files)[2], const void* const (&data)[2],
                                  const bool (&holds)[2], std::optional<AtomicFileWriter> (&writers)[2]) {
    const bool firstMay = files[0]->MayReplace();
    if (!files[1]->MayReplace() || !firstMay) return false;
    for (int i = 0; i < 2; i++) {
        if (holds[i]) continue;
        files[i]->CreateFolder();
        writers[i].emplace(files[i]->path_);
        if (!writers[i]->Write(data[i], files[i]->size_) || !writers[i]->Finish()) return false;
    }
    // The new bytes are safe on disk before anything is kept aside.
    return KeepAside(files, 2);
}

bool SavedRecordFile::WritePair(SavedRecordFile& first, const void* firstData,
                                SavedRecordFile& second, const void* secondData) {
    first.held_.clear();
    second.held_.clear();
    SavedRecordFile* const files[] = {&first, &second};
    const void* const data[] = {firstData, secondData};
    std::optional<AtomicFileWriter> writers[2];
    std::vector<uint8_t> journal = JournalStart(first.path_, first.size_, second.path_, second.size_);
    journal.insert(journal.end(), static_cast<const uint8_t*>(firstData),
                   static_cast<const uint8_t*>(firstData) + first.size_);
    journal.insert(journal.end(), static_cast<const uint8_t*>(secondData),
                   static_cast<const uint8_t*>(secondData) + second.size_);
    SealJournal(journal);
    const std::string journalPath = JournalPath(first.path_);
    first.CreateFolder();
    const SaveFolderLock lock(first.path_);
    if (!Locked(lock)) return SaveFailed();
    // One there that could not be read may hold a save cut short.
    SavedRecordFile journalFile(journalPath.c_str(), journal.size());
    std::vector<uint8_t> found(journal.size());
    journalFile.Read(found.data());
    // Once the journal is in place a kill leaves a save that the next reading
    // of the pair finishes.
    if (!journalFile.MayReplace() || !PreparePair(files, data, {false, false}, writers) ||
        !WriteSaveFile(journalPath.c_str(), journal.data(), journal.size())) {
        return SaveFailed();
    }
    if (!writers[0]->CommitRevertibly()) {
        RemoveSavedFile(journalPath.c_str());
        return SaveFailed();
    }
    if (!writers[1]->Commit()) {
        if (writers[0]->Revert()) {
            RemoveSavedFile(journalPath.c_str());
        } else {
            Report(std::string(first.path_) + " could not be put back; the save of it and " + second.path_ +
                   " is finished when they are next read.\n");
        }
        return SaveFailed();
    }
    RemoveSavedFile(journalPath.c_str());
    return true;
}

bool SavedRecordFile::FinishPair(SavedRecordFile& first, void* firstOut, SavedRecordFile& second,
                                 void* secondOut) {
    const SaveFolderLock lock(first.path_);
    return FinishPairUnder(lock, first, firstOut, second, secondOut);
}

SavedRecordFile::PairRead SavedRecordFile::ReadPair(SavedRecordFile& first, void* firstOut,
                                                    SavedRecordFile& second, void* secondOut) {
    const SaveFolderLock lock(first.path_);
    if (FinishPairUnder(lock, first, firstOut, second, secondOut)) return {ReadResult::READ, ReadResult::READ};
    const ReadResult firstRead = first.Read(firstOut);
    return {firstRead, second.Read(secondOut)};
}

bool SavedRecordFile::FinishPairUnder(const SaveFolderLock& lock, SavedRecordFile& first, void* firstOut,
                                      SavedRecordFile& second, void* secondOut) {
    // Without the lock another game may be saving the pair: its journal is
    // only read.
    const bool mayWrite = lock.Held();
    const std::string journalPath = JournalPath(first.path_);
    if (mayWrite) RemoveSaveLeftovers(journalPath.c_str());
    const std::vector<uint8_t> start = JournalStart(first.path_, first.size_, second.path_, second.size_);
    std::vector<uint8_t> journal(start.size() + first.size_ + second.size_);
    SavedRecordFile journalFile(journalPath.c_str(), journal.size());
    switch (journalFile.Read(journal.data())) {
    case ReadResult::MISSING: return false;
    case ReadResult::UNREADABLE:
        Report(journalPath + " could not be read (" + std::strerror(journalFile.readError_) +
               "); the save of " + first.path_ + " and " + second.path_ + " in it is not finished.\n");
        return false;
    case ReadResult::READ: {
        // Ours when it is this pair's header and names over its own checksum.
        std::vector<uint8_t> sealed = start;
        sealed.insert(sealed.end(), journal.begin() + long(start.size()), journal.end());
        SealJournal(sealed);
        if (sealed == journal) break;
        journalFile.Reject();
        [[fallthrough]];
    }
    case ReadResult::REJECTED: {
        SavedRecordFile* self = &journalFile;
        if (mayWrite && KeepAside(&self, 1)) RemoveSavedFile(journalPath.c_str());
        return false;
    }
    }
    SavedRecordFile* const files[] = {&first, &second};
    const void* const data[] = {journal.data() + start.size(), journal.data() + start.size() + first.size_};
    // Killed between the two renames, one file holds its new bytes already.
    bool holds[2];
    for (int i = 0; i < 2; i++) {
        std::vector<uint8_t> now(files[i]->size_);
        holds[i] = files[i]->Read(now.data()) == ReadResult::READ &&
                   std::memcmp(now.data(), data[i], now.size()) == 0;
    }
    std::optional<AtomicFileWriter> writers[2];
    bool finished = mayWrite && PreparePair(files, data, holds, writers);
    for (int i = 0; i < 2; i++) finished = finished && (holds[i] || writers[i]->Commit());
    if (!finished) {
        Report(std::string("A save of ") + first.path_ + " and " + second.path_ + " cut short could not be finished" +
               (mayWrite ? "" : " (" + lock.Failure() + ")") + "; it is tried again when they are next read.\n");
        std::memcpy(firstOut, data[0], first.size_);
        std::memcpy(secondOut, data[1], second.size_);
        return true;
    }
    RemoveSavedFile(journalPath.c_str());
    Report(std::string("A save of ") + first.path_ + " and " + second.path_ + " cut short was finished.\n");
    return false;
}

namespace {

// What killed saves left beside files of one folder.
void ClearLeftovers(const std::vector<const char*>& paths) {
    const SaveFolderLock lock(paths.front());
    if (!lock.Held()) {
        if (lock.Error() != ENOENT) Report(lock.Failure() + "; what killed saves left there stays.\n");
        return;
    }
    for (const char* path : paths) RemoveSaveLeftovers(path);
}

} // namespace

void PrepareSavedFiles() {
    IgnoreFileSizeSignal();
    std::vector<const char*> data = {CONFIG_FILE_PATH, PLAY_DATA_FILE_PATH};
    for (int32_t mode = 0; mode < 3; mode++) {
        for (int32_t ship = 0; ship < 3; ship++) {
            data.push_back(RankingFilePath(mode, ship));
            data.push_back(StageFilePath(mode, ship));
        }
    }
    ClearLeftovers(data);
    ClearLeftovers({REPLAY_FILE_PATH});
    FinishRankingSaves();
}
