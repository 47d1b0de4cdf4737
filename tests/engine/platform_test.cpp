// The platform layer: stored preferences in the data folder, atomic writes, the seeded random source,
// the local clock and the debug log.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/data_folder.h"
#include "engine/platform/data_folder_lock.h"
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
    // Its own folder and preferences: read from the test's folder on first use.
    DataFolder folder;
    Preferences preferences{folder};
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("dashlight-platform-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        folder.set(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(DataFolderTest, PreferencesAreIntegersByKeyInPrefsJson) {
    Preferences& prefs = preferences;
    EXPECT_EQ(prefs.file(), dir / "prefs.json");
    EXPECT_EQ(prefs.getInt("SoundOn"), 0);  // a missing key reads 0
    EXPECT_FALSE(prefs.hasKey("SoundOn"));
    prefs.setInt("SoundOn", 1);
    prefs.setInt("TutorialSeen", -7);
    EXPECT_TRUE(prefs.hasKey("SoundOn"));
    // On disk at once, and nothing left over from the atomic write.
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    EXPECT_FALSE(fs::exists(DataFolder::temporaryName(dir / "prefs.json")));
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
        preferences.reload();
        LogCapture log;
        EXPECT_EQ(preferences.getInt("SoundOn"), 0) << text;
        EXPECT_TRUE(log.contains("could not be read")) << text;
        EXPECT_TRUE(log.contains((dir / "prefs.json").string())) << text;
        // Kept, word for word, under another name; a new file starts when a value is stored.
        ASSERT_TRUE(fs::exists(dir / "prefs.json.unreadable-1")) << text;
        EXPECT_EQ(slurp(dir / "prefs.json.unreadable-1"), text);
        preferences.setInt("SoundOn", 1);
        preferences.reload();
        EXPECT_EQ(preferences.getInt("SoundOn"), 1) << text;
    }
}

TEST_F(DataFolderTest, AFailedAtomicWriteLeavesTheOldFile) {
    fs::path target = dir / "save.save";
    ASSERT_TRUE(DataFolder::writeFileAtomic(target, "old"));
    EXPECT_EQ(slurp(target), "old");
    std::string error;
    // The temporary file cannot be made where a folder of that name stands.
    fs::path tmp = DataFolder::temporaryName(target);
    fs::create_directories(tmp);
    EXPECT_FALSE(DataFolder::writeFileAtomic(target, "new", &error));
    EXPECT_NE(error.find(tmp.filename().string()), std::string::npos) << error;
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
    LocalClock clock;
    clock.pin(start);
    clock.advance(0.25);
    clock.advance(0.25);  // into the next day (2025 is no leap year)
    LocalDateTime t = clock.now();
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 0);
    clock.pin(std::nullopt);
    EXPECT_GT(clock.now().year, 2000);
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

// The terminal shows warnings and up unless told otherwise; the file takes info and up, each line
// with its time and level; a capture sees every line; a new file pushes the old one to ".1".
TEST_F(DataFolderTest, LogLevelsReachTerminalFileAndCapture) {
    Log& log = Log::instance();
    fs::path file = dir / "dashlight.log";
    { std::ofstream(file) << "the run before\n"; }
    ASSERT_TRUE(log.openFile(file));
    LogCapture capture;
    ::testing::internal::CaptureStderr();
    logDebug("a debug line");
    logInfo("an info line");
    logWarning("a warning line");
    logError("an error line");
    log.setTerminalLevel(LogLevel::Debug);
    logDebug("shown with -vv");
    log.setEcho(false);
    logError("quiet but kept");
    std::string terminal = ::testing::internal::GetCapturedStderr();
    log.setEcho(true);
    log.setTerminalLevel(LogLevel::Warning);
    log.closeFile();

    EXPECT_EQ(terminal, "warning: a warning line\nerror: an error line\ndebug: shown with -vv\n");
    EXPECT_EQ(capture.lines.size(), 6u);
    std::string text = slurp(file);
    EXPECT_EQ(text.find("a debug line"), std::string::npos) << text;
    EXPECT_EQ(text.find("shown with -vv"), std::string::npos) << text;
    for (const char* line : {"info    an info line", "warning a warning line", "error   an error line",
                             "error   quiet but kept"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(slurp(dir / "dashlight.log.1"), "the run before\n");
}

// Whatever stands at a path, only a regular file within its size is read, and nothing blocks: a
// named pipe with no writer answers at once.
TEST_F(DataFolderTest, OnlyRegularFilesWithinTheirSizeAreRead) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& p);
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {"a small file", [](const fs::path& p) { std::ofstream(p) << "{}"; }, ""},
        {"an empty file", [](const fs::path& p) { std::ofstream{p}; }, ""},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a named pipe"},
        {"a link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a character device"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "a directory"},
        {"a sparse terabyte",
         [](const fs::path& p) {
             std::ofstream{p};
             fs::resize_file(p, 1ull << 40);
         },
         "larger than stored preferences can be"},
        {"nothing", [](const fs::path&) {}, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = dir / (std::string("file-") + c.name);
        c.make(p);
        std::string out = "left over", error;
        bool ok = DataFolder::readFile(p, out, &error, 1 << 20, "stored preferences");
        if (!*c.error) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(out.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Preferences in an odd file: kept aside, reported, and the game starts from the defaults.
TEST_F(DataFolderTest, OddPreferencesFilesAreKeptAside) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& p);
    };
    const Case cases[] = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"200 MB",
         [](const fs::path& p) {
             std::ofstream{p} << "{\"SoundOn\": 1";
             fs::resize_file(p, 200ull << 20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        folder.set(dir);
        preferences.reload();
        c.make(dir / "prefs.json");
        Log::instance().setEcho(false);
        LogCapture capture;
        EXPECT_EQ(preferences.getInt("SoundOn", 7), 7);
        Log::instance().setEcho(true);
        EXPECT_TRUE(capture.contains("could not be read")) << c.name;
        std::error_code ec;
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "prefs.json.unreadable-1", ec))) << c.name;
        preferences.setInt("SoundOn", 0);
        EXPECT_TRUE(fs::is_regular_file(dir / "prefs.json"));
    }
}

// One holder at a time; the lock goes with its holder, even one killed outright.
TEST_F(DataFolderTest, TheFolderLockHasOneHolder) {
    DataFolderLock first, second;
    std::string why;
    ASSERT_EQ(first.acquire(dir, &why), DataFolderLock::Result::Locked) << why;
    EXPECT_EQ(second.acquire(dir, &why), DataFolderLock::Result::InUse);
    EXPECT_NE(why.find("in use by another running copy"), std::string::npos) << why;
    first.release();
    EXPECT_EQ(second.acquire(dir, &why), DataFolderLock::Result::Locked) << why;
    second.release();

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataFolderLock held;
        char ok = held.acquire(dir) == DataFolderLock::Result::Locked ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(first.acquire(dir), DataFolderLock::Result::InUse);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(first.acquire(dir, &why), DataFolderLock::Result::Locked) << why;
}
