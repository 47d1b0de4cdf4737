/*
 * Stores object templates by name, each with the file it came from, once ObjectBuilder has
 * accepted them. Templates enter one at a time through add or as a folder through loadFolder,
 * which gathers all the names before checking any references. Errors are added to the caller's
 * list, and a rejected template is not stored.
 */
#include "engine/core/template_library.h"

#include <algorithm>
#include <set>

#include "engine/core/json_file.h"
#include "engine/core/object_builder.h"

namespace engine {

bool TemplateLibrary::add(const std::string& name, nlohmann::json object, std::vector<std::string>& errors,
                          const std::string& file) {
    // The check takes a list of objects, so the single template is wrapped in an array; this
    // copies it, leaving object free to be moved into the map below.
    nlohmann::json list = nlohmann::json::array({object});
    // A template may name itself (a bullet that fires bullets) or any template already known.
    auto known = [&](const std::string& n) { return n == name || has(n); };
    if (!ObjectBuilder::check(list, file, "", true, errors, nullptr, known)) return false;
    templates_[name] = {file, std::move(object)};
    return true;
}

const TemplateLibrary::Entry* TemplateLibrary::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

bool TemplateLibrary::loadFolder(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    // The list may already hold errors from earlier calls, so success means that it did not grow.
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
    // Directory order is unspecified. Sorting makes the error order repeatable and settles which
    // duplicate wins: of a/x.json and b/x.json, the one in a is kept.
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
        // A name is recorded only after its file parses, so references to an unreadable template
        // are not satisfied by this set.
        if (!names.insert(r.name).second) {
            errors.push_back(r.file + ": a template named \"" + r.name + "\" is already defined in another folder");
            continue;
        }
        read.push_back(std::move(r));
    }
    auto known = [&](const std::string& n) { return names.count(n) != 0 || has(n); };
    for (Read& r : read) {
        nlohmann::json list = nlohmann::json::array({r.doc});
        // Good templates are stored even when others fail, so a false result can still leave the
        // library partly filled. One with a name from an earlier load replaces that entry.
        if (ObjectBuilder::check(list, r.file, "", true, errors, nullptr, known))
            templates_[r.name] = {r.file, std::move(r.doc)};
    }
    return errors.size() == before;
}

}  // namespace engine
