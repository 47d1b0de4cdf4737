// A process that saves over and over is killed at random moments, hundreds of times. After each
// kill the save must load from the file itself (no fallback needed), holding either the record
// written before the kill or the one being written, never a mix or a loss.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/log.h"
#include "game/persistence/nrbf_reader.h"
#include "game/persistence/save_file.h"
#include "tests/game/persistence/save_test_support.h"

namespace dashlight {
namespace {

using namespace dashlight::testing;

// Record number k: every field, and every entry's name, carries k, so a file mixing two records
// cannot pass for either.
SaveGame numberedRecord(int32_t k) {
    SaveGame g;
    g.Score = static_cast<float>(k);
    g.HighScore = static_cast<float>(k) * 2;
    g.SkillPointsTotal = k;
    g.SkillPointsCurrent = k % 5;
    g.UnlockedUpgrades = std::vector<bool>(9, false);
    for (int i = 0; i < 9; ++i) (*g.UnlockedUpgrades)[i] = ((k >> i) & 1) != 0;
    g.SaveTime = SaveDateTime{639090977660000000 + k, SaveDateTime::Local};
    g.GameCount = k;
    auto& d = g.StarchartSaveData.emplace();
    for (int i = 0; i < 400; ++i)
        d.push_back(StarchartObjectData{static_cast<float>(i),
                                        static_cast<float>(k),
                                        false,
                                        static_cast<StarchartObject>(i % 4),
                                        "Star " + std::to_string(k) + "-" + std::to_string(i),
                                        {}});
    return g;
}

// Saves k, k+1, k+2, ... until killed, announcing each number on `fd` before writing it.
[[noreturn]] void saveForever(const fs::path& save, int32_t k, int fd) {
    for (;; ++k) {
        if (::write(fd, &k, sizeof k) != sizeof k) ::_exit(3);
        if (!SaveFile::write(save, numberedRecord(k))) ::_exit(4);
    }
}

TEST(SaveCrash, KilledWhileSavingTheFileHoldsTheOldOrTheNewRecord) {
    constexpr int kKills = 300;
    ScratchFolder dir;
    const fs::path save = dir / "save.save";
    struct Quiet {  // the children's log lines would only be noise
        Quiet() { engine::Log::instance().setEcho(false); }
        ~Quiet() { engine::Log::instance().setEcho(true); }
    } quiet;

    // Spread the kills over about three saves, whatever a save costs on this disk.
    ASSERT_TRUE(SaveFile::write(save, numberedRecord(0)));
    auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= 10; ++i) ASSERT_TRUE(SaveFile::write(save, numberedRecord(i)));
    auto perSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 10;

    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(perSave.count()) + " us per save");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int64_t> delayUs(0, 3 * perSave.count() + 200);

    int32_t saved = 10;  // the record the file holds
    int keptOld = 0, keptNew = 0, midWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(save, saved + 1, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself, status " << status;

        // Killed before it began a save, the file must still hold the last record.
        int32_t announced = saved, k;
        bool began = false;
        while (::read(fds[0], &k, sizeof k) == sizeof k) announced = k, began = true;
        ::close(fds[0]);
        // Each process writes its own temporary files, named after it.
        const std::string own = ".tmp-" + std::to_string(pid);
        if (fs::exists(dir / ("save.save" + own)) || fs::exists(dir / ("save.save.bak" + own))) ++midWrite;

        SaveReadResult r = SaveFile::read(save);
        ASSERT_EQ(r.source, SaveReadResult::Source::File) << "kill " << kill << ": " << r.problem;
        int32_t loaded = r.game->GameCount;
        // The record being written when the kill came, or the one finished before it.
        ASSERT_TRUE(loaded == announced || (began && loaded == announced - 1))
            << "kill " << kill << ": loaded record " << loaded << ", record " << announced
            << " was being written";
        ASSERT_EQ(*r.game, numberedRecord(loaded)) << "kill " << kill;
        // The backup, when there is one, is a whole record too, never a newer one.
        if (fs::exists(SaveFile::backupPath(save))) {
            SaveDecodeResult b = NrbfReader::decode(readBytes(SaveFile::backupPath(save)));
            ASSERT_TRUE(b) << "kill " << kill << ": backup: " << b.error.describe();
            ASSERT_LE(b.game->GameCount, loaded);
            ASSERT_EQ(*b.game, numberedRecord(b.game->GameCount));
        }
        (loaded == saved ? keptOld : keptNew)++;
        saved = loaded;
    }
    std::printf(
        "%d kills (seed %u, %lld us per save): %d left a temporary file behind; the file then held "
        "the record before the kill %d times, a newer one %d times\n",
        kKills, seed, static_cast<long long>(perSave.count()), midWrite, keptOld, keptNew);
    // Enough kills must land inside a save, or the test proves nothing (about two in three do).
    EXPECT_GT(midWrite, kKills / 10);
    EXPECT_GT(keptNew, 0);
}

}  // namespace
}  // namespace dashlight
