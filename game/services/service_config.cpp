/*
 * Reads the service settings from JSON into a working copy and replaces the live settings only if
 * the whole file passes. Problems are collected rather than stopping at the first, except when the
 * file cannot be read or is not a JSON object. The advertising section is required; gameServices
 * and the two timings may be left out.
 */
#include "game/services/service_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/platform/data_folder.h"

namespace dashlight {

ServiceConfig& ServiceConfig::of(engine::Context& context) {
    if (ServiceConfig* c = context.get<ServiceConfig>()) return *c;
    return context.emplace<ServiceConfig>();
}

bool ServiceConfig::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew, not by whether it is empty.
    size_t before = errors.size();
    auto fail = [&](const std::string& path, const std::string& what) {
        errors.push_back(file.string() + ": " + path + ": " + what);
    };
    std::string text, err;
    if (!engine::DataFolder::readFile(file, text, &err, size_t(1) << 20, "a service configuration")) {
        errors.push_back(file.string() + ": " + err);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        fail("/", "expected a JSON object");
        return false;
    }

    // Starting from the current values means an omitted optional key keeps its earlier setting.
    // Step counts merge in the same way: an id absent from the new file stays.
    ServiceConfig c = *this;
    // Writes to out only after the checks pass; a missing, non-string or empty value is reported
    // under its JSON path.
    auto unit = [&](const nlohmann::json& parent, const std::string& path, const char* key, std::string& out) {
        if (!parent.contains(key) || !parent[key].is_string() || parent[key].get<std::string>().empty()) {
            fail(path + "/" + key, "expected a non-empty ad unit identifier");
            return;
        }
        out = parent[key].get<std::string>();
    };
    const nlohmann::json* ads = j.contains("advertising") ? &j["advertising"] : nullptr;
    if (!ads || !ads->is_object()) {
        fail("/advertising", "expected an object with \"test\" and \"production\" units");
    } else {
        for (const char* flavour : {"test", "production"}) {
            std::string path = std::string("/advertising/") + flavour;
            if (!ads->contains(flavour) || !(*ads)[flavour].is_object()) {
                fail(path, "expected {\"interstitial\": id, \"rewarded\": id}");
                continue;
            }
            const auto& u = (*ads)[flavour];
            // Picks which pair of fields the two calls below fill, so the test and production
            // sections share the same checks.
            bool test = std::string(flavour) == "test";
            unit(u, path, "interstitial", test ? c.adUnits.testInterstitial : c.adUnits.productionInterstitial);
            unit(u, path, "rewarded", test ? c.adUnits.testRewarded : c.adUnits.productionRewarded);
        }
        if (ads->contains("requestTimeoutSeconds")) {
            const auto& t = (*ads)["requestTimeoutSeconds"];
            // Zero is refused for the time-out, while the load delay below accepts it as an
            // immediate answer.
            if (!t.is_number() || t.get<double>() <= 0)
                fail("/advertising/requestTimeoutSeconds", "expected a positive number of seconds");
            else
                c.adRequestTimeoutSeconds = t.get<double>();
        }
        if (ads->contains("testLoadSeconds")) {
            const auto& t = (*ads)["testLoadSeconds"];
            if (!t.is_number() || t.get<double>() < 0)
                fail("/advertising/testLoadSeconds", "expected a number of seconds, 0 or more");
            else
                c.adTestLoadSeconds = t.get<double>();
        }
        const AdUnits& u = c.adUnits;
        // Test and production units are compared kind by kind. The check is skipped while the test
        // interstitial is still empty, so that a first load lacking the units does not also
        // complain that two empty strings match.
        if (!u.testInterstitial.empty() &&
            (u.testInterstitial == u.productionInterstitial || u.testRewarded == u.productionRewarded))
            fail("/advertising", "the test units must differ from the production units");
    }
    if (j.contains("gameServices")) {
        const auto& gs = j["gameServices"];
        if (!gs.is_object()) {
            fail("/gameServices", "expected an object");
        } else if (gs.contains("achievementSteps")) {
            const auto& steps = gs["achievementSteps"];
            if (!steps.is_object()) fail("/gameServices/achievementSteps", "expected an object of step counts");
            else
                for (auto it = steps.begin(); it != steps.end(); ++it) {
                    // The check is on the JSON type, so 5 passes but 5.0, a floating-point number,
                    // is refused, as are 0 and negative counts.
                    if (!it.value().is_number_integer() || it.value().get<long long>() <= 0)
                        fail("/gameServices/achievementSteps/" + it.key(), "expected a positive integer");
                    else
                        c.achievementSteps[it.key()] = it.value().get<long long>();
                }
        }
    }
    // Nothing has touched the live settings up to here, so returning now drops the copy along with
    // its partly read values.
    if (errors.size() != before) return false;
    *this = std::move(c);
    return true;
}

}  // namespace dashlight
