// The save file on disk: backups, fallbacks, damaged files kept aside, failed writes that keep
// the old file. Nothing the player has must be lost.
#include <gtest/gtest.h>

#include "engine/platform/data_folder.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "game/persistence/nrbf_reader.h"
#include "game/persistence/save_file.h"
#include "tests/game/persistence/save_test_support.h"

namespace dashlight {
namespace {

using namespace dashlight::testing;
using Source = SaveReadResult::Source;
using engine::DataFolder;

SaveGame recordWithScore(float score) {
    SaveGame g;
    g.Score = score;
    g.SaveTime = SaveDateTime{639090977660000000, SaveDateTime::Local};
    g.StarchartSaveData.emplace().push_back(StarchartObjectData{1, 2, false, StarchartObject::SmallStar, "Vega", {}});
    return g;
}

class SaveFileTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    fs::path save = dir / "save.save";
    fs::path bak = dir / "save.save.bak";
    engine::LogCapture log;

    float scoreIn(const fs::path& p) {
        SaveDecodeResult r = NrbfReader::decode(readBytes(p));
        EXPECT_TRUE(r) << p << ": " << r.error.describe();
        return r ? r.game->Score : -1;
    }
    std::vector<fs::path> filesInFolder() {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveFileTest, NoFileReadsAsNothingWithoutComplaint) {
    SaveReadResult r = SaveFile::read(save);
    EXPECT_EQ(r.source, Source::Nothing);
    EXPECT_FALSE(r.game);
    EXPECT_TRUE(r.problem.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveFileTest, EachWriteKeepsThePreviousFileAsBackup) {
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(1)));
    EXPECT_FALSE(fs::exists(bak));  // nothing to back up yet
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(2)));
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(3)));
    EXPECT_EQ(scoreIn(save), 3);
    EXPECT_EQ(scoreIn(bak), 2);

    SaveReadResult r = SaveFile::read(save);
    EXPECT_EQ(r.source, Source::File);
    EXPECT_EQ(r.game, recordWithScore(3));
    EXPECT_EQ(filesInFolder(), (std::vector<fs::path>{"save.save", "save.save.bak"}));  // no temp files left
}

TEST_F(SaveFileTest, DamagedFileFallsBackToTheBackupAndIsKeptAside) {
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(1)));
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(2)));
    std::string damaged = readBytes(save).substr(0, 100);
    writeBytes(save, damaged);

    SaveReadResult r = SaveFile::read(save);
    EXPECT_EQ(r.source, Source::Backup);
    ASSERT_TRUE(r.game);
    EXPECT_EQ(r.game->Score, 1);
    ASSERT_EQ(r.keptAside.size(), 1u);
    EXPECT_EQ(readBytes(r.keptAside[0]), damaged);  // the damaged file is kept, byte for byte
    EXPECT_TRUE(log.contains("unreadable"));
    EXPECT_TRUE(log.contains("loaded the backup"));

    // The next save must not push the good backup out.
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(3)));
    EXPECT_EQ(scoreIn(bak), 1);
    EXPECT_EQ(scoreIn(save), 3);
}

TEST_F(SaveFileTest, MissingFileFallsBackToTheBackup) {
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(1)));
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(2)));
    fs::remove(save);
    SaveReadResult r = SaveFile::read(save);
    EXPECT_EQ(r.source, Source::Backup);
    EXPECT_EQ(r.game->Score, 1);
    EXPECT_TRUE(r.keptAside.empty());
}

TEST_F(SaveFileTest, WhenNothingDecodesBothFilesAreKeptAsideAndANewRecordStarts) {
    writeBytes(save, "not a save");
    writeBytes(bak, std::string("\0\1\0\0\0", 5));
    SaveReadResult r = SaveFile::read(save);
    EXPECT_EQ(r.source, Source::Nothing);
    EXPECT_FALSE(r.game);
    EXPECT_NE(r.problem.find("not a save file"), std::string::npos) << r.problem;
    ASSERT_EQ(r.keptAside.size(), 2u);
    EXPECT_EQ(readBytes(r.keptAside[0]), "not a save");
    EXPECT_EQ(readBytes(r.keptAside[1]), std::string("\0\1\0\0\0", 5));
    EXPECT_FALSE(fs::exists(save));
    EXPECT_FALSE(fs::exists(bak));
    EXPECT_TRUE(log.contains("starting a new record"));
    EXPECT_TRUE(log.contains("kept the unreadable"));

    // A second damaged file goes aside under another name: the first one is not overwritten.
    writeBytes(save, "also not a save");
    r = SaveFile::read(save);
    ASSERT_EQ(r.keptAside.size(), 1u);
    EXPECT_EQ(readBytes(r.keptAside[0]), "also not a save");
    EXPECT_EQ(filesInFolder().size(), 3u);
}

// Whatever sits at the save's path, a file far larger than any save is never read into memory.
TEST_F(SaveFileTest, OversizedFileIsKeptAsideUnread) {
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(1)));
    ASSERT_TRUE(SaveFile::write(save, recordWithScore(2)));
    { std::ofstream(save, std::ios::binary | std::ios::trunc) << "x"; }
    fs::resize_file(save, 1ull << 40);  // sparse: a terabyte that takes no disk
    SaveReadResult r = SaveFile::read(save);
    EXPECT_EQ(r.source, Source::Backup);
    EXPECT_EQ(r.game, recordWithScore(1));
    EXPECT_NE(r.problem.find("larger than a save can be"), std::string::npos) << r.problem;
    ASSERT_EQ(r.keptAside.size(), 1u);
    EXPECT_EQ(fs::file_size(r.keptAside[0]), 1ull << 40);

    // Nor is a device that never ends: only regular files are read.
    std::string bytes, error;
    EXPECT_FALSE(SaveFile::readBytes("/dev/zero", bytes, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// Tests may run as root, where permissions do not stop a write: the faults are made otherwise.
TEST_F(SaveFileTest, FailedWriteKeepsTheOldFile) {
    struct Case {
        const char* name;
        void (*fault)(const fs::path& dir);
        const char* logged;  // the reason the log line gives
    };
    const Case cases[] = {
        {"a directory where the temporary file goes",
         [](const fs::path& d) { fs::create_directory(DataFolder::temporaryName(d / "save.save")); },
         "cannot create"},
        // Writes through the temporary file's name land on a device that is always full.
        {"full disk",
         [](const fs::path& d) {
             fs::create_symlink("/dev/full", DataFolder::temporaryName(d / "save.save"));
         },
         "No space left on device"},
        {"read-only folder",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
             // As root the folder stays writable; fall back to the directory fault.
             if (::geteuid() == 0) {
                 fs::permissions(d, fs::perms::owner_all);
                 fs::create_directory(DataFolder::temporaryName(d / "save.save"));
             }
         },
         "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder(c.name);
        fs::path file = folder / "save.save";
        ASSERT_TRUE(SaveFile::write(file, recordWithScore(1)));
        ASSERT_TRUE(SaveFile::write(file, recordWithScore(2)));
        std::string before = readBytes(file), backup = readBytes(SaveFile::backupPath(file));
        log.lines.clear();
        c.fault(folder.path());

        EXPECT_FALSE(SaveFile::write(file, recordWithScore(3)));
        fs::permissions(folder.path(), fs::perms::owner_all);
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(readBytes(SaveFile::backupPath(file)), backup);
        EXPECT_TRUE(log.contains("could not write " + file.string())) << ::testing::PrintToString(log.lines);
        EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines);
        EXPECT_TRUE(log.contains("the previous save file is kept"));
        EXPECT_EQ(SaveFile::read(file).game, recordWithScore(2));
    }

    // A folder that cannot exist: its parent is a plain file.
    writeBytes(dir / "plain-file", "x");
    EXPECT_FALSE(SaveFile::write(dir / "plain-file" / "save.save", recordWithScore(2)));
}

TEST(SaveUpgradeFlags, NormalisedToNine) {
    struct Case {
        std::optional<std::vector<bool>> stored;
        std::vector<bool> loaded;
    };
    const std::vector<bool> nineFalse(9, false);
    const Case cases[] = {
        {std::nullopt, nineFalse},
        {std::vector<bool>{}, nineFalse},
        {std::vector<bool>{true, false, true}, {true, false, true, false, false, false, false, false, false}},
        {std::vector<bool>(9, true), std::vector<bool>(9, true)},
        {std::vector<bool>{true, true, true, true, true, true, true, true, false, true, true, true},
         {true, true, true, true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SaveGame g;
        g.UnlockedUpgrades = c.stored;
        // Through the file, so the stored count is what a reader sees.
        SaveDecodeResult r = NrbfReader::decode(NrbfWriter::encode(g));
        ASSERT_TRUE(r);
        EXPECT_EQ(r.game->UnlockedUpgrades, c.stored);
        r.game->normalizeUpgradeFlags();
        EXPECT_EQ(r.game->UnlockedUpgrades, c.loaded);
    }
}

TEST(SaveGameRecord, NewRecordIsStampedWithLocalTime) {
    engine::LocalClock clock;
    SaveGame g = SaveGame::newRecord(clock);
    EXPECT_EQ(g.SaveTime.kind, SaveDateTime::Local);
    // Between 2020 and 2200 whatever the zone.
    EXPECT_GT(g.SaveTime.ticks, 637134336000000000);
    EXPECT_LT(g.SaveTime.ticks, 693937152000000000);
    EXPECT_EQ(g.UnlockedUpgrades, std::vector<bool>(9, false));
    EXPECT_FALSE(g.StarchartSaveData);
}

}  // namespace
}  // namespace dashlight
