// The game started headless beside "Qd.zaze" and "Qd_v101patch.zaze" made from
// the placeholder tree, with no loose asset folders: every asset of the load
// lists opens from the archives and the loop reaches the title.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "archive/archive.h"
#include "archive/archive_writer.h"
#include "archive/stream_routing.h"
#include "archive_fixture.h"
#include "core/entry.h"
#include "core/main_loop.h"
#include "frontend/title_menu.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "core/asset_loader.h"
#include "presentation/placeholder_tree.h"

namespace {

// ASSERT inside a void helper returns only from the helper, so the calling test carries on after a
// failure here.
void PackFolder(const std::string& folder, const std::string& archive, const PackOptions& options) {
    std::vector<PackFile> files;
    std::string error;
    ASSERT_TRUE(CollectFolder(folder, &files, &error)) << error;
    ASSERT_FALSE(files.empty()) << folder;
    WriteBytes(archive, Pack(files, options));
}

TEST(GameFromArchives, LoadsEveryAssetAndReachesTheTitle) {
    ScratchFolder scratch("game");
    const std::string& tree = SharedPlaceholderTree();
    ASSERT_FALSE(tree.empty());
    PackOptions options;
    options.keyString = ConfiguredArchiveKey();
    options.compress = true;
    // The base tree is compressed at the default version and the patch tree is stored at version
    // 4, so archives of both kinds are read.
    PackFolder(tree + "/Qd", "Qd.zaze", options);
    options.version = 4;
    options.compress = false;
    PackFolder(tree + "/Qd_v101patch", "Qd_v101patch.zaze", options);
    // No loose "Qd" folder exists, so every asset must come from the archives.
    ASSERT_FALSE(std::filesystem::exists("Qd"));

    // As the program entry starts up.
    plat::test::UseHeadless();
    // The stream layer is installed before InitKit, and the key and extension are set before the
    // first image load.
    InstallArchiveStreamLayer();
    ASSERT_EQ(InitKit(), 0);
    SetArchiveKey(ConfiguredArchiveKey());
    SetArchiveExtension("zaze");
    EXPECT_GT(LoadImageFile(REQUIRED_IMAGE_PATCH, 0), 0);
    EXPECT_GT(LoadImageFile(REQUIRED_IMAGE_OPTION, 0), 0);

    int assets = 0;
    for (const NamedAssetList& list : AllAssetLists()) {
        for (const AssetEntry& e : list.entries) {
            // Color-key entries are skipped because they name no file to load.
            if (e.kind == AssetKind::ColorKey) continue;
            std::string path = e.path;
            // Image paths in the lists carry no extension, so ".png" is appended.
            bool loaded = e.kind == AssetKind::Sound
                              ? LoadSoundEffect(path.c_str(), 1) > 0
                              : LoadImageFile((path + ".png").c_str(), 0) > 0;
            EXPECT_TRUE(loaded) << list.name << ": " << path;
            ++assets;
        }
        // Everything is freed after each list so that assets do not pile up across lists.
        DeleteAllImages(0);
        FreeAllSoundEffects(0);
    }
    EXPECT_GT(assets, 400);
    // Every stream is closed after loading, and both archives stay cached.
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(CachedArchiveCount(), 2);

    StartMainLoop();
    bool atTitle = false;
    // Runs at most 2000 frames and stops at the first frame where the scene and the stage
    // controller are those of the title.
    for (int frame = 0; frame < 2000 && !atTitle; ++frame) {
        ASSERT_TRUE(RunMainLoopFrame());
        atTitle = gameWorld.scene == MenuWorldFrame && gameWorld.stageController == TitleStageController;
    }
    EXPECT_TRUE(atTitle);
    FinishMainLoop();
    DeleteAllImages(0);
    FreeAllSoundEffects(0);
    ShutdownKit();
    plat::test::Reset();
    // Clears the hooks and restores the plain functions so that later tests in the process read
    // from disk.
    SetStreamLayerHooks({nullptr, nullptr});
    SelectStreamFunctions(&PlainStreamFunctions());
}

}  // namespace
