#pragma once
// The game-services platform: sign-in, achievements and one leaderboard. The game only reports to
// it; nothing in play waits for an answer. Game code goes through Social (below), which holds the
// one rule every report obeys; GameServices is the platform seen from there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/data_folder.h"

namespace engine {
class World;
class Context;
}

namespace dashlight {

enum class PopupPosition { Top, Bottom };

class GameServices {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GameServices() = default;

    // Default client configuration, then make this the active platform.
    virtual void configure() = 0;
    virtual void activate() = 0;
    virtual void signIn(Done done) = 0;
    virtual bool isSignedIn() const = 0;
    // Where the platform's own notices (achievement unlocked, ...) appear.
    virtual void setPopupPosition(PopupPosition where) = 0;

    // Progress in percent; 100 unlocks.
    virtual void reportProgress(const std::string& achievement, double percent, Done done) = 0;
    void unlockAchievement(const std::string& achievement, Done done = {}) {
        reportProgress(achievement, 100.0, std::move(done));
    }
    virtual void incrementAchievement(const std::string& achievement, int steps, Done done = {}) = 0;
    virtual void reportScore(int64_t score, const std::string& leaderboard, Done done = {}) = 0;
    virtual void showLeaderboard() = 0;

    // The platform the context's application uses: what its setup (or a test) put in the context's
    // slot, else a local backend made there on first use.
    static GameServices& of(engine::Context& context);
};

// The local backend. Its state lives in game-services.json in the data folder and survives
// restarts; the leaderboard screen is an overlay in the world it is given.
class LocalGameServices : public GameServices {
public:
    struct Achievement {
        double progress = 0;  // percent
        int64_t steps = 0;
        bool unlocked = false;
    };
    struct Leaderboard {
        int64_t best = 0;
        bool hasBest = false;
        std::vector<int64_t> history;  // every score reported, oldest first, capped
    };
    static constexpr size_t kHistoryLimit = 100;

    LocalGameServices();
    ~LocalGameServices() override;

    void configure() override;
    void activate() override;
    void signIn(Done done) override;
    bool isSignedIn() const override { return signedIn_; }
    void setPopupPosition(PopupPosition where) override { popups_ = where; }
    void reportProgress(const std::string& achievement, double percent, Done done) override;
    void incrementAchievement(const std::string& achievement, int steps, Done done = {}) override;
    void reportScore(int64_t score, const std::string& leaderboard, Done done = {}) override;
    void showLeaderboard() override;

    // What sign-in answers (the local user exists unless told otherwise).
    void setSignInSucceeds(bool ok) { signInSucceeds_ = ok; }
    void signOut() { signedIn_ = false; }
    PopupPosition popupPosition() const { return popups_; }
    bool configured() const { return configured_; }
    bool active() const { return active_; }
    // Incremental achievements unlock when their steps reach this many (from services.json).
    void setStepsToUnlock(const std::string& achievement, int64_t steps);

    const Achievement* achievement(const std::string& id);
    const Leaderboard* leaderboard(const std::string& id);
    // The state file; it follows the data folder.
    std::filesystem::path file() const;
    // The folder of the application it serves (its context's); until told, a folder of its own.
    void setDataFolder(const engine::DataFolder* folder) { folder_ = folder; }
    // Forgets the state in memory; the next access reads the file again.
    void reload() { loaded_ = false; }

    // Where the leaderboard overlay is built; without a world showLeaderboard only logs.
    void setWorld(engine::World* world) { world_ = world; }
    bool leaderboardShowing() const;
    void closeLeaderboard();

private:
    void ensureLoaded();
    void save();
    nlohmann::json toJson() const;

    bool configured_ = false;
    bool active_ = false;
    bool signedIn_ = false;
    bool signInSucceeds_ = true;
    PopupPosition popups_ = PopupPosition::Bottom;
    bool loaded_ = false;
    std::filesystem::path loadedFrom_;
    std::map<std::string, Achievement> achievements_;
    std::map<std::string, Leaderboard> leaderboards_;
    std::map<std::string, int64_t> stepsToUnlock_;
    engine::World* world_ = nullptr;
    const engine::DataFolder* folder_ = nullptr;
    engine::DataFolder ownFolder_;
    struct Overlay;
    std::unique_ptr<Overlay> overlay_;
};

// How the game reports: every call here is sent only in a release build with the local user
// signed in, with an empty completion callback. Sign-in itself is only tried in a release build.
// Each call goes to the platform of the context it is given (the caller's world's).
class Social {
public:
    static constexpr const char* LeaderboardHighScore = "leaderboard_high_score";

    // Release builds only: configure, activate, sign in; on success notices go to the top.
    static void SignIn(engine::Context& context);
    static bool CanReport(engine::Context& context);
    static void UnlockAchievement(engine::Context& context, const std::string& achievement);
    static void IncrementAchievement(engine::Context& context, const std::string& achievement, int steps = 1);
    // The high score truncated toward zero to 64 bits, to leaderboard_high_score.
    static void ReportHighScore(engine::Context& context, double highScore);
    static void ReportScore(engine::Context& context, int64_t score, const std::string& leaderboard);
    static void ShowLeaderboard(engine::Context& context);

    // What was sent this launch, for the run summary.
    struct Counts {
        int signInAttempts = 0;
        int achievementsUnlocked = 0;
        int achievementsIncremented = 0;
        int scoresReported = 0;
        int reportsSkipped = 0;  // asked for in a development build or while signed out
    };
    // Kept in the context: each application (each test world) counts its own.
    static Counts& counts(engine::Context& context);
};

}  // namespace dashlight
