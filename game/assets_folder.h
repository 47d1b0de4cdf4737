#pragma once
// Where the game's assets are when nobody says: next to the binary in an installed copy
// (PREFIX/bin/dashlight finds PREFIX/share/dashlight), or the checkout a build folder sits in.
#include <filesystem>

namespace dashlight {

// The assets folder, in this order: the DASHLIGHT_ASSETS environment variable; the installed layout
// relative to the running binary; an assets folder of the source tree above the binary's folder (a
// build folder inside a checkout); the source tree this binary was built from. A folder counts only
// when it holds scenes/scenes.json.
std::filesystem::path findAssetsFolder();

// The same search from a given binary folder, without the environment (tests).
std::filesystem::path findAssetsFolderFrom(const std::filesystem::path& binaryFolder);

}  // namespace dashlight
