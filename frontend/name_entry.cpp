/*
 * After a run, BeginNameEntry resets the world, loads the ranking for the current mode and ship,
 * records the run and inserts it into rankingTable. A screen mover then runs NameEntryFadeIn,
 * UpdateNameEntry and NameEntryFinish; the last saves the scores and returns to the title. The
 * grid cursor lives in the screen's vx and vy, and the ship is moved onto it every frame while
 * tanks cross the field. Each typed code destroys the tanks under the cursor for item points. The
 * name being edited is found through newRankEntry.rank, so only an entry ranked 1 to 10 can be
 * changed.
 */
#include "frontend/name_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include "core/angles.h"
#include "core/common_assets.h"
#include "core/field.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/movement.h"
#include "core/number_text.h"
#include "core/play_data.h"
#include "core/ranking_files.h"
#include "core/run_state.h"
#include "core/score.h"
#include "core/sound_shortcuts.h"
#include "core/world.h"
#include "enemies/tanks.h"
#include "enemies/spawning.h"
#include "frontend/menu_widgets.h"
#include "frontend/score_rows.h"
#include "frontend/stage_clear.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "presentation/captions.h"
#include "presentation/effect_sprites.h"
#include "presentation/explosions.h"
#include "presentation/particles.h"
#include "stages/stage_sections.h"

namespace {
// Light tanks spawn when t % 90 is 0, 22, 44 or 66 (phases 0 to 3). Heavy tanks spawn when t % 260
// is 0, 65, 130 or 195.
constexpr int32_t TANK01_CYCLE = 90, TANK02_CYCLE = 260;
constexpr int32_t TANK_LAYER = 3;
constexpr int32_t EFFECT_LAYER = 17;
constexpr int32_t BLAST_LIGHT_IMAGE = 3;
constexpr int32_t LAST_RANK = 10;
constexpr RateColumn NAME_ENTRY_RATE = {320, 360, 313, 360, 10000};

// Row 6 after "%": four spaces, then BS and END.
constexpr const char* GRID_CHARACTERS =
    "ABCDEFGHIJKLM"
    "NOPQRSTUVWXYZ"
    "abcdefghijklm"
    "nopqrstuvwxyz"
    "0123456789+-*"
    "/=_.,!?@#$&:;"
    "(){}[]%    ";

// True for rank 10 or better. Everything that types, draws the grid or looks up the edited slot
// depends on this.
bool Ranked() { return newRankEntry.rank <= LAST_RANK; }

// Every beaten entry moves down a rank; the new record takes the best rank
// freed and the slot of the entry pushed out to rank 11.
void InsertIntoRanking() {
    // For example, if the run beats the entries ranked 3 to 10, it takes rank 3 and they become 4
    // to 11. The slot of the former rank-10 entry, now 11, is then overwritten with the new
    // record.
    newRankEntry.rank = RANK_NONE;
    for (ScoreEntry& entry : rankingTable) {
        if (!newRankEntry.IsGreaterThan(entry)) continue;
        newRankEntry.rank = std::min(newRankEntry.rank, entry.rank);
        entry.rank++;
    }
    for (ScoreEntry& entry : rankingTable)
        if (entry.rank == LAST_RANK + 1) entry.CopyFrom(newRankEntry);
    const int32_t slot = EditedRankingSlot();
    // The run's per-stage scores go into the same slot as the new record.
    if (slot >= 0) rankingStageScores[slot].CopyFrom(runStageScores);
}

void SpawnCrossingTank(bool heavy, int32_t phase) {
    const double speed = (heavy ? RandomRange(15, 4) : RandomRange(20, 6)) * 0.1;
    double x = 0, y = 0, angle = 0;
    // Each phase starts the tank just outside one screen edge and aims it across the field. The
    // angle pairs bracket 90, 180, 270 and 360 degrees.
    switch (phase) {
    case 0: // downwards
        angle = DegToRad(RandomRange(100, 80));
        x = RandomUpTo(640);
        y = -100;
        break;
    case 1: // to the left
        angle = DegToRad(RandomRange(190, 170));
        x = 740;
        y = RandomUpTo(480);
        break;
    case 2: // upwards
        angle = DegToRad(RandomRange(280, 260));
        x = RandomUpTo(640);
        y = 520;
        break;
    default: // to the right
        angle = DegToRad(RandomRange(370, 350));
        x = -30;
        y = RandomUpTo(480);
        break;
    }
    if (heavy) SpawnTank02(x, y, angle, speed, ExplodeOnGroundCollision, TANK_LAYER, nullptr);
    else SpawnTank01(x, y, angle, speed, ExplodeOnGroundCollision, TANK_LAYER, nullptr);
}

void SpawnTanks(int32_t t) {
    const int32_t light = t % TANK01_CYCLE;
    if (light % 22 == 0 && light <= 66) SpawnCrossingTank(false, light / 22);
    const int32_t heavy = t % TANK02_CYCLE;
    if (heavy % 65 == 0) SpawnCrossingTank(true, heavy / 65);
}

void DestroyTanksUnder(const CMover* screen) {
    for (CEnemy& tank : gameWorld.groundEnemies) {
        if (!tank.IsActive() || !HitBoxes(&tank, screen)) continue;
        SpawnExplosion(tank.x, tank.y, tank.vx, tank.vy, 1.0, 2, EFFECT_LAYER, blast01);
        SpawnEffect(tank.x, tank.y, redRing, BLAST_LIGHT_IMAGE, EFFECT_LAYER, 0.8, EffectGrowFade);
        // Tanks whose images are tank01_base are worth 10 points and all others 20. The cap on
        // itemPoints is applied once, after the whole loop.
        if (tank.images == tank01_base) {
            ScatterParticles(tank.x, tank.y, 6, 0.96, 0.96, 1.0, hahen_green, 0, 6);
            PlaySe(blastSounds[3]); // bom23
            PlaySe(blastSounds[6]); // bom17_a
            SpawnScorePopup(&tank, 10);
            playData.itemPoints += 10;
        } else {
            ScatterParticles(tank.x, tank.y, 6, 0.96, 0.96, 1.0, hahen_silver, 0, 8);
            PlaySe(blastSounds[5]); // bom19_a
            PlaySe(blastSounds[6]);
            SpawnScorePopup(&tank, 20);
            playData.itemPoints += 20;
        }
        tank.Vanish();
    }
    playData.itemPoints = std::min(playData.itemPoints, ITEM_POINTS_MAX);
}

void RemoveLastCharacter(char* name) {
    const size_t n = std::strlen(name);
    // An empty name is left unchanged.
    if (n > 0) name[n - 1] = '\0';
}

void TypeCode(CMover* screen, int32_t code) {
    PlayCursorSe();
    const int32_t slot = EditedRankingSlot();
    char* name = slot >= 0 ? rankingTable[slot].name : nullptr;
    // END masks the name if it matches a refused one, starts the finish, and sets the hit box
    // extents to the cursor's distances from each screen edge before the tank sweep below runs.
    // Out of rank, name is null, so only the sound and the tank sweep happen.
    if (code == NAME_CODE_END) {
        if (name) MaskRefusedName(name);
        screen->update = NameEntryFinish;
        screen->boxLeft = static_cast<int32_t>(screen->x);
        screen->boxRight = static_cast<int32_t>(640 - screen->x);
        screen->boxTop = static_cast<int32_t>(screen->y);
        screen->boxBottom = static_cast<int32_t>(480 - screen->y);
    } else if (name) {
        TypeNameCode(name, code);
    }
    DestroyTanksUnder(screen);
}

// Returns nullptr when no entry holds that rank; that row then shows only its number.
const ScoreEntry* EntryOfRank(int32_t rank) {
    for (const ScoreEntry& entry : rankingTable)
        if (entry.rank == rank) return &entry;
    return nullptr;
}

void DrawRankingRows(const CMover* screen) {
    for (int32_t k = 1; k <= LAST_RANK; k++) {
        const ScoreEntry* e = EntryOfRank(k);
        // Rank 1 is drawn at y 100 and rank 10 at y 280.
        const int32_t y = 100 + 20 * (k - 1);
        DrawDigits(k, 50, y, 1.0, font_0123456789_score, 0);
        if (e) DrawScoreRow(*e, y, screen->age, NAME_ENTRY_RATE, true);
    }
}

} // namespace

// Stage 6 is recorded with a separate mark for each final-boss route, so the two routes rank as
// different stages.
int32_t StageReachedMark() {
    if (currentStage == 6 && finalBossRoute == 1) return STAGE_FINAL_ROUTE_1;
    if (currentStage == 6 && finalBossRoute == 2) return STAGE_FINAL_ROUTE_2;
    return currentStage;
}

void TakeRunRecord(int32_t stageReached, bool boss) {
    runScore.bestMultiplier = bestMultiplier;
    runScore.stage = stageReached;
    runScore.bossReached = boss ? 1 : 0;
    LocalDateTime now{};
    GetLocalDateTime(&now);
    const int32_t when[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    std::copy(std::begin(when), std::end(when), runScore.dateTime);
    runScore.shipType = Ship().shipType;
    // newRankEntry is the copy that InsertIntoRanking places in the table.
    newRankEntry.CopyFrom(runScore);
    shownBestScore.CopyFrom(runScore);
}

// code is row * NAME_GRID_COLUMNS + col, an index into GRID_CHARACTERS. Codes from NAME_CODE_BS
// upward, and negative codes, give an empty string.
std::string NameEntryCharacter(int32_t code) {
    if (code < 0 || code >= NAME_CODE_BS) return {};
    return std::string(1, GRID_CHARACTERS[code]);
}

// Returns -1 when the run is out of rank or no entry carries its rank.
int32_t EditedRankingSlot() {
    for (int32_t i = 0; i < RANKING_SIZE; i++)
        if (rankingTable[i].rank == newRankEntry.rank && Ranked()) return i;
    return -1;
}

void BeginNameEntry() {
    GameWorld& w = gameWorld;
    // The world is reset first, and the scores must be loaded before InsertIntoRanking, which
    // works on rankingTable.
    ResetWorld();
    CancelPendingStageClear();
    CMover* screen = AllocObject(w.screenObjects);
    screen->InitScaled(360, 240, 0, 0, 1.0, nullptr);
    screen->update = NameEntryFadeIn;
    screen->fade = 0;
    screen->draw = DrawNameEntry;
    menuRepeatDelay = SCREEN_OPEN_DELAY;
    w.stageContext.scrollVX = w.stageContext.scrollVX_ms = 0;
    w.stageContext.scrollVY = 0.05;
    // The screen's 8-pixel box around the cursor is what DestroyTanksUnder tests tanks against.
    screen->boxLeft = screen->boxRight = screen->boxTop = screen->boxBottom = 8;
    fieldLeft = 0;
    fieldTop = 0;
    fieldRight = 640;
    fieldBottom = 480;
    LoadScores(gameMode, Ship().shipType);
    w.PlayBgm(MUSIC_NAME_ENTRY);
    // The sum is taken in 64 bits and then capped, so adding starTotal cannot overflow int32.
    playData.itemPoints = static_cast<int32_t>(
        std::min<int64_t>(int64_t{playData.itemPoints} + starTotal, ITEM_POINTS_MAX));
    w.stageController = IdleStageController;
    replayState = REPLAY_OFF;
    currentStage = StageReachedMark();
    // The record is taken only for a run with no continue used. Otherwise InsertIntoRanking ranks
    // whatever newRankEntry already holds.
    if (continuesUsed == 0) TakeRunRecord(currentStage, gameWorld.stageContext.stagePhase == PHASE_BOSS);
    InsertIntoRanking();
}

void NameEntryFadeIn(CMover* screen) {
    // Rising by 3 from 0, the fade-in reaches 255 after 85 frames, and then input opens.
    screen->ChangeFade(3);
    if (screen->fade == 255) screen->update = UpdateNameEntry;
    screen->age++;
}

void UpdateNameEntry(CMover* screen) {
    const int32_t t = ++screen->age;
    SpawnTanks(t);
    int32_t col = static_cast<int32_t>(screen->vx);
    int32_t row = static_cast<int32_t>(screen->vy);
    CMyShip& ship = Ship();
    // Example: column 2, row 1 puts both the screen and the ship at (228, 340). Those 24- and
    // 20-pixel steps match the grid that DrawNameGrid draws.
    ship.x = screen->x = static_cast<int32_t>(col * 24) + 180;
    ship.y = screen->y = static_cast<int32_t>(row * 20) + 320;
    if (prevInputBits != 0) return;
    // When out of rank, any fresh press ends the screen.
    if (!Ranked()) {
        if (inputBits > 0) {
            screen->update = NameEntryFinish;
            PlayDecideSe();
        }
        return;
    }
    MoveNameGridCursor(&row, &col);
    if (inputBits & decideMask) {
        TypeCode(screen, row * NAME_GRID_COLUMNS + col);
    } else if (inputBits & lockMask) {
        const int32_t slot = EditedRankingSlot();
        if (slot >= 0) RemoveLastCharacter(rankingTable[slot].name);
    }
    screen->vx = col;
    screen->vy = row;
}

// The fade drops by 2 from 255 and goes below 0 after 128 frames. Only then is the play field set
// back to 170 to 550, the music stopped and the scores saved.
void NameEntryFinish(CMover* screen) {
    screen->age++;
    screen->fade -= 2;
    gameWorld.FadeMusicStep(128);
    if (screen->fade >= 0) return;
    screen->Vanish();
    fieldLeft = 170;
    fieldTop = 0;
    fieldRight = 550;
    fieldBottom = 480;
    StopMusicTrack();
    SaveScores(gameMode);
    QuitToTitle();
}

void DrawNameEntry(CMover* screen) {
    DrawNameEntryBackdrop(screen, 140);
    DrawNameEntryHeader();
    DrawScoreColumnHeads(65);
    DrawRankingRows(screen);
    if (Ranked()) DrawNameGrid(screen, true);
    else DrawFontText("[OUT OF RANK]", 260, 340, 1.0, font_alphabet01, -4);

    // The black cover's alpha is 255 - fade, so it lifts during the fade-in and closes again
    // during the finish.
    SetBlendMode(BLEND_TRANSLUCENT, 255 - screen->fade);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

// Both axes wrap, and one press can move diagonally. DOWN beats UP and RIGHT beats LEFT, and any
// change plays one sound.
void MoveNameGridCursor(int32_t* row, int32_t* col) {
    const int32_t oldRow = *row, oldCol = *col;
    if (inputBits & PAD_DOWN) *row = *row == NAME_GRID_ROWS - 1 ? 0 : *row + 1;
    else if (inputBits & PAD_UP) *row = *row == 0 ? NAME_GRID_ROWS - 1 : *row - 1;
    if (inputBits & PAD_RIGHT) *col = *col == NAME_GRID_COLUMNS - 1 ? 0 : *col + 1;
    else if (inputBits & PAD_LEFT) *col = *col == 0 ? NAME_GRID_COLUMNS - 1 : *col - 1;
    if (*row != oldRow || *col != oldCol) PlayDecideSe();
}

void TypeNameCode(char* name, int32_t code) {
    if (code == NAME_CODE_BS) {
        RemoveLastCharacter(name);
        return;
    }
    // At NAME_MAX_LENGTH the last character is replaced by the new one rather than refusing it.
    // The strncat bound keeps the name within SCORE_NAME_SIZE.
    if (std::strlen(name) >= NAME_MAX_LENGTH) RemoveLastCharacter(name);
    std::strncat(name, NameEntryCharacter(code).c_str(), SCORE_NAME_SIZE - 1 - std::strlen(name));
}

void MaskRefusedName(char* name) {
    // Only an exact match of these two spellings is masked.
    if (std::strcmp(name, "SEX") == 0 || std::strcmp(name, "sex") == 0)
        std::snprintf(name, SCORE_NAME_SIZE, "%s", "********");
}

void DrawNameEntryBackdrop(const CMover* screen, int32_t coverAlpha) {
    SetBlendMode(BLEND_TRANSLUCENT, PulseAlpha(screen->age, 2) + 128);
    const ScreenColor lines = MakeColor(255, 0, PulseAlpha(screen->age, 1));
    for (int i = 0; i < 40; i++) {
        DrawLineSeg(0, 20 * i, 640, 20 * i, lines, 1);
        DrawLineSeg(20 * i, 0, 20 * i, 480, lines, 1);
    }
    SetBlendMode(BLEND_TRANSLUCENT, coverAlpha);
    DrawRect(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 0);
}

void DrawNameEntryHeader() {
    DrawFontText("NAME ENTRY", 60, 30, 1.0, font_alphabet01, -4);
    DrawImageRotated(105, 38, 1.0, 0.0, whiteShadow[0], 1, 0);
    // The clamps keep an out-of-range mode or ship from indexing past the mode-select images.
    const int32_t mode = std::clamp(gameMode, 0, 2);
    const int32_t ship = std::clamp(Ship().shipType, 0, 2);
    DrawImageRotated(435, 30, 1.0, 0.0, modeSelect[1 + mode], 1, 0);
    DrawImageRotated(632, 32, 0.6, 0.0, modeSelect[5 + ship], 1, 0);
}

void DrawNameGrid(const CMover* screen, bool rankFrame) {
    for (const auto& [text, y] : {std::pair{"A B C D E F G H I J K L M", 320}, {"N O P Q R S T U V W X Y Z", 340},
                                  {"a b c d e f g h i j k l m", 360}, {"n o p q r s t u v w x y z", 380},
                                  {"/ = _ . , ! ? @ # $ & : ;", 420}, {"( ) { } [ ] % ", 440}})
        DrawFontText(text, 180, y, 1.0, font_alphabet01, 0);
    // The digits are drawn one at a time at 24-pixel steps so they line up with the grid columns.
    for (int j = 0; j < 10; j++) DrawDigits(j, 180 + 24 * j, 400, 1.0, font_0123456789_score, 0);
    DrawFontText("+ - *", 420, 400, 1.0, font_alphabet01, 0);
    // The BS and END glyphs sit in columns 11 and 12, at 180 + 24*11 and 180 + 24*12 (444 and
    // 468), within a pixel.
    DrawImageRotated(445, 440, 1.0, 0.0, font_alphabet01[76], 1, 0);
    DrawImageRotated(469, 440, 1.0, 0.0, font_alphabet01[77], 1, 0);
    // The cursor and rank frame blink, drawn only on every third frame.
    if (screen->age % 3 != 0) return;
    const ScreenColor yellow = MakeColor(255, 255, 0);
    const int32_t col = static_cast<int32_t>(screen->vx), row = static_cast<int32_t>(screen->vy);
    DrawRect(173 + 24 * col, 313 + 20 * row, 173 + 24 * col + 15, 313 + 20 * row + 15, yellow, 1);
    if (!rankFrame) return;
    const int32_t rank = newRankEntry.rank;
    // A rank of r frames y 72 + 20r to 88 + 20r, around that rank's row at 100 + 20(r - 1).
    DrawRect(35, 72 + 20 * rank, 615, 88 + 20 * rank, yellow, 0);
}
