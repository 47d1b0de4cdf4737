// A real window: its size, resizing, orientation and F11 fullscreen. The tests run on SDL's dummy
// video driver, so the outer test starts this same test binary again under Xvfb, where the inner
// test (which skips everywhere else) opens the window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

void pressKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

// Pumps events until the window settles (the X server answers asynchronously).
void settle(Display& d, Input& in) {
    for (int i = 0; i < 30; ++i) {
        d.pumpEvents(in);
        SDL_Delay(10);
    }
}

TEST(WindowDisplay, SizeOrientationAndFullscreen) {
    if (!std::getenv("DASHLIGHT_WINDOW_TEST")) GTEST_SKIP() << "runs under Xvfb, started by WindowDisplay.UnderXvfb";
    Context ctx;
    Display d(ctx);
    DisplayOptions o;
    o.width = 900;
    o.height = 600;
    o.audio = false;
    std::string err;
    ASSERT_TRUE(d.open(o, &err)) << err;
    World w;
    Input& in = w.input();
    settle(d, in);
    EXPECT_EQ(d.windowSize(), Vec2(900, 600));
    EXPECT_EQ(d.drawableSize(), Vec2(900, 600));  // Xvfb has no high-density scaling
    EXPECT_EQ(d.orientation(), ScreenOrientation::LandscapeLeft);

    d.resize(500, 800);
    settle(d, in);
    EXPECT_EQ(d.windowSize(), Vec2(500, 800));
    EXPECT_EQ(ctx.screen().size(), Vec2(500, 800));
    EXPECT_EQ(d.orientation(), ScreenOrientation::Portrait);

    pressKey(SDLK_F11);
    settle(d, in);
    // Fullscreen on the desktop: the whole 1600x1000 screen the outer test asked Xvfb for.
    EXPECT_EQ(d.windowSize(), Vec2(1600, 1000));
    EXPECT_EQ(d.orientation(), ScreenOrientation::LandscapeLeft);
    w.frame(1.0 / 60);
    d.render(w);
    std::vector<uint32_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(d.readPixels(px, pw, ph, &err)) << err;
    EXPECT_EQ(pw, 1600);
    EXPECT_EQ(ph, 1000);

    pressKey(SDLK_F11);
    settle(d, in);
    EXPECT_EQ(d.windowSize(), Vec2(500, 800));
    EXPECT_EQ(d.orientation(), ScreenOrientation::Portrait);
}

TEST(WindowDisplay, UnderXvfb) {
    if (std::getenv("DASHLIGHT_WINDOW_TEST")) GTEST_SKIP() << "this is the inner run";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps --test installs it)";
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string log = "/tmp/dashlight-window-test-" + std::to_string(::getpid()) + ".log";
    std::string cmd = "env -u SDL_VIDEODRIVER DASHLIGHT_WINDOW_TEST=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n 160 -s "
                      "'-screen 0 1600x1000x24' " + std::string(DASHLIGHT_EMULATOR) + " '" +
                      std::string(self) + "' --gtest_filter=WindowDisplay.SizeOrientationAndFullscreen > " + log +
                      " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    EXPECT_EQ(rc, 0) << output;
}

}  // namespace
