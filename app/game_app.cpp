#include "app/game_app.h"

#include <SDL.h>
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_clicks.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/display.h"
#include "game/game_setup.h"
#include "game/persistence/save_manager.h"
#include "game/player/auto_player.h"
#include "game/player/camera_follow.h"
#include "game/services/advertising.h"

namespace dashlight {

const char* gameVersion();

namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;
constexpr int kGuidedTutorialScene = 5;

std::string frameTimeText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", seconds);
    return text;
}

// From launch to the end of the first frame (drawn and shown), in milliseconds of wall time.
double firstFrameMs = 0;

void printSummary(engine::World& world, long frames) {
    nlohmann::ordered_json s;
    s["frames"] = frames;
    s["flavour"] = world.context().flavour().name();
    s["scene"] = world.scenes().activeScene();
    s["sceneLoads"] = world.scenes().history();
    s["errors"] = engine::Log::instance().errorCount();
    // The process's peak resident memory so far, in KiB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    s["peakMemoryKB"] = usage.ru_maxrss;
    s["firstFrameMs"] = std::round(firstFrameMs * 10) / 10;
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(engine::stateHash(world)));
    s["hash"] = hash;
    // The time spent drawing and showing frames, from the steady clock (not the virtual one).
    if (engine::Display* display = world.context().display()) {
        auto round2 = [](double v) { return std::round(v * 100) / 100; };
        engine::DrawTimes::Summary d = display->drawTimes().summary();
        s["draw"] = {{"renderer", d.frames > 0 ? display->rendererName() : std::string("none")},
                     {"frames", d.frames},
                     {"medianMs", round2(d.medianMs)},
                     {"p95Ms", round2(d.p95Ms)},
                     {"firstMedianMs", round2(d.firstMedianMs)},
                     {"lastMedianMs", round2(d.lastMedianMs)}};
    }
    addGameSummary(world, s);
    std::cout << s.dump() << std::endl;
}

}  // namespace

namespace {

void useHeadlessDrivers(const AppOptions& opt) {
    if (!opt.headless) return;
    // No window and no sound device: SDL's dummy drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Nobody hears a headless run: no music to synthesize before the first frame.
    engine::AudioDevice::setMusicEnabled(false);
}

// Settings that hold for the whole process, taken from the options before anything else runs.
void applyProcessOptions(const AppOptions& opt, engine::Log& log) {
    log.setTerminalLevel(opt.verbosity >= 2   ? engine::LogLevel::Debug
                         : opt.verbosity == 1 ? engine::LogLevel::Info
                                              : engine::LogLevel::Warning);
    if (opt.quiet) log.setEcho(false);
    engine::Random::global().setSeed(opt.seed);
}

// The local advertising backend of the run's context, as the command line asks.
void configureAdvertising(const AppOptions& opt, engine::Context& context) {
    auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::of(context));
    if (!ads) return;
    if (auto outcome = parseAdOutcome(opt.ads)) ads->setOutcome(*outcome);
    // Nobody is there to close a test advertisement in these runs.
    if (opt.headless || opt.autoplay) ads->setAutoClose(3.0);
    // This machine has no advertising network: a release build's requests fail to load as they
    // would off line, and only the development flavour shows the test advertisement.
    ads->setOffline(context.flavour().isRelease());
}

// A window run needs a display to open its window on.
bool displayFound(const AppOptions& opt) {
    if (opt.headless) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::cerr << "dashlight: no display found (DISPLAY is not set). Run with --headless to play "
                     "without a window, for example: dashlight --headless --frames 600"
                  << std::endl;
        return false;
    }
    return true;
}

// One running copy per data folder: a second one would write the same save from its own memory
// and undo the first one's progress. It stops here, before it touches any file there. Returns false
// when this copy must not start.
bool openDataFolder(const AppOptions& opt, engine::Log& log, engine::DataFolderLock& folderLock,
                    const engine::BuildFlavour& flavour, engine::DataFolder& dataFolder) {
    const std::filesystem::path& folder = dataFolder.path();
    std::string why;
    if (folderLock.acquire(folder, &why) == engine::DataFolderLock::Result::InUse) {
        std::string text = why +
                           ". This copy does not start; close the other one, or give this one another "
                           "--data-dir.";
        std::cerr << "dashlight: " << text << std::endl;
        if (!opt.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dashlight", text.c_str(), nullptr);
        log.dropHeldLines();
        return false;
    }
    if (dataFolder.checkWritable(&why)) {
        if (folderLock.held()) dataFolder.removeStaleTemporaries();
        std::string err;
        if (!log.openFile(folder / "dashlight.log", &err)) engine::logWarning("No log file: " + err);
        if (!folderLock.held())
            engine::logWarning("The data folder " + folder.string() +
                               " could not be locked against a second "
                               "running copy");
    } else {
        log.dropHeldLines();
        engine::logError("The data folder cannot be written: " + why +
                         ". Nothing will be saved this time; the files already there are left as they are.");
    }
    engine::logInfo(std::string("Dashlight ") + gameVersion() + ", " + flavour.name() +
                    " flavour, data folder " + folder.string());
    return true;
}

// A replay is the recorded run's seed and scene plus its input, frame by frame: it takes them from
// the recording before anything draws a random number.
bool startReplay(const AppOptions& opt, engine::World& world, int& scene) {
    if (opt.replayFile.empty()) return true;
    std::string err;
    if (!world.input().startReplay(opt.replayFile, &err)) {
        std::cerr << "dashlight: " << err << std::endl;
        return false;
    }
    auto whole = [](const std::string& text, auto& out) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    };
    std::string seedText = world.input().replayMeta("seed"), sceneText = world.input().replayMeta("scene");
    uint64_t seed = 0;
    if ((!seedText.empty() && !whole(seedText, seed)) || (!sceneText.empty() && !whole(sceneText, scene))) {
        std::cerr << "dashlight: " << opt.replayFile << ": the recorded seed or scene is not a whole number"
                  << std::endl;
        return false;
    }
    if (!seedText.empty()) engine::Random::global().setSeed(seed);
    // Taps are window points: a run recorded before the view was framed beside the HUD replays
    // with the view it was aimed at.
    CameraFollow::frameBesideHud = world.input().replayMeta("framing") == "hud";
    return true;
}

// So is the frame time: a replay runs the frames of the run it was recorded from.
double chooseFrameTime(const AppOptions& opt, engine::World& world) {
    double frameTime = opt.frameTime > 0 ? opt.frameTime : kHeadlessFrameTime;
    if (std::string t = world.input().replayMeta("frameTime"); !t.empty() && opt.frameTime <= 0) {
        double recorded = std::strtod(t.c_str(), nullptr);
        if (recorded > 0 && recorded <= engine::Time{}.maximumDeltaTime) frameTime = recorded;
    }
    return frameTime;
}

// The window size is part of a run: touches are recorded in window units.
bool chooseWindowSize(const AppOptions& opt, engine::World& world, int& width, int& height) {
    width = opt.width;
    height = opt.height;
    if (opt.replayFile.empty()) return true;
    std::string sizeText = world.input().replayMeta("size");
    int w = 0, h = 0;
    if (!sizeText.empty()) {
        if (std::sscanf(sizeText.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::cerr << "dashlight: " << opt.replayFile << ": the recorded size is not WIDTHxHEIGHT"
                      << std::endl;
            return false;
        }
        width = w;
        height = h;
    }
    return true;
}

bool openDisplay(const AppOptions& opt, engine::Display& display, int width, int height) {
    engine::DisplayOptions dopts;
    dopts.headless = opt.headless;
    dopts.width = width;
    dopts.height = height;
    // A run that draws nothing needs no accelerated renderer.
    dopts.accelerated = !opt.noDraw;
    std::string err;
    if (!display.open(dopts, &err)) {
        std::cerr << "dashlight: " << err << std::endl;
        return false;
    }
    return true;
}

// A recording starts with what a replay needs to run the same frames.
bool startRecording(const AppOptions& opt, engine::World& world, const engine::Display& display, int scene,
                    double frameTime) {
    std::string err;
    if (!opt.recordFile.empty() &&
        !world.input().startRecording(opt.recordFile, &err,
                                      {{"seed", std::to_string(engine::Random::global().seed())},
                                       {"scene", std::to_string(scene)},
                                       {"size", std::to_string(int(display.windowSize().x)) + "x" +
                                                    std::to_string(int(display.windowSize().y))},
                                       {"autoplay", opt.autoplay ? "1" : "0"},
                                       {"frameTime", frameTimeText(frameTime)},
                                       {"mistakes", std::to_string(opt.autoplayMistakes)},
                                       {"framing", "hud"}})) {
        std::cerr << "dashlight: " << err << std::endl;
        return false;
    }
    return true;
}

bool setUpGame(const AppOptions& opt, engine::World& world) {
    std::vector<std::string> errors;
    std::filesystem::path assets =
        opt.assetsDir.empty() ? defaultAssetsDir() : std::filesystem::path(opt.assetsDir);
    engine::logInfo("assets: " + assets.string());
    if (!setupGame(assets, world, errors)) {
        for (auto& e : errors) std::cerr << "dashlight: " << e << std::endl;
        return false;
    }
    return true;
}

// A run the built-in player played replays with it in place (its taps are ignored: the recording
// owns the input), so the world holds the same objects as when it was recorded.
void attachAutoPlayer(const AppOptions& opt, engine::World& world, int scene) {
    if (!opt.autoplay && world.input().replayMeta("autoplay") != "1") return;
    AutoPlayer* ap = AutoPlayer::Attach(world);
    float mistakes = opt.autoplayMistakes;
    if (std::string m = world.input().replayMeta("mistakes"); !m.empty())
        mistakes = std::strtof(m.c_str(), nullptr);
    if (ap && mistakes >= 0) ap->mistakeRate = mistakes;
    // Started on the guided tutorial, the built-in player plays it through rather than skip it.
    if (ap && scene == kGuidedTutorialScene) ap->playTutorial = true;
}

void hookFrame(const AppOptions& opt, engine::World& world, engine::Display& display,
               engine::PointerClicks& clicks, bool& quit) {
    world.onPollInput = [&] {
        // Events are read even during a replay (the window must stay alive); the replay ignores them.
        if (!display.pumpEvents(world.input())) quit = true;
    };
    world.onBeforeFrame = [&] {
        clicks.update(world);
        beforeGameFrame(world);
    };
    world.onRender = [&] {
        // Without drawing, the canvases are still laid out: the widgets keep the rectangles a
        // drawn run gives them.
        if (opt.noDraw)
            display.layoutOnly(world);
        else
            display.render(world);
    };
}

bool loadFirstScene(engine::World& world, int scene) {
    world.scenes().loadScene(scene);
    if (world.scenes().failed()) {
        for (auto& e : world.scenes().loadErrors()) std::cerr << "dashlight: " << e << std::endl;
        return false;
    }
    return true;
}

// How far the frame loop got.
struct RunProgress {
    long frame = 0;
    bool shotTaken = false;
};

// Runs frames until the run is over. Returns the exit status when a frame ends the run with an
// error, or -1 when the run ended normally.
int runFrames(const AppOptions& opt, engine::World& world, engine::Display& display, double frameTime,
              const bool& quit, std::chrono::steady_clock::time_point launched, RunProgress& run) {
    std::string err;
    auto last = std::chrono::steady_clock::now();
    while (!quit && (opt.frames < 0 || run.frame < opt.frames) && (opt.runs < 0 || runsEnded() < opt.runs)) {
        // Headless, recorded and replayed runs use the fixed frame time, so a replay sees the same
        // frames as the run it was recorded from.
        double dt = frameTime;
        bool fixedTime =
            opt.headless || !opt.recordFile.empty() || !opt.replayFile.empty() || opt.frameTime > 0;
        if (!fixedTime) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            if (dt <= 0) dt = 1e-4;
            if (dt > 0.25) dt = 0.25;
        }
        world.frame(dt);
        if (opt.headless) world.context().clock().advance(dt);
        ++run.frame;
        if (run.frame == 1)
            firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched)
                    .count();
        if (world.scenes().failed()) {
            for (auto& e : world.scenes().loadErrors()) std::cerr << "dashlight: " << e << std::endl;
            printSummary(world, run.frame);
            return 2;
        }
        if (!opt.screenshotFile.empty() && run.frame == opt.screenshotFrame) {
            if (!display.saveScreenshot(opt.screenshotFile, &err)) {
                engine::logError("The screenshot " + opt.screenshotFile + " could not be saved: " + err);
                printSummary(world, run.frame);
                return 1;
            }
            run.shotTaken = true;
        }
        if (world.input().replaying() && world.input().replayFinished() && opt.frames < 0) break;
    }
    return -1;
}

// Every output asked for is there, or the run says what is missing and fails.
int checkOutputs(const AppOptions& opt, engine::World& world, engine::Display& display,
                 const RunProgress& run) {
    std::string err;
    int status = 0;
    if (!opt.screenshotFile.empty() && opt.screenshotFrame < 0) {
        if (!display.saveScreenshot(opt.screenshotFile, &err)) {
            engine::logError("The screenshot " + opt.screenshotFile + " could not be saved: " + err);
            status = 1;
        }
    } else if (!opt.screenshotFile.empty() && !run.shotTaken) {
        engine::logError("The run ended at frame " + std::to_string(run.frame) + ", before --at-frame " +
                         std::to_string(opt.screenshotFrame) + ": no screenshot was saved to " +
                         opt.screenshotFile);
        status = 1;
    }
    if (!world.input().stopRecording(&err)) {
        engine::logError(err);
        status = 1;
    }
    // A run that could keep nothing says so in its exit status too.
    const engine::DataFolder& dataFolder = world.context().dataFolder();
    if (!dataFolder.writable() || (SaveManager::savesFailed > 0 && SaveManager::savesWritten == 0)) {
        engine::logError("Nothing could be saved in the data folder " + dataFolder.path().string() + ".");
        status = 1;
    }
    return status;
}

}  // namespace

int runGame(const AppOptions& opt) {
    const auto launched = std::chrono::steady_clock::now();
    useHeadlessDrivers(opt);
    engine::Log& log = engine::Log::instance();
    applyProcessOptions(opt, log);
    if (!displayFound(opt)) return 3;
    // The run's flavour, as the command line asks; the run's context takes it once made.
    engine::BuildFlavour flavour;
    if (opt.release) flavour.setRelease(*opt.release);
    // The run's data folder, --data-dir unless the default; checked and locked before the context is
    // made, which then takes it.
    engine::DataFolder dataFolder;
    if (!opt.dataDir.empty()) dataFolder.set(opt.dataDir);
    engine::DataFolderLock folderLock;
    if (!openDataFolder(opt, log, folderLock, flavour, dataFolder)) return 1;

    // The one context of the run: every world and the display share its services.
    engine::Context context;
    context.flavour() = flavour;
    context.dataFolder() = dataFolder;
    configureAdvertising(opt, context);
    engine::World world(context);
    int scene = opt.scene;
    if (!startReplay(opt, world, scene)) return 2;
    double frameTime = chooseFrameTime(opt, world);
    int width = 0, height = 0;
    if (!chooseWindowSize(opt, world, width, height)) return 2;
    engine::Display display(context);
    if (!openDisplay(opt, display, width, height)) return 3;
    if (!startRecording(opt, world, display, scene, frameTime)) return 2;
    // Headless runs repeat: the local date and time start at a fixed moment and advance with the
    // virtual clock.
    if (opt.headless) context.clock().pin(engine::LocalDateTime{2025, 1, 1, 12, 0, 0, 0});
    if (!setUpGame(opt, world)) return 2;
    attachAutoPlayer(opt, world, scene);

    bool quit = false;
    engine::PointerClicks clicks;
    hookFrame(opt, world, display, clicks, quit);
    if (!loadFirstScene(world, scene)) return 2;

    RunProgress run;
    if (int failed = runFrames(opt, world, display, frameTime, quit, launched, run); failed >= 0)
        return failed;
    int status = checkOutputs(opt, world, display, run);
    printSummary(world, run.frame);
    log.closeFile();
    return status;
}

}  // namespace dashlight
