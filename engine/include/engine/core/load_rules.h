#pragma once
// What the names in data files must resolve to. The game fills these in once it knows its sprites,
// sounds, collision and sorting layers and scenes; until then (small worlds built in tests) those
// names are taken as they come. Each context holds its own set.
#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a field's value names, beyond its JSON type.
enum class RefKind { None, Sprite, Sound, Scene, SortingLayer };

struct LoadRules {

    std::optional<std::set<std::string>> sprites;
    std::optional<std::set<std::string>> sounds;
    std::optional<std::set<int>> scenes;
    std::optional<std::vector<std::string>> sortingLayers;
    // A collision layer named in data must already be in the layer table.
    bool strictLayers = false;
    // The templates known, for suggestions when a name does not resolve.
    std::vector<std::string> templateNames;
    // Told of every template a data file names (to find templates nothing uses).
    std::function<void(const std::string&)> templateNamed;

    // The problem with a name of that kind, or empty when it resolves (or is not checked).
    std::string problem(RefKind kind, const std::string& name) const;
    std::string problem(RefKind kind, long long number) const;
    // Back to taking every name as it comes.
    void reset() { *this = LoadRules{}; }
};

// The candidate nearest to name by edit distance, when near enough to be a likely typo; else empty.
std::string closestName(std::string_view name, const std::vector<std::string>& candidates);
// " (did you mean \"X\"?)" for the closest candidate, or empty.
std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace engine
