/*
 * Turns named events into single JSON lines and appends them to a file in the data folder.
 * customEvent checks the enabled flag, has formatLine build the text, then writes it; a failed
 * write is reported through the return value and never stops the caller. Clock, folder and flavour
 * come from the context when made through of, else from the service's own members.
 */
#include "game/services/analytics_service.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"

namespace dashlight {

namespace {

// A float widened to double prints its binary noise (40.2f -> 40.200000762939453); go through
// the shortest decimal that reads back as the same float instead.
nlohmann::json floatJson(float v) {
    // JSON has no NaN or infinity, so these are written as null.
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

std::string localTimeText(const engine::LocalClock& clock) {
    engine::LocalDateTime t = clock.now();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

}  // namespace

// The service keeps pointers into the context, so the context's flavour, clock and folder must
// outlive it.
AnalyticsService& AnalyticsService::of(engine::Context& context) {
    if (AnalyticsService* s = context.get<AnalyticsService>()) return *s;
    AnalyticsService& service = context.emplace<AnalyticsService>();
    service.flavour_ = &context.flavour();
    service.clock_ = &context.clock();
    service.folder_ = &context.dataFolder();
    return service;
}

std::filesystem::path AnalyticsService::file() const { return folder().path() / "analytics.jsonl"; }

std::string AnalyticsService::formatLine(const std::string& name, const std::vector<AnalyticsParameter>& params) const {
    nlohmann::ordered_json line;
    // The ordered type writes keys as inserted: event, params, time, then device.
    line["event"] = name;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : params) {
        nlohmann::ordered_json value = std::visit(
            [](const auto& v) -> nlohmann::ordered_json {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, float>) return floatJson(v);
                else if constexpr (std::is_same_v<V, TimeSpan>) return {{"seconds", v.totalSeconds()}};
                else return v;
            },
            p.value);
        // Pairs in an array keep both their order and any repeated names, which object keys would
        // not.
        list.push_back(nlohmann::ordered_json::array({p.name, std::move(value)}));
    }
    line["params"] = std::move(list);
    line["time"] = localTimeText(clock());
    if (deviceStatistics_) line["device"] = {{"platform", SDL_GetPlatform()}, {"flavour", flavour().name()}};
    return line.dump();
}

bool AnalyticsService::customEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    if (!enabled_) return false;
    // The newline goes out in the same append as the text, keeping one event per line.
    std::string line = formatLine(name, params) + "\n";
    std::string why;
    if (!engine::DataFolder::appendFile(file(), line, &why)) {
        // Analytics is best effort: say so once, and let the game go on.
        if (!warned_)
            engine::logWarning("Analytics event not written to " + file().string() + ": " + why + ".");
        // Never reset, so later failures only return false, even after a write has succeeded in
        // between.
        warned_ = true;
        return false;
    }
    // Counts written lines only; disabled or failed events leave it unchanged.
    sent_++;
    return true;
}

}  // namespace dashlight
