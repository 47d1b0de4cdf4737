// The save manager between the file and the live state: what a save carries and brings back, the
// first launch, the upgrade slots that count, and files that are damaged or cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/platform/log.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/persistence/nrbf_reader.h"
#include "game/persistence/save_file.h"
#include "game/persistence/save_manager.h"
#include "game/support/game_world.h"
#include "save_test_support.h"

using namespace dashlight;
namespace fs = std::filesystem;

namespace {

// Runs SaveManager against a small live world and a real data folder. The live state is spread
// over the GameManager, the AnalyticsManager and ten upgrades that the manager reaches through its
// slots; SaveGame gathers it into the file and LoadGame puts it back. The tests set live values,
// save, change or damage something, then look at the live objects or at the file through onDisk,
// which bypasses the manager.
class SaveManagerTest : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        analytics = make("AnalyticsManager")->addComponent<AnalyticsManager>();
        gm = make("GameManager")->addComponent<GameManager>();
        // Slot i points at upgrades[i], so the flags in the file can be checked by index. The
        // array belongs to the fixture, and the pointers stay valid for the whole test.
        for (auto& u : upgrades) save.Upgrades.push_back({&u});
        gm->sm.ptr = &save;
    }
    fs::path file() const { return dataDir() / "save.save"; }
    // Reads as the game would, so a missing or damaged file can be answered from the backup. If
    // nothing is readable the test is marked failed, and the empty record only lets it run on.
    SaveGame onDisk() const {
        SaveReadResult r = SaveFile::read(file());
        EXPECT_TRUE(r.game.has_value());
        return r.game.value_or(SaveGame{});
    }
    // Sets the first upgrades in order and leaves the others as they are. The list must not be
    // longer than the ten upgrades.
    void setUnlocked(std::initializer_list<bool> flags) {
        size_t i = 0;
        for (bool f : flags) upgrades[i++].Unlocked = f;
    }

    AnalyticsManager* analytics = nullptr;
    GameManager* gm = nullptr;
    SaveManager save;
    // One more than the nine flags a save holds, so that tests can watch what happens past the
    // limit.
    BaseUpgrade upgrades[10];
};

TEST_F(SaveManagerTest, RoundTripBringsBackEverythingItCarries) {
    gm->score = 1234.5f;
    gm->highScore = 88;
    gm->SkillPoint = 2;
    gm->SkillPointTotal = 7;
    // The three entries differ on purpose: a fractional position, a name with a space, and a kind
    // given as a bare number with no name at all.
    gm->StarchartData = {{1.5f, -2, true, StarchartObject::LargeStar, std::string("Vega"), std::nullopt},
                         {3, 4, false, StarchartObject::Filler, std::string("Big Filler"), std::nullopt},
                         {9, 9, false, static_cast<StarchartObject>(11), std::nullopt, std::nullopt}};
    analytics->GameCount = 17;
    // The tenth flag is set here so that its absence after loading means something.
    setUnlocked({true, false, true, false, false, false, false, false, true, true});
    save.SaveGame(world->context());

    SaveGame disk = onDisk();
    EXPECT_EQ(disk.UnlockedUpgrades->size(), 9u) << "always nine flags";
    EXPECT_FALSE(disk.StarchartLocations.has_value());
    EXPECT_FALSE(disk.StarchartObjects.has_value());
    EXPECT_EQ(disk.GameCount, 17);

    // Copied before the live chart is cleared below; otherwise the comparison would be between two
    // empty lists.
    auto expectedChart = gm->StarchartData;
    // The live state is wiped so that whatever is found after loading can only have come from the
    // file.
    gm->score = gm->highScore = 0;
    gm->SkillPoint = gm->SkillPointTotal = 0;
    gm->StarchartData.clear();
    analytics->GameCount = 0;
    for (auto& u : upgrades) u.Unlocked = false;
    upgrades[9].Unlocked = false;

    engine::LogCapture log;
    save.LoadGame(world->context());
    EXPECT_TRUE(log.contains("Loaded Score: 1234.5"));
    EXPECT_FLOAT_EQ(gm->score, 1234.5f);
    EXPECT_FLOAT_EQ(gm->highScore, 88);
    EXPECT_EQ(gm->SkillPoint, 2);
    EXPECT_EQ(gm->SkillPointTotal, 7);
    EXPECT_EQ(gm->StarchartData, expectedChart) << "order, names and unknown kinds survive";
    EXPECT_EQ(analytics->GameCount, 17);
    // Nine entries: the ninth is true and must return, which catches a loop that stops one early.
    bool expected[9] = {true, false, true, false, false, false, false, false, true};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(upgrades[i].Unlocked, expected[i]) << i;
    EXPECT_FALSE(upgrades[9].Unlocked) << "the tenth slot is neither saved nor restored";
}

TEST_F(SaveManagerTest, FirstLaunchLocksTheFirstNineWhateverTheirDefault) {
    for (auto& u : upgrades) u.Unlocked = true;  // a new asset's default
    // A nonzero score, so that 0 afterwards shows that loading without a file resets the live
    // state instead of leaving it.
    gm->score = 5;
    engine::LogCapture log;
    save.LoadGame(world->context());
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(upgrades[i].Unlocked) << i;
    EXPECT_TRUE(upgrades[9].Unlocked);
    EXPECT_EQ(gm->score, 0);
    EXPECT_TRUE(gm->StarchartData.empty());
    EXPECT_TRUE(log.contains("Loaded Score: 0"));
    EXPECT_TRUE(log.contains(dataDir().string()));
    EXPECT_FALSE(analytics->FirstLoad) << "the launch event goes out even without a file";
}

TEST_F(SaveManagerTest, EmptySlotsAreSkippedAndSavedLocked) {
    save.Upgrades[1].ptr = nullptr;
    // All three assets are unlocked, including the one whose slot was just emptied. The file must
    // still say false for index 1, because the flag is read through the slot.
    setUnlocked({true, true, true});
    save.SaveGame(world->context());
    SaveGame disk = onDisk();
    EXPECT_EQ((*disk.UnlockedUpgrades)[0], true);
    EXPECT_EQ((*disk.UnlockedUpgrades)[1], false);
    EXPECT_EQ(disk.StarchartSaveData->size(), 0u) << "an empty starchart is an empty array, not null";
    save.LoadGame(world->context());
    // The file holds false for this index, so the asset would be locked if loading reached it by
    // any other way than its slot.
    EXPECT_TRUE(upgrades[1].Unlocked) << "an empty slot leaves the asset alone";
}

TEST_F(SaveManagerTest, ShortFlagListLoadsTheRestLocked) {
    SaveGame g = SaveGame::newRecord(world->context().clock());
    // Written straight through SaveFile, to get a list shorter than the nine flags the manager
    // itself writes. Index 2 to 8 have no stored value and must load as locked.
    g.UnlockedUpgrades = std::vector<bool>{true, true};
    ASSERT_TRUE(SaveFile::write(file(), g));
    // Starting from unlocked makes the locked ones below a result of the load.
    for (auto& u : upgrades) u.Unlocked = true;
    save.LoadGame(world->context());
    EXPECT_TRUE(upgrades[0].Unlocked);
    EXPECT_TRUE(upgrades[1].Unlocked);
    for (int i = 2; i < 9; ++i) EXPECT_FALSE(upgrades[i].Unlocked) << i;
}

TEST_F(SaveManagerTest, DamagedFileIsKeptAsideAndTheGameGoesOn) {
    gm->score = 500;
    save.SaveGame(world->context());
    std::string good = dashlight::testing::readBytes(file());
    // Only the file itself, no backup: its first bytes are garbage now.
    fs::remove(SaveFile::backupPath(file()));
    std::string bad = good;
    // Only the first 24 bytes change, so the start of the file is unreadable while its length
    // stays the same.
    for (size_t i = 0; i < 24 && i < bad.size(); ++i) bad[i] = static_cast<char>(0xA5);
    dashlight::testing::writeBytes(file(), bad);

    gm->score = 77;
    save.LoadGame(world->context());
    EXPECT_EQ(gm->score, 0) << "nothing readable: a new record";
    bool keptAside = false;
    // Searches by content, not by name, so the test does not depend on how the file set aside is
    // called.
    for (const auto& e : fs::directory_iterator(dataDir()))
        if (e.path().filename() != "save.save" && dashlight::testing::readBytes(e.path()) == bad)
            keptAside = true;
    EXPECT_TRUE(keptAside) << "the damaged bytes are still on disk under another name";

    // Saving must work again after the failed load, and the new file must be readable.
    gm->score = 9;
    save.SaveGame(world->context());
    EXPECT_FLOAT_EQ(onDisk().Score, 9);
}

TEST_F(SaveManagerTest, DamagedFileFallsBackToTheBackup) {
    gm->score = 100;
    save.SaveGame(world->context());
    gm->score = 200;
    save.SaveGame(world->context());  // the 100 save is now the backup
    dashlight::testing::writeBytes(file(), "not a save");
    save.LoadGame(world->context());
    EXPECT_FLOAT_EQ(gm->score, 100);
}

TEST_F(SaveManagerTest, UnwritableFolderKeepsTheOldFile) {
    // Permission bits do not stop root, so the save would succeed and the expectations below would
    // fail.
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    gm->score = 10;
    save.SaveGame(world->context());
    // Owner may list and enter the folder but not create, rename or delete anything in it.
    chmod(dataDir().c_str(), 0500);
    gm->score = 20;
    // The counter is static and may already have counted failures in other tests, so only the
    // difference is checked.
    int failedBefore = SaveManager::savesFailed;
    save.SaveGame(world->context());
    // Write permission comes back before the checks, since files in the folder cannot be deleted
    // without it.
    chmod(dataDir().c_str(), 0700);
    EXPECT_EQ(SaveManager::savesFailed, failedBefore + 1);
    EXPECT_FLOAT_EQ(onDisk().Score, 10);
}

TEST_F(SaveManagerTest, ResetWritesANewRecordAndLeavesTheLiveState) {
    gm->score = 40;
    gm->StarchartData = {{1, 1, false, StarchartObject::LargeStar, {}, {}}};
    save.SaveGame(world->context());
    // Touches the file only. The live score of 40 is still there and goes back to disk with the
    // next save.
    save.ResetSave(world->context());
    EXPECT_EQ(onDisk().Score, 0);
    EXPECT_EQ(gm->score, 40);
    save.SaveGame(world->context());
    EXPECT_EQ(onDisk().Score, 40) << "the next save writes the live state back";
}

TEST_F(SaveManagerTest, NoGameManagerNeverOverwritesProgress) {
    gm->score = 600;
    save.SaveGame(world->context());
    world->destroy(&gm->gameObject());
    // The assertion below needs the destruction to be finished, and gm must not be used from here
    // on.
    world->flushDestroyed();
    ASSERT_EQ(GameManager::GetGameManager, nullptr);
    // With no GameManager there is no score or chart to collect. The save has to be skipped, since
    // a record of defaults would replace the 600 on disk.
    save.SaveGame(world->context());
    EXPECT_FLOAT_EQ(onDisk().Score, 600);
}

}  // namespace
