#pragma once
// The analytics service: named custom events with named parameters, one JSON line each, appended to
// analytics.jsonl in the data folder:
//   {"event":"GameOver","params":[["GameCount",3],["Score",12.5],["Time",40.2]],"time":"..."}
// Parameters are pairs in the order given. A time span is written as {"seconds": s}.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/build_flavour.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/local_clock.h"

namespace engine {
class Context;
}

namespace dashlight {

struct TimeSpan {
    int64_t ticks = 0;  // 100 ns
    double totalSeconds() const { return static_cast<double>(ticks) / 1e7; }
    bool operator==(const TimeSpan&) const = default;
};

struct AnalyticsParameter {
    using Value = std::variant<int64_t, float, bool, std::string, TimeSpan>;
    std::string name;
    Value value;

    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, float v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, bool v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, TimeSpan v) : name(std::move(n)), value(v) {}
};

class AnalyticsService {
public:
    // The service of the application holding this context (made there on first use).
    static AnalyticsService& of(engine::Context& context);

    // Nothing is written while disabled.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // When on, each line also carries a "device" object (platform, build flavour).
    void setDeviceStatistics(bool on) { deviceStatistics_ = on; }
    bool deviceStatistics() const { return deviceStatistics_; }

    // Returns false when the service is disabled or the line could not be written.
    bool customEvent(const std::string& name, const std::vector<AnalyticsParameter>& params);
    // The line customEvent would write (no newline).
    std::string formatLine(const std::string& name, const std::vector<AnalyticsParameter>& params) const;

    // The file; it follows the data folder.
    std::filesystem::path file() const;
    int eventsSent() const { return sent_; }
    void resetCounts() { sent_ = 0; }

private:
    bool enabled_ = true;
    bool deviceStatistics_ = true;
    bool warned_ = false;
    int sent_ = 0;
    // The flavour of the application holding the service (its context's); else the build's own.
    const engine::BuildFlavour* flavour_ = nullptr;
    engine::BuildFlavour ownFlavour_;
    const engine::BuildFlavour& flavour() const { return flavour_ ? *flavour_ : ownFlavour_; }
    // Its lines' time: the same context's clock; else a clock of its own.
    const engine::LocalClock* clock_ = nullptr;
    engine::LocalClock ownClock_;
    const engine::LocalClock& clock() const { return clock_ ? *clock_ : ownClock_; }
    // Its file's folder: the same context's; else a folder of its own.
    const engine::DataFolder* folder_ = nullptr;
    engine::DataFolder ownFolder_;
    const engine::DataFolder& folder() const { return folder_ ? *folder_ : ownFolder_; }
};

}  // namespace dashlight
