/*
 * Tries the likely places in turn and takes the first that passes the scene-list test; the source
 * path fixed at build time is the last resort and is returned untested.
 */
#include "game/assets_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#ifndef DASHLIGHT_INSTALLED_ASSETS
// Relative to the binary's folder; an absolute path would replace that folder when joined.
#define DASHLIGHT_INSTALLED_ASSETS "../share/dashlight"
#endif

namespace dashlight {

namespace {

bool holdsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scenes" / "scenes.json", ec);
}

std::filesystem::path binaryFolder() {
    // SDL answers without being started, and knows the platform's way (/proc/self/exe on Linux).
    std::filesystem::path folder;
    // SDL hands over the string, so it is copied, then freed. On null the folder stays empty and
    // the search goes straight to the source tree.
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

}  // namespace

std::filesystem::path findAssetsFolderFrom(const std::filesystem::path& binaryFolder) {
    if (!binaryFolder.empty()) {
        std::filesystem::path installed = (binaryFolder / DASHLIGHT_INSTALLED_ASSETS).lexically_normal();
        if (holdsAssets(installed)) return installed;
        // Build folders sit a few levels inside the checkout: build/release/, build/release/bench/.
        std::filesystem::path up = binaryFolder.lexically_normal();
        // From /c/build/release/ the four tries are that path, the same without its final slash,
        // /c/build and /c.
        for (int level = 0; level < 4 && !up.empty(); ++level) {
            if (holdsAssets(up / "assets")) return up / "assets";
            if (up == up.parent_path()) break;
            up = up.parent_path();
        }
    }
    return std::filesystem::path(DASHLIGHT_SOURCE_DIR) / "assets";
}

std::filesystem::path findAssetsFolder() {
    // Taken as given, without the scene-list test; an empty value counts as unset.
    if (const char* env = std::getenv("DASHLIGHT_ASSETS"); env && *env) return env;
    return findAssetsFolderFrom(binaryFolder());
}

}  // namespace dashlight
