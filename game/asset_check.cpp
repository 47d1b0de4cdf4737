/*
 * Checks what can be judged only with the whole assets folder at hand. One pass gathers the texts
 * that scenes, templates, data assets and code author, setting language assets aside; only then is
 * each language key looked up in that set, and templates nobody named are listed. The command-line
 * entry loads a folder through setupGame, prints the findings, and can dump the loaded data.
 * Findings are appended to the caller's vectors, so one mistake doesn't hide the next.
 */
#include "game/asset_check.h"

#include <algorithm>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/json_file.h"
#include "engine/core/load_rules.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "game/game_setup.h"
#include "game/menu/localization_manager.h"

namespace dashlight {

namespace {

using nlohmann::json;

// The strings of a data tree that may be shown to the player: not the names of objects, types,
// tags, layers, sounds or sprites, which a language never translates.
void collectStrings(const json& v, std::set<std::string>& out) {
    // A key listed here drops its whole value, nested objects and arrays included. {"name":
    // "Play"} adds nothing, while {"text": "Play"} adds "Play".
    static const std::set<std::string> notShown{"name",         "type", "tag",  "layer",
                                                "sortingLayer", "base", "clip", "group"};
    if (v.is_string()) {
        // Sprite names are told by their prefix, since they may sit under any key.
        if (!v.get_ref<const std::string&>().starts_with("sprites/")) out.insert(v.get<std::string>());
    } else if (v.is_object()) {
        for (auto& [k, e] : v.items())
            if (!notShown.count(k)) collectStrings(e, out);
    } else if (v.is_array()) {
        for (const json& e : v) collectStrings(e, out);
    }
}

// A language asset set aside for later. entry points into docs in run, so docs must neither grow
// past its reserve nor be changed while these are in use.
struct DataEntry {
    std::string file, path;
    const json* entry;
};

}  // namespace

void AssetCheck::run(const std::filesystem::path& assetsDir, engine::World& world,
                     const std::set<std::string>& templatesNamed, std::vector<std::string>& errors,
                     std::vector<std::string>& warnings) {
    // Every text the game shows as authored: any string of a scene, a template or a data asset, and
    // the texts the code itself puts together.
    std::set<std::string> authored(LocalizationManager::CodeTexts().begin(),
                                   LocalizationManager::CodeTexts().end());
    bool allRead = true;
    for (int n : world.scenes().sceneNumbers()) {
        json objects;
        // The read stands left of && so that it runs even after an earlier scene failed; the other
        // way round, later scenes would be skipped and their errors lost.
        allRead = world.scenes().readSceneObjects(n, objects, errors) && allRead;
        collectStrings(objects, authored);
    }
    for (auto& [name, e] : world.templates().entries()) collectStrings(e.object, authored);

    std::vector<json> docs;
    // Languages wait here until every file is read, because a key may translate a text from a file
    // that sorts later.
    std::vector<DataEntry> languages;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec, a data folder that can't be opened gives an empty loop instead of an exception.
    for (auto& e : std::filesystem::directory_iterator(assetsDir / "data", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the messages in the same order on every run.
    std::sort(files.begin(), files.end());
    // Room for every file up front: a reallocation would move the documents and leave the entry
    // pointers in languages dangling.
    docs.reserve(files.size());
    for (auto& f : files) {
        json doc;
        std::string err;
        if (!engine::readJsonFile(f, doc, err)) continue;  // already reported by the asset library
        docs.push_back(std::move(doc));
        const json& d = docs.back();
        auto visit = [&](const json& a, const std::string& path) {
            // A language's own strings stay out of authored, or each key would match itself and no
            // typo would ever show. The is_object test comes first because value() throws on
            // anything else.
            if (a.is_object() && a.value("type", "") == "LocalizationManager")
                languages.push_back({f.string(), path, &a});
            else
                collectStrings(a, authored);
        };
        if (d.is_array())
            for (size_t i = 0; i < d.size(); ++i) visit(d[i], "/" + std::to_string(i));
        else
            visit(d, "");
    }

    // A key that matches no authored text never translates anything. Close to an authored text, it is
    // a typo (an error); far from every one, it is a translation of a text nothing shows (a warning).
    std::vector<std::string> authoredList(authored.begin(), authored.end());
    // Without every scene read, the texts are not all known: the keys wait for a clean read.
    if (!allRead) languages.clear();
    for (const DataEntry& lang : languages) {
        auto fields = lang.entry->find("fields");
        if (fields == lang.entry->end() || !fields->is_object()) continue;
        auto dict = fields->find("StringDictionary");
        if (dict == fields->end() || !dict->is_array()) continue;
        // Key to the index of its first entry, fresh for each language, so two languages may share
        // keys.
        std::map<std::string, size_t> seen;
        for (size_t k = 0; k < dict->size(); ++k) {
            const json& pair = (*dict)[k];
            if (!pair.is_object() || !pair.contains("Key") || !pair["Key"].is_string()) continue;
            const std::string key = pair["Key"].get<std::string>();
            const std::string where =
                lang.file + ": " + lang.path + "/fields/StringDictionary/" + std::to_string(k) + "/Key";
            // With one key at entries 3, 7 and 9, both 7 and 9 are reported as repeating 3. The
            // continue skips the lookup below, so an unknown key is reported as unknown only once.
            if (auto s = seen.find(key); s != seen.end()) {
                warnings.push_back(where + ": the key \"" + key + "\" repeats entry " +
                                   std::to_string(s->second) + ", which wins; expected each key once");
                continue;
            }
            seen[key] = k;
            if (authored.count(key)) continue;
            std::string near = engine::closestName(key, authoredList);
            if (!near.empty())
                errors.push_back(where + ": no text \"" + key +
                                 "\" is authored in the scenes, templates, assets or code (did you mean \"" +
                                 near + "\"?); expected an authored text");
            else
                warnings.push_back(
                    where + ": no text \"" + key +
                    "\" is authored in the scenes, templates, assets or code; the translation is never used");
        }
    }

    for (auto& [name, e] : world.templates().entries())
        if (!templatesNamed.count(name))
            warnings.push_back(e.file + ": the template \"" + name +
                               "\" is named by no scene, template or asset");
}

int AssetCheck::command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args[0] is "check-assets".
    bool dump = false;
    std::vector<std::string> dirs;
    for (size_t i = 1; i < args.size(); ++i) {
        // Help wins even after two folders, since the folder count is tested only after the loop:
        // "a b --help" returns 0, "a b" returns 2.
        if (args[i] == "--help" || args[i] == "-h") {
            out << "usage: dashlight check-assets [--dump] [DIR]\n"
                   "  checks every scene, template, data asset and language of the assets folder DIR\n"
                   "  (default: DASHLIGHT_ASSETS or the source tree's); --dump prints the loaded objects\n"
                   "  (templates and scenes with their bases merged, and the data) as JSON\n";
            return 0;
        }
        if (args[i] == "--dump")
            dump = true;
        else
            dirs.push_back(args[i]);
    }
    if (dirs.size() > 1) {
        err << "usage: dashlight check-assets [--dump] [DIR]" << std::endl;
        return 2;
    }
    std::filesystem::path dir = dirs.empty() ? defaultAssetsDir() : std::filesystem::path(dirs[0]);
    engine::World world;
    std::vector<std::string> errors, warnings;
    // The checks above run inside this call, so both lists are complete when it returns.
    setupGame(dir, world, errors, &warnings);
    for (auto& e : errors) err << "error: " << e << "\n";
    for (auto& w : warnings) err << "warning: " << w << "\n";
    if (dump) {
        // Sorted keys and no file layout: two folders that load the same world print the same text.
        json d = {{"templates", json::object()}, {"scenes", json::object()}, {"data", json::object()}};
        for (auto& [name, e] : world.templates().entries()) d["templates"][name] = e.object;
        for (int n : world.scenes().sceneNumbers()) {
            json objects;
            std::vector<std::string> ignored;
            // Errors of this second read are dropped, as the load has already reported them.
            world.scenes().readSceneObjects(n, objects, ignored);
            // Keys sort as text, so scene "10" comes before scene "2".
            d["scenes"][std::to_string(n)] = objects;
        }
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
            // Forward slashes on every platform, so the prefix tests and the dumped keys don't
            // depend on the system.
            auto rel = std::filesystem::relative(e.path(), dir).generic_string();
            // Scenes and templates are already in the dump in their loaded form.
            if (e.path().extension() != ".json" || rel.starts_with("scenes/") ||
                rel.starts_with("templates/"))
                continue;
            json doc;
            std::string ignored;
            if (engine::readJsonFile(e.path(), doc, ignored)) d["data"][rel] = doc;
        }
        out << d.dump(1) << "\n";
    }
    // This line goes to the same stream as the dump, so whoever parses the JSON must drop the last
    // line.
    out << dir.string() << ": " << errors.size() << (errors.size() == 1 ? " error, " : " errors, ")
        << warnings.size() << (warnings.size() == 1 ? " warning" : " warnings") << std::endl;
    return errors.empty() ? 0 : 1;
}

}  // namespace dashlight
