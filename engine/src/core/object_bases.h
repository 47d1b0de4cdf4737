#pragma once
// Bases: an object of a template or a scene may name "base": "OtherTemplate" and give only what
// differs from that template. The merged object is the base's with the object's keys laid over it:
// objects merge key by key, a component list merges by component type (the n-th component of a type
// over the n-th of that type in the base; new ones are appended), a child list merges by child name
// in the same way, and anything else replaces the base's value. Every check runs on the merged
// result, so a file holds no "base" once it is loaded.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct LoadRules;

class ObjectBases {
  public:
    // The merged (base-free) tree of a template by name, or null when there is none. chain is the
    // list of templates being merged on the way here, for cycle detection.
    using Resolve =
        std::function<const nlohmann::json*(const std::string& name, std::vector<std::string>& chain)>;

    // Replaces every object of the tree at object (the object itself and its children, at any depth)
    // that names a base with its merged form. Problems go to errors as "file: path: what"; rules
    // hear of every base named and suggest names.
    static void resolve(const LoadRules& rules, nlohmann::json& object, const Resolve& templates,
                        const std::string& file, const std::string& path, std::vector<std::string>& errors,
                        std::vector<std::string>& chain);
    // over laid on base, as described above ("base" itself is not copied).
    static nlohmann::json merge(const nlohmann::json& base, const nlohmann::json& over);
};

}  // namespace engine
