/*
 * Defines the stage image tables the core reads, with every handle set to -1 so that a draw before
 * loading finds "no image". One table gets its value from an initializer list. Each of the others
 * is a plain array whose fill runs in a lambda during this file's static initialization.
 */
#include "core/stand_ins.h"

// With one slot, a braced initializer already sets the whole table to -1.
ImageHandle endingScreen[1] = {-1};

// Unloaded (-1) until the stage asset lists fill them.
#define UNLOADED_TABLE(name, n) \
    ImageHandle name[n];        \
    static const bool name##Unloaded = [] { \
        for (ImageHandle& h : name) h = -1; \
        return true;                        \
    }();
// The static bool exists only to run its lambda once at start-up. Until that happens, the array
// holds the zeroes of static storage, not -1.
UNLOADED_TABLE(bg_seaChip01, 128)
UNLOADED_TABLE(bg_seaChip02, 128)
UNLOADED_TABLE(bg_seaChip03, 128)
UNLOADED_TABLE(bg_building, 64)
UNLOADED_TABLE(bg_buildingShadow, 64)
UNLOADED_TABLE(bg_building2, 32)
UNLOADED_TABLE(bg_buildingShadow2, 32)
UNLOADED_TABLE(bg_boss, 100)
UNLOADED_TABLE(bg_building2_bossCarrier, 1)
UNLOADED_TABLE(bg_building2_bossHatchShutter, 2)
UNLOADED_TABLE(bg_building2_bossHatchCover, 6)
UNLOADED_TABLE(cloud01, 4)
UNLOADED_TABLE(tireTrace, 1)
UNLOADED_TABLE(cloudSmork, 1)
UNLOADED_TABLE(bigShutterV, 3)
UNLOADED_TABLE(bigShutterH, 12)
UNLOADED_TABLE(bigShutterHCover, 1)
UNLOADED_TABLE(submarine, 2)
UNLOADED_TABLE(submarine_3D, 1)
UNLOADED_TABLE(submarine_catapalt, 1)
UNLOADED_TABLE(submarine_open, 8)
UNLOADED_TABLE(stage01_middleBoss_base, 1)
UNLOADED_TABLE(stage01_middleBoss_base_shadow, 1)
UNLOADED_TABLE(floor_half, 54)
UNLOADED_TABLE(stage02_3D_shadow, 144)
UNLOADED_TABLE(stage02_3D_building, 144)
UNLOADED_TABLE(sunLight, 1)
UNLOADED_TABLE(lastbg, 8)
UNLOADED_TABLE(bossLoopBg, 4)
UNLOADED_TABLE(gradationScreen01, 1)
UNLOADED_TABLE(back_zenhan, 160)
UNLOADED_TABLE(back_kouhan, 160)
UNLOADED_TABLE(floor01, 50)
UNLOADED_TABLE(floor02, 58)
UNLOADED_TABLE(floor02_shadow, 58)
UNLOADED_TABLE(side01, 561)
UNLOADED_TABLE(stage03_3D_smork, 561)
UNLOADED_TABLE(stage03_3D_screen01, 7)
UNLOADED_TABLE(bossLoopBG_01, 10)
#undef UNLOADED_TABLE
