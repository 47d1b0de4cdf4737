/*
 * Lays an object's JSON over that of the template it names as its base. Resolving works from the
 * leaves up: children first, then the base is fetched by name through a callback and the object is
 * merged over it. Merging recurses through nested objects and pairs the entries of component and
 * child lists by key, not by position. A base that can't be used is reported and its key dropped,
 * so the walk goes on and can gather more errors.
 */
#include "core/object_bases.h"

#include <algorithm>

#include "engine/core/load_rules.h"

namespace engine {

using nlohmann::json;

namespace {

// What pairs the entries of a list: a component's type, a child's name ("Object" when it has none).
std::string keyOf(const json& entry, const char* field, const char* fallback) {
    // An empty result means the entry can't be paired and will be appended. Components pass an
    // empty fallback, so one without a type gets that result too.
    if (!entry.is_object()) return {};
    auto it = entry.find(field);
    if (it == entry.end()) return fallback;
    return it->is_string() ? it->get<std::string>() : std::string();
}

json mergeList(const json& base, const json& over, const char* field, const char* fallback) {
    json out = base;
    // Marks base entries already paired: with types A, A in the base and A, A, A on top, the first
    // two merge into slots 0 and 1 and the third is appended.
    std::vector<bool> taken(out.size(), false);
    for (const json& o : over) {
        std::string key = keyOf(o, field, fallback);
        bool merged = false;
        if (!key.empty())
            for (size_t i = 0; i < out.size() && !merged; ++i)
                if (!taken[i] && keyOf(out[i], field, fallback) == key) {
                    out[i] = ObjectBases::merge(out[i], o);
                    taken[i] = merged = true;
                }
        if (!merged) {
            out.push_back(o);
            // Counted as taken, so a later entry with the same key doesn't merge into this one.
            taken.push_back(true);
        }
    }
    return out;
}

}  // namespace

json ObjectBases::merge(const json& base, const json& over) {
    if (!base.is_object() || !over.is_object()) return over;
    json out = base;
    for (auto& [k, v] : over.items()) {
        if (k == "base") continue;
        auto it = out.find(k);
        if (it == out.end()) {
            out[k] = v;
        } else if (k == "components" && it->is_array() && v.is_array()) {
            *it = mergeList(*it, v, "type", "");
        } else if (k == "children" && it->is_array() && v.is_array()) {
            *it = mergeList(*it, v, "name", "Object");
        } else if (it->is_object() && v.is_object()) {
            *it = merge(*it, v);
        } else {
            *it = v;
        }
    }
    return out;
}

void ObjectBases::resolve(const LoadRules& rules, json& object, const Resolve& templates,
                          const std::string& file, const std::string& path, std::vector<std::string>& errors,
                          std::vector<std::string>& chain) {
    if (!object.is_object()) return;
    // Done before the object's own base, while child paths still match the file's numbering;
    // merging can put the base's children in front. The chain is shared, so a child that names the
    // template it sits in is a cycle too.
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (size_t i = 0; i < kids->size(); ++i)
            resolve(rules, (*kids)[i], templates, file, path + "/children/" + std::to_string(i), errors,
                    chain);
    auto b = object.find("base");
    if (b == object.end()) return;
    if (!b->is_string()) {
        errors.push_back(file + ": " + path + "/base: expected a template name");
        object.erase("base");
        return;
    }
    std::string name = b->get<std::string>();
    // A template used only as a base is used all the same.
    if (auto& named = rules.templateNamed; named) named(name);
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        // With a chain of A, B and a base of A the message reads A -> B -> A.
        std::string loop;
        for (auto it = std::find(chain.begin(), chain.end(), name); it != chain.end(); ++it)
            loop += *it + " -> ";
        errors.push_back(file + ": " + path + "/base: the bases go round in a cycle (" + loop + name +
                         "); expected a chain of bases that ends");
        object.erase("base");
        return;
    }
    const json* resolved = templates(name, chain);
    if (!resolved) {
        errors.push_back(file + ": " + path + "/base: no template named \"" + name + "\"" +
                         didYouMean(name, rules.templateNames) + "; expected a template name");
        object.erase("base");
        return;
    }
    object = merge(*resolved, object);
}

}  // namespace engine
