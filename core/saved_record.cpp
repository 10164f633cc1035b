#include "core/saved_record.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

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

// FNV-1a.
uint32_t Checksum(const uint8_t* bytes, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

std::string WriteFailure(const std::string& path, int error) {
    return path + " could not be written (" + std::strerror(error) + ").\n";
}

// The game path's folder ("data", "replay").
std::string FolderOf(const char* path) { return std::string(path, std::strcspn(path, "\\/")); }

// The turns lasting, outermost first.
std::vector<const SaveTurn*> turns;

std::vector<SavedRecordFile::WaitingPair> waitingPairs;

// A pair read without the lock while another game saves it over and over;
// a try takes well under a millisecond.
constexpr int UNLOCKED_READ_TRIES = 100;

std::vector<SavedRecordFile::WaitingPair>::iterator WaitingSaveOf(const SavedRecordFile& first) {
    return std::find_if(waitingPairs.begin(), waitingPairs.end(),
                        [&first](const SavedRecordFile::WaitingPair& pair) { return pair.first == &first; });
}

} // namespace

int LockDeadline::MillisLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

SaveTurn::SaveTurn(const char* path, int waitMillis) : folder_(FolderOf(path)) {
    for (const SaveTurn* turn : turns) {
        if (turn->folder_ == folder_) {
            outer_ = turn;
            return;
        }
    }
    lock_.emplace(path, waitMillis);
    turns.push_back(this);
    if (lock_->Held()) SavedRecordFile::WriteWaitingPairs(folder_);
}

SaveTurn::~SaveTurn() {
    if (!outer_) turns.erase(std::find(turns.begin(), turns.end(), this));
}

SavedRecordFile::ReadResult SavedRecordFile::Read(void* out) {
    held_.clear();
    aside_ = Aside::NONE;
    readError_ = 0;
    failureSaid_ = 0;
    savedUnlockedSaid_ = false;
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
bool SavedRecordFile::MayReplace(std::string* why) {
    if (readError_ == 0) return true;
    if (!SavedFileExists(path_)) { // taken away by the player since
        readError_ = 0;
        return true;
    }
    *why += std::string(path_) + " could not be read (" + std::strerror(readError_) + "); it is left as it is.\n";
    return false;
}

bool SavedRecordFile::Failed(std::string why) {
    held_.clear();
    why += SAVE_FAILED_MESSAGE;
    // A lasting reason (a read-only folder) would be said at every frame.
    const uint32_t said = Checksum(reinterpret_cast<const uint8_t*>(why.data()), why.size()) | 1;
    if (said != failureSaid_) Report(why);
    failureSaid_ = said;
    return false;
}

// The record's own folder ("data", "replay").
void SavedRecordFile::CreateFolder() const {
    const std::string folder(path_, std::strcspn(path_, "\\/"));
    if (path_[folder.size()] != '\0') ::CreateFolder(folder.c_str());
}

bool SavedRecordFile::KeepAside(SavedRecordFile* const* files, size_t count, std::string* why) {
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
            *why += path + " was not usable and could not be kept aside.\n";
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
    std::string why;
    if (!MayReplace(&why)) return Failed(why);
    CreateFolder();
    // Its own temporary file renamed over the old one keeps the file whole
    // without the lock: a game stuck holding it costs this one nothing.
    const SaveTurn turn(path_, PLAY_LOCK_WAIT_MILLIS);
    SavedRecordFile* self = this;
    AtomicFileWriter writer(path_);
    // The new bytes are safe on disk before anything is kept aside.
    if (!writer.Write(data, size_) || !writer.Finish()) return Failed(WriteFailure(path_, writer.Error()));
    if (!KeepAside(&self, 1, &why)) return Failed(why);
    if (!writer.Commit()) return Failed(WriteFailure(path_, writer.Error()));
    MarkHeld(data);
    failureSaid_ = 0;
    const SaveFolderLock& lock = turn.Lock();
    if (lock.Busy() && !savedUnlockedSaid_) Report(lock.Failure() + "; " + path_ + " was saved without it.\n");
    savedUnlockedSaid_ = lock.Busy();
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
                                  const bool (&holds)[2], std::optional<AtomicFileWriter> (&writers)[2],
                                  std::string* why) {
    const bool firstMay = files[0]->MayReplace(why);
    if (!files[1]->MayReplace(why) || !firstMay) return false;
    for (int i = 0; i < 2; i++) {
        if (holds[i]) continue;
        files[i]->CreateFolder();
        writers[i].emplace(files[i]->path_);
        if (!writers[i]->Write(data[i], files[i]->size_) || !writers[i]->Finish()) {
            *why += WriteFailure(files[i]->path_, writers[i]->Error());
            return false;
        }
    }
    // The new bytes are safe on disk before anything is kept aside.
    return KeepAside(files, 2, why);
}

SavedRecordFile::PairSave SavedRecordFile::WritePair(SavedRecordFile& first, const void* firstData,
                                                     SavedRecordFile& second, const void* secondData) {
    first.held_.clear();
    second.held_.clear();
    // A newer save of the pair replaces the one waiting.
    if (const auto waiting = WaitingSaveOf(first); waiting != waitingPairs.end()) waitingPairs.erase(waiting);
    first.CreateFolder();
    const SaveTurn turn(first.path_, PLAY_LOCK_WAIT_MILLIS);
    if (!turn.Lock().Busy()) {
        return WritePairUnder(first, firstData, second, secondData) ? PairSave::WRITTEN : PairSave::FAILED;
    }
    // The journal is written only under the lock: the save waits for it.
    WaitingPair waiting = {&first, &second, {}};
    const auto* firstBytes = static_cast<const uint8_t*>(firstData);
    const auto* secondBytes = static_cast<const uint8_t*>(secondData);
    waiting.bytes.assign(firstBytes, firstBytes + first.size_);
    waiting.bytes.insert(waiting.bytes.end(), secondBytes, secondBytes + second.size_);
    waitingPairs.push_back(std::move(waiting));
    Report(turn.Lock().Failure() + "; the save of " + first.path_ + " and " + second.path_ +
           " waits for it, tried again at the next save and at quit.\n");
    return PairSave::WAITING;
}

bool SavedRecordFile::WritePairUnder(SavedRecordFile& first, const void* firstData, SavedRecordFile& second,
                                     const void* secondData) {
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
    // One there that could not be read may hold a save cut short.
    SavedRecordFile journalFile(journalPath.c_str(), journal.size());
    std::vector<uint8_t> found(journal.size());
    journalFile.Read(found.data());
    // Once the journal is in place a kill leaves a save that the next reading
    // of the pair finishes.
    std::string why;
    if (!journalFile.MayReplace(&why) || !PreparePair(files, data, {false, false}, writers, &why)) {
        return first.Failed(why);
    }
    if (int error = 0; !WriteSaveFile(journalPath.c_str(), journal.data(), journal.size(), &error)) {
        return first.Failed(WriteFailure(journalPath, error));
    }
    if (!writers[0]->CommitRevertibly()) {
        RemoveSavedFile(journalPath.c_str());
        return first.Failed(WriteFailure(first.path_, writers[0]->Error()));
    }
    if (!writers[1]->Commit()) {
        why = WriteFailure(second.path_, writers[1]->Error());
        if (writers[0]->Revert()) {
            RemoveSavedFile(journalPath.c_str());
        } else {
            why += std::string(first.path_) + " could not be put back; the save of it and " + second.path_ +
                   " is finished when they are next read.\n";
        }
        return first.Failed(why);
    }
    RemoveSavedFile(journalPath.c_str());
    first.failureSaid_ = 0;
    return true;
}

void SavedRecordFile::WriteWaitingPairs(const std::string& folder) {
    std::vector<WaitingPair> due;
    for (auto pair = waitingPairs.begin(); pair != waitingPairs.end();) {
        if (FolderOf(pair->first->path_) != folder) {
            ++pair;
            continue;
        }
        due.push_back(std::move(*pair));
        pair = waitingPairs.erase(pair);
    }
    for (const WaitingPair& pair : due)
        WritePairUnder(*pair.first, pair.bytes.data(), *pair.second, pair.bytes.data() + pair.first->size_);
}

std::vector<SavedRecordFile::WaitingPair> SavedRecordFile::GiveUpWaitingPairs() {
    return std::exchange(waitingPairs, {});
}

bool SavedRecordFile::FinishPair(SavedRecordFile& first, SavedRecordFile& second, int waitMillis) {
    // Most starts find no save cut short, and need no lock for that; the
    // journal is looked at again under it.
    if (!SavedFileExists(JournalPath(first.path_).c_str())) return true;
    const SaveTurn turn(first.path_, waitMillis);
    if (turn.Lock().Busy()) return false;
    std::vector<uint8_t> firstOut(first.size_), secondOut(second.size_);
    FinishPairUnder(turn.Lock(), first, firstOut.data(), second, secondOut.data());
    return true;
}

SavedRecordFile::PairRead SavedRecordFile::ReadPair(SavedRecordFile& first, void* firstOut,
                                                    SavedRecordFile& second, void* secondOut) {
    const SaveTurn turn(first.path_, PLAY_LOCK_WAIT_MILLIS);
    // Had, the turn wrote it; still waiting, it is what the pair is to hold.
    if (const auto waiting = WaitingSaveOf(first); waiting != waitingPairs.end()) {
        std::memcpy(firstOut, waiting->bytes.data(), first.size_);
        std::memcpy(secondOut, waiting->bytes.data() + first.size_, second.size_);
        return {ReadResult::READ, ReadResult::READ};
    }
    const SaveFolderLock& lock = turn.Lock();
    const std::string journalPath = JournalPath(first.path_);
    for (int tries = 1;; tries++) {
        const SavedFileStamp stamps[] = {StampOfSavedFile(first.path_), StampOfSavedFile(second.path_)};
        const Journal journal = FinishPairUnder(lock, first, firstOut, second, secondOut);
        if (journal == Journal::GIVEN) return {ReadResult::READ, ReadResult::READ};
        const ReadResult firstRead = first.Read(firstOut);
        const PairRead read = {firstRead, second.Read(secondOut)};
        // Without the lock another game may save the pair while it is read:
        // what was read counts when neither file was replaced meanwhile and
        // no save of the pair was under way (its journal stands all through
        // one). A damaged journal, there to stay, is said once.
        if (lock.Held() || journal == Journal::UNUSABLE || tries == UNLOCKED_READ_TRIES) return read;
        if (!SavedFileExists(journalPath.c_str()) && StampOfSavedFile(first.path_) == stamps[0] &&
            StampOfSavedFile(second.path_) == stamps[1]) {
            return read;
        }
    }
}

SavedRecordFile::Journal SavedRecordFile::FinishPairUnder(const SaveFolderLock& lock, SavedRecordFile& first,
                                                          void* firstOut, SavedRecordFile& second, void* secondOut) {
    // Without the lock another game may be saving the pair: its journal is
    // only read.
    const bool mayWrite = lock.Held();
    const std::string journalPath = JournalPath(first.path_);
    if (mayWrite) RemoveSaveLeftovers(journalPath.c_str());
    const std::vector<uint8_t> start = JournalStart(first.path_, first.size_, second.path_, second.size_);
    std::vector<uint8_t> journal(start.size() + first.size_ + second.size_);
    SavedRecordFile journalFile(journalPath.c_str(), journal.size());
    std::string why;
    switch (journalFile.Read(journal.data())) {
    case ReadResult::MISSING: return Journal::NONE;
    case ReadResult::UNREADABLE:
        Report(journalPath + " could not be read (" + std::strerror(journalFile.readError_) +
               "); the save of " + first.path_ + " and " + second.path_ + " in it is not finished.\n");
        return Journal::UNUSABLE;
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
        if (mayWrite && KeepAside(&self, 1, &why)) RemoveSavedFile(journalPath.c_str());
        if (!why.empty()) Report(why);
        return Journal::UNUSABLE;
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
    bool finished = mayWrite && PreparePair(files, data, holds, writers, &why);
    for (int i = 0; i < 2; i++) {
        if (!finished || holds[i] || writers[i]->Commit()) continue;
        why += WriteFailure(files[i]->path_, writers[i]->Error());
        finished = false;
    }
    if (!finished) {
        Report(why + "A save of " + first.path_ + " and " + second.path_ + " cut short could not be finished" +
               (mayWrite ? "" : " (" + lock.Failure() + ")") + "; it is tried again when they are next read.\n");
        std::memcpy(firstOut, data[0], first.size_);
        std::memcpy(secondOut, data[1], second.size_);
        return Journal::GIVEN;
    }
    RemoveSavedFile(journalPath.c_str());
    Report(std::string("A save of ") + first.path_ + " and " + second.path_ + " cut short was finished.\n");
    return Journal::NONE;
}

namespace {

// What killed saves left beside files of one folder; false when another
// game kept the folder's lock past the wait.
bool ClearLeftovers(const std::vector<std::string>& paths, int waitMillis) {
    const SaveFolderLock lock(paths.front().c_str(), waitMillis);
    if (lock.Busy()) return false;
    if (lock.Held())
        for (const std::string& path : paths) RemoveSaveLeftovers(path.c_str());
    return true;
}

} // namespace

void PrepareSavedFiles() {
    IgnoreFileSizeSignal();
    const LockDeadline deadline(START_LOCK_WAIT_MILLIS);
    std::vector<std::string> data = {CONFIG_FILE_PATH, PLAY_DATA_FILE_PATH};
    for (int32_t mode = 0; mode < 3; mode++) {
        for (int32_t ship = 0; ship < 3; ship++) {
            data.push_back(RankingFilePath(mode, ship));
            data.push_back(StageFilePath(mode, ship));
            data.push_back(JournalPath(RankingFilePath(mode, ship)));
        }
    }
    std::vector<std::string> left;
    if (!ClearLeftovers(data, deadline.MillisLeft())) left.push_back("what killed saves left in data");
    if (!ClearLeftovers({REPLAY_FILE_PATH}, deadline.MillisLeft())) left.push_back("what killed saves left in replay");
    for (const std::string& pair : FinishRankingSaves(deadline)) left.push_back("the save of " + pair + " cut short");
    if (left.empty()) return;
    std::string text = "Another game kept its lock on the saved files past the start's wait; left for a later start: ";
    for (size_t i = 0; i < left.size(); i++) text += (i == 0 ? "" : ", ") + left[i];
    Report(text + ".\n");
}
