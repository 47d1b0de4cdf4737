// dashlight: the game, and a few commands for its save file.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/game_app.h"
#include "engine/core/time.h"
#include "engine/platform/build_flavour.h"
#include "game/asset_check.h"
#include "game/services/advertising.h"
#if __has_include("game/persistence/save_cli.h")
#include "game/persistence/save_cli.h"
// main() tests this macro, so a build without that header still compiles and answers the save
// command with an error.
#define DASHLIGHT_HAS_SAVE_CLI 1
#endif

namespace dashlight {
const char* gameVersion();
}

namespace {

// The largest window or headless surface: one side at most 8192 pixels and at most an 8K screen's
// pixels in all, which the renderer's targets can still take.
constexpr int kMaxSide = 8192;
// The side limit alone is not enough: 8192x4096 keeps both sides in range but has 33,554,432
// pixels, above the 33,177,600 allowed here.
constexpr long long kMaxPixels = 7680LL * 4320LL;
// About 190 days of frames at 60 a second: any longer run is a typing mistake.
constexpr long kMaxFrames = 1'000'000'000L;
constexpr int kMaxRuns = 1'000'000;

// WxH, each side a whole number within the renderer's reach. Empty when it fits, else the reason.
std::string parseSize(const std::string& s, int* w, int* h) {
    // The split is at the first x. In "1280x720x2" the second part is "720x2", which the check for
    // leftover characters below refuses.
    size_t x = s.find('x');
    // An x at either end means a missing side, so "x720" and "1280x" stop here, before an empty
    // part reaches the number parser.
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return "expected WxH, for example 1280x720";
    long long dims[2] = {0, 0};
    const std::string parts[2] = {s.substr(0, x), s.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string& p = parts[i];
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), dims[i]);
        // Tested before the general failure, so a side with too many digits for a long long is
        // reported as too large rather than as badly written.
        if (ec == std::errc::result_out_of_range) return "the size " + s + " is out of range";
        if (ec != std::errc() || end != p.data() + p.size()) return "expected WxH, for example 1280x720";
    }
    // The sides are bounded before they are multiplied, so the product is at most 8192 * 8192 and
    // cannot overflow. A minus sign gets through from_chars, and the lower bound catches it.
    if (dims[0] < 1 || dims[1] < 1 || dims[0] > kMaxSide || dims[1] > kMaxSide ||
        dims[0] * dims[1] > kMaxPixels)
        return "the size " + s + " is out of range (each side 1 to " + std::to_string(kMaxSide) +
               ", at most " + std::to_string(kMaxPixels) + " pixels)";
    // Either pointer may be null, which is how the --size check validates without storing. Nothing
    // is written on failure, so the caller keeps its earlier values.
    if (w) *w = static_cast<int>(dims[0]);
    if (h) *h = static_cast<int>(dims[1]);
    return {};
}

// CLI11's messages can run over lines; a usage error is one line on the terminal.
std::string oneLine(std::string text) {
    // Line breaks become spaces first, so the trimming below also removes the ones that ended the
    // message.
    for (char& c : text)
        if (c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // "dashlight save …" works on save files and never opens the game.
    if (argc > 1 && std::string(argv[1]) == "save") {
#ifdef DASHLIGHT_HAS_SAVE_CLI
        // The list starts at argv[1], so the word "save" is its first element and the command's
        // own arguments follow it.
        std::vector<std::string> args(argv + 1, argv + argc);
        return dashlight::runSaveCommand(args, std::cout, std::cerr);
#else
        std::cerr << "dashlight: save commands are not built in" << std::endl;
        return 2;
#endif
    }

    // "dashlight check-assets [DIR]" checks a whole assets folder and never opens a window.
    if (argc > 1 && std::string(argv[1]) == "check-assets")
        return dashlight::AssetCheck::command(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                              std::cerr);

    CLI::App app{"Dashlight: dash to where you tap, hit what you leave behind.\n"
                 "  dashlight save dump FILE | save build FILE.json OUT.save | save bench FILE\n"
                 "work on save files; dashlight check-assets [DIR] checks an assets folder."};
    // CLI11 ends the parse with an exception for this flag, as for --help. Its exit code is 0,
    // which is how the handler below tells it from a usage error.
    app.set_version_flag("--version",
                         std::string("dashlight ") + dashlight::gameVersion() + " (" +
                             engine::BuildFlavour::builtName() + " build)",
                         "Print the version and the build flavour, then exit");
    const std::string play = "Play", testing = "Headless and testing", files = "Files";
    dashlight::AppOptions o;
    // The size stays text until parsing has succeeded; only then is it split into the width and
    // height of the options.
    std::string size;
    // Two plain flags rather than one value, so that giving neither can leave o.release empty and
    // runGame() keeps the flavour's default.
    bool development = false, release = false;
    app.add_option("--scene", o.scene,
                   "Scene number to start in (0 main menu, 1 game, 2 upgrades, 3 loading, "
                   "4 page tutorial, 5 guided tutorial)")
        ->check(CLI::Range(0, 5))
        ->group(play);
    app.add_option("--size", size, "Window (or headless surface) size, WxH")
        ->check([](const std::string& s) { return parseSize(s, nullptr, nullptr); })
        ->group(play);
    // Kept so that --release can exclude it: the two flags together are a usage error, and the
    // assignments after the parse never compete.
    auto* dev =
        app.add_flag("--development", development, "Development build behaviour (test ad units, no sign-in)")
            ->group(play);
    app.add_flag("--release", release, "Release build behaviour (sign-in and reports)")
        ->excludes(dev)
        ->group(play);
    // Bound to an int, the flag counts its appearances: -v gives 1 and -vv gives 2, the levels
    // applyProcessOptions() tests for.
    auto* verbose = app.add_flag("-v,--verbose", o.verbosity,
                                 "Show info lines on the terminal too; twice (-vv) also debug lines")
                        ->group(play);
    app.add_flag("--quiet", o.quiet,
                 "Nothing on the terminal; the log file in the data folder is still written")
        ->excludes(verbose)
        ->group(play);

    app.add_flag("--headless", o.headless, "No window and no sound device; a virtual clock (1/60 s frames)")
        ->group(testing);
    // Kept for its count() after the parse, which tells whether a limit was given; o.frames alone
    // is -1 without one.
    auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")
                       ->check(CLI::Range(0L, kMaxFrames))
                       ->group(testing);
    app.add_option("--runs", o.runs, "Stop once N runs have ended (for unattended --autoplay soaks)")
        ->check(CLI::Range(1, kMaxRuns))
        ->group(testing);
    app.add_option("--seed", o.seed, "Seed of the random source, 0 to 18446744073709551615")
        // Digits only: a minus sign would wrap round to a huge seed instead of being refused.
        ->check([](const std::string& s) {
            // This value serves only the check; CLI11 converts the text into o.seed itself.
            // Parsing it here catches overflow, as in 18446744073709551616, which is all digits
            // but one too large.
            uint64_t v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            return digits && ec == std::errc() && end == s.data() + s.size()
                       ? std::string()
                       : "expected a whole number from 0 to 18446744073709551615, not " + s;
        })
        ->group(testing);
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player play")->group(testing);
    app.add_option("--autoplay-mistakes", o.autoplayMistakes,
                   "Share of the built-in player's dashes played carelessly, 0 to 1 (short runs for soaks)")
        ->check(CLI::Range(0.0f, 1.0f))
        ->group(testing);
    // These words have to stay in step with parseAdOutcome(): configureAdvertising() leaves the
    // backend's outcome as it was when that function returns nothing.
    app.add_option("--ads", o.ads, "Local advertisement outcome: show, fail, silent, fail-show")
        ->check(CLI::IsMember({"show", "fail", "silent", "fail-show"}))
        ->group(testing);
    app.add_flag("--no-draw", o.noDraw, "Skip drawing the frames (simulation only; the summary says so)")
        ->group(testing);
    // Longer frames than the cap would be cut to it: the run would not be what was asked for.
    const double frameCap = engine::Time{}.maximumDeltaTime;
    app.add_option("--frame-time", o.frameTime,
                   "Seconds per frame of the fixed clock (headless: the virtual clock; default 1/60), "
                   "more than 0 and at most the frame cap of 1/3")
        ->check([frameCap](const std::string& s) {
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            // The first test refuses text with no number, the second anything after the number.
            // NaN fails v > 0 and infinity fails the upper bound. The small margin accepts a
            // decimal rounded just above the cap.
            bool ok = end != s.c_str() && *end == '\0' && v > 0 && v <= frameCap + 1e-9;
            return ok ? std::string()
                      : "expected seconds more than 0 and at most " + std::to_string(frameCap) +
                            " (the frame cap), not " + s;
        })
        ->group(testing);

    app.add_option("--data-dir", o.dataDir,
                   "Folder for the save file, preferences, service data and the log "
                   "(default: DASHLIGHT_DATA_DIR or the user's data folder)")
        ->group(files);
    app.add_option("--assets", o.assetsDir,
                   "Assets folder (default: DASHLIGHT_ASSETS, else the installed copy beside the binary, "
                   "else the source tree's)")
        ->group(files);
    app.add_option("--record", o.recordFile, "Record the input of the run to FILE")->group(files);
    app.add_option("--replay", o.replayFile, "Replay input recorded in FILE")->group(files);
    auto* shot =
        app.add_option("--screenshot", o.screenshotFile, "Save a PNG screenshot (at --at-frame, or on exit)")
            ->group(files);
    // Without this option the frame stays -1, which checkOutputs() takes as a request for the
    // picture at the end of the run.
    auto* atFrame = app.add_option("--at-frame", o.screenshotFrame, "Frame number for --screenshot, from 1")
                        ->check(CLI::Range(1L, kMaxFrames))
                        ->needs(shot)
                        ->group(files);

    try {
        // The comparison after the parse needs both options, so no single option's check could
        // make it. With --frames 100, frame 100 is accepted, since runFrames() counts a frame
        // before comparing, and 101 is refused. ValidationError is a ParseError, so the handler
        // below reports it too.
        app.parse(argc, argv);
        // A picture the run will never reach is a mistake on the command line, not a run to wait out.
        if (atFrame->count() && frames->count() && o.screenshotFrame > o.frames)
            throw CLI::ValidationError("--at-frame", "frame " + std::to_string(o.screenshotFrame) +
                                                         " is never reached: the run stops after --frames " +
                                                         std::to_string(o.frames));
    } catch (const CLI::ParseError& e) {
        // app.exit() prints the requested text and returns 0, so asking for help or the version is
        // not reported as an error.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::cerr << "dashlight: " << oneLine(e.what()) << " (see --help)" << std::endl;
        return 2;
    }
    // With neither flag both lines are skipped and the optional stays empty, which is different
    // from false: false asks for the development flavour outright.
    if (development) o.release = false;
    if (release) o.release = true;
    // The returned reason can be ignored because the option's check has already accepted this same
    // text.
    if (!size.empty()) parseSize(size, &o.width, &o.height);
    // Takes off the margin the check allowed, so the run never gets more than the cap. Zero is
    // left alone: it lets chooseFrameTime() use a recording's frame time or 1/60 s.
    if (o.frameTime > 0) o.frameTime = std::min(o.frameTime, frameCap);
    return dashlight::runGame(o);
}
