#pragma once
// Every asset of the game, loaded from the JSON files of one folder:
//   {"type": "SaveManager", "name": "SaveManager", "fields": {...}}
// or an array of such objects. All instances are made first, then fields are applied, so assets may
// refer to each other in any order.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class Context;

class AssetLibrary {
public:
    // Field values are checked against the rules of the context (none: taken as they come).
    explicit AssetLibrary(Context* context = nullptr) : context_(context) {}
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;
    // Loads every *.json in dir. Returns false and fills errors (file, JSON path, problem) on failure.
    // templateExists, when given, makes a field that names a missing template an error (the
    // templates load after the assets, since they refer to assets).
    bool loadFolder(const std::filesystem::path& dir, std::vector<std::string>& errors,
                    std::function<bool(const std::string&)> templateExists = {});
    // Adds an asset made in code (tests). A second asset of a name takes the name; the one it
    // replaces stays alive until clear, so references already handed out never dangle.
    Asset* add(const std::string& name, std::unique_ptr<Asset> asset);
    Asset* find(const std::string& name) const;
    template <class T>
    T* get(const std::string& name) const {
        return dynamic_cast<T*>(find(name));
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (auto& a : order_)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    void clear();

private:
    Context* context_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::vector<Asset*> order_;
    std::vector<std::unique_ptr<Asset>> replaced_;
};

}  // namespace engine
