/*
 * Game calls enter through the static Social functions, which check build flavour and sign-in,
 * count the report in the context and pass it to the GameServices held there. LocalGameServices
 * answers from two maps mirrored in a JSON file: its accessors and report methods call
 * ensureLoaded before touching the maps, and changes are then written out by save. Completion
 * callbacks run before the local call returns. The unlock targets are configuration, so loading
 * does not clear them and saving does not write them.
 */
#include "game/services/game_services.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/context.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/services/leaderboard_overlay.h"

namespace dashlight {

// The local backend is stored under the interface type, so the next lookup finds it. It keeps a
// pointer to the context's data folder, which must outlive it. A platform already in the slot is
// returned untouched, without a folder being set here.
GameServices& GameServices::of(engine::Context& context) {
    if (GameServices* gs = context.get<GameServices>()) return *gs;
    LocalGameServices& local = context.emplace<GameServices, LocalGameServices>();
    local.setDataFolder(&context.dataFolder());
    return local;
}

// ---------------------------------------------------------------------------------------------
// Local backend

struct LocalGameServices::Overlay {
    LeaderboardOverlay view;
};

// Both are defined here, after Overlay, because unique_ptr needs the complete type to delete it
// and the header only declares it.
LocalGameServices::LocalGameServices() = default;
LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::configure() { configured_ = true; }
void LocalGameServices::activate() { active_ = true; }

// The flag is set before the callback runs, so the callback already sees the new state. A refused
// sign-in also ends an earlier signed-in state.
void LocalGameServices::signIn(Done done) {
    signedIn_ = signInSucceeds_;
    if (done) done(signedIn_);
}

// A new target is applied at the next increment, not to steps already stored: with 8 steps saved,
// lowering the target to 5 unlocks nothing until another step arrives.
void LocalGameServices::setStepsToUnlock(const std::string& achievement, int64_t steps) {
    stepsToUnlock_[achievement] = steps;
}

// Worked out on each call, so a change of folder shows up as a different path, which ensureLoaded
// compares with the one it last read.
std::filesystem::path LocalGameServices::file() const { return (folder_ ? *folder_ : ownFolder_).path() / "game-services.json"; }

// Looks up with find, so asking about an unknown id returns null and adds no entry. The pointer
// leads into the map and dies when a later load clears it.
const LocalGameServices::Achievement* LocalGameServices::achievement(const std::string& id) {
    ensureLoaded();
    auto it = achievements_.find(id);
    return it == achievements_.end() ? nullptr : &it->second;
}

const LocalGameServices::Leaderboard* LocalGameServices::leaderboard(const std::string& id) {
    ensureLoaded();
    auto it = leaderboards_.find(id);
    return it == leaderboards_.end() ? nullptr : &it->second;
}

void LocalGameServices::reportProgress(const std::string& id, double percent, Done done) {
    ensureLoaded();
    Achievement& a = achievements_[id];
    bool changed = false;
    // Progress only rises here: 40 after 60 is ignored, 150 is stored as 100, and NaN or infinity
    // changes nothing.
    if (std::isfinite(percent) && percent > a.progress) {
        a.progress = std::min(percent, 100.0);
        changed = true;
    }
    // Tested apart from the rise above, so an entry loaded with 100 percent but no unlocked flag
    // is unlocked by the next report, whatever its percentage.
    if (a.progress >= 100.0 && !a.unlocked) a.unlocked = changed = true;
    // Re-sending an unlocked achievement is common (every hit above a combo threshold); only real
    // changes reach the disk.
    if (changed) save();
    if (done) done(true);
}

void LocalGameServices::incrementAchievement(const std::string& id, int steps, Done done) {
    ensureLoaded();
    // Zero or negative steps are refused before the map is touched, so stored steps cannot go down
    // and no empty entry appears.
    if (steps <= 0) {
        if (done) done(false);
        return;
    }
    Achievement& a = achievements_[id];
    a.steps += steps;
    // Without a positive target the steps still add up, but progress and the unlocked flag stay as
    // they are. With a target of 50, 12 steps give 24 percent and 60 steps are capped at 100.
    if (auto it = stepsToUnlock_.find(id); it != stepsToUnlock_.end() && it->second > 0) {
        a.progress = std::min(100.0, 100.0 * static_cast<double>(a.steps) / static_cast<double>(it->second));
        // Compares whole steps rather than the computed percentage, so rounding cannot affect the
        // unlock.
        if (a.steps >= it->second) a.unlocked = true;
    }
    save();
    if (done) done(true);
}

void LocalGameServices::reportScore(int64_t score, const std::string& id, Done done) {
    ensureLoaded();
    Leaderboard& b = leaderboards_[id];
    // hasBest lets a first score of -5 become the best, although best starts at 0.
    if (!b.hasBest || score > b.best) b.best = score;
    b.hasBest = true;
    b.history.push_back(score);
    // Drops the oldest entries until 100 remain. Loading does not apply the cap, so a file with
    // 130 scores plus this one loses 31 here. The best is held separately and survives the
    // trimming.
    if (b.history.size() > kHistoryLimit)
        b.history.erase(b.history.begin(), b.history.end() - static_cast<std::ptrdiff_t>(kHistoryLimit));
    save();
    if (done) done(true);
}

void LocalGameServices::showLeaderboard() {
    ensureLoaded();
    const Leaderboard* b = leaderboard(Social::LeaderboardHighScore);
    // Sorts a copy, because the stored history must stay in reporting order for the trimming in
    // reportScore.
    std::vector<int64_t> scores = b ? b->history : std::vector<int64_t>{};
    std::sort(scores.begin(), scores.end(), std::greater<>());
    if (!world_) {
        engine::logInfo("Leaderboard: " + std::to_string(scores.size()) + " scores");
        return;
    }
    if (!overlay_) overlay_ = std::make_unique<Overlay>();
    overlay_->view.show(*world_, scores);
}

bool LocalGameServices::leaderboardShowing() const { return overlay_ && overlay_->view.showing(); }

void LocalGameServices::closeLeaderboard() {
    if (overlay_) overlay_->view.close();
}

void LocalGameServices::ensureLoaded() {
    std::filesystem::path f = file();
    // State belongs to the path it came from: a changed folder or a reload() leads to a fresh
    // read, and otherwise this returns at once.
    if (loaded_ && loadedFrom_ == f) return;
    // Marked as loaded before reading, so a missing or unreadable file gives an empty state once
    // instead of being tried again on every access.
    loaded_ = true;
    loadedFrom_ = f;
    achievements_.clear();
    leaderboards_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(f, ec)) return;

    std::string text, err;
    // Achievements and a capped score history: a few kilobytes; far more is not the backend's file.
    bool ok = engine::DataFolder::readFile(f, text, &err, size_t(4) << 20, "the game-services state");
    nlohmann::json j;
    if (ok) {
        // With exceptions turned off, malformed text yields a discarded value, which the next line
        // turns into a failure.
        j = nlohmann::json::parse(text, nullptr, false);
        ok = !j.is_discarded() && j.is_object();
    }
    auto isInt = [](const nlohmann::json& v) { return v.is_number_integer(); };
    if (ok && j.contains("achievements")) {
        const auto& list = j["achievements"];
        ok = list.is_object();
        for (auto it = list.begin(); ok && it != list.end(); ++it) {
            const auto& v = it.value();
            // Asking for a json default returns the stored value unconverted, so a wrong type can
            // be tested here instead of throwing in the typed reads below. A missing key takes the
            // default and passes.
            ok = v.is_object() && v.value("progress", nlohmann::json(0)).is_number() &&
                 isInt(v.value("steps", nlohmann::json(0))) && v.value("unlocked", nlohmann::json(false)).is_boolean();
            if (!ok) break;
            Achievement a;
            a.progress = v.value("progress", 0.0);
            a.steps = v.value("steps", int64_t{0});
            a.unlocked = v.value("unlocked", false);
            achievements_[it.key()] = a;
        }
    }
    if (ok && j.contains("leaderboards")) {
        const auto& list = j["leaderboards"];
        ok = list.is_object();
        for (auto it = list.begin(); ok && it != list.end(); ++it) {
            const auto& v = it.value();
            // A null best is accepted because toJson writes null for a board without one.
            ok = v.is_object() && (!v.contains("best") || isInt(v["best"]) || v["best"].is_null()) &&
                 (!v.contains("history") || v["history"].is_array());
            if (!ok) break;
            Leaderboard b;
            if (v.contains("best") && isInt(v["best"])) {
                b.best = v["best"].get<int64_t>();
                b.hasBest = true;
            }
            if (v.contains("history"))
                for (const auto& s : v["history"]) {
                    if (!isInt(s)) {
                        // The break leaves just the inner loop; the cleared flag then ends the
                        // outer one. The half-filled board stored meanwhile is wiped below.
                        ok = false;
                        break;
                    }
                    b.history.push_back(s.get<int64_t>());
                }
            leaderboards_[it.key()] = std::move(b);
        }
    }
    // Loading is all or nothing: one bad entry discards both maps. The file is moved aside so that
    // the next save does not overwrite it.
    if (!ok) {
        achievements_.clear();
        leaderboards_.clear();
        std::filesystem::path aside = engine::DataFolder::asideName(f, "unreadable");
        std::filesystem::rename(f, aside, ec);
        engine::logError("Game-services state in " + f.string() + " could not be read; kept aside as " +
                         aside.string() + " and starting afresh.");
    }
}

nlohmann::json LocalGameServices::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["achievements"] = nlohmann::json::object();
    for (const auto& [id, a] : achievements_)
        j["achievements"][id] = {{"progress", a.progress}, {"steps", a.steps}, {"unlocked", a.unlocked}};
    j["leaderboards"] = nlohmann::json::object();
    for (const auto& [id, b] : leaderboards_) {
        nlohmann::json e = {{"best", b.hasBest ? nlohmann::json(b.best) : nlohmann::json()}, {"history", b.history}};
        j["leaderboards"][id] = std::move(e);
    }
    return j;
}

// Writes the whole state, not a difference, so callers must have run ensureLoaded first; otherwise
// empty maps would replace the stored progress.
void LocalGameServices::save() {
    std::string err;
    if (!engine::DataFolder::writeFileAtomic(file(), toJson().dump(2) + "\n", &err))
        engine::logError("Game-services state not saved: " + err);
}

// ---------------------------------------------------------------------------------------------
// Social

Social::Counts& Social::counts(engine::Context& context) {
    if (Counts* c = context.get<Counts>()) return *c;
    return context.emplace<Counts>();
}

bool Social::CanReport(engine::Context& context) {
    // The flavour is tested first, so a development build stops here without creating a backend.
    return context.flavour().isRelease() && GameServices::of(context).isSignedIn();
}

void Social::SignIn(engine::Context& context) {
    if (!context.flavour().isRelease()) return;
    counts(context).signInAttempts++;
    GameServices& gs = GameServices::of(context);
    gs.configure();
    gs.activate();
    // The callback holds the platform by reference, so a platform that answers later must still
    // exist then.
    gs.signIn([&gs](bool success) {
        if (success) gs.setPopupPosition(PopupPosition::Top);
    });
}

void Social::UnlockAchievement(engine::Context& context, const std::string& achievement) {
    if (!CanReport(context)) {
        counts(context).reportsSkipped++;
        return;
    }
    // Counts calls sent, not distinct achievements: unlocking the same one three times adds three.
    counts(context).achievementsUnlocked++;
    GameServices::of(context).unlockAchievement(achievement, [](bool) {});
}

void Social::IncrementAchievement(engine::Context& context, const std::string& achievement, int steps) {
    if (!CanReport(context)) {
        counts(context).reportsSkipped++;
        return;
    }
    counts(context).achievementsIncremented++;
    GameServices::of(context).incrementAchievement(achievement, steps, [](bool) {});
}

void Social::ReportScore(engine::Context& context, int64_t score, const std::string& leaderboard) {
    if (!CanReport(context)) {
        counts(context).reportsSkipped++;
        return;
    }
    counts(context).scoresReported++;
    GameServices::of(context).reportScore(score, leaderboard, [](bool) {});
}

void Social::ReportHighScore(engine::Context& context, double highScore) {
    // A cast of NaN or of a value beyond 64 bits is undefined; such a score is not a real one.
    if (std::isnan(highScore)) {
        engine::logWarning("High score is not a number; not reported.");
        return;
    }
    constexpr double kLimit = 9223372036854775807.0;  // rounds to 2^63
    double t = std::trunc(highScore);
    // The limit itself must clamp, since 2^63 is one more than the largest int64_t; hence >=
    // rather than >. Infinities clamp to the two ends, and 1234.9 becomes 1234.
    int64_t score = t >= kLimit    ? std::numeric_limits<int64_t>::max()
                    : t <= -kLimit ? std::numeric_limits<int64_t>::min()
                                   : static_cast<int64_t>(t);
    ReportScore(context, score, LeaderboardHighScore);
}

void Social::ShowLeaderboard(engine::Context& context) {
    // A refused request to show the board is not added to reportsSkipped.
    if (!CanReport(context)) return;
    GameServices::of(context).showLeaderboard();
}

}  // namespace dashlight
