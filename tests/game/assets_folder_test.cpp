// Where the binary looks for its assets when neither --assets nor DASHLIGHT_ASSETS says.
#include "game/assets_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root = fs::temp_directory_path() / ("dashlight-assets-folder-" + std::to_string(::getpid()));
    Tree() { fs::remove_all(root); }
    ~Tree() { fs::remove_all(root); }
    // An assets folder: it counts once it holds the scene list.
    void assets(const fs::path& rel) {
        fs::create_directories(root / rel / "scenes");
        std::ofstream(root / rel / "scenes" / "scenes.json") << "{}";
    }
};

}  // namespace

TEST(AssetsFolder, FoundFromTheBinarysFolder) {
    const fs::path sourceTree = fs::path(DASHLIGHT_SOURCE_DIR) / "assets";
    struct Case {
        const char* what;
        std::vector<const char*> assetFolders;  // below the temporary root
        const char* binary;                     // the binary's folder, below the root
        const char* expected;                   // below the root; empty: the source tree's
    } cases[] = {
        {"installed under a prefix", {"usr/share/dashlight"}, "usr/bin", "usr/share/dashlight"},
        {"installed beats a checkout around it",
         {"usr/share/dashlight", "assets"},
         "usr/bin",
         "usr/share/dashlight"},
        {"a build folder in a checkout", {"checkout/assets"}, "checkout/build/release", "checkout/assets"},
        {"a benchmark folder one deeper",
         {"checkout/assets"},
         "checkout/build/release/bench",
         "checkout/assets"},
        {"a share folder without the scene list", {}, "usr/bin", ""},
        {"too far above the binary", {"assets"}, "a/b/c/d/e", ""},
    };
    for (const Case& c : cases) {
        Tree t;
        for (const char* a : c.assetFolders) t.assets(a);
        fs::create_directories(t.root / "usr/share/dashlight");  // present but empty unless listed
        fs::create_directories(t.root / c.binary);
        fs::path expected = *c.expected ? t.root / c.expected : sourceTree;
        EXPECT_EQ(dashlight::findAssetsFolderFrom(t.root / c.binary), expected) << c.what;
    }
    EXPECT_EQ(dashlight::findAssetsFolderFrom({}), sourceTree) << "no binary folder known";
}
