// The headless screen (sizes, orientation), every presentation component from scene data, fills and
// the font's error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_types.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "ui/font_library.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"
#include "game/art/game_sprites.h"

using namespace engine;
using nlohmann::json;

namespace {

TEST(Display, OrientationFollowsTheShapeOfTheSurface) {
    // The platform's values.
    EXPECT_EQ(static_cast<int>(ScreenOrientation::Portrait), 1);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::PortraitUpsideDown), 2);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::LandscapeLeft), 3);
    EXPECT_EQ(static_cast<int>(ScreenOrientation::LandscapeRight), 4);
    Context ctx;
    Display d(ctx);
    std::string err;
    ASSERT_TRUE(d.open(DisplayOptions::headlessAt(720, 1280), &err)) << err;
    EXPECT_EQ(d.orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(d.windowSize(), Vec2(720, 1280));
    // Opening the display also writes its size to the screen held by the context, which is where
    // other code reads it.
    EXPECT_EQ(ctx.screen().size(), Vec2(720, 1280));
    d.resize(1280, 720);
    EXPECT_EQ(d.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(d.drawableSize(), Vec2(1280, 720));
    d.resize(500, 500);  // square counts as landscape
    EXPECT_EQ(d.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(PresentationTypes, EveryComponentLoadsFromSceneData) {
    // Makes the component type names used in the scene data known to the loader. It takes no
    // world, and the second world below relies on the same call.
    registerPresentationTypes();
    World w;
    // The data mixes the accepted spellings on purpose: colours as hex strings or number arrays,
    // and line points with two or three coordinates. Nested children are later found by
    // slash-separated paths such as "Canvas/Play/Label".
    w.scenes().registerScene(0, "All", json::parse(R"({"name": "All", "objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": "#102030"},
        {"type": "AudioListener"},
        {"type": "AudioSource", "clip": "Low Tension", "group": "Low Tension", "loop": true, "volume": 0.5}]},
      {"name": "Glow", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/glow", "color": [1, 0.5, 0, 0.8], "additive": true,
         "sortingLayer": "Foreground", "orderInLayer": 4, "size": [2, 2]}]},
      {"name": "Line", "components": [
        {"type": "LineRenderer", "points": [[0, 0], [1, 2, 0]], "width": 0.2, "endWidth": 0.05,
         "startColor": "#ff0000", "endColor": "#0000ff", "loop": false}]},
      {"name": "Burst", "components": [
        {"type": "ParticleBurst", "count": 9, "speedMin": 1, "speedMax": 2, "lifetimeMin": 0.2,
         "lifetimeMax": 0.4, "startSize": 0.5, "endSize": 0.1, "startColor": "#ffffff",
         "endColor": "#ffffff00", "emitOnEnable": false}]},
      {"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "sortingOrder": 2}],
       "children": [
        {"name": "Bar", "components": [
          {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -10], "sizeDelta": [-40, 30]},
          {"type": "Image", "sprite": "sprites/bar", "imageType": "Filled", "fillMethod": "Radial360",
           "fillAmount": 0.25, "fillOrigin": 2, "color": "#00ffff"}]},
        {"name": "Play", "components": [
          {"type": "Image", "sprite": "sprites/disc"},
          {"type": "Button", "interactable": false, "pressedSprite": "sprites/ring", "targetGraphic": "Canvas/Play"}],
         "children": [{"name": "Label", "components": [
          {"type": "Text", "text": "Play", "fontSize": 48, "bold": true, "alignment": "MiddleCenter"}]}]},
        {"name": "Name", "components": [
          {"type": "InputField", "characterLimit": 5, "text": "Ångström", "textComponent": "Canvas/Name/Text"}],
         "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}
    ]})"));
    w.scenes().loadScene(0);
    // Stops here on a failed load, since the lookups below use their results unchecked. The
    // message is evaluated only on failure, when there is a first error to index.
    ASSERT_FALSE(w.scenes().failed()) << w.scenes().loadErrors()[0];
    EXPECT_FLOAT_EQ(Camera::main(w)->orthographicSize, 7.5f);
    auto* src = w.find("Camera")->getComponent<AudioSource>();
    EXPECT_EQ(src->group, "Low Tension");
    EXPECT_TRUE(src->loop);
    auto* glow = w.find("Glow")->getComponent<SpriteRenderer>();
    EXPECT_EQ(glow->sprite.path, "sprites/glow");
    EXPECT_TRUE(glow->additive);
    EXPECT_EQ(glow->orderInLayer, 4);
    EXPECT_EQ(glow->sortingLayer, "Foreground");
    auto* line = w.find("Line")->getComponent<LineRenderer>();
    ASSERT_EQ(line->points.size(), 2u);
    // A hex colour with six digits gets full alpha: "#0000ff" reads as (0, 0, 1, 1).
    EXPECT_EQ(line->endColor, Color(0, 0, 1, 1));
    EXPECT_EQ(w.find("Burst")->getComponent<ParticleBurst>()->count, 9);
    auto* bar = w.find("Canvas/Bar")->getComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(w.find("Canvas/Bar")->getComponent<UIRect>()->pivot, Vec2(0.5f, 1));
    auto* play = w.find("Canvas/Play")->getComponent<Button>();
    EXPECT_FALSE(play->interactable);
    // The button's targetGraphic is a path in the data. It resolves to the Image on the object at
    // that path, here the button's own object.
    EXPECT_EQ(play->target(), w.find("Canvas/Play")->getComponent<Image>());
    EXPECT_EQ(w.find("Canvas/Play/Label")->getComponent<Text>()->alignment, TextAlign::MiddleCenter);
    auto* field = w.find("Canvas/Name")->getComponent<InputField>();
    // "Å" takes two bytes in UTF-8, so a limit of five bytes would have stopped at "Ångs". Five
    // code points reach the "t".
    EXPECT_EQ(field->text(), "Ångst");  // the limit counts code points
    // The shortened text also reaches the Text component named by textComponent, although that
    // object is a child listed after the field in the data.
    EXPECT_EQ(w.find("Canvas/Name/Text")->getComponent<Text>()->text, "Ångst");

    // A wrong value names the file, the path and what was expected.
    World bad;
    // A world of its own keeps this failure apart from the scene loaded above.
    bad.scenes().registerScene(0, "Bad", json::parse(R"({"name": "Bad", "objects": [
      {"name": "I", "components": [{"type": "Image", "fillMethod": "Sideways"}]}]})"));
    bad.scenes().loadScene(0);
    ASSERT_TRUE(bad.scenes().failed());
    // The path points into the JSON by index: the first object, then its first component.
    EXPECT_NE(bad.scenes().loadErrors()[0].find("/objects/0/components/0"), std::string::npos)
        << bad.scenes().loadErrors()[0];
    // The message has to list the accepted values. Radial360 does not occur in the data, so it can
    // only come from that list.
    EXPECT_NE(bad.scenes().loadErrors()[0].find("Radial360"), std::string::npos) << bad.scenes().loadErrors()[0];
}

// Records what an image asks to be painted.
struct Recorder : UIPainter {
    // These keep only the latest call, while the counters below add up over every draw. A test
    // that checks a count therefore starts with a new Recorder.
    Rect rect, uv;
    std::vector<Vec2> polygon;
    int sprites = 0, slices = 0;
    void fillSprite(const SpriteImage*, const Rect& r, const Rect& u, Color, bool) override {
        rect = r;
        uv = u;
        ++sprites;
    }
    void fillSliced(const SpriteImage&, const Rect& r, float, Color, bool) override {
        rect = r;
        ++slices;
    }
    void fillPolygon(const SpriteImage*, const Vec2* pts, const Vec2*, int n, Color, bool) override {
        // Copies the points, so the test can look at them after the caller's array is gone.
        polygon.assign(pts, pts + n);
    }
    void drawText(const TextRun&) override {}
};

// Sets up one filled image, 200 by 100, on a canvas already laid out. The tests change only the
// fill settings and then draw straight into a Recorder.
struct FillFixture : ::testing::Test {
    World w;
    Image* img = nullptr;
    void SetUp() override {
        // The image names its sprite by path, so the world's sprite library has to hold the game
        // sprites before anything is drawn.
        dashlight::registerGameSprites(w.context().sprites());
        auto* c = w.createObject("Canvas")->addComponent<Canvas>();
        // Without scaling, one canvas unit is one window pixel, and the expected numbers can be
        // read straight from the rectangle.
        c->scaleWithScreen = false;
        GameObject* o = w.createObject("Fill", &c->gameObject());
        // Canvas y runs up from the bottom and window y runs down from the top. The lower edge at
        // 100 in a window 600 high becomes 500, and the upper edge at 200 becomes 400.
        UIRect::of(*o).anchorAt({0, 0}, {100, 100}, {200, 100});  // window rect x 100..300, y 400..500
        img = o->addComponent<Image>();
        img->sprite = {"sprites/disc"};
        img->type = ImageType::Filled;
        // Layout follows the anchoring because it turns the rectangle into window coordinates. No
        // test moves the rectangle later, so none needs a second layout.
        c->layout({800, 600});
    }
};

// The fill method is left unset here, so this also pins down the default: horizontal, starting
// from the left.
TEST_F(FillFixture, HorizontalFillShowsThatShareFromItsOrigin) {
    Recorder r;
    // A quarter of 200 is 50 pixels. The texture width is cut by the same share, so the picture is
    // cropped rather than squeezed.
    img->fillAmount = 0.25f;
    img->draw(r);
    EXPECT_FLOAT_EQ(r.rect.x, 100);
    EXPECT_FLOAT_EQ(r.rect.w, 50);
    EXPECT_FLOAT_EQ(r.uv.w, 0.25f);
    img->fillOrigin = 1;  // from the right
    img->draw(r);
    // The right edge is at 300, so the last quarter starts at 300 - 50 = 250, and its texture part
    // starts at 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(r.rect.x, 250);
    EXPECT_FLOAT_EQ(r.uv.x, 0.75f);
    Recorder none;
    img->fillAmount = 0;
    img->draw(none);
    // An amount of zero makes no sprite call at all, rather than one with an empty rectangle.
    EXPECT_EQ(none.sprites, 0);
}

TEST_F(FillFixture, RadialFillSweepsClockwiseFromTheTop) {
    Recorder r;
    img->fillMethod = FillMethod::Radial360;
    // For a radial fill, origin 2 is the top, as the polygon's first edge shows below.
    img->fillOrigin = 2;
    img->fillAmount = 0.25f;
    img->draw(r);
    // A filled area needs at least three corners, and the checks below index into the list.
    ASSERT_GE(r.polygon.size(), 3u);
    // A quarter clockwise from the top is the top-right quarter: x right of the centre, y above it.
    const Vec2 centre{200, 450};
    // The polygon is a fan: the centre comes first, then the outline in sweep order. Element 1 is
    // thus where the sweep starts and the last element where it ends.
    EXPECT_EQ(r.polygon[0], centre);
    for (Vec2 p : r.polygon) {
        EXPECT_GE(p.x, centre.x - 1e-3f);
        // Window y grows downwards, so a point above the centre has the smaller y.
        EXPECT_LE(p.y, centre.y + 1e-3f);
    }
    EXPECT_NEAR(r.polygon[1].x, 200, 1e-3);  // starts at the top centre
    EXPECT_NEAR(r.polygon.back().y, 450, 1e-3);  // ends at the right centre
    Recorder full;
    img->fillAmount = 1;
    img->draw(full);
    // A full circle skips the polygon and is painted as one plain sprite.
    EXPECT_EQ(full.sprites, 1);
}

TEST(FontLibrary, AMissingFontSaysWhatToInstall) {
    FontLibrary fonts;
    fonts.setPaths("/nonexistent/DejaVuSans.ttf");
    // A missing font gives null instead of throwing, and the reason is then read from error().
    EXPECT_EQ(fonts.font(20, false), nullptr);
    EXPECT_NE(fonts.error().find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << fonts.error();
    EXPECT_NE(fonts.error().find("fonts-dejavu-core"), std::string::npos) << fonts.error();
    // Empty paths go back to the default fonts, so the rest of the test needs those installed. The
    // earlier failure must not stick once the paths change.
    fonts.setPaths({});
    EXPECT_NE(fonts.font(20, false), nullptr) << fonts.error();
    EXPECT_NE(fonts.font(20, true), nullptr) << fonts.error();
    EXPECT_GT(fonts.measure("Dashlight", 20, false).x, 40);
}

}  // namespace
