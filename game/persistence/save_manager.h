#pragma once
// Moves the player's progress between the save file and the live state: the game manager's numbers
// and starchart, the upgrades' unlocked flags and the analytics manager's run count. The live state
// is the master copy; the file is read once a launch and rewritten whole at every save.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "game/persistence/save_game.h"
#include "game/upgrades/base_upgrade.h"

namespace engine {
class Context;
}

namespace dashlight {

class SaveManager : public engine::Asset {
  public:
    // File name inside the persistent data folder.
    std::string Path = "save.save";
    // The upgrades whose unlocked flags are saved, by index; only the first nine count.
    std::vector<engine::AssetRef<BaseUpgrade>> Upgrades;

    // Each takes the context of the application it saves for: a new record is stamped with its clock.
    // Reads the file into the live state; a missing or unreadable file gives a new record.
    void LoadGame(engine::Context& context);
    // Writes the live state to the file. A failed write is logged and the old file kept.
    void SaveGame(engine::Context& context);
    // Overwrites the file with a new, empty record; the live state is left alone.
    void ResetSave(engine::Context& context);

    static void fields(engine::Fields<SaveManager>& f) {
        f("Path", &SaveManager::Path)("Upgrades", &SaveManager::Upgrades);
    }

    // Saves written and failed since launch, for the run summary.
    static inline int savesWritten = 0;
    static inline int savesFailed = 0;

  private:
    std::optional<dashlight::SaveGame> ReadFromFile(engine::Context& context, const std::string& FileName);
    bool SaveToFile(engine::Context& context, const std::string& FileName,
                    const dashlight::SaveGame& saveData);
};

}  // namespace dashlight
