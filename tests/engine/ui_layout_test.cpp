/*
 * Checks the arithmetic that turns anchors, pivots, offsets and scales into rectangles.
 * UIRect::place is tested by itself first, with y pointing up, from a parent rectangle and a
 * widget's settings. Then comes the choice of canvas scale, and last the whole path: layout()
 * walks a canvas for a given window size and leaves each widget a screenRect in window units with
 * y down. Because layout() stores these results, the fixture tests change settings first, call it,
 * and read the rectangles after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// Compares within a thousandth of a unit, because the results come from float products.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.w, w, 1e-3);
    EXPECT_NEAR(r.h, h, 1e-3);
}

TEST(UIRect, AnchorsAndPivotsPlaceTheRect) {
    // The parent is 400 x 200 with its bottom-left corner at (100, 50).
    const Rect parent{100, 50, 400, 200};
    // In "stretched with margins" the anchors span the whole 400 x 200 parent and the size is
    // added to that, giving 380 x 190. The centre pivot splits the difference evenly, so the
    // corner is at (100 + 10, 50 + 5). In "top-left corner" the anchor is at (100, 250) and the
    // offset moves the rect's top-left to (110, 240). Its bottom is 30 lower, at 210.
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        Rect expect;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {80, 30}, {110, 210, 80, 30}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 20}, {435, 55, 60, 20}},
        {"pivot off the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {50, 50}, {300, 150, 50, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"stretched across, fixed height at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {0, 40}, {100, 202, 400, 40}},
        {"anchors spanning the left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {4, 0}, {0, 0}, {104, 50, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(UIRect::place(parent, c.aMin, c.aMax, c.pivot, c.pos, c.size), c.expect.x, c.expect.y, c.expect.w,
                   c.expect.h);
    }
}

TEST(UIRect, StretchHelperLeavesTheMargins) {
    World w;
    UIRect& r = UIRect::of(*w.createObject("R"));
    // The margins run left, bottom, right, top: the width is 200 - 10 - 30 = 160 and the height
    // 100 - 20 - 40 = 40.
    r.stretch(10, 20, 30, 40);
    expectRect(r.place({0, 0, 200, 100}), 10, 20, 160, 40);
}

TEST(Canvas, ScaleFollowsWidthHeightOrABlend) {
    World w;
    auto* c = w.createObject("Canvas")->addComponent<Canvas>();
    c->referenceResolution = {1080, 1920};
    const Vec2 landscape{1280, 720};
    c->matchWidthOrHeight = 0;
    EXPECT_NEAR(c->scaleFor(landscape), 1280.0f / 1080, 1e-4);
    c->matchWidthOrHeight = 1;
    EXPECT_NEAR(c->scaleFor(landscape), 720.0f / 1920, 1e-4);
    // Halfway is the geometric mean, so a square-ish change of aspect stays even-handed.
    c->matchWidthOrHeight = 0.5f;
    // The two ratios are about 1.185 and 0.375, so their geometric mean is about 0.667, where a
    // plain average would give 0.78.
    EXPECT_NEAR(c->scaleFor(landscape), std::sqrt((1280.0f / 1080) * (720.0f / 1920)), 1e-4);
    Vec2 size = c->sizeFor(landscape);
    EXPECT_NEAR(size.x * c->scaleFor(landscape), 1280, 1e-2);
    // With this off the reference resolution and the blend no longer count, and scaleFactor is the
    // scale whatever the window.
    c->scaleWithScreen = false;
    c->scaleFactor = 2;
    EXPECT_FLOAT_EQ(c->scaleFor(landscape), 2);
}

// A canvas at half scale over an 800 x 600 window, so canvas units are easy to follow.
struct CanvasFixture : ::testing::Test {
    World w;
    Canvas* canvas = nullptr;
    const Vec2 window{800, 600};
    void SetUp() override {
        canvas = w.createObject("Canvas")->addComponent<Canvas>();
        canvas->scaleWithScreen = false;
        canvas->scaleFactor = 0.5f;  // the canvas is 1600 x 1200 units
    }
    // The anchor point serves as the pivot too, so a widget anchored at a corner lies inside its
    // parent with that same corner at the offset given.
    GameObject* widget(GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* o = w.createObject("W", parent ? parent : &canvas->gameObject());
        UIRect::of(*o).anchorAt(anchor, pos, size);
        o->addComponent<Image>();
        return o;
    }
};

TEST_F(CanvasFixture, ScreenRectsAreInWindowUnitsWithYDown) {
    GameObject* topLeft = widget(nullptr, {0, 1}, {100, -100}, {200, 100});
    GameObject* child = widget(topLeft, {1, 0}, {0, 0}, {40, 40});  // pivot at its parent's bottom-right
    canvas->layout(window);
    // The widget's top-left is 100 units in from the canvas's left and top, which is 50 window
    // units at half scale, and 200 x 100 units become 100 x 50. Its bottom-right is then at (150,
    // 100), and the 20 x 20 child ends there, starting at (130, 80).
    expectRect(topLeft->getComponent<UIRect>()->screenRect(), 50, 50, 100, 50);
    expectRect(child->getComponent<UIRect>()->screenRect(), 130, 80, 20, 20);
    EXPECT_FLOAT_EQ(child->getComponent<UIRect>()->unitScale().x, 0.5f);
    Vec2 back = canvas->screenToCanvas(canvas->canvasToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}

TEST_F(CanvasFixture, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    GameObject* box = widget(nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});  // centred: window (300..500, 250..350)
    GameObject* inner = widget(box, {0, 0}, {0, 0}, {100, 100});
    UIRect::of(*inner).pivot = {0, 0};
    box->transform().setLocalScale({2, 2, 1});
    canvas->layout(window);
    // Doubling about the centre (400, 300) turns 200 x 100 window units into 400 x 200, so the box
    // now runs from 200 to 600 across and 200 to 400 down.
    expectRect(box->getComponent<UIRect>()->screenRect(), 200, 200, 400, 200);
    // The child keeps its place in the parent's corner and doubles with it.
    expectRect(inner->getComponent<UIRect>()->screenRect(), 200, 300, 100, 100);
    // The canvas scale and the parent's scale multiply: 0.5 x 2 = 1.
    EXPECT_FLOAT_EQ(inner->getComponent<UIRect>()->unitScale().y, 1.0f);
}

}  // namespace
