/*
 * Opens font faces through SDL_ttf on first request and caches them by pixel size and weight. font
 * starts the library, chooses a path and opens the file; measure and available both go through it.
 * The cached fonts belong to this object and are closed by setPaths and the destructor, so a
 * pointer from font must not be kept past either.
 */
#include "ui/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/log.h"

namespace engine {

namespace {
const char* kSystemRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSystemBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

FontLibrary::~FontLibrary() { closeAll(); }

void FontLibrary::closeAll() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

void FontLibrary::setPaths(std::filesystem::path regular, std::filesystem::path bold) {
    closeAll();
    regular_ = std::move(regular);
    bold_ = std::move(bold);
    // Lets a failure with the new paths be logged again.
    reported_ = false;
    error_.clear();
}

std::filesystem::path FontLibrary::regularPath() const {
    if (!regular_.empty()) return regular_;
    if (const char* env = std::getenv("DASHLIGHT_FONT"); env && *env) return env;
    return kSystemRegular;
}

std::filesystem::path FontLibrary::boldPath() const {
    // An explicit regular path also rules out the environment and system faces for bold text.
    if (!regular_.empty()) return bold_.empty() ? regular_ : bold_;
    if (const char* env = std::getenv("DASHLIGHT_FONT"); env && *env) {
        std::filesystem::path p(env);
        // For /fonts/Foo.ttf this looks for /fonts/Foo-Bold.ttf, and the given file serves both
        // weights if that does not exist.
        std::filesystem::path b = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
        return std::filesystem::exists(b) ? b : p;
    }
    return std::filesystem::exists(kSystemBold) ? std::filesystem::path(kSystemBold) : std::filesystem::path(kSystemRegular);
}

bool FontLibrary::init() {
    if (!triedInit_) {
        // Set before the attempt, so a failed start is not retried.
        triedInit_ = true;
        ttfReady_ = TTF_WasInit() || TTF_Init() == 0;
        if (!ttfReady_) error_ = std::string("text: SDL_ttf failed to start: ") + TTF_GetError();
    }
    return ttfReady_;
}

TTF_Font* FontLibrary::font(int px, bool bold) {
    if (!init()) return nullptr;
    // Clamped before the key is made, so sizes 2 and 4 share one entry.
    px = std::clamp(px, 4, 512);
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::filesystem::path path = bold ? boldPath() : regularPath();
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
        error_ = "text: cannot open the font " + path.string() + " (" + TTF_GetError() +
                 "); install fonts-dejavu-core or point DASHLIGHT_FONT at a .ttf file";
        if (!reported_) {
            reported_ = true;
            logError(error_);
        }
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // Null is stored too: a face that failed to open is not tried again until setPaths empties the
    // cache.
    fonts_[key] = f;
    return f;
}

bool FontLibrary::available() { return font(16, false) != nullptr; }

Vec2 FontLibrary::measure(std::string_view text, int px, bool bold) {
    TTF_Font* f = font(px, bold);
    if (!f) return {};
    // SDL_ttf reads up to a terminating zero, which a string_view does not guarantee.
    std::string s(text);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
