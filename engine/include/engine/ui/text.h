#pragma once
// A line (or, with wrap or newlines, a block) of UTF-8 text in DejaVu Sans. fontSize is in the
// widget's own units, so text scales with the canvas. Rendered strings are cached by the renderer,
// so unchanged text costs one lookup a frame. Labels don't catch taps unless asked to.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/ui_painter.h"

namespace engine {

DASHLIGHT_NAMED_ENUM_CODEC(TextAlign, "a text alignment such as \"MiddleCenter\"", "UpperLeft", "UpperCenter",
                           "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter",
                           "LowerRight");

class FontLibrary;

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    bool bold = false;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = false;
    // False for a placeholder that the code fills in (numbers, names): languages leave it alone.
    bool localize = true;
    // A one-line text too wide for its rect ends in "…" instead of running over its edges.
    bool ellipsis = false;
    // Set by an input field while it is being edited: the text shows whole, ellipsis or not.
    bool editing = false;

    Text() { raycastTarget = false; }

    static void fields(Fields<Text>& f) {
        f("text", &Text::text);
        f("fontSize", &Text::fontSize);
        f("bold", &Text::bold);
        f("alignment", &Text::alignment);
        f("wrap", &Text::wrap);
        f("localize", &Text::localize);
        f("ellipsis", &Text::ellipsis);
        graphicFields(f);
    }

    void setText(std::string t) { text = std::move(t); }
    // Width and height of the text on one line, in the widget's units, in the fonts of its world's
    // context (or of fonts, for a text measured without a world).
    Vec2 preferredSize() const;
    Vec2 preferredSize(FontLibrary& fonts) const;
    // A text cursor after the last character (input fields switch it on).
    bool showCaret = false;

    void draw(UIPainter& painter) override;
    // What draw shows: the text, or with ellipsis its longest start that fits maxWidth (screen
    // pixels, at pixelSize) followed by "…".
    std::string shownText(float pixelSize, float maxWidth) const;
    std::string shownText(float pixelSize, float maxWidth, FontLibrary& fonts) const;

private:
    // The last shortening, kept: labels change rarely and measuring every frame is not free.
    mutable std::string fitKey_, fitShown_;
    mutable float fitSize_ = 0, fitWidth_ = 0;
};

}  // namespace engine
