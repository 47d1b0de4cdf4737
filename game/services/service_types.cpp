#include "game/services/service_types.h"

#include "game/services/advertising.h"
#include "game/services/analytics_service.h"
#include "game/services/game_services.h"
#include "game/services/service_config.h"

namespace dashlight {

bool configureServices(const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
    bool ok = ServiceConfig::load(assetsDir / "config" / "services.json", errors);
    const ServiceConfig& c = ServiceConfig::instance();
    if (auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::instance())) {
        ads->setRequestTimeout(c.adRequestTimeoutSeconds);
        ads->setLoadDelay(c.adTestLoadSeconds);
    }
    if (auto* gs = dynamic_cast<LocalGameServices*>(&GameServices::instance()))
        for (const auto& [id, steps] : c.achievementSteps) gs->setStepsToUnlock(id, steps);
    return ok;
}

void attachServiceOverlays(engine::World* world) {
    if (auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::instance())) ads->setWorld(world);
    if (auto* gs = dynamic_cast<LocalGameServices*>(&GameServices::instance())) gs->setWorld(world);
}

void addServiceSummary(nlohmann::ordered_json& summary) {
    const Social::Counts& s = Social::counts();
    nlohmann::ordered_json out;
    out["signedIn"] = GameServices::instance().isSignedIn();
    out["achievementsUnlocked"] = s.achievementsUnlocked;
    out["achievementsIncremented"] = s.achievementsIncremented;
    out["scoresReported"] = s.scoresReported;
    out["reportsSkipped"] = s.reportsSkipped;
    if (auto* ads = dynamic_cast<LocalAdvertising*>(&Advertising::instance())) {
        const LocalAdvertising::Counts& a = ads->counts();
        out["ads"] = {{"outcome", adOutcomeName(ads->outcome())}, {"requests", a.requests},
                      {"loaded", a.loaded},   {"failedToLoad", a.failedToLoad},
                      {"timedOut", a.timedOut}, {"shown", a.shown},
                      {"failedToShow", a.failedToShow}, {"rewards", a.rewards}};
    }
    out["analyticsEvents"] = AnalyticsService::instance().eventsSent();
    summary["services"] = std::move(out);
}

}  // namespace dashlight
