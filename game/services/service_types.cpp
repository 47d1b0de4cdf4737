/*
 * Connects the context's settings and world to its local backends at start-up, and gathers their
 * counters at the end. Each backend is reached through a dynamic_cast, so a different platform in
 * the slot is passed over without an error.
 */
#include "game/services/service_types.h"

#include "engine/core/context.h"
#include "engine/core/world.h"
#include "game/services/advertising.h"
#include "game/services/analytics_service.h"
#include "game/services/game_services.h"
#include "game/services/service_config.h"

namespace dashlight {

bool configureServices(engine::Context& context, const std::filesystem::path& assetsDir,
                       std::vector<std::string>& errors) {
    ServiceConfig& c = ServiceConfig::of(context);
    // A failed load does not stop the set-up: the previous or default values are still handed on,
    // and the caller learns of the failure from the result.
    bool ok = c.load(assetsDir / "config" / "services.json", errors);
    if (auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::of(context))) {
        // The advertising backend gets a pointer to the context's own settings, but the two
        // timings as plain numbers, so changing those later means calling this again.
        ads->setConfig(&c);
        ads->setRequestTimeout(c.adRequestTimeoutSeconds);
        ads->setLoadDelay(c.adTestLoadSeconds);
    }
    if (auto* gs = dynamic_cast<LocalGameServices*>(&GameServices::of(context)))
        for (const auto& [id, steps] : c.achievementSteps) gs->setStepsToUnlock(id, steps);
    return ok;
}

void attachServiceOverlays(engine::World& world) {
    engine::Context& context = world.context();
    if (auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::of(context))) ads->setWorld(&world);
    if (auto* gs = dynamic_cast<LocalGameServices*>(&GameServices::of(context))) gs->setWorld(&world);
}

// signedIn is the state at the moment of the call, while the other figures are running counts. The
// "ads" entry appears only with the local advertising backend, so readers must allow for its
// absence.
void addServiceSummary(engine::Context& context, nlohmann::ordered_json& summary) {
    const Social::Counts& s = Social::counts(context);
    nlohmann::ordered_json out;
    out["signedIn"] = GameServices::of(context).isSignedIn();
    out["achievementsUnlocked"] = s.achievementsUnlocked;
    out["achievementsIncremented"] = s.achievementsIncremented;
    out["scoresReported"] = s.scoresReported;
    out["reportsSkipped"] = s.reportsSkipped;
    if (auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::of(context))) {
        const LocalAdvertising::Counts& a = ads->counts();
        out["ads"] = {{"outcome", adOutcomeName(ads->outcome())}, {"requests", a.requests},
                      {"loaded", a.loaded},   {"failedToLoad", a.failedToLoad},
                      {"timedOut", a.timedOut}, {"shown", a.shown},
                      {"failedToShow", a.failedToShow}, {"rewards", a.rewards}};
    }
    out["analyticsEvents"] = AnalyticsService::of(context).eventsSent();
    summary["services"] = std::move(out);
}

}  // namespace dashlight
