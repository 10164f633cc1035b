// Data the game core reads whose real versions belong to parts of the game
// still being built: the image tables of the stage asset lists, which will
// sit beside the common lists. Each real one replaces its stand-in here
// (list kept in the README's developer notes).
#pragma once
#include "platform/types.h"

// Stage image tables (the stage asset lists), unloaded (-1) until then.
extern ImageHandle endingScreen[1];
extern ImageHandle bg_seaChip01[128], bg_seaChip02[128], bg_seaChip03[128];
extern ImageHandle bg_building[64], bg_buildingShadow[64], bg_building2[32],
    bg_buildingShadow2[32], bg_boss[100];
extern ImageHandle bg_building2_bossCarrier[1], bg_building2_bossHatchShutter[2],
    bg_building2_bossHatchCover[6];
extern ImageHandle cloud01[4], tireTrace[1], cloudSmork[1];
extern ImageHandle bigShutterV[3], bigShutterH[12], bigShutterHCover[1];
extern ImageHandle submarine[2], submarine_3D[1], submarine_catapalt[1], submarine_open[8];
extern ImageHandle stage01_middleBoss_base[1], stage01_middleBoss_base_shadow[1];
extern ImageHandle floor_half[54], stage02_3D_shadow[144], stage02_3D_building[144];
extern ImageHandle sunLight[1], lastbg[8], bossLoopBg[4], gradationScreen01[1];
extern ImageHandle back_zenhan[160], back_kouhan[160], floor01[50], floor02[58],
    floor02_shadow[58], side01[561], stage03_3D_smork[561], stage03_3D_screen01[7],
    bossLoopBG_01[10];
// The enemies' own stage tables. middleEnemy03_cannon is the cannon table of
// the middle enemies 03 and 04, which each stage set fills with its file.
extern ImageHandle pirror[4], mapCannon01_cannon[32], mapCannon01_appear[32], cover[9],
    middleEnemy02_cannon[32];
extern ImageHandle zakoShip01_cannon[32], mapCannon02_cannon[32], mapObject01_tank[1],
    mapObject01_shadow[1], breakMark_train02[1], breakMark_train02_r[1],
    middleEnemy03_cannon[32];
extern ImageHandle spiderTank01_base[192], spiderTank01_cannon[32], spiderTank01V_base[192],
    spiderTank01V_cannon[32], spiderTank02_base[192], spiderTank02_cannon[32];
extern ImageHandle zako05_main[8], zako05_shadow[8], zakoTank03_base[96], zakoTank03_cannon[32];
// The stage-2 mid-boss and boss (sets 2 and 5) and the stage-5 hatch cannon.
extern ImageHandle stage02_middleBoss_base[6], stage02_middleBoss_base_shadow[3],
    stage02_middleBoss_mainCannon[32], gatring[10], base_Fly[6], parts_cannon[32], parts_R_V[6],
    parts_L_V[6], roll_R[10], roll_L[10], roll_R_shadow[10], roll_L_shadow[10],
    base_Fly_shadow[1], boss_main[3], arm_joint[96], arm_open[128], arm_tip[32], arm_root[96],
    mapCannonEX_base[1];
