// The presentation demo: every piece of the presentation layer on a headless screen, in landscape
// and portrait, and the component that shows it from scene data.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/render/display.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_setup.h"
#include "game/art/game_sprites.h"
#include "game/ui/presentation_demo.h"

using namespace engine;
using dashlight::PresentationDemo;
using dashlight::registerGameSprites;

namespace {

// Runs the demo scene on a headless surface and keeps its screenshot for people to look at
// (demo-WxH.png beside the test binary).
class DemoScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DemoScreenshot, ShowsEverythingAndSavesAPng) {
    auto [width, height] = GetParam();
    World w;
    Display d(w.context());
    std::string err;
    ASSERT_TRUE(d.open(DisplayOptions::headlessAt(width, height), &err)) << err;
    registerGameSprites(w.context().sprites());
    w.onRender = [&] { d.render(w); };
    w.createObject("Demo")->addComponent<PresentationDemo>();
    for (int i = 0; i < 20; ++i) w.frame(1.0 / 60);

    EXPECT_FALSE(w.findAll<SpriteRenderer>().empty());
    EXPECT_FALSE(w.findAll<LineRenderer>().empty());
    ASSERT_FALSE(w.findAll<ParticleBurst>().empty());
    EXPECT_GT(w.findAll<ParticleBurst>()[0]->aliveCount(), 0u);
    for (auto* t : w.findAll<Text>()) EXPECT_FALSE(t->text.empty() && !t->showCaret);
    EXPECT_FALSE(w.findAll<Button>().empty());
    EXPECT_FALSE(w.findAll<InputField>().empty());

    std::string file = "demo-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    ASSERT_TRUE(d.saveScreenshot(file, &err)) << err;
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, width);
    EXPECT_EQ(argb->h, height);
    std::set<uint32_t> colours;
    size_t white = 0;
    for (int y = 0; y < argb->h; y += 2)
        for (int x = 0; x < argb->w; x += 2) {
            uint32_t p =
                static_cast<const uint32_t*>(argb->pixels)[static_cast<size_t>(y) * argb->pitch / 4 + x];
            colours.insert(p);
            white += (p & 0xFFFFFF) == 0xFFFFFF;
        }
    SDL_FreeSurface(argb);
    // Glows, gradients and text: thousands of colours, and the white of the text and the figure.
    EXPECT_GT(colours.size(), 2000u);
    EXPECT_GT(white, 500u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoScreenshot,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)));

// Scene files name it like any other component.
TEST(PresentationDemo, LoadsFromSceneData) {
    dashlight::registerAllTypes();
    World w;
    w.scenes().registerScene(0, "Demo", nlohmann::json::parse(R"({"name": "Demo", "objects": [
      {"name": "Demo", "active": false, "components": [{"type": "PresentationDemo"}]}]})"));
    w.scenes().loadScene(0);
    EXPECT_FALSE(w.scenes().failed()) << w.scenes().loadErrors()[0];
}

}  // namespace
