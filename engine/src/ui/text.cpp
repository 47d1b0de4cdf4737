/*
 * Measures a label and hands it to the painter, shortening a single line that is too wide so that
 * it ends in an ellipsis. draw() gets the string from shownText(), which keeps its last result in
 * the fit fields; drawing again with the same text, size and width then needs no measuring.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/context.h"
#include "ui/font_library.h"
#include "engine/ui/ui_rect.h"
#include "ui/utf8.h"

namespace engine {

Vec2 Text::preferredSize() const {
    return preferredSize(context().fonts());
}

Vec2 Text::preferredSize(FontLibrary& fonts) const {
    int px = static_cast<int>(std::lround(fontSize));
    if (px <= 0) return {};
    Vec2 m = fonts.measure(text, px, bold);
    // Fonts are measured at whole pixel sizes, then scaled back: size 12.4 measures at 12, so a
    // width of 60 becomes 62.
    float k = fontSize / static_cast<float>(px);
    return {m.x * k, m.y * k};
}

std::string Text::shownText(float pixelSize, float maxWidth) const {
    return shownText(pixelSize, maxWidth, context().fonts());
}

std::string Text::shownText(float pixelSize, float maxWidth, FontLibrary& fonts) const {
    // A field being edited shows its whole text, and wrapped or multi-line text is not cut.
    if (!ellipsis || editing || wrap || text.empty() || text.find('\n') != std::string::npos) return text;
    if (text == fitKey_ && pixelSize == fitSize_ && maxWidth == fitWidth_) return fitShown_;
    const int px = static_cast<int>(std::lround(pixelSize));
    std::string shown = text;
    if (px > 0 && fonts.measure(text, px, bold).x > maxWidth) {
        static const std::string dots = "\xE2\x80\xA6";  // …
        // The full text is known not to fit, so one code point goes before the first measurement.
        // Trailing spaces go too, so "Play now" can become "Play…". If nothing fits, the dots
        // alone remain.
        do {
            utf8::popBack(shown);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        } while (!shown.empty() && fonts.measure(shown + dots, px, bold).x > maxWidth);
        shown += dots;
    }
    fitKey_ = text;
    fitSize_ = pixelSize;
    fitWidth_ = maxWidth;
    fitShown_ = shown;
    return shown;
}

void Text::draw(UIPainter& painter) {
    if ((text.empty() && !showCaret) || color.a <= 0 || fontSize <= 0) return;
    const UIRect& r = rect();
    TextRun run;
    run.size = fontSize * r.unitScale().y;
    const std::string shown = shownText(run.size, r.screenRect().w);
    run.text = shown;
    run.bold = bold;
    run.wrap = wrap;
    run.rect = r.screenRect();
    run.align = alignment;
    run.color = color;
    run.caret = showCaret;
    painter.drawText(run);
}

}  // namespace engine
