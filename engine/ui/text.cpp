/*
 * Measures a label with the shared font library and passes its full text to the painter as a
 * single run.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/font_library.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Vec2 Text::preferredSize() const {
    int px = static_cast<int>(std::lround(fontSize));
    // A size such as 0.4 rounds to 0; returning here avoids dividing by it below.
    if (px <= 0) return {};
    Vec2 m = FontLibrary::instance().measure(text, px, bold);
    // Size 7.5 is measured at 8, so a width of 32 scales back to 30.
    float k = fontSize / static_cast<float>(px);
    return {m.x * k, m.y * k};
}

void Text::draw(UIPainter& painter) {
    if ((text.empty() && !showCaret) || color.a <= 0 || fontSize <= 0) return;
    const UIRect& r = rect();
    TextRun run;
    run.text = text;
    run.size = fontSize * r.unitScale().y;
    run.bold = bold;
    run.wrap = wrap;
    run.rect = r.screenRect();
    run.align = alignment;
    run.color = color;
    run.caret = showCaret;
    painter.drawText(run);
}

}  // namespace engine
