// The dashlight binary draws the demo scene and saves its screenshot: headless at the size asked
// for, and in a real window under Xvfb.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// An assets folder with the game's data and, as its only scene, the presentation demo. The languages
// stay out: their keys are the texts of the game's scenes, which this folder does not hold.
fs::path demoAssets() {
    fs::path dir = fs::temp_directory_path() / ("dashlight-demo-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::path src = fs::path(DASHLIGHT_SOURCE_DIR) / "assets";
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "scenes" && e.path().filename() != "data")
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(src / "data"))
        if (e.path().filename() != "languages.json")
            fs::create_symlink(e.path(), dir / "data" / e.path().filename());
    fs::copy(fs::path(DASHLIGHT_SOURCE_DIR) / "tests/engine/data/presentation/scenes", dir / "scenes",
             fs::copy_options::recursive);
    return dir;
}

struct Shot {
    int width = 0, height = 0;
    size_t colours = 0;
};

Shot readShot(const fs::path& file) {
    Shot s;
    SDL_Surface* png = IMG_Load(file.c_str());
    if (!png) return s;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    if (!argb) return s;
    s.width = argb->w;
    s.height = argb->h;
    std::set<uint32_t> seen;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            seen.insert(static_cast<const uint32_t*>(argb->pixels)[static_cast<size_t>(y) * argb->pitch / 4 + x]);
    SDL_FreeSurface(argb);
    s.colours = seen.size();
    return s;
}

struct RunCase {
    const char* name;
    bool window;
    int width, height;
};

class ScreenshotRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ScreenshotRun, SavesAPngWithRealContent) {
    const RunCase c = GetParam();
    if (c.window && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps --test installs it)";
    fs::path assets = demoAssets();
    fs::path shot = assets.parent_path() / (std::string("dashlight-") + c.name + "-" + std::to_string(::getpid()) + ".png");
    fs::remove(shot);
    std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    // A data folder of its own: the user's folder may be in use by a running copy.
    fs::path data =
        assets.parent_path() / (std::string("dashlight-data-") + c.name + "-" + std::to_string(::getpid()));
    std::string args = " --assets '" + assets.string() + "' --data-dir '" + data.string() + "' --size " +
                       size + " --frames 40 --at-frame 30 --screenshot '" + shot.string() +
                       "' --quiet > /dev/null";
    // The tests run with SDL's dummy video driver; the window needs the real one. Sound stays on
    // the dummy driver: the machine may have no sound card. The X and GL libraries keep a few
    // allocations to the end of the process, which a sanitizer build would report as ours. Each Xvfb test looks for a free
    // display from its own number up, so two starting together don't race for the same one.
    std::string cmd = c.window ? "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n 120 -s '-screen 0 1920x1400x24' '" +
                                     std::string(DASHLIGHT_BINARY) + "'" + args
                               : "'" + std::string(DASHLIGHT_BINARY) + "' --headless" + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Shot s = readShot(shot);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    // Not one flat colour: the demo's glows alone give thousands.
    EXPECT_GT(s.colours, 1000u);
    fs::remove(shot);
    fs::remove_all(assets);
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreenshotRun,
                         ::testing::Values(RunCase{"window", true, 1280, 720}, RunCase{"headless", false, 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
