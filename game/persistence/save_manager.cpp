#include "game/persistence/save_manager.h"

#include <charconv>

#include "engine/core/context.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/persistence/save_file.h"
#include "game/persistence/save_live_state.h"

namespace dashlight {

namespace {
// The shortest text that reads back as the same float.
std::string number(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

std::optional<dashlight::SaveGame> SaveManager::ReadFromFile(engine::Context& context,
                                                             const std::string& FileName) {
    const std::filesystem::path& folder = context.dataFolder().path();
    engine::logInfo(folder.string());
    // The file handling falls back to the backup when the file itself is gone or damaged, and moves
    // a damaged file aside (never deleting it), so a bad read costs nothing that was on disk.
    SaveReadResult r = SaveFile::read(folder / FileName);
    if (!r.game) return std::nullopt;
    return std::move(r.game);
}

bool SaveManager::SaveToFile(engine::Context& context, const std::string& FileName,
                             const dashlight::SaveGame& saveData) {
    if (SaveFile::write(context.dataFolder().path() / FileName, saveData)) {
        ++savesWritten;
        return true;
    }
    ++savesFailed;  // already logged; the previous file is kept and the game goes on
    return false;
}

void SaveManager::LoadGame(engine::Context& context) {
    std::optional<dashlight::SaveGame> read = ReadFromFile(context, Path);
    dashlight::SaveGame record = read ? std::move(*read) : dashlight::SaveGame::newRecord(context.clock());
    // A foreign record may carry fewer flags (or none): the missing ones read as locked.
    record.normalizeUpgradeFlags();

    SaveLiveState& live = SaveLiveState::game();
    if (live.hasProgress()) {
        live.setScore(record.Score);
        engine::logInfo("Loaded Score: " + number(live.score()));
        live.setHighScore(record.HighScore);
        live.setSkillPoint(record.SkillPointsCurrent);
        live.setSkillPointTotal(record.SkillPointsTotal);
    }

    for (size_t i = 0; i < dashlight::SaveGame::UpgradeFlagCount && i < Upgrades.size(); ++i)
        if (Upgrades[i]) Upgrades[i]->Unlocked = (*record.UnlockedUpgrades)[i];

    if (live.hasProgress()) {
        std::vector<StarchartObjectData>& chart = live.starchart();
        chart.clear();
        if (record.StarchartSaveData)
            for (const auto& entry : *record.StarchartSaveData)
                // A null slot in a foreign file has nothing to rebuild; a default entry would put a
                // star at the origin that was never there.
                if (entry) chart.push_back(*entry);
    }

    if (live.hasRunCount()) live.restoreRunCount(record.GameCount, record.SaveTime);
}

void SaveManager::SaveGame(engine::Context& context) {
    engine::logInfo("Saving game...");
    SaveLiveState& live = SaveLiveState::game();
    if (!live.hasProgress()) {
        // The live numbers live in the game manager; writing a record without them would replace the
        // player's progress with zeros.
        engine::logWarning("Save: there is no game manager; the save file is left as it is");
        return;
    }
    dashlight::SaveGame record = dashlight::SaveGame::newRecord(context.clock());
    record.Score = live.score();
    record.HighScore = live.highScore();
    record.SkillPointsCurrent = live.skillPoint();
    record.SkillPointsTotal = live.skillPointTotal();
    for (size_t i = 0; i < dashlight::SaveGame::UpgradeFlagCount && i < Upgrades.size(); ++i)
        if (Upgrades[i]) (*record.UnlockedUpgrades)[i] = Upgrades[i]->Unlocked;

    record.StarchartSaveData.emplace();
    for (const StarchartObjectData& entry : live.starchart()) record.StarchartSaveData->push_back(entry);

    if (live.hasRunCount()) record.GameCount = live.gameCount();

    SaveToFile(context, Path, record);
}

void SaveManager::ResetSave(engine::Context& context) {
    SaveToFile(context, Path, dashlight::SaveGame::newRecord(context.clock()));
}

}  // namespace dashlight
