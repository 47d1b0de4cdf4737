/*
 * Keeps one process-wide ordered list of layer names and turns a name into its position there.
 * Positions are found by scanning the current list, so an index obtained before set may mean
 * another layer afterwards.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <set>

#include "engine/platform/log.h"

namespace engine {

namespace {
std::vector<std::string>& list() {
    static std::vector<std::string> l{"Background", "Default", "Foreground", "UI"};
    return l;
}
}  // namespace

const std::vector<std::string>& SortingLayers::names() { return list(); }

void SortingLayers::set(std::vector<std::string> names) {
    // index falls back to Default, so the list must hold it: {"A", "B"} becomes {"Default", "A",
    // "B"}.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    list() = std::move(names);
}

int SortingLayers::index(std::string_view name) {
    const auto& l = list();
    int fallback = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i] == name) return static_cast<int>(i);
        if (l[i] == "Default") fallback = static_cast<int>(i);
    }
    if (!name.empty()) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second)
            logWarning("render: unknown sorting layer \"" + std::string(name) + "\", drawing it as Default");
    }
    return fallback;
}

}  // namespace engine
