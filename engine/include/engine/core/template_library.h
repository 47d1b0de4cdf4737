#pragma once
// Templates: stored object trees (JSON) copied into the world on demand. One template per file in
// assets/templates/ or a folder below it, named after the file alone ("enemies/Enemy.json" is
// "Enemy"; two files of one name are an error). A template may name a "base" template and give only
// what differs from it (see ObjectBases). Every template is checked when
// the library loads, so a bad file stops the game at start-up, not in the middle of a run.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Context;

class TemplateLibrary {
public:
    // Checks templates against the context's rules.
    explicit TemplateLibrary(Context& context) : context_(context) {}
    struct Entry {
        std::string file;
        nlohmann::json object;
    };
    bool loadFolder(const std::filesystem::path& dir, std::vector<std::string>& errors);
    // Adds a template from JSON (tests and code-built content). Checks it; false on error.
    bool add(const std::string& name, nlohmann::json object, std::vector<std::string>& errors,
             const std::string& file = "<code>");
    const Entry* find(const std::string& name) const;
    // The template names a folder holds (its files' names), without reading them.
    static std::set<std::string> namesInFolder(const std::filesystem::path& dir);
    // Every template, by name.
    const std::map<std::string, Entry>& entries() const { return templates_; }
    bool has(const std::string& name) const { return find(name) != nullptr; }
    size_t size() const { return templates_.size(); }

private:
    Context& context_;
    std::map<std::string, Entry> templates_;
};

}  // namespace engine
