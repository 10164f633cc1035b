// The end of a run: its record goes into the ranking of its mode and ship,
// the player types a name of at most 8 characters on a 13 x 7 grid, and END
// writes the ranking files. Tanks cross the screen; typing on one destroys
// it for item points.
#pragma once
#include <cstdint>
#include <string>

class CMover;

constexpr int32_t NAME_GRID_COLUMNS = 13;
constexpr int32_t NAME_GRID_ROWS = 7;
constexpr int32_t NAME_CODE_BS = 89;
constexpr int32_t NAME_CODE_END = 90;
constexpr int NAME_MAX_LENGTH = 8;

// Stage reached by a run that ended in the final stage, by its route.
constexpr int32_t STAGE_FINAL_ROUTE_1 = 6001;
constexpr int32_t STAGE_FINAL_ROUTE_2 = 6002;

void BeginNameEntry();
// currentStage as a score entry stores it: the final stage marked by its route.
int32_t StageReachedMark();
// Completes the run's score entry (multiplier, stage reached, boss flag, date,
// ship) and copies it into newRankEntry and shownBestScore.
void TakeRunRecord(int32_t stageReached, bool boss);
// The one-character text of a grid code; empty for BS, END and any other value.
std::string NameEntryCharacter(int32_t code);
// The ranking slot being named, or -1 when the record is out of rank or no
// slot holds its rank (then nothing is written into the table).
int32_t EditedRankingSlot();

// The grid cursor with wrap: DOWN or UP, and independently RIGHT or LEFT;
// a move plays the decide sound once.
void MoveNameGridCursor(int32_t* row, int32_t* col);
// BS removes the last character; any other code appends its character, a
// ninth replacing the eighth.
void TypeNameCode(char* name, int32_t code);
// "SEX" and "sex" (exactly) become "********".
void MaskRefusedName(char* name);
// The pulsing line grid under a black cover, the title with the mode and
// ship, and the character grid with its cursor (and the frame round the new
// ranking row when asked), as the replay name entry shows them too.
void DrawNameEntryBackdrop(const CMover* screen, int32_t coverAlpha);
void DrawNameEntryHeader();
void DrawNameGrid(const CMover* screen, bool rankFrame);

void NameEntryFadeIn(CMover* screen);
void UpdateNameEntry(CMover* screen);
void NameEntryFinish(CMover* screen);
void DrawNameEntry(CMover* screen);
