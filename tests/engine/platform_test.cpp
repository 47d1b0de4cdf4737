// The platform layer: stored preferences in the data folder, atomic writes, the seeded random source,
// the local clock and the debug log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/data_folder.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A data folder of its own for each test.
struct DataFolderTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("dashlight-platform-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        DataFolder::set(dir);
        Preferences::instance().reload();
    }
    void TearDown() override {
        Preferences::instance().reload();
        fs::remove_all(dir);
    }
};

}  // namespace

TEST_F(DataFolderTest, PreferencesAreIntegersByKeyInPrefsJson) {
    Preferences& prefs = Preferences::instance();
    EXPECT_EQ(prefs.file(), dir / "prefs.json");
    EXPECT_EQ(prefs.getInt("SoundOn"), 0);  // a missing key reads 0
    EXPECT_FALSE(prefs.hasKey("SoundOn"));
    prefs.setInt("SoundOn", 1);
    prefs.setInt("TutorialSeen", -7);
    EXPECT_TRUE(prefs.hasKey("SoundOn"));
    // On disk at once, and nothing left over from the atomic write.
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    prefs.reload();
    EXPECT_EQ(prefs.getInt("SoundOn"), 1);
    EXPECT_EQ(prefs.getInt("TutorialSeen"), -7);
    prefs.deleteKey("SoundOn");
    prefs.reload();
    EXPECT_FALSE(prefs.hasKey("SoundOn"));
    EXPECT_TRUE(prefs.hasKey("TutorialSeen"));
}

TEST_F(DataFolderTest, AnUnreadablePrefsFileIsReportedAndKeptAside) {
    const char* damaged[] = {"{\"SoundOn\": 1", "[1, 2]", "{\"SoundOn\": \"yes\"}", "{\"SoundOn\": 1.5}",
                             "{\"SoundOn\": 99999999999}",
                             // Must not wrap round to -1.
                             "{\"SoundOn\": 18446744073709551615}"};
    for (const char* text : damaged) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json") << text;
        Preferences::instance().reload();
        LogCapture log;
        EXPECT_EQ(Preferences::instance().getInt("SoundOn"), 0) << text;
        EXPECT_TRUE(log.contains("could not be read")) << text;
        EXPECT_TRUE(log.contains((dir / "prefs.json").string())) << text;
        // Kept, word for word, under another name; a new file starts when a value is stored.
        ASSERT_TRUE(fs::exists(dir / "prefs.json.unreadable-1")) << text;
        EXPECT_EQ(slurp(dir / "prefs.json.unreadable-1"), text);
        Preferences::instance().setInt("SoundOn", 1);
        Preferences::instance().reload();
        EXPECT_EQ(Preferences::instance().getInt("SoundOn"), 1) << text;
    }
}

TEST_F(DataFolderTest, AFailedAtomicWriteLeavesTheOldFile) {
    fs::path target = dir / "save.save";
    ASSERT_TRUE(DataFolder::writeFileAtomic(target, "old"));
    EXPECT_EQ(slurp(target), "old");
    std::string error;
    // The temporary file cannot be made where a folder of that name stands.
    fs::create_directories(dir / "save.save.tmp");
    EXPECT_FALSE(DataFolder::writeFileAtomic(target, "new", &error));
    EXPECT_NE(error.find("save.save.tmp"), std::string::npos) << error;
    EXPECT_EQ(slurp(target), "old");
    std::string read;
    EXPECT_TRUE(DataFolder::readFile(target, read));
    EXPECT_EQ(read, "old");
    EXPECT_FALSE(DataFolder::readFile(dir / "absent", read, &error));
    EXPECT_NE(error.find((dir / "absent").string()), std::string::npos);
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndRangesKeepTheirEnds) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.nextU64();
        EXPECT_EQ(x, b.nextU64());
        differs |= x != c.nextU64();
    }
    EXPECT_TRUE(differs);
    a.setSeed(7);
    b.setSeed(7);
    EXPECT_EQ(a.range(0.0f, 1.0f), b.range(0.0f, 1.0f));

    // An integer draw in [a, b) never gives b and gives every value below it.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
        float f = a.range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
        EXPECT_LE(a.insideUnitCircle().length(), 1.0f + 1e-6f);
        EXPECT_NEAR(a.onUnitCircle().length(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(a.range(4, 4), 4);  // an empty range gives its lower end
    EXPECT_EQ(a.range(3.0f, 3.0f), 3.0f);
}

TEST(LocalClock, APinnedClockAdvancesWithTheVirtualClock) {
    LocalDateTime start{2025, 2, 28, 23, 59, 59, 500};
    EXPECT_EQ(LocalDateTime::fromTicks(start.ticks()).ticks(), start.ticks());
    LocalClock::pin(start);
    LocalClock::advance(0.25);
    LocalClock::advance(0.25);  // into the next day (2025 is no leap year)
    LocalDateTime t = LocalClock::now();
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 0);
    LocalClock::pin(std::nullopt);
    EXPECT_GT(LocalClock::now().year, 2000);
}

TEST(Log, LinesAreCapturedAndErrorsCounted) {
    Log::instance().setEcho(false);
    int before = Log::instance().errorCount();
    LogCapture capture;
    logInfo("plain line");
    logError("something broke");
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"plain line", "something broke"}));
    EXPECT_EQ(Log::instance().errorCount(), before + 1);
    Log::instance().setEcho(true);
}
