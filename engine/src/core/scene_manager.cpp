/*
 * Keeps the numbered scenes, reads and checks their JSON, and swaps the world from one scene to
 * another. Direct and background loads both pass through readScene and end in switchTo, which
 * clears the old scene, builds the new one and tells the listeners. applyPendingSwitch drives
 * both: it carries out a noted direct load, or else moves the background loads on by a stage.
 * Messages gather in one shared error list, so callers note its length beforehand to find the ones
 * they caused.
 */
#include "engine/core/scene_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/json_file.h"
#include "core/object_bases.h"
#include "core/object_builder.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

// Only the path is kept here; readScene reads the file at each load. Registering a number again
// replaces its earlier entry.
void SceneManager::registerScene(int number, const std::string& name, const std::filesystem::path& file) {
    scenes_[number] = {name, file, {}, false};
}

// Keeps the JSON itself. The final true marks the scene as inline: readScene then copies this
// content and refuses includes, as there is no folder to find them in.
void SceneManager::registerScene(int number, const std::string& name, nlohmann::json content) {
    scenes_[number] = {name, {}, std::move(content), true};
}

// The -1 for an unknown name is what loadScene tests for.
int SceneManager::numberOf(const std::string& name) const {
    for (auto& [n, s] : scenes_)
        if (s.name == name) return n;
    return -1;
}

std::string SceneManager::nameOf(int number) const {
    auto it = scenes_.find(number);
    return it == scenes_.end() ? std::string() : it->second.name;
}

// The id is the handle for removeLoadedListener. The counter isn't wound back on removal, so an
// old id doesn't come to name a newer listener.
int SceneManager::addLoadedListener(Listener l) {
    int id = nextListener_++;
    listeners_[id] = std::move(l);
    return id;
}

void SceneManager::removeLoadedListener(int id) { listeners_.erase(id); }

// Fills out with the scene's content, includes appended and bases merged. A fault in the structure
// ends it at once, but base and check errors are gathered over all the parts first, so out can
// hold objects even when the result is false.
bool SceneManager::readScene(int number, nlohmann::json& out) {
    auto it = scenes_.find(number);
    if (it == scenes_.end()) {
        errors_.push_back("scene " + std::to_string(number) + " is not registered");
        return false;
    }
    const SceneInfo& info = it->second;
    std::string file = info.inline_ ? "<scene " + info.name + ">" : info.file.string();
    std::string err;
    if (info.inline_) {
        out = info.content;
    } else if (!readJsonFile(info.file, out, err)) {
        errors_.push_back(err);
        return false;
    }
    if (!out.is_object()) {
        errors_.push_back(file + ": /: expected a scene object {\"name\": ..., \"objects\": [...]}");
        return false;
    }
    for (auto& [k, v] : out.items())
        if (k != "name" && k != "objects" && k != "include") {
            errors_.push_back(file + ": /" + k + ": unknown key (expected name, objects, include)");
            return false;
        }
    // A scene without objects is an empty scene; adding the key lets the code from here on,
    // switchTo included, rely on it.
    if (!out.contains("objects")) out["objects"] = nlohmann::json::array();
    if (!out["objects"].is_array()) {
        errors_.push_back(file + ": /objects: expected an array of objects");
        return false;
    }
    // Where each run of objects came from, so a message names the file and the path in it.
    struct Part {
        std::string file;
        size_t first, count;
    };
    std::vector<Part> parts{{file, 0, out["objects"].size()}};
    // "include": further files of objects (each {"objects": [...]}, next to the scene file), appended
    // in order, so a scene can be kept in parts (the HUD apart from the world). Object paths resolve
    // across the parts.
    if (auto inc = out.find("include"); inc != out.end()) {
        if (!inc->is_array()) {
            errors_.push_back(file + ": /include: expected an array of file names");
            return false;
        }
        // Copied first, because inc points into out and is no longer valid once the key is erased.
        nlohmann::json names = *inc;
        out.erase("include");
        for (size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string() || info.inline_) {
                errors_.push_back(file + ": /include/" + std::to_string(i) +
                                  ": expected a file name next to the scene file");
                return false;
            }
            // Taken from the scene file's folder: "hud.json" named in "scenes/main.json" becomes
            // "scenes/hud.json".
            std::filesystem::path part = info.file.parent_path() / names[i].get<std::string>();
            nlohmann::json pj;
            if (!readJsonFile(part, pj, err)) {
                errors_.push_back(err + " (included by " + file + ")");
                return false;
            }
            // Only the objects of an included file are used; an include inside it is not followed.
            if (!pj.is_object() || !pj.contains("objects") || !pj["objects"].is_array()) {
                errors_.push_back(part.string() + ": /: expected {\"objects\": [...]}");
                return false;
            }
            // Recorded before the objects are moved across, while the size of the joined list is
            // still this part's start: after 5 objects in the scene file, a part with 3 gets first
            // 5 and count 3.
            parts.push_back({part.string(), out["objects"].size(), pj["objects"].size()});
            for (auto& o : pj["objects"]) out["objects"].push_back(std::move(o));
        }
    }
    // Objects that name a base template are merged with it before anything is checked.
    bool ok = true;
    {
        const TemplateLibrary& templates = world_.templates();
        // Library templates are already merged with their own bases, so the chain can be ignored
        // and stays empty for scene objects.
        auto resolve = [&templates](const std::string& n,
                                    std::vector<std::string>&) -> const nlohmann::json* {
            const TemplateLibrary::Entry* e = templates.find(n);
            return e ? &e->object : nullptr;
        };
        // The list may hold messages from earlier loads, so growth is the sign of a failed base,
        // not a non-empty list.
        size_t before = errors_.size();
        for (const Part& part : parts)
            for (size_t i = 0; i < part.count; ++i) {
                std::vector<std::string> chain;
                // The object is fetched by its place in the joined list but reported by its place
                // in its own file: with first 5, joined index 6 is reported as /objects/1.
                ObjectBases::resolve(world_.context().loadRules(), out["objects"][part.first + i], resolve,
                                     part.file, "/objects/" + std::to_string(i), errors_, chain);
            }
        ok = errors_.size() == before;
    }
    const nlohmann::json& all = out["objects"];
    for (const Part& part : parts) {
        // Each part is checked as a copy of its own range, so that errors carry its file and its
        // own indices. The joined list goes along as the scope for references.
        nlohmann::json slice(all.begin() + static_cast<long>(part.first),
                             all.begin() + static_cast<long>(part.first + part.count));
        std::vector<std::string> errs;
        const TemplateLibrary& templates = world_.templates();
        if (!ObjectBuilder::check(world_.context(), slice, part.file, "/objects", false, errs, &all,
                                  [&templates](const std::string& n) { return templates.has(n); })) {
            errors_.insert(errors_.end(), errs.begin(), errs.end());
            ok = false;
        }
    }
    return ok;
}

// Runs readScene, which writes to the shared error list, then copies the new messages out and cuts
// the list back to its earlier length.
bool SceneManager::readSceneObjects(int number, nlohmann::json& objects, std::vector<std::string>& errors) {
    size_t before = errors_.size();
    nlohmann::json content;
    bool ok = readScene(number, content);
    // A check is not a failed load: its messages go to the caller only.
    errors.insert(errors.end(), errors_.begin() + static_cast<long>(before), errors_.end());
    errors_.resize(before);
    // Handed over even when the check failed, as long as the content has the key.
    if (content.is_object() && content.contains("objects")) objects = std::move(content["objects"]);
    return ok;
}

bool SceneManager::checkScene(int number, std::vector<std::string>& errors) {
    nlohmann::json objects;
    return readSceneObjects(number, objects, errors);
}

std::vector<int> SceneManager::sceneNumbers() const {
    std::vector<int> out;
    for (auto& [n, s] : scenes_) out.push_back(n);
    return out;
}

void SceneManager::loadScene(int number) {
    // Turned down before anything is noted, so a request already pending stays as it was.
    if (scenes_.find(number) == scenes_.end()) {
        std::string msg = "scene " + std::to_string(number) + " is not registered";
        errors_.push_back(msg);
        logError(msg);
        return;
    }
    // A later request overwrites one not yet carried out: asking for 2 and then 3 within a frame
    // loads 3.
    pendingDirect_ = number;
    // Between frames the switch happens now; a load asked for during a frame, while a scene is being
    // built or while a batch of new components wakes waits for the frame's end: the switch frees
    // objects the code that asked may still be walking. Asked for twice, it still happens once.
    if (!world_.inFrame() && !world_.inBatch() && !switching_) applyPendingSwitch();
}

void SceneManager::loadScene(const std::string& name) {
    int n = numberOf(name);
    if (n < 0) {
        errors_.push_back("no scene named \"" + name + "\"");
        logError(errors_.back());
        return;
    }
    loadScene(n);
}

// Queues the load at stage 0 and reads nothing yet. The queue and the caller share the handle:
// progress and isDone are set through it, and allowSceneActivation holds the switch back.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int number) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = number;
    async_.push_back({op, 0, {}});
    return op;
}

// An unknown name isn't reported here. It becomes scene -1, and the error comes when the first
// stage tries to read it.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
    return loadSceneAsync(numberOf(name));
}

void SceneManager::applyPendingSwitch() {
    // A direct load goes first and ends the call, so background loads stand still this time.
    if (pendingDirect_ >= 0) {
        int n = pendingDirect_;
        // Cleared before the switch, so a load requested while the scene is built or by a listener
        // is kept for a later call.
        pendingDirect_ = -1;
        nlohmann::json content;
        size_t before = errors_.size();
        // The current scene is left alone unless the new one reads and checks without errors.
        if (readScene(n, content)) {
            switchTo(n, content);
        } else {
            for (size_t i = before; i < errors_.size(); ++i) logError(errors_[i]);
        }
        return;
    }
    // Background loads advance one stage a frame: read, check, ready; then wait for activation.
    for (size_t i = 0; i < async_.size(); ++i) {
        Pending& p = async_[i];
        if (p.stage == 0) {
            size_t before = errors_.size();
            if (!readScene(p.op->scene, p.content)) {
                for (size_t k = before; k < errors_.size(); ++k) logError(errors_[k]);
                // Marks a failed load. It is erased after the loop, so the indices stay right
                // while the loop runs.
                p.stage = -1;
                continue;
            }
            p.stage = 1;
            p.op->progress = 0.45f;
        } else if (p.stage == 1) {
            // readScene has already done the checks, so this stage only moves the progress on.
            p.stage = 2;
            p.op->progress = 0.9f;
        } else if (p.stage == 2 && p.op->allowSceneActivation) {
            // The handle and content are taken out first, because the erase destroys p. With the
            // entry gone before the switch, a listener may queue another load without touching
            // anything still in use.
            auto op = p.op;
            nlohmann::json content = std::move(p.content);
            async_.erase(async_.begin() + static_cast<long>(i));
            switchTo(op->scene, content);
            op->progress = 1.0f;
            op->isDone = true;
            return;  // one switch a frame
        }
    }
    std::erase_if(async_, [](const Pending& p) { return p.stage < 0; });
}

// The number must be registered, as the lookup below is used without a test; both callers come
// here only after readScene has found it.
void SceneManager::switchTo(int number, const nlohmann::json& content) {
    // Holds the flag until the function is left, even by an exception. A loadScene made meanwhile
    // is then only noted, rather than starting a switch inside this one.
    struct Switching {
        bool& flag;
        explicit Switching(bool& f) : flag(f) { flag = true; }
        ~Switching() { flag = false; }
    } switching(switching_);
    world_.destroyScene(true);
    std::vector<std::string> errs;
    auto it = scenes_.find(number);
    std::string file = it->second.inline_ ? "<scene " + it->second.name + ">" : it->second.file.string();
    ObjectBuilder::build(world_, content["objects"], file, "/objects", false, number, errs);
    // The old scene is already gone, so build errors are recorded and logged but don't stop the
    // switch.
    for (auto& e : errs) {
        errors_.push_back(e);
        logError(e);
    }
    // Updated before the listeners run, so they see the new scene as the active one.
    active_ = number;
    activeName_ = it->second.name;
    history_.push_back(number);
    // Copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    // Walks the copy but asks the real map: a listener removed by an earlier one is not called,
    // and one added meanwhile waits for the next switch.
    for (auto& [id, l] : listeners)
        if (listeners_.count(id)) l(number, activeName_);
}

}  // namespace engine
