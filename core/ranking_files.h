// The rankings, one per game mode and ship type: ten ScoreEntry records in
// "data\score_<MODE>_ms0<n>.dat" (1,200 bytes) and beside them ten
// StageScoreRecord records in "data\score_<MODE>_ms0<n>_stage.dat" (720 bytes),
// 18 files in all. Record i of each file has slot i; ranks are not sorted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class LockDeadline;

constexpr int RANKING_SIZE = 10;

// The pair's file names; nullptr for a mode or ship type out of range.
const char* RankingFilePath(int32_t mode, int32_t shipType);
const char* StageFilePath(int32_t mode, int32_t shipType);

// Reads the pair into rankingTable and rankingStageScores and its rank-1
// entry into shownBestScore. A missing or unusable ranking file gives the
// mode's default ranking, a missing or unusable stage file totals built from
// it; the stage file of an unusable ranking file is not used either. Unusable
// files are kept aside as ".bad" (".bad.2", ...; a pair under one suffix)
// before the next save; one that could not be read is never written over. A
// save of the pair that a kill cut short is finished first (or, while it
// cannot be, read as it is to be). 0, or -1 for a mode or ship type out of
// range (nothing loaded).
int LoadScores(int32_t mode, int32_t shipType);
// Writes the pair of mode and the ship's current type, each file atomically:
// 1 when both were written; 2 when another game keeps the folder's lock:
// the save then waits in memory (the pair reads as it meanwhile) and is
// written at the next save or reading of a file in "data\" that has the
// lock, or at quit (GiveUpRankingSaves); 0 when either failed, both files
// then exactly as before. A save killed half-way is finished at the next
// start or reading, so the pair read never holds files of two saves.
int SaveScores(int32_t mode);
// Start-up: finishes the saves of every pair that a kill cut short, within
// the deadline for the lock; the pairs it left ("<ranking> and <stage file>").
std::vector<std::string> FinishRankingSaves(const LockDeadline& deadline);
// At quit, after a turn at the lock of "data\" wrote what it could: the
// ranking saves still waiting for it are given up, each said with the
// scores lost (those the file on disk lacks).
void GiveUpRankingSaves();
