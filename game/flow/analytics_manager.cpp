/*
 * Keeps one manager alive across scene loads and turns its counters into analytics events. The
 * first instance claims the static pointer, and both the clock and the teardown check that
 * pointer. GameStart opens a run, onUpdate adds frame time while it is open, and GameOver closes
 * it and sends the totals.
 */
#include "game/flow/analytics_manager.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "game/services/analytics_service.h"

namespace dashlight {

AnalyticsManager* AnalyticsManager::GetAnalyticsManager = nullptr;

void AnalyticsManager::onCreate() {
    if (GetAnalyticsManager && GetAnalyticsManager != this) {
        // A later scene brought its own copy along; the first one keeps its counts.
        world().destroy(&gameObject());
        // Leaving here keeps the duplicate from taking over the pointer or touching the service
        // settings.
        return;
    }
    GetAnalyticsManager = this;
    gameObject().keepAcrossLoads();
    AnalyticsService::of(context()).setEnabled(true);
    AnalyticsService::of(context()).setDeviceStatistics(false);
}

void AnalyticsManager::onDestroy() {
    // A destroyed duplicate fails this test, so the surviving manager stays reachable.
    if (GetAnalyticsManager == this) GetAnalyticsManager = nullptr;
}

void AnalyticsManager::onUpdate() {
    if (GetAnalyticsManager != this) return;
    if (InGame) GameTime += world().time().dt();
}

void AnalyticsManager::SendReturnTime() {
    if (!FirstLoad) return;
    // Cleared before sending, so a second call sends nothing.
    FirstLoad = false;
    // Both sides are local wall-clock ticks, the way the save file stores its time.
    TimeSpan passed{context().clock().now().ticks() - LastSaveTime.ticks};
    AnalyticsService::of(context()).customEvent("GameLoaded", {{"TimePassed", passed}});
}

void AnalyticsManager::GameStart() {
    InGame = true;
    GameTime = 0;
    // Counted at the start, so GameOver reports a number that includes the run just ending: 4
    // becomes 5.
    GameCount += 1;
}

void AnalyticsManager::GameOver(float sessionScore) {
    InGame = false;
    AnalyticsService& analytics = AnalyticsService::of(context());
    analytics.customEvent("GameOver", {{"GameCount", GameCount}, {"Score", sessionScore}, {"Time", GameTime}});

    std::vector<AnalyticsParameter> upgrades{{"GameCount", GameCount}};
    if (Upgrades.size() < UpgradeParameterNames.size())
        engine::logWarning("AnalyticsManager: " + std::to_string(Upgrades.size()) +
                           " upgrades set, eight expected; the missing ones report false.");
    // Runs over the names, so every name gets a flag; a short list or an empty reference reads as
    // false.
    for (size_t i = 0; i < UpgradeParameterNames.size(); ++i) {
        bool unlocked = i < Upgrades.size() && Upgrades[i] && Upgrades[i]->Unlocked;
        upgrades.emplace_back(UpgradeParameterNames[i], unlocked);
    }
    analytics.customEvent("GameOverUpgrades", upgrades);
    GameTime = 0;
}

}  // namespace dashlight
