// The stage asset sets: for each stage an enemy list and a background list,
// walked in that order by the incremental loader. One stage set is resident
// at a time; set 5 also serves the final boss and the endings. Tables shared
// by several sets are the same table, filled by whichever set loads last.
// Names follow the common lists (file name, with folders in front where
// another listed image has the same file name or the name is no identifier).
#pragma once
#include "platform/types.h"
#include "core/asset_loader.h"

// Set 1, enemies.
extern ImageHandle mapCannon01_cannon[32], mapCannon01_appear[32], cover[9],
    middleEnemy02_animation[32], middleEnemy02_roll[10], middleEnemy02_shadow[32],
    middleEnemy02_rollShadow[10], middleEnemy02_cannon[32], stage01_middleBoss_base[1],
    stage01_middleBoss_base_shadow[1], stage01_middleBoss_mainCannon[32], mainCannonShadow[32],
    subCannon[32], middleBoss_parts01[1], parts01_shadow[1], parts02[1], parts02_shadow[1];
// Set 1, backgrounds. cloud01 holds "cloud01" to "cloud04" (also sets 4 and 5).
extern ImageHandle bg_building[64], bg_buildingShadow[64], bg_building2[32], bg_buildingShadow2[32],
    bg_bossbgChip[1], bg_boss[100], pirror[4], submarine[2], submarine_3D[1], submarine_catapalt[1],
    submarine_open[8], tireTrace[1], cloud01[4], bg_building2_bossHatchCover[6],
    bg_building2_bossHatchShutter[2], bg_building2_bossCarrier[1], bg_seaChip03[128],
    bg_seaChip01[128];
// Set 2, enemies. middleEnemy03_cannon is the cannon table of the middle
// enemies 03 and 04: sets 2 and 5 fill it from "middleEnemy03/cannon", set 3
// from "middleEnemy04/cannon", so both enemies show the file of the set loaded.
extern ImageHandle zakoShip01_base[32], zakoShip01_shadow[32], zakoShip01_cannon[32],
    zakoShip02_base[32], zakoShip02_shadow[32], mapCannon02_base[9], mapCannon02_shadow[1],
    mapCannon02_cannon[32], mapCannon03_base[9], mapCannon03_shadow[1], mapObject01_tank[1],
    mapObject01_shadow[1], train01_toT[16], train01_toB[16], train01_toL[16], train01_toR[16],
    toT_shadow[16], toB_shadow[16], toL_shadow[16], toR_shadow[16], train02_toT[4], train02_toB[4],
    train02_toL[4], train02_toR[4], breakMark_train02[1], breakMark_train02_r[1],
    stage02_middleBoss_base[6], stage02_middleBoss_base_shadow[3],
    stage02_middleBoss_mainCannon[32], gatring[10], base_Fly[6], parts_cannon[32], parts_R_V[6],
    parts_L_V[6], roll_R[10], roll_L[10], roll_R_shadow[10], roll_L_shadow[10], base_Fly_shadow[1],
    middleEnemy03_base[1], middleEnemy03_shadow[1], middleEnemy03_cannon[32], boss_main[3],
    arm_joint[96], arm_open[128], arm_tip[32], arm_root[96];
// Set 2, backgrounds. stage02_3D_tonnel_L1_01 holds "3D_tonnel_L1_01" to
// "3D_tonnel_L1_05", then "3D_tonnel_L2_01" twice (two handles of one file).
extern ImageHandle floor_half[54], stage02_3D_shadow[144], stage02_3D_building[144], fenceX[1],
    fenceY[1], stage02_3D_tonnel_L1_01[7], sunLight[1], lastbg[8], bossLoopBg[4],
    gradationScreen01[1], darkSmork[128], bg_seaChip02[128];
// Set 3, enemies.
extern ImageHandle utubokazura[6], utubokazura_shadow[5], base_L[17], base_M[17], base_S[17],
    rafflesia_shadow[17], spiderTank01_base[192], spiderTank01_cannon[32], spiderTank01_shadow[192],
    spiderTank01V_base[192], spiderTank01V_cannon[32], spiderTank01V_shadow[192],
    spiderTank02_base[192], spiderTank02_cannon[32], spiderTank02_shadow[192],
    middleEnemy04_base[8], middleEnemy04_head[32], middleEnemy04_shadow[1], middleEnemy05_appear[7],
    middleEnemy05_open[20], middleEnemy05_main[5], middleEnemy05_shadow[7], middleEnemy06_base[6],
    middleEnemy06_cannon[32], middleEnemy06_shadow[1], warm01_head[32], head_shadow[32],
    warm01_parts[32], parts_shadow[32], parts_born[32], tail[32], stage03_middleBoss_base[8],
    stage03_middleBoss_shadow[8], stage03_middleBoss_mainCannon[32], cannonBase[9],
    stage03_boss_main01[6], main01_shadow[6], boss_open[8], stage03_boss_main02[6], center01[5],
    centerCannonOpen[12], center02[5], leaf01[32], leaf02[32];
// Set 3, backgrounds. stage03_3D_screen01 holds "3D_screen01" to "3D_screen05",
// "3D_screen_boss", "3D_screen06"; "3D_smork" asks for more frames than its
// sheet has cells (528 of 561), the rest stay unloaded.
extern ImageHandle stage03_floor01[50], side01[561], stage03_floor02[58], floor02_shadow[58],
    bossLoopBG_01[10], bossLoopBG_02_01[10], bossLoopBG_02_02[10], stage03_3D_smork[561],
    caveLight[1], smork01[128], back_zenhan[160], back_kouhan[160], stage03_3D_screen01[7];
// Set 4, enemies.
extern ImageHandle zako04_main[32], zako04_shadow[32], zako05_main[8], zako05_shadow[8],
    middleEnemy08_main[3], middleEnemy08_shadow[1], middleEnemy08_core[5], middleEnemy09_main[1],
    middleEnemy09_shadow[1], middleEnemy10_roll[32], shadow_roll[32], middleEnemy10_open[9],
    middleEnemy11_main[8], middleEnemy11_shadow[8], middleBoss_big[3], shadow_big[1],
    stage04_boss_main01[1], parts_face[1], wingL[1], wingR[1], back01[16], back02[16],
    missilePod[7], redome[7], addFinLeg01[7], addFinLeg02[7], addFinLeg03[7], cannon_miniCannon[32],
    mainCannon01[32], reloadCannon01[32], reloadCannon02[128], reloadCannon03[8],
    reloadCannon04[32];
// Set 4, backgrounds.
extern ImageHandle layer01_01[10], layer02_01[10], scroll_cloud01[10], scroll_cloud02[10],
    scroll_cloud03[10], scroll_cloud04[10], scroll_grayCloud01[10], scroll_grayCloud02[10],
    scroll_grayCloud03[10], scroll_grayCloud04[10], rainDrop[2], viewBG_zenhan[10], viewBG_moon[10],
    viewBG_mountain[10], viewBG_cloud[10], viewBG_city[10], cloudSmork[1];
// Set 5, enemies (stage 5, the final boss).
extern ImageHandle mapCannon_miniCannon[32], bigCannon[32], degree67_8[3], shadow_degree67_8[1],
    degree158_8[3], shadow_degree158_8[1], bigTank02_mainCannon[8], degree90[1], shadow_degree90[1],
    degree43[4], shadow_degree43[1], middleEnemy12_main[4], middleEnemy12_shadow[1],
    middleEnemy13_main[8], middleEnemy13_shadow[8], bit[128], middleTank01_roll[32],
    middleTank01_shadow[32], zakoTank03_base[96], zakoTank03_cannon[32], parashoot[1],
    mapCannonEX_open[8], mapCannonEX_base[1], middleBoss_main[4], stage05_middleBoss_shadow[1],
    middleBoss_open[7], stage05_boss_main01[3], stage05_boss_main02[3], main03[3], main04_01[21],
    main04_02[21], boss_pipe[1], arm_008[13], arm_022[13], arm_050[14], arm_076[14], closeRoll[8],
    finalBoss_open[10], openRoll[8], finalH_open[10], finalH_openRoll[8], finalV_open[10],
    finalV_openRoll[8];
// Set 5, backgrounds and the ending pictures. screen01 holds "3Dobj/screen01"
// to "3Dobj/screen16".
extern ImageHandle stage05_3D_building[72], stage05_3D_light[144],
    stage05_3D_building_entrance01[20], stage05_3D_building_entrance02[10], bigShutterV[3],
    bigShutterH[12], bigShutterHCover[1], stage05_floor01[20], stage05_floor02[1024],
    bg_middleBoss[100], bg_Boss[100], stage05_3Dobj01[1], middleBossExit[20], pit[32],
    stage05_final[42], final_3D[42], finalBG[400], screen01[16], ending_fonts[19], bigFonts[3],
    endingScreen[1], notAllScreen01[1], notAllScreen02[1];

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
