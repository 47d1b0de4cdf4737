// dashlight: the game, and a few commands for its save file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "app/game_app.h"
#include "game/asset_check.h"
#include "game/services/advertising.h"
#if __has_include("game/persistence/save_cli.h")
#include "game/persistence/save_cli.h"
#define DASHLIGHT_HAS_SAVE_CLI 1
#endif

int main(int argc, char** argv) {
    // "dashlight save …" works on save files and never opens the game.
    if (argc > 1 && std::string(argv[1]) == "save") {
#ifdef DASHLIGHT_HAS_SAVE_CLI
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

    CLI::App app{
        "Dashlight: dash to where you tap, hit what you leave behind.\n"
        "  dashlight save dump FILE | save build FILE.json OUT.save | save bench FILE\n"
        "work on save files; dashlight check-assets [DIR] checks an assets folder."};
    dashlight::AppOptions o;
    std::string size;
    bool development = false, release = false;
    app.add_flag("--headless", o.headless, "No window and no sound device; a virtual clock (1/60 s frames)");
    app.add_option("--frames", o.frames, "Stop after N frames");
    app.add_option("--runs", o.runs, "Stop once N runs have ended (for unattended --autoplay soaks)");
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--scene", o.scene, "Scene number to start in (0 main menu, 1 game, 2 upgrades, 3 loading, "
                                       "4 page tutorial, 5 guided tutorial)");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and service data "
                                            "(default: DASHLIGHT_DATA_DIR or the user's data folder)");
    app.add_flag("--development", development, "Development build behaviour (test ad units, no sign-in)");
    app.add_flag("--release", release, "Release build behaviour (sign-in and reports)");
    app.add_option("--record", o.recordFile, "Record the input of the run to FILE");
    app.add_option("--replay", o.replayFile, "Replay input recorded in FILE");
    app.add_option("--size", size, "Window (or headless surface) size, WxH")->check([](const std::string& s) {
        // Digits, an x, digits (no regex: GCC 12 warns inside <regex> under the sanitizers).
        size_t x = s.find('x');
        bool ok = x != std::string::npos && x > 0 && x + 1 < s.size() &&
                  s.find_first_not_of("0123456789x") == std::string::npos && s.find('x', x + 1) == std::string::npos;
        return ok ? std::string() : std::string("expected WxH");
    });
    app.add_option("--screenshot", o.screenshotFile, "Save a PNG screenshot (at --at-frame, or on exit)");
    app.add_option("--at-frame", o.screenshotFrame, "Frame number for --screenshot");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player play");
    app.add_option("--autoplay-mistakes", o.autoplayMistakes,
                   "Share of the built-in player's dashes played carelessly, 0 to 1 (short runs for soaks)")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--ads", o.ads, "Local advertisement outcome: show, fail, silent, fail-show")
        ->check(CLI::IsMember({"show", "fail", "silent", "fail-show"}));
    app.add_option("--assets", o.assetsDir, "Assets folder (default: DASHLIGHT_ASSETS or the source tree's)");
    app.add_flag("--quiet", o.quiet, "Write log lines only to the log file, not to stderr");
    CLI11_PARSE(app, argc, argv);
    if (development && release) {
        std::cerr << "dashlight: --development and --release exclude each other" << std::endl;
        return 2;
    }
    if (development) o.release = false;
    if (release) o.release = true;
    if (auto* ads = dynamic_cast<dashlight::LocalAdvertising*>(&dashlight::Advertising::instance())) {
        if (auto outcome = dashlight::parseAdOutcome(o.ads)) ads->setOutcome(*outcome);
        // Nobody is there to close a test advertisement in these runs.
        if (o.headless || o.autoplay) ads->setAutoClose(3.0);
    }
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height);
    if (o.width <= 0 || o.height <= 0 || o.width > 16384 || o.height > 16384) {
        std::cerr << "dashlight: --size out of range" << std::endl;
        return 2;
    }
    return dashlight::runGame(o);
}
