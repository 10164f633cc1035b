// The stage asset sets: for each stage an enemy list and a background list,
// walked in that order by the incremental loader. One stage set is resident
// at a time; set 5 also serves the final boss and the endings. Tables shared
// by several sets are the same table, filled by whichever set loads last.
// Names follow the common lists (file name, with folders in front where
// another listed image has the same file name or the name is no identifier).
#pragma once
#include "platform/types.h"
#include "core/asset_loader.h"

// Every table once, as X(name, handles), by set: declared at the end of
// these lists, defined in stage_assets.cpp.

// Set 1, enemies.
#define STAGE1_ENEMY_TABLES(X) \
    X(mapCannon01_cannon, 32) X(mapCannon01_appear, 32) X(cover, 9) \
    X(middleEnemy02_animation, 32) X(middleEnemy02_roll, 10) X(middleEnemy02_shadow, 32) \
    X(middleEnemy02_rollShadow, 10) X(middleEnemy02_cannon, 32) X(stage01_middleBoss_base, 1) \
    X(stage01_middleBoss_base_shadow, 1) X(stage01_middleBoss_mainCannon, 32) \
    X(mainCannonShadow, 32) X(subCannon, 32) X(middleBoss_parts01, 1) X(parts01_shadow, 1) \
    X(parts02, 1) X(parts02_shadow, 1)

// Set 1, backgrounds. cloud01 holds "cloud01" to "cloud04" (also sets 4 and 5).
#define STAGE1_BACKGROUND_TABLES(X) \
    X(bg_building, 64) X(bg_buildingShadow, 64) X(bg_building2, 32) X(bg_buildingShadow2, 32) \
    X(bg_bossbgChip, 1) X(bg_boss, 100) X(pirror, 4) X(submarine, 2) X(submarine_3D, 1) \
    X(submarine_catapalt, 1) X(submarine_open, 8) X(tireTrace, 1) X(cloud01, 4) \
    X(bg_building2_bossHatchCover, 6) X(bg_building2_bossHatchShutter, 2) \
    X(bg_building2_bossCarrier, 1) X(bg_seaChip03, 128) X(bg_seaChip01, 128)

// Set 2, enemies. middleEnemy03_cannon is the cannon table of the middle
// enemies 03 and 04: sets 2 and 5 fill it from "middleEnemy03/cannon", set 3
// from "middleEnemy04/cannon", so both enemies show the file of the set loaded.
#define STAGE2_ENEMY_TABLES(X) \
    X(zakoShip01_base, 32) X(zakoShip01_shadow, 32) X(zakoShip01_cannon, 32) \
    X(zakoShip02_base, 32) X(zakoShip02_shadow, 32) X(mapCannon02_base, 9) \
    X(mapCannon02_shadow, 1) X(mapCannon02_cannon, 32) X(mapCannon03_base, 9) \
    X(mapCannon03_shadow, 1) X(mapObject01_tank, 1) X(mapObject01_shadow, 1) X(train01_toT, 16) \
    X(train01_toB, 16) X(train01_toL, 16) X(train01_toR, 16) X(toT_shadow, 16) X(toB_shadow, 16) \
    X(toL_shadow, 16) X(toR_shadow, 16) X(train02_toT, 4) X(train02_toB, 4) X(train02_toL, 4) \
    X(train02_toR, 4) X(breakMark_train02, 1) X(breakMark_train02_r, 1) \
    X(stage02_middleBoss_base, 6) X(stage02_middleBoss_base_shadow, 3) \
    X(stage02_middleBoss_mainCannon, 32) X(gatring, 10) X(base_Fly, 6) X(parts_cannon, 32) \
    X(parts_R_V, 6) X(parts_L_V, 6) X(roll_R, 10) X(roll_L, 10) X(roll_R_shadow, 10) \
    X(roll_L_shadow, 10) X(base_Fly_shadow, 1) X(middleEnemy03_base, 1) \
    X(middleEnemy03_shadow, 1) X(middleEnemy03_cannon, 32) X(boss_main, 3) X(arm_joint, 96) \
    X(arm_open, 128) X(arm_tip, 32) X(arm_root, 96)

// Set 2, backgrounds. stage02_3D_tonnel_L1_01 holds "3D_tonnel_L1_01" to
// "3D_tonnel_L1_05", then "3D_tonnel_L2_01" twice (two handles of one file).
#define STAGE2_BACKGROUND_TABLES(X) \
    X(floor_half, 54) X(stage02_3D_shadow, 144) X(stage02_3D_building, 144) X(fenceX, 1) \
    X(fenceY, 1) X(stage02_3D_tonnel_L1_01, 7) X(sunLight, 1) X(lastbg, 8) X(bossLoopBg, 4) \
    X(gradationScreen01, 1) X(darkSmork, 128) X(bg_seaChip02, 128)

// Set 3, enemies.
#define STAGE3_ENEMY_TABLES(X) \
    X(utubokazura, 6) X(utubokazura_shadow, 5) X(base_L, 17) X(base_M, 17) X(base_S, 17) \
    X(rafflesia_shadow, 17) X(spiderTank01_base, 192) X(spiderTank01_cannon, 32) \
    X(spiderTank01_shadow, 192) X(spiderTank01V_base, 192) X(spiderTank01V_cannon, 32) \
    X(spiderTank01V_shadow, 192) X(spiderTank02_base, 192) X(spiderTank02_cannon, 32) \
    X(spiderTank02_shadow, 192) X(middleEnemy04_base, 8) X(middleEnemy04_head, 32) \
    X(middleEnemy04_shadow, 1) X(middleEnemy05_appear, 7) X(middleEnemy05_open, 20) \
    X(middleEnemy05_main, 5) X(middleEnemy05_shadow, 7) X(middleEnemy06_base, 6) \
    X(middleEnemy06_cannon, 32) X(middleEnemy06_shadow, 1) X(warm01_head, 32) X(head_shadow, 32) \
    X(warm01_parts, 32) X(parts_shadow, 32) X(parts_born, 32) X(tail, 32) \
    X(stage03_middleBoss_base, 8) X(stage03_middleBoss_shadow, 8) \
    X(stage03_middleBoss_mainCannon, 32) X(cannonBase, 9) X(stage03_boss_main01, 6) \
    X(main01_shadow, 6) X(boss_open, 8) X(stage03_boss_main02, 6) X(center01, 5) \
    X(centerCannonOpen, 12) X(center02, 5) X(leaf01, 32) X(leaf02, 32)

// Set 3, backgrounds. stage03_3D_screen01 holds "3D_screen01" to "3D_screen05",
// "3D_screen_boss", "3D_screen06"; "3D_smork" asks for more frames than its
// sheet has cells (528 of 561), the rest stay unloaded.
#define STAGE3_BACKGROUND_TABLES(X) \
    X(stage03_floor01, 50) X(side01, 561) X(stage03_floor02, 58) X(floor02_shadow, 58) \
    X(bossLoopBG_01, 10) X(bossLoopBG_02_01, 10) X(bossLoopBG_02_02, 10) \
    X(stage03_3D_smork, 561) X(caveLight, 1) X(smork01, 128) X(back_zenhan, 160) \
    X(back_kouhan, 160) X(stage03_3D_screen01, 7)

// Set 4, enemies.
#define STAGE4_ENEMY_TABLES(X) \
    X(zako04_main, 32) X(zako04_shadow, 32) X(zako05_main, 8) X(zako05_shadow, 8) \
    X(middleEnemy08_main, 3) X(middleEnemy08_shadow, 1) X(middleEnemy08_core, 5) \
    X(middleEnemy09_main, 1) X(middleEnemy09_shadow, 1) X(middleEnemy10_roll, 32) \
    X(shadow_roll, 32) X(middleEnemy10_open, 9) X(middleEnemy11_main, 8) \
    X(middleEnemy11_shadow, 8) X(middleBoss_big, 3) X(shadow_big, 1) X(stage04_boss_main01, 1) \
    X(parts_face, 1) X(wingL, 1) X(wingR, 1) X(back01, 16) X(back02, 16) X(missilePod, 7) \
    X(redome, 7) X(addFinLeg01, 7) X(addFinLeg02, 7) X(addFinLeg03, 7) X(cannon_miniCannon, 32) \
    X(mainCannon01, 32) X(reloadCannon01, 32) X(reloadCannon02, 128) X(reloadCannon03, 8) \
    X(reloadCannon04, 32)

// Set 4, backgrounds.
#define STAGE4_BACKGROUND_TABLES(X) \
    X(layer01_01, 10) X(layer02_01, 10) X(scroll_cloud01, 10) X(scroll_cloud02, 10) \
    X(scroll_cloud03, 10) X(scroll_cloud04, 10) X(scroll_grayCloud01, 10) \
    X(scroll_grayCloud02, 10) X(scroll_grayCloud03, 10) X(scroll_grayCloud04, 10) X(rainDrop, 2) \
    X(viewBG_zenhan, 10) X(viewBG_moon, 10) X(viewBG_mountain, 10) X(viewBG_cloud, 10) \
    X(viewBG_city, 10) X(cloudSmork, 1)

// Set 5, enemies (stage 5, the final boss).
#define STAGE5_ENEMY_TABLES(X) \
    X(mapCannon_miniCannon, 32) X(bigCannon, 32) X(degree67_8, 3) X(shadow_degree67_8, 1) \
    X(degree158_8, 3) X(shadow_degree158_8, 1) X(bigTank02_mainCannon, 8) X(degree90, 1) \
    X(shadow_degree90, 1) X(degree43, 4) X(shadow_degree43, 1) X(middleEnemy12_main, 4) \
    X(middleEnemy12_shadow, 1) X(middleEnemy13_main, 8) X(middleEnemy13_shadow, 8) X(bit, 128) \
    X(middleTank01_roll, 32) X(middleTank01_shadow, 32) X(zakoTank03_base, 96) \
    X(zakoTank03_cannon, 32) X(parashoot, 1) X(mapCannonEX_open, 8) X(mapCannonEX_base, 1) \
    X(middleBoss_main, 4) X(stage05_middleBoss_shadow, 1) X(middleBoss_open, 7) \
    X(stage05_boss_main01, 3) X(stage05_boss_main02, 3) X(main03, 3) X(main04_01, 21) \
    X(main04_02, 21) X(boss_pipe, 1) X(arm_008, 13) X(arm_022, 13) X(arm_050, 14) X(arm_076, 14) \
    X(closeRoll, 8) X(finalBoss_open, 10) X(openRoll, 8) X(finalH_open, 10) \
    X(finalH_openRoll, 8) X(finalV_open, 10) X(finalV_openRoll, 8)

// Set 5, backgrounds and the ending pictures. screen01 holds "3Dobj/screen01"
// to "3Dobj/screen16".
#define STAGE5_BACKGROUND_TABLES(X) \
    X(stage05_3D_building, 72) X(stage05_3D_light, 144) X(stage05_3D_building_entrance01, 20) \
    X(stage05_3D_building_entrance02, 10) X(bigShutterV, 3) X(bigShutterH, 12) \
    X(bigShutterHCover, 1) X(stage05_floor01, 20) X(stage05_floor02, 1024) X(bg_middleBoss, 100) \
    X(bg_Boss, 100) X(stage05_3Dobj01, 1) X(middleBossExit, 20) X(pit, 32) X(stage05_final, 42) \
    X(final_3D, 42) X(finalBG, 400) X(screen01, 16) X(ending_fonts, 19) X(bigFonts, 3) \
    X(endingScreen, 1) X(notAllScreen01, 1) X(notAllScreen02, 1)

#define STAGE_ASSET_TABLES(X) \
    STAGE1_ENEMY_TABLES(X) STAGE1_BACKGROUND_TABLES(X) STAGE2_ENEMY_TABLES(X) \
    STAGE2_BACKGROUND_TABLES(X) STAGE3_ENEMY_TABLES(X) STAGE3_BACKGROUND_TABLES(X) \
    STAGE4_ENEMY_TABLES(X) STAGE4_BACKGROUND_TABLES(X) STAGE5_ENEMY_TABLES(X) \
    STAGE5_BACKGROUND_TABLES(X)

#define DECLARE_STAGE_TABLE(name, handles) extern ImageHandle name[handles];
STAGE_ASSET_TABLES(DECLARE_STAGE_TABLE)
#undef DECLARE_STAGE_TABLE

// The two lists of stage set 1..5 (enemies first); empty for any other number.
AssetList StageEnemyImageList(int set);
AssetList StageBackgroundList(int set);

// The list routines: each walks its list once; 1 when the set's steps have
// passed its end.
int LoadStage1Images();
int LoadStage1Backgrounds();
int LoadStage2Images();
int LoadStage2Backgrounds();
int LoadStage3Images();
int LoadStage3Backgrounds();
int LoadStage4Images();
int LoadStage4Backgrounds();
int LoadStage5Images();
int LoadLateBackgroundImages();
