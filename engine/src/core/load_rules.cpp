/*
 * Checks names and scene numbers from loaded data against the known ones and words the message for
 * a bad one. An empty string means no problem, and a list that is not set turns its check off.
 * Names that fail come with the nearest known name, if one is close enough.
 */
#include "engine/core/load_rules.h"

#include <algorithm>

namespace engine {

namespace {

std::string missing(const char* what, const std::string& name, const std::set<std::string>& known) {
    return std::string("no ") + what + " named \"" + name + "\"" +
           didYouMean(name, std::vector<std::string>(known.begin(), known.end()));
}

}  // namespace

std::string LoadRules::problem(RefKind kind, const std::string& name) const {
    switch (kind) {
        case RefKind::Sprite:
            // An empty sprite or sound name counts as no reference and passes. An empty sorting
            // layer name gets no such exception below.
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
    for (int n : *scenes) known += (known.empty() ? "" : ", ") + std::to_string(n);
    return "no scene number " + std::to_string(number) + " in the scene list (expected one of " + known + ")";
}

std::string closestName(std::string_view name, const std::vector<std::string>& candidates) {
    // Edit distance, case-insensitive, with a swap of two neighbours as one edit ("Wips" for "Wisp").
    auto distance = [](std::string_view a, std::string_view b) {
        auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
        const size_t w = b.size() + 1;
        // d[i * w + j] is the distance between the first i letters of a and the first j of b. The
        // first row and column stand for adding or dropping every letter.
        std::vector<size_t> d((a.size() + 1) * w);
        for (size_t i = 0; i <= a.size(); ++i) d[i * w] = i;
        for (size_t j = 0; j <= b.size(); ++j) d[j] = j;
        for (size_t i = 1; i <= a.size(); ++i)
            for (size_t j = 1; j <= b.size(); ++j) {
                size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
                size_t v =
                    std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + cost});
                // For "Wips" and "Wisp" the last two letters match crosswise, so the cost is that
                // of "Wi" plus 1. Without this step it would be 2.
                if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                    lower(a[i - 2]) == lower(b[j - 1]))
                    v = std::min(v, d[(i - 2) * w + j - 2] + 1);
                d[i * w + j] = v;
            }
        return d[a.size() * w + b.size()];
    };
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& c : candidates) {
        // An exact match is no suggestion. A name that differs only in case has distance 0 and is
        // still offered.
        if (c == name) continue;
        size_t d = distance(name, c);
        // On a tie the earlier candidate stays.
        if (best.empty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    // A third of the name may be wrong (at least one letter, for short names).
    size_t allowed = std::max<size_t>(1, std::max(name.size(), best.size()) / 3);
    // With 7 letters, 7 / 3 allows 2 edits; with 2 letters the division gives 0 and is raised to
    // 1.
    return !best.empty() && bestDistance <= allowed ? best : std::string();
}

// Gives an empty string when nothing is close, so callers can append the result to a message
// without a test.
std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    std::string c = closestName(name, candidates);
    return c.empty() ? std::string() : " (did you mean \"" + c + "\"?)";
}

}  // namespace engine
