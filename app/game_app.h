#pragma once
// The running game: options from the command line, the window or headless surface, the frame loop,
// screenshots, recording and replay, and the summary printed on exit.
#include <optional>
#include <string>

namespace dashlight {

struct AppOptions {
    bool headless = false;
    long frames = -1;  // run until the window closes
    int runs = -1;     // stop once this many runs have ended (game overs); -1: no limit
    uint64_t seed = 1;
    int scene = 0;
    std::string dataDir;
    std::optional<bool> release;  // --release / --development
    std::string recordFile, replayFile;
    int width = 1280, height = 720;
    std::string screenshotFile;
    long screenshotFrame = -1;
    bool autoplay = false;
    float autoplayMistakes = -1;  // share of careless dashes of the built-in player; -1: its own
    std::string ads;  // advertisement outcome for the local backend
    std::string assetsDir;
    bool quiet = false;
    // Seconds per frame of the fixed clock (headless, recorded and replayed runs); 0: 1/60 s.
    double frameTime = 0;
    bool noDraw = false;  // skip drawing (pure simulation runs); screenshots then show nothing
    int verbosity = 0;  // -v: info lines on the terminal too, -vv: debug lines as well
};

int runGame(const AppOptions& options);

}  // namespace dashlight
