/*
 * Checks names and scene numbers found in data against the sets of known ones, and words the
 * complaint when one is missing. An empty string means no problem, and a set that was not supplied
 * turns its check off. For names, the message may end with the closest known spelling, found by
 * edit distance.
 */
#include "engine/core/load_rules.h"

#include <algorithm>

namespace engine {

LoadRules& LoadRules::instance() {
    static LoadRules rules;
    return rules;
}

namespace {

std::string missing(const char* what, const std::string& name, const std::set<std::string>& known) {
    return std::string("no ") + what + " named \"" + name + "\"" +
           didYouMean(name, std::vector<std::string>(known.begin(), known.end()));
}

}  // namespace

// An empty sprite or sound name passes as "none", but an empty sorting layer name is looked up
// like any other.
std::string LoadRules::problem(RefKind kind, const std::string& name) const {
    switch (kind) {
        case RefKind::Sprite:
            if (sprites && !name.empty() && !sprites->count(name)) return missing("sprite", name, *sprites);
            break;
        case RefKind::Sound:
            if (sounds && !name.empty() && !sounds->count(name)) return missing("sound", name, *sounds);
            break;
        case RefKind::SortingLayer:
            if (sortingLayers &&
                std::find(sortingLayers->begin(), sortingLayers->end(), name) == sortingLayers->end())
                return "no sorting layer named \"" + name + "\"" + didYouMean(name, *sortingLayers);
            break;
        default:
            break;
    }
    return {};
}

std::string LoadRules::problem(RefKind kind, long long number) const {
    if (kind != RefKind::Scene || !scenes || scenes->count(static_cast<int>(number))) return {};
    std::string known;
    // The separator goes before each number but the first, giving for example "0, 1, 2".
    for (int n : *scenes) known += (known.empty() ? "" : ", ") + std::to_string(n);
    return "no scene number " + std::to_string(number) + " in the scene list (expected one of " + known + ")";
}

std::string closestName(std::string_view name, const std::vector<std::string>& candidates) {
    // Edit distance, case-insensitive, with the usual one-row table.
    auto distance = [](std::string_view a, std::string_view b) {
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            // diag holds the previous row's value one column to the left, which row[j] is about to
            // overwrite. For "ab" against "b" the row goes from 0,1 to 1,1 and then 2,1, so the
            // distance is 1.
            size_t diag = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                size_t up = row[j];
                bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                            std::tolower(static_cast<unsigned char>(b[j - 1]));
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
                diag = up;
            }
        }
        return row[b.size()];
    };
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& c : candidates) {
        // An exact match is no suggestion; a name differing only in case still counts, at distance
        // 0.
        if (c == name) continue;
        size_t d = distance(name, c);
        // The strict comparison keeps the earlier candidate on a tie.
        if (best.empty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    // A third of the name may be wrong (at least one letter, for short names).
    size_t allowed = std::max<size_t>(1, std::max(name.size(), best.size()) / 3);
    return !best.empty() && bestDistance <= allowed ? best : std::string();
}

std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    std::string c = closestName(name, candidates);
    return c.empty() ? std::string() : " (did you mean \"" + c + "\"?)";
}

}  // namespace engine
