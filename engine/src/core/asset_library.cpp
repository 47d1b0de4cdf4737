/*
 * Keeps the named assets and fills them from a folder of JSON files. Loading first creates and
 * registers an asset for each valid entry of the folder, then applies the fields, then calls
 * onLoaded. Because of this split, a field may name an asset that a later file defines. Problems
 * in the data are added as text to the caller's list and loading goes on, so one run can report
 * many of them.
 */
#include "engine/core/asset_library.h"

#include <algorithm>
#include <fstream>

#include "engine/core/context.h"
#include "engine/core/json_file.h"
#include "engine/core/load_rules.h"
#include "engine/core/type_registry.h"

namespace engine {

// Takes ownership of the asset, which must not be null. The returned pointer stays good until
// clear(), even when the name is added again, because a replaced asset is kept in replaced_.
Asset* AssetLibrary::add(const std::string& name, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    if (context_) raw->bindHandle(context_->handles());
    raw->assetName_ = name;
    if (auto it = assets_.find(name); it != assets_.end()) {
        // order_ holds raw pointers, so the old asset has to leave it here. The new one is
        // appended below, which moves a replaced name to the end of the order.
        order_.erase(std::remove(order_.begin(), order_.end(), it->second.get()), order_.end());
        // Components and other assets may still point at it.
        replaced_.push_back(std::move(it->second));
    }
    assets_[name] = std::move(asset);
    order_.push_back(raw);
    return raw;
}

Asset* AssetLibrary::find(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
}

void AssetLibrary::clear() {
    // Pointers handed out by add() and find() dangle after this, including those to replaced
    // assets.
    order_.clear();
    assets_.clear();
    replaced_.clear();
}

bool AssetLibrary::loadFolder(const std::filesystem::path& dir, std::vector<std::string>& errors,
                              std::function<bool(const std::string&)> templateExists) {
    // The list may already hold messages from earlier work, so success is judged by whether this
    // call added more.
    size_t before = errors.size();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec, opening an unreadable folder reports an error instead of throwing, and the loop
    // then has nothing to visit. Subfolders are not searched.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        errors.push_back(dir.string() + ": cannot read the asset folder (" + ec.message() + ")");
        return false;
    }
    // Directory order is unspecified. Sorting fixes which of two duplicate names is met first, and
    // with it the order of the assets and messages.
    std::sort(files.begin(), files.end());
    struct Pending {
        std::string file, path;
        Asset* asset;
        const TypeRegistry::AssetType* type;
        json fields;
    };
    std::vector<Pending> pending;
    std::map<std::string, std::string> where;  // asset name -> the file and path that define it
    for (auto& f : files) {
        json doc;
        std::string err;
        if (!readJsonFile(f, doc, err)) {
            errors.push_back(err);
            continue;
        }
        // A file may hold one object or a list. The path stays empty for a single object, while
        // the second entry of a list gets "/1".
        json list = doc.is_array() ? doc : json::array({doc});
        for (size_t i = 0; i < list.size(); ++i) {
            std::string path;
            if (doc.is_array()) path.append("/").append(std::to_string(i));
            const json& a = list[i];
            if (!a.is_object() || !a.contains("type") || !a["type"].is_string() || !a.contains("name") ||
                !a["name"].is_string()) {
                errors.push_back(f.string() + ": " + path + "/: expected {\"type\": ..., \"name\": ..., \"fields\": {...}}");
                continue;
            }
            // A misspelt "fields" would leave every field at its default without a word.
            bool keysOk = true;
            for (auto& [k, v] : a.items())
                if (k != "type" && k != "name" && k != "fields") {
                    errors.push_back(f.string() + ": " + path + "/" + k + ": unknown key \"" + k + "\"" +
                                     didYouMean(k, {"type", "name", "fields"}) +
                                     " (expected type, name, fields)");
                    keysOk = false;
                }
            if (!keysOk) continue;
            const auto* t = TypeRegistry::instance().asset(a["type"].get<std::string>());
            if (!t) {
                errors.push_back(
                    f.string() + ": " + path + "/type: unknown asset type \"" + a["type"].get<std::string>() +
                    "\"" + didYouMean(a["type"].get<std::string>(), TypeRegistry::instance().assetNames()));
                continue;
            }
            const std::string name = a["name"].get<std::string>();
            // The first definition wins, but only among the files of this call. A name left from
            // an earlier load is replaced through add().
            if (auto seen = where.find(name); seen != where.end()) {
                errors.push_back(f.string() + ": " + path + "/name: an asset named \"" + name +
                                 "\" is already defined at " + seen->second + "; expected a name of its own");
                continue;
            }
            where[name] = f.string() + ": " + (path.empty() ? "/" : path);
            Asset* asset = add(name, t->make());
            // An entry without "fields" gets an empty object, so it is loaded with its defaults
            // and still reaches onLoaded.
            pending.push_back({f.string(), path + "/fields", asset, t, a.value("fields", json::object())});
        }
    }
    for (auto& p : pending) {
        LoadContext ctx;
        ctx.context = context_;
        ctx.file = p.file;
        ctx.path = p.path;
        // All names of the folder are registered by now, so the order of the files does not matter
        // to this lookup.
        ctx.resolveAsset = [this](const std::string& n) { return find(n); };
        ctx.templateExists = templateExists;
        applyFields(p.asset, p.type->fields, p.fields, ctx, p.type->name);
        // The queued checks need this asset's ctx, and their failures land in ctx.errors, so they
        // run before that list is copied out.
        for (auto& d : ctx.deferred) d(ctx);
        errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    }
    // Runs last, so an asset can look at the fields of the others. It is also called for an asset
    // whose fields had errors.
    for (auto& p : pending) p.asset->onLoaded();
    return errors.size() == before;
}

}  // namespace engine
