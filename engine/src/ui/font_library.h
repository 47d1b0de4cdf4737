#pragma once
// DejaVu Sans (regular and bold) through SDL2_ttf, opened once per pixel size. The font file comes
// from setPaths, else DASHLIGHT_FONT (the regular face; a "-Bold" file beside it is the bold one),
// else the system's fonts-dejavu-core files. A missing font is logged once, clearly, and text is
// then simply not drawn.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when no font can be opened (the reason is in error()).
    TTF_Font* font(int pixelSize, bool bold);
    bool available();
    const std::string& error() const { return error_; }

    // Overrides where the faces are read from (an empty bold path uses the regular face).
    void setPaths(std::filesystem::path regular, std::filesystem::path bold = {});
    std::filesystem::path regularPath() const;
    std::filesystem::path boldPath() const;

    // Size of a single line of text in pixels at pixelSize.
    Vec2 measure(std::string_view text, int pixelSize, bool bold);

private:
    bool init();
    void closeAll();
    std::filesystem::path regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::string error_;
    bool triedInit_ = false, ttfReady_ = false, reported_ = false;
};

}  // namespace engine
