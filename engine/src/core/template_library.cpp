/*
 * Holds named templates as merged and checked JSON. A template has its base merged in and must
 * pass the object builder's check before it is stored, so what find returns needs no more
 * resolving. One template can be added against those already stored, or a whole folder read first
 * and its bases resolved by recursion, whatever the file order. Errors are appended to the
 * caller's list.
 */
#include "engine/core/template_library.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/context.h"
#include "engine/core/json_file.h"
#include "engine/core/load_rules.h"
#include "core/object_bases.h"
#include "core/object_builder.h"

namespace engine {

bool TemplateLibrary::add(const std::string& name, nlohmann::json object, std::vector<std::string>& errors,
                          const std::string& file) {
    // Starting with its own name makes a template based on itself a cycle error, even when an
    // older one of that name is stored.
    std::vector<std::string> chain{name};
    size_t before = errors.size();
    ObjectBases::resolve(
        context_.loadRules(), object,
        [this](const std::string& n, std::vector<std::string>&) {
            return find(n) ? &find(n)->object : nullptr;
        },
        file, "", errors, chain);
    if (errors.size() != before) return false;
    nlohmann::json list = nlohmann::json::array({object});
    // A template may name itself (a bullet that fires bullets) or any template already known.
    auto known = [&](const std::string& n) { return n == name || has(n); };
    if (!ObjectBuilder::check(context_, list, file, "", true, errors, nullptr, known)) return false;
    // Replaces a stored template of the same name; a failed add returns earlier and leaves the old
    // one in place.
    templates_[name] = {file, std::move(object)};
    return true;
}

// A folder that can't be opened gives an empty set here, where loadFolder reports an error.
std::set<std::string> TemplateLibrary::namesInFolder(const std::filesystem::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") names.insert(e.path().stem().string());
    return names;
}

const TemplateLibrary::Entry* TemplateLibrary::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

bool TemplateLibrary::loadFolder(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Sub-folders only sort the files (templates/enemies/...); a template is named by its file alone.
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        errors.push_back(dir.string() + ": cannot read the template folder (" + ec.message() + ")");
        return false;
    }
    // Directory order is unspecified; sorting settles which of two files with the same name is
    // kept and the order of messages. Of bosses/slime.json and enemies/slime.json, the first
    // stays.
    std::sort(files.begin(), files.end());
    // Read every file first, so templates may name each other in any order.
    struct Read {
        std::string name, file;
        nlohmann::json doc;
    };
    std::vector<Read> read;
    std::set<std::string> names;
    for (auto& f : files) {
        Read r{f.stem().string(), f.string(), {}};
        std::string err;
        if (!readJsonFile(f, r.doc, err)) {
            errors.push_back(err);
            continue;
        }
        if (!names.insert(r.name).second) {
            errors.push_back(r.file + ": a template named \"" + r.name + "\" is already defined in another folder");
            continue;
        }
        read.push_back(std::move(r));
    }
    // Filled before bases are resolved, since a misspelt base is compared with this list to
    // suggest a name.
    auto& suggested = context_.loadRules().templateNames;
    for (const std::string& n : names)
        if (std::find(suggested.begin(), suggested.end(), n) == suggested.end()) suggested.push_back(n);
    // Bases first: each template merged with its base (itself merged first), once.
    std::map<std::string, Read*> byName;
    // Points into read, which must not grow from here on.
    for (Read& r : read) byName[r.name] = &r;
    std::map<std::string, bool> merged;
    std::function<const nlohmann::json*(const std::string&, std::vector<std::string>&)> resolve =
        [&](const std::string& n, std::vector<std::string>& chain) -> const nlohmann::json* {
        auto it = byName.find(n);
        // A base outside this folder may still be a template stored earlier.
        if (it == byName.end()) return has(n) ? &find(n)->object : nullptr;
        Read& r = *it->second;
        if (!merged[n]) {
            // Marked before the merge, so no file is merged twice. With A based on B and B on A,
            // starting at A marks both; B's base is then found in the chain, reported once and
            // dropped.
            merged[n] = true;
            chain.push_back(n);
            ObjectBases::resolve(context_.loadRules(), r.doc, resolve, r.file, "", errors, chain);
            chain.pop_back();
        }
        return &r.doc;
    };
    for (Read& r : read) {
        std::vector<std::string> chain;
        resolve(r.name, chain);
    }
    // Covers every file that was read, even one that fails its check below, so a reference to it
    // adds no second error.
    auto known = [&](const std::string& n) { return names.count(n) != 0 || has(n); };
    for (Read& r : read) {
        nlohmann::json list = nlohmann::json::array({r.doc});
        // Each template is stored or left out by its own check, so some may be stored even when
        // the result is false.
        if (ObjectBuilder::check(context_, list, r.file, "", true, errors, nullptr, known))
            templates_[r.name] = {r.file, std::move(r.doc)};
    }
    return errors.size() == before;
}

}  // namespace engine
