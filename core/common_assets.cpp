// Tables and load lists of the common asset set.
#include "core/common_assets.h"

#include <iterator>

// Declares the global image and sound handle arrays of the common asset set, plus the ordered
// entry tables that fill them. Each table row names a file path and a destination slot. Color-key
// rows are placed between image rows. Three accessors hand the tables out as AssetList, and three
// loaders pass them to WalkImageList or WalkSoundList. FreeCommonSounds releases the sound arrays
// listed in kCommonSoundTables and resets SoundsLoaded. Row order decides which slot each file
// lands in and which color-key row comes before each image, so reordering rows changes results
// even when every path stays the same.
ImageHandle star_M[20];
ImageHandle font_0123456789_mini_G[11];
// Filled by one GridEntry row whose first number, 78, equals this length and equals the product of
// the next two numbers (26 × 3). That pattern holds for most grid rows below, so growing a sheet
// means changing the row and the array length together. This row is the first in the table after a
// ColorKeyEntry(KEY_GREEN) row, and a KEY_BLACK row follows it.
ImageHandle font_alphabet01[78];
ImageHandle font_alphabet02[27];
// The four breakRateFont arrays each take 140 slots, matching 14 × 10 in their rows. Rows 01 and
// 02 carry 30, 40 as their last two numbers, while 03 and 04 carry 15, 20. The arrays are
// otherwise loaded the same way and in this order.
ImageHandle breakRateFont01[140];
ImageHandle breakRateFont02[140];
ImageHandle breakRateFont03[140];
ImageHandle breakRateFont04[140];
ImageHandle font_0123456789_lockBreakNum[10];
// 52 slots, matching 13 × 4 in its row. It is one of the few digit fonts here whose row spans more
// than one in its third number.
ImageHandle font_0123456789_lockBreakRate[52];
// A one-element array filled by ImageEntry with the bare array name, which decays to a pointer to
// element 0. The table uses this form for many single images. Other one-element arrays, such as
// breakTimer, use a GridEntry row with 1, 1, 1 instead.
ImageHandle lockBreak[1];
ImageHandle font_0123456789_lock[10];
ImageHandle font_0123456789_itemCount[10];
// Twelve slots, not ten. The sizes of the digit fonts come from the first number of their rows
// (10, 11 or 12), not from the count of decimal digits.
ImageHandle font_0123456789_itemCountHalf[12];
ImageHandle font_0123456789_score[10];
ImageHandle font_0123456789_itemGet[12];
// 64 slots, matching 8 × 8 in the kanji row. This is the last font row before the player images
// begin.
ImageHandle kanji[64];
// myship_base, myship_top and myship02 share an identical row shape (55, 11, 5, 80, 80). So 55 =
// 11 × 5 for all three, and indexes into one match the others frame for frame.
ImageHandle myship_base[55];
ImageHandle myship_top[55];
ImageHandle myship02[55];
// Eight slots, from a row of 8 × 1 with last numbers 80, 128. myship03_shadow uses the same shape,
// so the two arrays line up by index.
ImageHandle myship03[8];
ImageHandle myship03_shadow[8];
// The myship01 and myship02 shadows have 11 slots each, while the main sheets have 55. Code
// drawing a shadow beside a ship frame cannot reuse the ship's index unchanged.
ImageHandle myship01_shadow[11];
ImageHandle myship02_shadow[11];
ImageHandle engineFlush[5];
ImageHandle status[2];
// 128 slots, from 32 × 4. The option sheets sit between a ColorKeyEntry(KEY_GREEN) row and a
// ColorKeyEntry(KEY_BLACK) row. That pair brackets all four option rows and nothing else.
ImageHandle option01[128];
// Four slots, from a 1 × 4 row. The layout numbers are reversed from the 4 × 1 form most four-slot
// rows use, and the product still equals the length.
ImageHandle option01_shadow[4];
ImageHandle option02[128];
ImageHandle option02_shadow[4];
// Four separate ImageEntry rows fill indices 0 to 3 in order: rollA, rollB, rollA_rev, rollB_rev.
// Code selects a variant by index, so the row order defines the meaning of each index.
ImageHandle lock_circle_rollA[4];
ImageHandle electric[2];
// lock_circle_s uses a GridEntry row with 1, 1, 1, 128, 128, while lock_circle_L uses a plain
// ImageEntry. Each array still gets one slot.
ImageHandle lock_circle_s[1];
ImageHandle lock_circle_L[1];
// The four shot main arrays each hold one slot from a 1, 1, 1 GridEntry row. These rows and the
// following blaster rows all sit after a KEY_GREEN row, which ends at the KEY_BLACK row before
// breakShot_ship01.
ImageHandle myship01_level00_main[1];
ImageHandle myship01_level01_main[1];
ImageHandle myship02_level00_main[1];
ImageHandle myship02_level01_main[1];
ImageHandle myship01_op[2];
ImageHandle myship02_op[2];
ImageHandle myship03_op[2];
ImageHandle blaster_release_type01[2];
// Sizes in the blaster_release group follow their rows. BreakMode and the Sonic variants of type01
// take 4, while type02BreakMode and type02DoubleBreakMode take only 2. A single loop bound shared
// across the group would overrun the 2-slot arrays.
ImageHandle blaster_release_type01BreakMode[4];
ImageHandle blaster_release_type01BreakModeSonic[4];
ImageHandle blaster_release_type01DoubleBreakMode[4];
ImageHandle blaster_release_type01DoubleBreakModeSonic[4];
ImageHandle blaster_release_type02[2];
ImageHandle blaster_release_type02Smork[2];
ImageHandle blaster_release_type02BreakMode[2];
ImageHandle blaster_release_type02BreakModeSonic[4];
ImageHandle blaster_release_type02DoubleBreakMode[2];
ImageHandle blaster_release_type02DoubleBreakModeSonic[4];
ImageHandle blaster_release_type03[2];
// The breakShot arrays hold 3 slots each. breakShot_double differs from the three ship rows only
// in its last number (128 rather than 104).
ImageHandle breakShot_ship01[3];
ImageHandle breakShot_ship02[3];
ImageHandle breakShot_ship03[3];
ImageHandle breakShot_double[3];
ImageHandle directFont[4];
ImageHandle score[2];
// titleScreen03 and titleScreen03_2 are both filled from the same path with identical rows. Each
// array receives its own handle from its own entry.
ImageHandle titleScreen03[1];
ImageHandle titleScreen03_2[1];
ImageHandle titleScreenFlash[1];
// Fifteen slots filled by two rows. The first row puts 10 images at indices 0 to 9 from the Qd
// root. The second puts 5 at &titleMenuFont[10], indices 10 to 14, from the Qd_v101patch root. 10
// + 5 = 15 equals the length.
ImageHandle titleMenuFont[15];
ImageHandle titleLogo[1];
// titleLogoVerInfo and verInfo both hold 10 slots from 10 × 1 rows under the Qd_v101patch root.
// Their last two numbers differ (80, 20 against 64, 20).
ImageHandle titleLogoVerInfo[10];
ImageHandle shopFrame[1];
ImageHandle itemFrame[1];
ImageHandle soldOut[1];
// Fifty-five slots shared by many explanation images through start offsets. Indices 0 to 9 are
// single images. A 5-image grid fills 10 to 14. Indices 15 and 16 are single. A 13-image grid
// fills 17 to 29, then index 30 is single. A 10-image grid fills 31 to 40, with 41 and 42 single.
// The replay grid of 10 fills 43 to 52, and 53 and 54 are single. The last slot, 54, is exactly
// the final index. Any insertion must shift every later offset.
ImageHandle backToMain[55];
// Four slots in fixed order: easy, normal, hard, break. Each comes from its own ImageEntry row
// with an explicit index.
ImageHandle gameInfoScreen_easy[4];
ImageHandle mainShutter_easy[2];
// mainShutter_easy, mainShutter and mainShutter_hard share the row shape 2, 2, 1, 115, 90. Each
// holds two slots.
ImageHandle mainShutter[2];
ImageHandle mainShutter_hard[2];
ImageHandle gameModeInfo[3];
// Three slots, from a 3 × 1 row. The three breakTimerInfo_type arrays after it hold 2 each, and
// their rows differ only in their last number.
ImageHandle breakTimerInfoBase[3];
ImageHandle breakTimerInfo_type01[2];
ImageHandle breakTimerInfo_type02[2];
ImageHandle breakTimerInfo_type03[2];
ImageHandle breakTimerFont[12];
ImageHandle breakTimerFont2[12];
ImageHandle breakRateInfo[1];
ImageHandle breakRateInfo_simple[1];
ImageHandle shipInfo[3];
ImageHandle gameOverScreen[1];
ImageHandle verInfo[10];
ImageHandle cursor[4];
ImageHandle modeSelectCursor[1];
ImageHandle modeSelectCursor_s[3];
// Two slots, filled from shutterScreenChip1 and shutterScreenChip2 under the back directory. These
// two rows are the only ones between a KEY_GREEN row and a KEY_BLACK row.
ImageHandle shutterScreenChip1[2];
// The six side shutter arrays each hold 10 slots from 10 × 1 rows with 26, 460. They load in the
// order easy L, easy R, L, R, hard L, hard R.
ImageHandle sideShutter_easy_L[10];
ImageHandle sideShutter_easy_R[10];
ImageHandle sideShutterL[10];
ImageHandle sideShutterR[10];
ImageHandle sideShutter_hard_L[10];
ImageHandle sideShutter_hard_R[10];
ImageHandle lockIndicator[4];
ImageHandle lockIndicateShutter[1];
ImageHandle breakModeAnnounce[3];
ImageHandle doubleBreakModeAnnounce[3];
// One slot from a 1, 1, 1 row with 18, 451.
ImageHandle breakTimer[1];
// Filled from the path ending in screen/continue. The array name does not match the file name, so
// a search by file name will not find it.
ImageHandle screen_continue[1];
ImageHandle modeSelectScreen[1];
ImageHandle modeSelect[8];
ImageHandle circleLogo[1];
// The only whiteShadow row is under the Qd_v101patch root and uses ImageEntry.
ImageHandle whiteShadow[1];
// Twenty slots, matching star_M. Its row's last numbers are 48, 48 against star_M's 96, 96.
ImageHandle star_S[20];
ImageHandle star_shotHit[10];
ImageHandle star_M_highSpeed[10];
// Nine slots filled from nine distinct files. In index order they are W, Y, P, R, star128, B,
// star64, star32 and PU. The color letters are not in any sorted order, so an index cannot be
// computed from a file name.
ImageHandle light_W[9];
ImageHandle subItem[4];
// Three slots filled in order from bossHPGaugeBack, bossHPGaugeBorder and bossHPGaugeFrame.
// bossHPGauge below is a separate one-slot array.
ImageHandle bossHPGaugeBack[3];
ImageHandle bossHPGauge[1];
// Four slots from a 1 × 4 row. This row follows the KEY_BLACK row placed after bossHPGauge.
ImageHandle breakGauge[4];
ImageHandle standby[2];
ImageHandle doubleBreakStandby[2];
ImageHandle bomb_ok[1];
ImageHandle nowBreaking[2];
ImageHandle breakModeStartFont[5];
ImageHandle warning2[4];
ImageHandle lightLine[1];
ImageHandle targetMark[1];
// Four slots from a 4 × 1 row with 64, 64. It is one of the rows between a KEY_GREEN row and the
// KEY_BLACK row before bullet01_y.
ImageHandle dangerMark[4];
ImageHandle blastLine[1];
ImageHandle thunder[1];
// Twenty-five slots from a 25 × 1 row. It is the only bullet row before a KEY_GREEN row. Every
// later bullet row through charge follows that KEY_GREEN row.
ImageHandle bullet01_y[25];
ImageHandle bullet05[4];
ImageHandle bullet08_R[5];
ImageHandle bullet08_B[5];
ImageHandle bullet08_P[5];
// The bullet09 variants (R, B, G, RB, RR) and bullet50, bullet52 and bullet57 all hold 6 slots
// from 3 × 2 rows with 32, 80.
ImageHandle bullet09_R[6];
ImageHandle bullet10_R[4];
ImageHandle bullet09_B[6];
ImageHandle bullet10_B[4];
ImageHandle bullet09_G[6];
ImageHandle bullet11_R[4];
ImageHandle bullet11_Y[4];
ImageHandle bullet11_B[4];
ImageHandle bullet13_R[4];
ImageHandle bullet15[4];
ImageHandle bullet16[4];
ImageHandle bullet17[4];
ImageHandle bullet18[4];
ImageHandle bullet09_RB[6];
// Six slots from a 6 × 1 row with 10, 40. bullet20, 35, 41, 42 and 53 share that exact row shape.
ImageHandle bullet19[6];
ImageHandle bullet09_RR[6];
ImageHandle bullet20[6];
ImageHandle bullet29[6];
ImageHandle bullet30[6];
ImageHandle bullet31[4];
ImageHandle bullet32[4];
ImageHandle bullet33[4];
ImageHandle bullet34[4];
ImageHandle bullet35[6];
ImageHandle bullet36[4];
ImageHandle bullet37[6];
ImageHandle bullet38[4];
ImageHandle bullet39[4];
ImageHandle bullet40[6];
ImageHandle bullet41[6];
ImageHandle bullet42[6];
ImageHandle bullet43[4];
ImageHandle bullet44[4];
ImageHandle bullet45[4];
ImageHandle bullet46[4];
ImageHandle bullet47[4];
ImageHandle bullet48[4];
ImageHandle bullet49[4];
ImageHandle bullet50[6];
ImageHandle bullet51[6];
ImageHandle bullet52[6];
ImageHandle bullet53[6];
ImageHandle bullet54[4];
ImageHandle bullet55[4];
ImageHandle bullet56[4];
ImageHandle bullet57[6];
ImageHandle bullet58[4];
ImageHandle bullet59[4];
ImageHandle bullet60[4];
// Three slots filled from flush_R, flush_B and flush_G in that order.
ImageHandle flush_R[3];
ImageHandle charge[1];
// The four laser body arrays hold 19 slots each, from 19 × 1 rows with 42, 608. The laserHead
// arrays hold 4 each and follow in the same color order: B, R, O, BR.
ImageHandle laser_B[19];
ImageHandle laser_R[19];
ImageHandle laser_O[19];
ImageHandle laser_BR[19];
ImageHandle laserHead_B[4];
ImageHandle laserHead_R[4];
ImageHandle laserHead_O[4];
ImageHandle laserHead_BR[4];
ImageHandle laserRoot[3];
ImageHandle laserRoot2[3];
ImageHandle blast01[16];
ImageHandle particleBlast01[32];
ImageHandle waterBlast02[32];
ImageHandle fire01[16];
ImageHandle bulletBlast01[11];
ImageHandle blasterBlast01[1];
ImageHandle bloodBlast_y[16];
ImageHandle bloodBlast_g[16];
ImageHandle breakBlasterBlast01[2];
// Six slots filled from six different files. The order is red ring, blue ring, gold ring,
// blastLight128, shockWave320 and blastLight380. Only index 0 matches the array name.
ImageHandle redRing[6];
ImageHandle breakMark48[4];
ImageHandle breakMark48_r[4];
ImageHandle breakMark64[4];
ImageHandle breakMark64_r[4];
ImageHandle breakMark128[1];
ImageHandle breakMark128_r[1];
ImageHandle breakMark256[1];
ImageHandle breakMark256_r[1];
// The six hahen color arrays hold 32 slots each, from 32 × 1 rows. legR, legL, legRoot and
// hahen_parts01 also hold 32, but their rows use 1 × 32. All ten share the last numbers 32, 32.
ImageHandle hahen_silver[32];
ImageHandle hahen_red[32];
ImageHandle hahen_green[32];
ImageHandle hahen_blue[32];
ImageHandle hahen_brown[32];
ImageHandle hahen_copper[32];
ImageHandle legR[32];
ImageHandle legL[32];
ImageHandle legRoot[32];
// Filled from the file parts01 in the hahen folder. The array name adds a hahen_ prefix that the
// path does not have.
ImageHandle hahen_parts01[32];
// Each particle array pairs two consecutive files: particle01 and 02 go into particle01,
// particle03 and 04 into particle03, and particle06 and 07 into particle06. The second file of
// each pair lands at index 1. The file particle05 is not listed.
ImageHandle particle01[2];
ImageHandle particle03[2];
ImageHandle particle06[2];
// Loaded from a stageEX path. It is the last image row of the common list, so it loads with the
// common images rather than with any shared enemy list.
ImageHandle barrier[1];
// Filled by kSharedEnemyImages, which begins with its own ColorKeyEntry(KEY_GREEN) row. It does
// not inherit the key state left at the end of the common list. It loads only through
// LoadSharedEnemyImages.
ImageHandle zakoFly01[32];
ImageHandle zakoFly01_shadow[32];
ImageHandle zakoFly02_roll[6];
ImageHandle zakoFly02_shadow[6];
// 160 slots, from 32 × 5. tank02_base below holds 96, from 32 × 3. Both tanks have 32-slot cannon
// and shadow arrays, so a base index does not map directly onto the cannon or shadow index.
ImageHandle tank01_base[160];
ImageHandle tank01_cannon[32];
ImageHandle tank01_shadow[32];
ImageHandle tank02_base[96];
ImageHandle tank02_cannon[32];
ImageHandle tank02_shadow[32];
ImageHandle mine01[10];
ImageHandle mine01_shadow[1];
// Two slots. Its row is the only one between the KEY_BLACK row and the KEY_GREEN row in the shared
// enemy list.
ImageHandle missile[2];
// base45degree and base225degree hold 5 slots from 1 × 5 rows with 250, 250. base90degree holds 5
// from a 5 × 1 row with 176, 180.
ImageHandle base45degree[5];
ImageHandle base90degree[5];
ImageHandle base225degree[5];
// One slot, from a 1, 1, 1 row, unlike the other three bigTank base arrays.
ImageHandle base315degree[1];
ImageHandle cannon_main[16];
ImageHandle cannon_sub[32];
ImageHandle bigTank01_shadow[8];
ImageHandle laserCannon01[32];
ImageHandle zakoFly03_base[32];
ImageHandle zakoFly03_cannon[32];
ImageHandle zakoFly03_shadow[32];
// The four middleEnemy01 arrays use 1 × N rows with 164, 164. The main sheet and shadow hold 32
// slots each. The roll sheet and roll shadow hold 20 each.
ImageHandle middleEnemy01[32];
ImageHandle middleEnemy01_shadow[32];
ImageHandle middleEnemy01_roll[20];
ImageHandle middleEnemy01_rollShadow[20];

// Twenty slots, of which kCommonSounds fills indices 0 to 7. The remaining twelve are not named by
// any row here, yet FreeCommonSounds passes all twenty to FreeSounds.
SoundHandle bombSounds[20];
SoundHandle itemSounds[10];
// All sixteen slots are filled. The file gun00.wav is listed at shotSounds[0] and shotSounds[2],
// and again at hitSounds[3]. Each row carries its own second number (10, 5 and 255) and its own
// destination slot. Index 7 comes from the player break folder, not the shot folder.
SoundHandle shotSounds[16];
// Thirty slots, of which rows fill indices 0 to 8. hitSounds[7] uses the same mizu10.wav path as
// blastSounds[13], with second numbers 80 and 250.
SoundHandle hitSounds[30];
SoundHandle lockSounds[5];
SoundHandle fullLockSounds[5];
SoundHandle powerUpSounds[5];
SoundHandle breakSounds[16];
// Forty slots, of which rows fill indices 0 to 26, the largest table in use. The rows are not
// grouped by enemy folder in index order. For example, zakoTank01 sounds appear at indices 3 and
// 6.
SoundHandle blastSounds[40];
SoundHandle enemySounds[20];
// Twenty slots, of which rows fill 0 to 6. The noise21.wav path at index 6 also fills
// enemySounds[8], with a different second number.
SoundHandle enemyFireSounds[20];
SoundHandle laserSounds[16];
SoundHandle extraSounds[16];
// Thirty-two slots, of which rows fill indices 0 to 26.
SoundHandle directSounds[32];
SoundHandle voiceSounds[16];
// Filled by the SoundEntry rows at the end of kCommonImages, along with purchaseSounds, so
// LoadCommonImages passes these rows to WalkImageList. Neither array appears in
// kCommonSoundTables, so FreeCommonSounds leaves them alone. power11.wav here at index 1 is also
// listed as extraSounds[2].
SoundHandle menuSounds[4];
SoundHandle purchaseSounds[3];

namespace {

// Steps 0 to 277: the images, then the menu and purchase sounds, which load
// with the images and are never released.
constexpr AssetEntry kCommonImages[] = {
    GridEntry("Qd/img/item/star_M", 20, 20, 1, 96, 96, star_M),
    GridEntry("Qd/img/font/0123456789_mini_G", 11, 11, 1, 4, 6, font_0123456789_mini_G),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/font/font_alphabet01", 78, 26, 3, 16, 16, font_alphabet01),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/font/font_alphabet02", 27, 27, 1, 4, 5, font_alphabet02),
    GridEntry("Qd/img/font/breakRateFont01", 140, 14, 10, 30, 40, breakRateFont01),
    GridEntry("Qd/img/font/breakRateFont02", 140, 14, 10, 30, 40, breakRateFont02),
    GridEntry("Qd/img/font/breakRateFont03", 140, 14, 10, 15, 20, breakRateFont03),
    GridEntry("Qd/img/font/breakRateFont04", 140, 14, 10, 15, 20, breakRateFont04),
    GridEntry("Qd/img/font/0123456789_lockBreakNum", 10, 10, 1, 11, 16, font_0123456789_lockBreakNum),
    GridEntry("Qd/img/font/0123456789_lockBreakRate", 52, 13, 4, 21, 27, font_0123456789_lockBreakRate),
    ImageEntry("Qd/img/font/lockBreak", lockBreak),
    GridEntry("Qd/img/font/0123456789_lock", 10, 10, 1, 9, 12, font_0123456789_lock),
    GridEntry("Qd/img/font/0123456789_itemCount", 10, 10, 1, 14, 18, font_0123456789_itemCount),
    GridEntry("Qd/img/font/0123456789_itemCountHalf", 12, 12, 1, 8, 12, font_0123456789_itemCountHalf),
    GridEntry("Qd/img/font/0123456789_score", 10, 10, 1, 9, 13, font_0123456789_score),
    GridEntry("Qd/img/font/0123456789_itemGet", 12, 12, 1, 8, 12, font_0123456789_itemGet),
    GridEntry("Qd/img/font/kanji", 64, 8, 8, 13, 13, kanji),
    GridEntry("Qd/img/player/myship_base", 55, 11, 5, 80, 80, myship_base),
    GridEntry("Qd/img/player/myship_top", 55, 11, 5, 80, 80, myship_top),
    GridEntry("Qd/img/player/myship02", 55, 11, 5, 80, 80, myship02),
    GridEntry("Qd/img/player/myship03", 8, 8, 1, 80, 128, myship03),
    GridEntry("Qd/img/player/myship03_shadow", 8, 8, 1, 80, 128, myship03_shadow),
    GridEntry("Qd/img/player/myship01_shadow", 11, 11, 1, 80, 80, myship01_shadow),
    GridEntry("Qd/img/player/myship02_shadow", 11, 11, 1, 80, 80, myship02_shadow),
    GridEntry("Qd/img/player/engineFlush", 5, 5, 1, 6, 48, engineFlush),
    GridEntry("Qd/img/player/status", 2, 1, 2, 136, 16, status),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/player/option/option01", 128, 32, 4, 36, 36, option01),
    GridEntry("Qd/img/player/option/option01_shadow", 4, 1, 4, 36, 36, option01_shadow),
    GridEntry("Qd/img/player/option/option02", 128, 32, 4, 36, 36, option02),
    GridEntry("Qd/img/player/option/option02_shadow", 4, 1, 4, 36, 36, option02_shadow),
    ColorKeyEntry(KEY_BLACK),
    ImageEntry("Qd/img/player/lock/lock_circle_rollA", &lock_circle_rollA[0]),
    ImageEntry("Qd/img/player/lock/lock_circle_rollB", &lock_circle_rollA[1]),
    ImageEntry("Qd/img/player/lock/lock_circle_rollA_rev", &lock_circle_rollA[2]),
    ImageEntry("Qd/img/player/lock/lock_circle_rollB_rev", &lock_circle_rollA[3]),
    GridEntry("Qd/img/player/lock/electric", 2, 2, 1, 16, 128, electric),
    GridEntry("Qd/img/player/lock/lock_circle_s", 1, 1, 1, 128, 128, lock_circle_s),
    ImageEntry("Qd/img/player/lock/lock_circle_L", lock_circle_L),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/player/shot/myship01_level00_main", 1, 1, 1, 21, 48, myship01_level00_main),
    GridEntry("Qd/img/player/shot/myship01_level01_main", 1, 1, 1, 21, 48, myship01_level01_main),
    GridEntry("Qd/img/player/shot/myship02_level00_main", 1, 1, 1, 21, 48, myship02_level00_main),
    GridEntry("Qd/img/player/shot/myship02_level01_main", 1, 1, 1, 21, 48, myship02_level01_main),
    GridEntry("Qd/img/player/shot/myship01_op", 2, 2, 1, 16, 41, myship01_op),
    GridEntry("Qd/img/player/shot/myship02_op", 2, 2, 1, 16, 41, myship02_op),
    GridEntry("Qd/img/player/shot/myship03_op", 2, 2, 1, 32, 41, myship03_op),
    GridEntry("Qd/img/player/shot/blaster_release_type01", 2, 2, 1, 16, 64, blaster_release_type01),
    GridEntry("Qd/img/player/shot/blaster_release_type01BreakMode", 4, 4, 1, 16, 80, blaster_release_type01BreakMode),
    GridEntry("Qd/img/player/shot/blaster_release_type01BreakModeSonic", 4, 4, 1, 48, 120, blaster_release_type01BreakModeSonic),
    GridEntry("Qd/img/player/shot/blaster_release_type01DoubleBreakMode", 4, 4, 1, 16, 80, blaster_release_type01DoubleBreakMode),
    GridEntry("Qd/img/player/shot/blaster_release_type01DoubleBreakModeSonic", 4, 4, 1, 48, 120, blaster_release_type01DoubleBreakModeSonic),
    GridEntry("Qd/img/player/shot/blaster_release_type02", 2, 2, 1, 16, 128, blaster_release_type02),
    GridEntry("Qd/img/player/shot/blaster_release_type02Smork", 2, 2, 1, 32, 32, blaster_release_type02Smork),
    GridEntry("Qd/img/player/shot/blaster_release_type02BreakMode", 2, 2, 1, 24, 128, blaster_release_type02BreakMode),
    GridEntry("Qd/img/player/shot/blaster_release_type02BreakModeSonic", 4, 4, 1, 48, 120, blaster_release_type02BreakModeSonic),
    GridEntry("Qd/img/player/shot/blaster_release_type02DoubleBreakMode", 2, 2, 1, 24, 128, blaster_release_type02DoubleBreakMode),
    GridEntry("Qd/img/player/shot/blaster_release_type02DoubleBreakModeSonic", 4, 4, 1, 48, 120, blaster_release_type02DoubleBreakModeSonic),
    GridEntry("Qd/img/player/shot/blaster_release_type03", 2, 2, 1, 16, 64, blaster_release_type03),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/player/shot/breakShot_ship01", 3, 3, 1, 48, 104, breakShot_ship01),
    GridEntry("Qd/img/player/shot/breakShot_ship02", 3, 3, 1, 48, 104, breakShot_ship02),
    GridEntry("Qd/img/player/shot/breakShot_ship03", 3, 3, 1, 48, 104, breakShot_ship03),
    GridEntry("Qd/img/player/shot/breakShot_double", 3, 3, 1, 48, 128, breakShot_double),
    GridEntry("Qd/img/player/directFont", 4, 1, 4, 128, 32, directFont),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/font/score", 2, 1, 2, 56, 13, score),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/screen/titleScreen03", 1, 1, 1, 640, 480, titleScreen03),
    GridEntry("Qd/img/screen/titleScreen03", 1, 1, 1, 640, 480, titleScreen03_2),
    GridEntry("Qd/img/screen/titleScreenFlash", 1, 1, 1, 640, 480, titleScreenFlash),
    GridEntry("Qd/img/screen/titleMenuFont", 10, 1, 10, 180, 24, &titleMenuFont[0]),
    GridEntry("Qd_v101patch/img/screen/titleMenuFont_add", 5, 1, 5, 180, 24, &titleMenuFont[10]),
    GridEntry("Qd_v101patch/img/screen/titleLogo", 1, 1, 1, 640, 480, titleLogo),
    GridEntry("Qd_v101patch/img/screen/titleLogoVerInfo", 10, 1, 10, 80, 20, titleLogoVerInfo),
    ImageEntry("Qd/img/screen/shopFrame", shopFrame),
    ImageEntry("Qd/img/screen/itemFrame", itemFrame),
    ImageEntry("Qd/img/screen/soldOut", soldOut),
    ImageEntry("Qd/img/screen/explanation/backToMain", &backToMain[0]),
    ImageEntry("Qd/img/screen/explanation/option_effect", &backToMain[1]),
    ImageEntry("Qd/img/screen/explanation/option_itemAlpha", &backToMain[2]),
    ImageEntry("Qd/img/screen/explanation/option_itemDraw", &backToMain[3]),
    ImageEntry("Qd/img/screen/explanation/option_default", &backToMain[4]),
    ImageEntry("Qd/img/screen/explanation/key_mainShot", &backToMain[5]),
    ImageEntry("Qd/img/screen/explanation/key_lock", &backToMain[6]),
    ImageEntry("Qd/img/screen/explanation/key_break", &backToMain[7]),
    ImageEntry("Qd/img/screen/explanation/key_pause", &backToMain[8]),
    ImageEntry("Qd/img/screen/explanation/key_default", &backToMain[9]),
    GridEntry("Qd/img/screen/explanation/modeExplanation", 5, 1, 5, 280, 180, &backToMain[10]),
    ImageEntry("Qd/img/screen/explanation/fighter01", &backToMain[15]),
    ImageEntry("Qd/img/screen/explanation/fighter02", &backToMain[16]),
    GridEntry("Qd/img/screen/explanation/shop", 13, 1, 13, 456, 86, &backToMain[17]),
    ImageEntry("Qd/img/screen/explanation/option_seVolume", &backToMain[30]),
    GridEntry("Qd/img/screen/explanation/shop02", 10, 1, 10, 456, 86, &backToMain[31]),
    ImageEntry("Qd/img/screen/explanation/fighter03", &backToMain[41]),
    ImageEntry("Qd/img/screen/explanation/option_musicVolume", &backToMain[42]),
    GridEntry("Qd_v101patch/img/screen/explanation/replay", 10, 1, 10, 456, 86, &backToMain[43]),
    ImageEntry("Qd_v101patch/img/screen/explanation/option_scoreDisp", &backToMain[53]),
    ImageEntry("Qd_v101patch/img/screen/explanation/option_language", &backToMain[54]),
    ImageEntry("Qd/img/screen/gameInfoScreen_easy", &gameInfoScreen_easy[0]),
    ImageEntry("Qd/img/screen/gameInfoScreen", &gameInfoScreen_easy[1]),
    ImageEntry("Qd/img/screen/gameInfoScreen_hard", &gameInfoScreen_easy[2]),
    ImageEntry("Qd/img/screen/gameInfoScreen_break", &gameInfoScreen_easy[3]),
    GridEntry("Qd/img/screen/mainShutter_easy", 2, 2, 1, 115, 90, mainShutter_easy),
    GridEntry("Qd/img/screen/mainShutter", 2, 2, 1, 115, 90, mainShutter),
    GridEntry("Qd/img/screen/mainShutter_hard", 2, 2, 1, 115, 90, mainShutter_hard),
    GridEntry("Qd/img/screen/gameModeInfo", 3, 1, 3, 112, 16, gameModeInfo),
    GridEntry("Qd/img/screen/breakTimerInfoBase", 3, 3, 1, 115, 147, breakTimerInfoBase),
    GridEntry("Qd/img/screen/breakTimerInfo_type01", 2, 2, 1, 115, 113, breakTimerInfo_type01),
    GridEntry("Qd/img/screen/breakTimerInfo_type02", 2, 2, 1, 115, 119, breakTimerInfo_type02),
    GridEntry("Qd/img/screen/breakTimerInfo_type03", 2, 2, 1, 115, 128, breakTimerInfo_type03),
    GridEntry("Qd/img/screen/breakTimerFont", 12, 12, 1, 32, 32, breakTimerFont),
    GridEntry("Qd/img/screen/breakTimerFont2", 12, 12, 1, 32, 32, breakTimerFont2),
    ImageEntry("Qd/img/screen/breakRateInfo", breakRateInfo),
    ImageEntry("Qd/img/screen/breakRateInfo_simple", breakRateInfo_simple),
    GridEntry("Qd/img/screen/shipInfo", 3, 3, 1, 17, 22, shipInfo),
    GridEntry("Qd/img/screen/gameOverScreen", 1, 1, 1, 640, 480, gameOverScreen),
    GridEntry("Qd_v101patch/img/screen/verInfo", 10, 1, 10, 64, 20, verInfo),
    GridEntry("Qd/img/screen/cursor", 4, 4, 1, 48, 48, cursor),
    ImageEntry("Qd/img/screen/modeSelectCursor", modeSelectCursor),
    GridEntry("Qd/img/screen/modeSelectCursor_s", 3, 3, 1, 16, 32, modeSelectCursor_s),
    ColorKeyEntry(KEY_GREEN),
    ImageEntry("Qd/img/back/shutterScreenChip1", &shutterScreenChip1[0]),
    ImageEntry("Qd/img/back/shutterScreenChip2", &shutterScreenChip1[1]),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/screen/sideShutter_easy_L", 10, 10, 1, 26, 460, sideShutter_easy_L),
    GridEntry("Qd/img/screen/sideShutter_easy_R", 10, 10, 1, 26, 460, sideShutter_easy_R),
    GridEntry("Qd/img/screen/sideShutterL", 10, 10, 1, 26, 460, sideShutterL),
    GridEntry("Qd/img/screen/sideShutterR", 10, 10, 1, 26, 460, sideShutterR),
    GridEntry("Qd/img/screen/sideShutter_hard_L", 10, 10, 1, 26, 460, sideShutter_hard_L),
    GridEntry("Qd/img/screen/sideShutter_hard_R", 10, 10, 1, 26, 460, sideShutter_hard_R),
    GridEntry("Qd/img/screen/lockIndicator", 4, 1, 4, 20, 20, lockIndicator),
    ImageEntry("Qd/img/screen/lockIndicateShutter", lockIndicateShutter),
    GridEntry("Qd/img/screen/breakModeAnnounce", 3, 3, 1, 24, 158, breakModeAnnounce),
    GridEntry("Qd/img/screen/doubleBreakModeAnnounce", 3, 3, 1, 24, 260, doubleBreakModeAnnounce),
    GridEntry("Qd/img/screen/breakTimer", 1, 1, 1, 18, 451, breakTimer),
    ImageEntry("Qd/img/screen/continue", screen_continue),
    ImageEntry("Qd/img/screen/modeSelectScreen", modeSelectScreen),
    GridEntry("Qd/img/screen/modeSelect", 8, 1, 8, 400, 32, modeSelect),
    GridEntry("Qd/img/screen/circleLogo", 1, 1, 1, 640, 480, circleLogo),
    ImageEntry("Qd_v101patch/img/screen/whiteShadow", whiteShadow),
    GridEntry("Qd/img/item/star_S", 20, 20, 1, 48, 48, star_S),
    GridEntry("Qd/img/item/star_shotHit", 10, 10, 1, 48, 48, star_shotHit),
    GridEntry("Qd/img/item/star_M_highSpeed", 10, 10, 1, 96, 96, star_M_highSpeed),
    ColorKeyEntry(KEY_GREEN),
    ImageEntry("Qd/img/item/light_W", &light_W[0]),
    ImageEntry("Qd/img/item/light_Y", &light_W[1]),
    ImageEntry("Qd/img/item/light_P", &light_W[2]),
    ImageEntry("Qd/img/item/light_R", &light_W[3]),
    ImageEntry("Qd/img/item/light_star128", &light_W[4]),
    ImageEntry("Qd/img/item/light_B", &light_W[5]),
    ImageEntry("Qd/img/item/light_star64", &light_W[6]),
    ImageEntry("Qd/img/item/light_star32", &light_W[7]),
    ImageEntry("Qd/img/item/light_PU", &light_W[8]),
    GridEntry("Qd/img/item/subItem", 4, 4, 1, 48, 48, subItem),
    ImageEntry("Qd/img/back/bossHPGaugeBack", &bossHPGaugeBack[0]),
    ImageEntry("Qd/img/back/bossHPGaugeBorder", &bossHPGaugeBack[1]),
    ImageEntry("Qd/img/back/bossHPGaugeFrame", &bossHPGaugeBack[2]),
    GridEntry("Qd/img/back/bossHPGauge", 1, 1, 1, 400, 16, bossHPGauge),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/screen/breakGauge", 4, 1, 4, 113, 6, breakGauge),
    GridEntry("Qd/img/screen/standby", 2, 1, 2, 100, 42, standby),
    GridEntry("Qd/img/screen/doubleBreakStandby", 2, 1, 2, 100, 42, doubleBreakStandby),
    GridEntry("Qd/img/screen/bomb_ok", 1, 1, 1, 82, 20, bomb_ok),
    GridEntry("Qd/img/screen/nowBreaking", 2, 2, 1, 128, 42, nowBreaking),
    GridEntry("Qd/img/screen/breakModeStartFont", 5, 1, 5, 256, 64, breakModeStartFont),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/direct/warning2", 4, 1, 4, 380, 88, warning2),
    ImageEntry("Qd/img/direct/lightLine", lightLine),
    ImageEntry("Qd/img/direct/targetMark", targetMark),
    GridEntry("Qd/img/direct/dangerMark", 4, 4, 1, 64, 64, dangerMark),
    ImageEntry("Qd/img/direct/blastLine", blastLine),
    GridEntry("Qd/img/direct/thunder", 1, 1, 1, 380, 128, thunder),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/bullet/bullet01_y", 25, 25, 1, 16, 16, bullet01_y),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/bullet/bullet05", 4, 4, 1, 16, 16, bullet05),
    GridEntry("Qd/img/bullet/bullet08_R", 5, 5, 1, 16, 32, bullet08_R),
    GridEntry("Qd/img/bullet/bullet08_B", 5, 5, 1, 16, 32, bullet08_B),
    GridEntry("Qd/img/bullet/bullet08_P", 5, 5, 1, 16, 32, bullet08_P),
    GridEntry("Qd/img/bullet/bullet09_R", 6, 3, 2, 32, 80, bullet09_R),
    GridEntry("Qd/img/bullet/bullet10_R", 4, 4, 4, 32, 32, bullet10_R),
    GridEntry("Qd/img/bullet/bullet09_B", 6, 3, 2, 32, 80, bullet09_B),
    GridEntry("Qd/img/bullet/bullet10_B", 4, 4, 1, 32, 32, bullet10_B),
    GridEntry("Qd/img/bullet/bullet09_G", 6, 3, 2, 32, 80, bullet09_G),
    GridEntry("Qd/img/bullet/bullet11_R", 4, 4, 1, 32, 32, bullet11_R),
    GridEntry("Qd/img/bullet/bullet11_Y", 4, 4, 1, 32, 32, bullet11_Y),
    GridEntry("Qd/img/bullet/bullet11_B", 4, 4, 1, 32, 32, bullet11_B),
    GridEntry("Qd/img/bullet/bullet13_R", 4, 4, 1, 32, 32, bullet13_R),
    GridEntry("Qd/img/bullet/bullet15", 4, 4, 1, 32, 32, bullet15),
    GridEntry("Qd/img/bullet/bullet16", 4, 4, 1, 32, 32, bullet16),
    GridEntry("Qd/img/bullet/bullet17", 4, 4, 1, 32, 32, bullet17),
    GridEntry("Qd/img/bullet/bullet18", 4, 4, 1, 32, 32, bullet18),
    GridEntry("Qd/img/bullet/bullet09_RB", 6, 3, 2, 32, 80, bullet09_RB),
    GridEntry("Qd/img/bullet/bullet19", 6, 6, 1, 10, 40, bullet19),
    GridEntry("Qd/img/bullet/bullet09_RR", 6, 3, 2, 32, 80, bullet09_RR),
    GridEntry("Qd/img/bullet/bullet20", 6, 6, 1, 10, 40, bullet20),
    GridEntry("Qd/img/bullet/bullet29", 6, 6, 1, 20, 40, bullet29),
    GridEntry("Qd/img/bullet/bullet30", 6, 6, 1, 20, 48, bullet30),
    GridEntry("Qd/img/bullet/bullet31", 4, 4, 1, 32, 32, bullet31),
    GridEntry("Qd/img/bullet/bullet32", 4, 4, 1, 32, 32, bullet32),
    GridEntry("Qd/img/bullet/bullet33", 4, 4, 1, 32, 32, bullet33),
    GridEntry("Qd/img/bullet/bullet34", 4, 4, 1, 32, 32, bullet34),
    GridEntry("Qd/img/bullet/bullet35", 6, 6, 1, 10, 40, bullet35),
    GridEntry("Qd/img/bullet/bullet36", 4, 4, 1, 32, 32, bullet36),
    GridEntry("Qd/img/bullet/bullet37", 6, 6, 1, 20, 40, bullet37),
    GridEntry("Qd/img/bullet/bullet38", 4, 4, 1, 32, 32, bullet38),
    GridEntry("Qd/img/bullet/bullet39", 4, 4, 1, 32, 32, bullet39),
    GridEntry("Qd/img/bullet/bullet40", 6, 6, 1, 20, 40, bullet40),
    GridEntry("Qd/img/bullet/bullet41", 6, 6, 1, 10, 40, bullet41),
    GridEntry("Qd/img/bullet/bullet42", 6, 6, 1, 10, 40, bullet42),
    GridEntry("Qd/img/bullet/bullet43", 4, 4, 1, 32, 32, bullet43),
    GridEntry("Qd/img/bullet/bullet44", 4, 4, 1, 32, 32, bullet44),
    GridEntry("Qd/img/bullet/bullet45", 4, 4, 1, 32, 32, bullet45),
    GridEntry("Qd/img/bullet/bullet46", 4, 4, 1, 32, 32, bullet46),
    GridEntry("Qd/img/bullet/bullet47", 4, 4, 1, 32, 32, bullet47),
    GridEntry("Qd/img/bullet/bullet48", 4, 4, 1, 32, 32, bullet48),
    GridEntry("Qd/img/bullet/bullet49", 4, 4, 1, 32, 32, bullet49),
    GridEntry("Qd/img/bullet/bullet50", 6, 3, 2, 32, 80, bullet50),
    GridEntry("Qd/img/bullet/bullet51", 6, 6, 1, 20, 48, bullet51),
    GridEntry("Qd/img/bullet/bullet52", 6, 3, 2, 32, 80, bullet52),
    GridEntry("Qd/img/bullet/bullet53", 6, 6, 1, 10, 40, bullet53),
    GridEntry("Qd/img/bullet/bullet54", 4, 4, 1, 32, 32, bullet54),
    GridEntry("Qd/img/bullet/bullet55", 4, 4, 1, 48, 48, bullet55),
    GridEntry("Qd/img/bullet/bullet56", 4, 4, 1, 32, 32, bullet56),
    GridEntry("Qd/img/bullet/bullet57", 6, 3, 2, 32, 80, bullet57),
    GridEntry("Qd/img/bullet/bullet58", 4, 4, 1, 32, 32, bullet58),
    GridEntry("Qd/img/bullet/bullet59", 4, 4, 1, 32, 32, bullet59),
    GridEntry("Qd/img/bullet/bullet60", 4, 4, 1, 48, 48, bullet60),
    ImageEntry("Qd/img/bullet/flush_R", &flush_R[0]),
    ImageEntry("Qd/img/bullet/flush_B", &flush_R[1]),
    ImageEntry("Qd/img/bullet/flush_G", &flush_R[2]),
    ImageEntry("Qd/img/bullet/charge", charge),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/laser/laser_B", 19, 19, 1, 42, 608, laser_B),
    GridEntry("Qd/img/laser/laser_R", 19, 19, 1, 42, 608, laser_R),
    GridEntry("Qd/img/laser/laser_O", 19, 19, 1, 42, 608, laser_O),
    GridEntry("Qd/img/laser/laser_BR", 19, 19, 1, 42, 608, laser_BR),
    GridEntry("Qd/img/laser/laserHead_B", 4, 4, 1, 80, 160, laserHead_B),
    GridEntry("Qd/img/laser/laserHead_R", 4, 4, 1, 80, 160, laserHead_R),
    GridEntry("Qd/img/laser/laserHead_O", 4, 4, 1, 80, 160, laserHead_O),
    GridEntry("Qd/img/laser/laserHead_BR", 4, 4, 1, 80, 160, laserHead_BR),
    GridEntry("Qd/img/laser/laserRoot", 3, 3, 1, 96, 96, laserRoot),
    GridEntry("Qd/img/laser/laserRoot2", 3, 3, 1, 96, 96, laserRoot2),
    GridEntry("Qd/img/blast/blast01", 16, 16, 1, 96, 96, blast01),
    GridEntry("Qd/img/blast/particleBlast01", 32, 32, 1, 128, 136, particleBlast01),
    GridEntry("Qd/img/blast/waterBlast02", 32, 32, 1, 128, 136, waterBlast02),
    GridEntry("Qd/img/blast/fire01", 16, 16, 1, 48, 48, fire01),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/blast/bulletBlast01", 11, 11, 1, 32, 32, bulletBlast01),
    GridEntry("Qd/img/blast/blasterBlast01", 1, 1, 1, 480, 36, blasterBlast01),
    GridEntry("Qd/img/blast/bloodBlast_y", 16, 16, 1, 96, 96, bloodBlast_y),
    GridEntry("Qd/img/blast/bloodBlast_g", 16, 16, 1, 96, 96, bloodBlast_g),
    ImageEntry("Qd/img/blast/breakBlasterBlast01", &breakBlasterBlast01[0]),
    ImageEntry("Qd/img/blast/blasterBlastLight01", &breakBlasterBlast01[1]),
    ImageEntry("Qd/img/blast/redRing", &redRing[0]),
    ImageEntry("Qd/img/blast/blueRing", &redRing[1]),
    ImageEntry("Qd/img/blast/goldRing", &redRing[2]),
    ImageEntry("Qd/img/blast/blastLight128", &redRing[3]),
    ImageEntry("Qd/img/blast/shockWave320", &redRing[4]),
    ImageEntry("Qd/img/blast/blastLight380", &redRing[5]),
    GridEntry("Qd/img/blast/breakMark/breakMark48", 4, 4, 1, 48, 48, breakMark48),
    GridEntry("Qd/img/blast/breakMark/breakMark48_r", 4, 4, 1, 48, 48, breakMark48_r),
    GridEntry("Qd/img/blast/breakMark/breakMark64", 4, 4, 1, 64, 64, breakMark64),
    GridEntry("Qd/img/blast/breakMark/breakMark64_r", 4, 4, 1, 64, 64, breakMark64_r),
    GridEntry("Qd/img/blast/breakMark/breakMark128", 1, 1, 1, 128, 128, breakMark128),
    GridEntry("Qd/img/blast/breakMark/breakMark128_r", 1, 1, 1, 128, 128, breakMark128_r),
    GridEntry("Qd/img/blast/breakMark/breakMark256", 1, 1, 1, 256, 256, breakMark256),
    GridEntry("Qd/img/blast/breakMark/breakMark256_r", 1, 1, 1, 256, 256, breakMark256_r),
    GridEntry("Qd/img/blast/hahen/hahen_silver", 32, 32, 1, 32, 32, hahen_silver),
    GridEntry("Qd/img/blast/hahen/hahen_red", 32, 32, 1, 32, 32, hahen_red),
    GridEntry("Qd/img/blast/hahen/hahen_green", 32, 32, 1, 32, 32, hahen_green),
    GridEntry("Qd/img/blast/hahen/hahen_blue", 32, 32, 1, 32, 32, hahen_blue),
    GridEntry("Qd/img/blast/hahen/hahen_brown", 32, 32, 1, 32, 32, hahen_brown),
    GridEntry("Qd/img/blast/hahen/hahen_copper", 32, 32, 1, 32, 32, hahen_copper),
    GridEntry("Qd/img/blast/hahen/legR", 32, 1, 32, 32, 32, legR),
    GridEntry("Qd/img/blast/hahen/legL", 32, 1, 32, 32, 32, legL),
    GridEntry("Qd/img/blast/hahen/legRoot", 32, 1, 32, 32, 32, legRoot),
    GridEntry("Qd/img/blast/hahen/parts01", 32, 1, 32, 32, 32, hahen_parts01),
    ColorKeyEntry(KEY_BLACK),
    ImageEntry("Qd/img/blast/particle/particle01", &particle01[0]),
    ImageEntry("Qd/img/blast/particle/particle02", &particle01[1]),
    ImageEntry("Qd/img/blast/particle/particle03", &particle03[0]),
    ImageEntry("Qd/img/blast/particle/particle04", &particle03[1]),
    ImageEntry("Qd/img/blast/particle/particle06", &particle06[0]),
    ImageEntry("Qd/img/blast/particle/particle07", &particle06[1]),
    GridEntry("Qd/img/enemy/stageEX/finalBoss/barrier", 1, 1, 1, 256, 256, barrier),
    SoundEntry("Qd/sound/cursor/coin04.wav", 100, &menuSounds[0]),
    SoundEntry("Qd/sound/cursor/power11.wav", 200, &menuSounds[1]),
    SoundEntry("Qd/sound/cursor/cursor32.wav", 50, &menuSounds[2]),
    SoundEntry("Qd/sound/cursor/myNotDecide.wav", 255, &menuSounds[3]),
    SoundEntry("Qd/sound/direct/coin06.wav", 128, &purchaseSounds[0]),
    SoundEntry("Qd/sound/direct/pattern03.wav", 128, &purchaseSounds[1]),
    SoundEntry("Qd/sound/direct/ExplosionB@11St.wav", 200, &purchaseSounds[2]),
};

// Steps 278 to 305.
constexpr AssetEntry kSharedEnemyImages[] = {
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/enemy/stageALL/zakoFly01/zakoFly01", 32, 32, 1, 96, 96, zakoFly01),
    GridEntry("Qd/img/enemy/stageALL/zakoFly01/shadow", 32, 32, 1, 96, 96, zakoFly01_shadow),
    GridEntry("Qd/img/enemy/stageALL/zakoFly02/roll", 6, 6, 1, 96, 96, zakoFly02_roll),
    GridEntry("Qd/img/enemy/stageALL/zakoFly02/shadow", 6, 6, 1, 96, 96, zakoFly02_shadow),
    GridEntry("Qd/img/enemy/stageALL/tank01/base", 160, 32, 5, 64, 64, tank01_base),
    GridEntry("Qd/img/enemy/stageALL/tank01/cannon", 32, 32, 1, 64, 64, tank01_cannon),
    GridEntry("Qd/img/enemy/stageALL/tank01/shadow", 32, 32, 1, 64, 64, tank01_shadow),
    GridEntry("Qd/img/enemy/stageALL/tank02/base", 96, 32, 3, 80, 80, tank02_base),
    GridEntry("Qd/img/enemy/stageALL/tank02/cannon", 32, 32, 1, 64, 64, tank02_cannon),
    GridEntry("Qd/img/enemy/stageALL/tank02/shadow", 32, 32, 1, 80, 80, tank02_shadow),
    GridEntry("Qd/img/enemy/stageALL/mine/mine01", 10, 10, 1, 40, 40, mine01),
    ImageEntry("Qd/img/enemy/stageALL/mine/mine01_shadow", mine01_shadow),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/enemy/stageALL/mine/missile", 2, 2, 1, 24, 128, missile),
    ColorKeyEntry(KEY_GREEN),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/base45degree", 5, 1, 5, 250, 250, base45degree),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/base90degree", 5, 5, 1, 176, 180, base90degree),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/base225degree", 5, 1, 5, 250, 250, base225degree),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/base315degree", 1, 1, 1, 250, 250, base315degree),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/cannon_main", 16, 16, 1, 112, 96, cannon_main),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/cannon_sub", 32, 32, 1, 80, 64, cannon_sub),
    GridEntry("Qd/img/enemy/stageALL/bigTank01/shadow", 8, 8, 1, 250, 250, bigTank01_shadow),
    ColorKeyEntry(KEY_BLACK),
    GridEntry("Qd/img/enemy/stageALL/laserCannon/laserCannon01", 32, 32, 1, 96, 96, laserCannon01),
    GridEntry("Qd/img/enemy/stageALL/zakoFly03/base", 32, 32, 1, 96, 96, zakoFly03_base),
    GridEntry("Qd/img/enemy/stageALL/zakoFly03/cannon", 32, 32, 1, 96, 96, zakoFly03_cannon),
    GridEntry("Qd/img/enemy/stageALL/zakoFly03/shadow", 32, 32, 1, 96, 96, zakoFly03_shadow),
    GridEntry("Qd/img/enemy/stageALL/middleEnemy01/middleEnemy01", 32, 1, 32, 164, 164, middleEnemy01),
    GridEntry("Qd/img/enemy/stageALL/middleEnemy01/shadow", 32, 1, 32, 164, 164, middleEnemy01_shadow),
    GridEntry("Qd/img/enemy/stageALL/middleEnemy01/roll", 20, 1, 20, 164, 164, middleEnemy01_roll),
    GridEntry("Qd/img/enemy/stageALL/middleEnemy01/rollShadow", 20, 1, 20, 164, 164, middleEnemy01_rollShadow),
};

// Steps 306 to 438; also the whole sound set.
constexpr AssetEntry kCommonSounds[] = {
    SoundEntry("Qd/sound/player/bomb/mizu03.wav", 255, &bombSounds[0]),
    SoundEntry("Qd/sound/player/bomb/goro01.wav", 255, &bombSounds[1]),
    SoundEntry("Qd/sound/player/bomb/bom11.wav", 255, &bombSounds[2]),
    SoundEntry("Qd/sound/player/bomb/bom12.wav", 255, &bombSounds[3]),
    SoundEntry("Qd/sound/player/bomb/bom13.wav", 255, &bombSounds[4]),
    SoundEntry("Qd/sound/player/bomb/bom13_b.wav", 255, &bombSounds[5]),
    SoundEntry("Qd/sound/player/bomb/bom14.wav", 255, &bombSounds[6]),
    SoundEntry("Qd/sound/player/bomb/bom15.wav", 255, &bombSounds[7]),
    SoundEntry("Qd/sound/item/cursor08.wav", 10, &itemSounds[0]),
    SoundEntry("Qd/sound/item/shoot17.wav", 2, &itemSounds[1]),
    SoundEntry("Qd/sound/player/shot/gun00.wav", 10, &shotSounds[0]),
    SoundEntry("Qd/sound/player/shot/shoot04.wav", 150, &shotSounds[1]),
    SoundEntry("Qd/sound/player/shot/gun00.wav", 5, &shotSounds[2]),
    SoundEntry("Qd/sound/player/shot/shoot10.wav", 5, &shotSounds[3]),
    SoundEntry("Qd/sound/player/shot/gun10.wav", 80, &shotSounds[4]),
    SoundEntry("Qd/sound/player/shot/gun11.wav", 80, &shotSounds[5]),
    SoundEntry("Qd/sound/player/shot/don20.wav", 140, &shotSounds[6]),
    SoundEntry("Qd/sound/player/break/hit07.wav", 100, &shotSounds[7]),
    SoundEntry("Qd/sound/player/shot/myLockShoot00.wav", 80, &shotSounds[8]),
    SoundEntry("Qd/sound/player/shot/myLockShoot01.wav", 80, &shotSounds[9]),
    SoundEntry("Qd/sound/player/shot/myLockShoot02.wav", 80, &shotSounds[10]),
    SoundEntry("Qd/sound/player/shot/gun30.wav", 80, &shotSounds[11]),
    SoundEntry("Qd/sound/player/shot/gun09.wav", 90, &shotSounds[12]),
    SoundEntry("Qd/sound/player/shot/gun13_a.wav", 90, &shotSounds[13]),
    SoundEntry("Qd/sound/player/shot/gun16.wav", 90, &shotSounds[14]),
    SoundEntry("Qd/sound/player/shot/gun17.wav", 90, &shotSounds[15]),
    SoundEntry("Qd/sound/hit/puu47.wav", 40, &hitSounds[0]),
    SoundEntry("Qd/sound/hit/bosu04.wav", 255, &hitSounds[1]),
    SoundEntry("Qd/sound/hit/pi29.wav", 5, &hitSounds[2]),
    SoundEntry("Qd/sound/player/shot/gun00.wav", 255, &hitSounds[3]),
    SoundEntry("Qd/sound/player/shot/hit_p09.wav", 30, &hitSounds[4]),
    SoundEntry("Qd/sound/hit/metal16.wav", 10, &hitSounds[5]),
    SoundEntry("Qd/sound/player/break/hit20.wav", 4, &hitSounds[6]),
    SoundEntry("Qd/sound/player/blast/mizu10.wav", 80, &hitSounds[7]),
    SoundEntry("Qd/sound/player/break/hit14.wav", 160, &hitSounds[8]),
    SoundEntry("Qd/sound/lock/shoot16_b.wav", 35, &lockSounds[0]),
    SoundEntry("Qd/sound/lock/myLock00.wav", 60, &lockSounds[1]),
    SoundEntry("Qd/sound/lock/myLock01.wav", 120, &lockSounds[2]),
    SoundEntry("Qd/sound/fullLock/shoot15.wav", 200, &fullLockSounds[0]),
    SoundEntry("Qd/sound/player/powerUp/power32.wav", 160, &powerUpSounds[0]),
    SoundEntry("Qd/sound/player/break/don11.wav", 170, &breakSounds[0]),
    SoundEntry("Qd/sound/player/break/bom00.wav", 10, &breakSounds[1]),
    SoundEntry("Qd/sound/player/break/bom04.wav", 150, &breakSounds[2]),
    SoundEntry("Qd/sound/player/break/warp01.wav", 200, &breakSounds[3]),
    SoundEntry("Qd/sound/player/break/eco03.wav", 200, &breakSounds[4]),
    SoundEntry("Qd/sound/player/break/noise16.wav", 255, &breakSounds[5]),
    SoundEntry("Qd/sound/player/break/cursor21.wav", 255, &breakSounds[6]),
    SoundEntry("Qd/sound/player/break/cursor28.wav", 255, &breakSounds[7]),
    SoundEntry("Qd/sound/blast/enemy/zakoFly01/bom25.wav", 100, &blastSounds[0]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy01/bom14.wav", 150, &blastSounds[1]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy01/bom13_c.wav", 80, &blastSounds[2]),
    SoundEntry("Qd/sound/blast/enemy/zakoTank01/bom23.wav", 75, &blastSounds[3]),
    SoundEntry("Qd/sound/blast/enemy/zakoTank02/bom24.wav", 75, &blastSounds[4]),
    SoundEntry("Qd/sound/blast/enemy/zakoTank02/bom19_a.wav", 75, &blastSounds[5]),
    SoundEntry("Qd/sound/blast/enemy/zakoTank01/bom17_a.wav", 75, &blastSounds[6]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy01/don10_b.wav", 100, &blastSounds[7]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy01/bom33.wav", 100, &blastSounds[8]),
    SoundEntry("Qd/sound/blast/enemy/bigTank01/don06.wav", 255, &blastSounds[9]),
    SoundEntry("Qd/sound/blast/enemy/bigTank01/don08.wav", 255, &blastSounds[10]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy02/don03.wav", 250, &blastSounds[11]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy02/bom20_c.wav", 250, &blastSounds[12]),
    SoundEntry("Qd/sound/player/blast/mizu10.wav", 250, &blastSounds[13]),
    SoundEntry("Qd/sound/blast/enemy/zakoShip01/mizu10.wav", 130, &blastSounds[14]),
    SoundEntry("Qd/sound/blast/enemy/zakoShip01/mizu10_b.wav", 120, &blastSounds[15]),
    SoundEntry("Qd/sound/blast/enemy/middleEnemy03/bom31_b.wav", 255, &blastSounds[16]),
    SoundEntry("Qd/sound/blast/enemy/bigTank01/bom02.wav", 255, &blastSounds[17]),
    SoundEntry("Qd/sound/blast/enemy/mine/bom03.wav", 160, &blastSounds[18]),
    SoundEntry("Qd/sound/blast/enemy/mine/bom06.wav", 160, &blastSounds[19]),
    SoundEntry("Qd/sound/blast/enemy/mine/bom07.wav", 160, &blastSounds[20]),
    SoundEntry("Qd/sound/blast/enemy/st03/utubokazura/hit38.wav", 140, &blastSounds[21]),
    SoundEntry("Qd/sound/blast/enemy/st03/utubokazura/hit38_r.wav", 140, &blastSounds[22]),
    SoundEntry("Qd/sound/blast/enemy/st03/utubokazura/saku02_r.wav", 180, &blastSounds[23]),
    SoundEntry("Qd/sound/blast/enemy/st03/rafflesia_s/byoro01_c.wav", 180, &blastSounds[24]),
    SoundEntry("Qd/sound/blast/enemy/st03/rafflesia_s/hit35.wav", 140, &blastSounds[25]),
    SoundEntry("Qd/sound/blast/enemy/st03/rafflesia_s/hit80.wav", 255, &blastSounds[26]),
    SoundEntry("Qd/sound/enemy/middleEnemy01/mecha23_a.wav", 255, &enemySounds[0]),
    SoundEntry("Qd/sound/enemy/mecha33.wav", 28, &enemySounds[1]),
    SoundEntry("Qd/sound/enemy/mapCannon01/mecha32.wav", 255, &enemySounds[2]),
    SoundEntry("Qd/sound/enemy/middleEnemy02/mecha22.wav", 255, &enemySounds[3]),
    SoundEntry("Qd/sound/enemy/middleBoss02/mecha01.wav", 200, &enemySounds[4]),
    SoundEntry("Qd/sound/enemy/middleBoss02/mecha31.wav", 255, &enemySounds[5]),
    SoundEntry("Qd/sound/blast/enemy/st03/utubokazura/animal02.wav", 255, &enemySounds[6]),
    SoundEntry("Qd/sound/blast/enemy/st03/utubokazura/eat02.wav", 150, &enemySounds[7]),
    SoundEntry("Qd/sound/blast/enemy/st03/rafflesia_s/noise21.wav", 120, &enemySounds[8]),
    SoundEntry("Qd/sound/blast/enemy/st03/middleBoss/unari00.wav", 120, &enemySounds[9]),
    SoundEntry("Qd/sound/blast/enemy/st03/middleBoss/insect01.wav", 60, &enemySounds[10]),
    SoundEntry("Qd/sound/enemy/rafflesia/swing01.wav", 80, &enemySounds[11]),
    SoundEntry("Qd/sound/enemy/middleBoss01/jya00.wav", 40, &enemySounds[12]),
    SoundEntry("Qd/sound/enemy/middleBoss01/mecha31.wav", 160, &enemySounds[13]),
    SoundEntry("Qd/sound/enemy/middleEnemy01/hit10_b.wav", 180, &enemyFireSounds[0]),
    SoundEntry("Qd/sound/enemy/bigTank01/don02.wav", 200, &enemyFireSounds[1]),
    SoundEntry("Qd/sound/enemy/bigTank01/gun18_c.wav", 100, &enemyFireSounds[2]),
    SoundEntry("Qd/sound/enemy/middleEnemy02/bosu26_a.wav", 120, &enemyFireSounds[3]),
    SoundEntry("Qd/sound/enemy/middleEnemy02/bosu27.wav", 255, &enemyFireSounds[4]),
    SoundEntry("Qd/sound/enemy/middleEnemy03/hit00.wav", 200, &enemyFireSounds[5]),
    SoundEntry("Qd/sound/blast/enemy/st03/rafflesia_s/noise21.wav", 200, &enemyFireSounds[6]),
    SoundEntry("Qd/sound/laser/gun06.wav", 200, &laserSounds[0]),
    SoundEntry("Qd/sound/laser/gun07.wav", 200, &laserSounds[1]),
    SoundEntry("Qd/sound/laser/jya00.wav", 200, &laserSounds[2]),
    SoundEntry("Qd/sound/laser/gas02.wav", 200, &laserSounds[3]),
    SoundEntry("Qd/sound/player/eco00_r.wav", 200, &extraSounds[0]),
    SoundEntry("Qd/sound/player/shot/push48.wav", 255, &extraSounds[1]),
    SoundEntry("Qd/sound/cursor/power11.wav", 170, &extraSounds[2]),
    SoundEntry("Qd/sound/direct/mecha20.wav", 255, &directSounds[0]),
    SoundEntry("Qd/sound/direct/jya06.wav", 255, &directSounds[1]),
    SoundEntry("Qd/sound/direct/tama1.wav", 255, &directSounds[2]),
    SoundEntry("Qd/sound/direct/bell03.wav", 255, &directSounds[3]),
    SoundEntry("Qd/sound/direct/goro03.wav", 128, &directSounds[4]),
    SoundEntry("Qd/sound/direct/bom09.wav", 20, &directSounds[5]),
    SoundEntry("Qd/sound/direct/bom35.wav", 20, &directSounds[6]),
    SoundEntry("Qd/sound/direct/bom11.wav", 20, &directSounds[7]),
    SoundEntry("Qd/sound/direct/mecha14.wav", 20, &directSounds[8]),
    SoundEntry("Qd/sound/direct/noise12.wav", 20, &directSounds[9]),
    SoundEntry("Qd/sound/direct/gun11_r.wav", 40, &directSounds[10]),
    SoundEntry("Qd/sound/direct/noise10.wav", 255, &directSounds[11]),
    SoundEntry("Qd/sound/direct/mecha22.wav", 255, &directSounds[12]),
    SoundEntry("Qd/sound/direct/mecha31.wav", 255, &directSounds[13]),
    SoundEntry("Qd/sound/direct/water02.wav", 160, &directSounds[14]),
    SoundEntry("Qd/sound/direct/mecha28.wav", 128, &directSounds[15]),
    SoundEntry("Qd/sound/direct/myDirect01.wav", 255, &directSounds[16]),
    SoundEntry("Qd/sound/direct/myDirect02.wav", 255, &directSounds[17]),
    SoundEntry("Qd/sound/direct/myDirect03.wav", 128, &directSounds[18]),
    SoundEntry("Qd/sound/direct/SeaD@11.wav", 255, &directSounds[19]),
    SoundEntry("Qd/sound/direct/FlashB@22.wav", 200, &directSounds[20]),
    SoundEntry("Qd/sound/direct/WindA@08.wav", 200, &directSounds[21]),
    SoundEntry("Qd/sound/direct/cave2.wav", 200, &directSounds[22]),
    SoundEntry("Qd/sound/direct/power03.wav", 100, &directSounds[23]),
    SoundEntry("Qd/sound/direct/power36.wav", 100, &directSounds[24]),
    SoundEntry("Qd/sound/direct/car4@11.wav", 100, &directSounds[25]),
    SoundEntry("Qd/sound/direct/car2@11.wav", 100, &directSounds[26]),
    SoundEntry("Qd/sound/voice/extend.wav", 255, &voiceSounds[0]),
    SoundEntry("Qd/sound/voice/continue.wav", 255, &voiceSounds[1]),
    SoundEntry("Qd/sound/voice/warning(female).wav", 255, &voiceSounds[2]),
};

// Pairs a handle array with its length so FreeCommonSounds can release every array with one loop.
struct SoundTable {
    // Points at the first element of one of the global sound arrays. The pointer comes from
    // array-to-pointer decay in the table initializer.
    SoundHandle* handles;
    // Taken from std::size of the array at compile time, so it is always the full declared length,
    // not the number of filled slots. For example, blastSounds gives 40 even though only 27 rows
    // fill it.
    int count;
};
// Every table the common sound list fills, each released over its whole length.
constexpr SoundTable kCommonSoundTables[] = {
    {bombSounds, std::size(bombSounds)},
    {itemSounds, std::size(itemSounds)},
    {shotSounds, std::size(shotSounds)},
    {hitSounds, std::size(hitSounds)},
    {lockSounds, std::size(lockSounds)},
    {fullLockSounds, std::size(fullLockSounds)},
    {powerUpSounds, std::size(powerUpSounds)},
    {breakSounds, std::size(breakSounds)},
    {blastSounds, std::size(blastSounds)},
    {enemySounds, std::size(enemySounds)},
    {enemyFireSounds, std::size(enemyFireSounds)},
    {laserSounds, std::size(laserSounds)},
    {extraSounds, std::size(extraSounds)},
    {directSounds, std::size(directSounds)},
    {voiceSounds, std::size(voiceSounds)},
};

} // namespace

// Return the tables themselves as AssetList without loading anything. Callers can then inspect or
// walk the same rows that the Load functions use.
AssetList CommonImageList() { return kCommonImages; }
AssetList SharedEnemyImageList() { return kSharedEnemyImages; }
AssetList CommonSoundList() { return kCommonSounds; }

// Each loader walks its whole table in row order and returns whatever WalkImageList or
// WalkSoundList returns. LoadCommonImages also fills menuSounds and purchaseSounds, because their
// rows sit in kCommonImages.
int LoadCommonImages() { return WalkImageList(kCommonImages); }
int LoadSharedEnemyImages() { return WalkImageList(kSharedEnemyImages); }
int LoadCommonSounds() { return WalkSoundList(kCommonSounds); }

// Releases the fifteen arrays in kCommonSoundTables: 267 slots in all, against the 133 that
// kCommonSounds fills. It always reports 1.
int FreeCommonSounds() {
    // Each call covers an array's full declared length, so slots that no row filled are passed
    // too.
    for (const SoundTable& table : kCommonSoundTables) FreeSounds(table.handles, table.count);
    // Cleared only after every table has gone through FreeSounds. Menu and purchase handles stay
    // loaded even though this flag reads zero.
    SoundsLoaded = 0;
    // The result is fixed at 1 no matter what FreeSounds did, so callers cannot use it to detect a
    // failed release.
    return 1;
}
