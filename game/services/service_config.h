#pragma once
// The service identifiers and tunables, from assets/config/services.json: the advertising units
// (test and production apart), the request time-out, and how many steps unlock each incremental
// achievement on the local backend.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Context;
}

namespace dashlight {

struct AdUnits {
    std::string testInterstitial, testRewarded;
    std::string productionInterstitial, productionRewarded;
};

struct ServiceConfig {
    AdUnits adUnits;
    double adRequestTimeoutSeconds = 5.0;
    // How long the local test network takes to answer a request: long enough, after a run, for the
    // run's summary card to be read before the test advertisement covers it.
    double adTestLoadSeconds = 0.5;
    std::map<std::string, long long> achievementSteps;

    // The configuration of the application holding this context (the defaults until loaded).
    static ServiceConfig& of(engine::Context& context);
    // Reads the file into this. Problems (file, JSON path, what was expected) go to errors and
    // leave the previous values in place.
    bool load(const std::filesystem::path& file, std::vector<std::string>& errors);
};

}  // namespace dashlight
