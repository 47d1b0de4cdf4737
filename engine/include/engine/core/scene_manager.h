#pragma once
// Scenes are JSON files registered by number and by name. A load replaces every object that does
// not survive scene loads with the new scene's objects. A direct load happens at the end of the
// current frame; a background load reads and checks the file over a few frames, reports progress,
// and holds back the switch until activation is allowed. AsyncLoad, the handle of a background load,
// is kept with it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;

struct AsyncLoad {
    float progress = 0;               // 0..0.9 while loading, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
    int scene = -1;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // Registers scene files: number, name and path.
    void registerScene(int number, const std::string& name, const std::filesystem::path& file);
    // Registers a scene given as JSON (tests).
    void registerScene(int number, const std::string& name, nlohmann::json content);
    int numberOf(const std::string& name) const;  // -1 when unknown
    std::string nameOf(int number) const;

    // Loads at the end of the current frame (or at once when no frame is running).
    void loadScene(int number);
    void loadScene(const std::string& name);
    // Loads in the background; the switch waits for allowSceneActivation.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int number);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);

    // The scene on screen: its number and name (-1 / "" before the first load).
    int activeScene() const { return active_; }
    const std::string& activeSceneName() const { return activeName_; }
    // Numbers of every scene loaded, in order.
    const std::vector<int>& history() const { return history_; }

    // Told after every completed load (after the new scene's onCreate/onEnable, before onStart).
    using Listener = std::function<void(int number, const std::string& name)>;
    int addLoadedListener(Listener l);
    void removeLoadedListener(int id);

    // A scene file that failed to load: the message names the file, the JSON path and the problem.
    // The World stops loading; the app exits non-zero.
    const std::vector<std::string>& loadErrors() const { return errors_; }
    bool failed() const { return !errors_.empty(); }

    // Reads and checks a registered scene as a load would, without loading it; true when it is clean.
    bool checkScene(int number, std::vector<std::string>& errors);
    // A registered scene's objects as a load reads them (parts included, bases merged), for checks
    // over the whole data; false with errors when it does not read.
    bool readSceneObjects(int number, nlohmann::json& objects, std::vector<std::string>& errors);
    // The numbers of the registered scenes, in order.
    std::vector<int> sceneNumbers() const;

    // Called by the World at the end of each frame.
    void applyPendingSwitch();

private:
    struct SceneInfo {
        std::string name;
        std::filesystem::path file;
        nlohmann::json content;  // when registered from JSON
        bool inline_ = false;
    };
    bool readScene(int number, nlohmann::json& out);
    void switchTo(int number, const nlohmann::json& content);

    World& world_;
    std::map<int, SceneInfo> scenes_;
    int active_ = -1;
    std::string activeName_;
    std::vector<int> history_;
    int pendingDirect_ = -1;
    bool switching_ = false;  // inside switchTo: the old scene going, the new one being built
    struct Pending {
        std::shared_ptr<AsyncLoad> op;
        int stage = 0;
        nlohmann::json content;
    };
    std::vector<Pending> async_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    std::vector<std::string> errors_;
};

}  // namespace engine
