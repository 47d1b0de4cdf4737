// Reports reach the platform only from a release build with the user signed in; the local
// backend's state survives a restart and a damaged state file is kept aside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/services/game_services.h"
#include "services_fixture.h"

using namespace dashlight;

namespace {

// Notes every call the game makes to the platform.
class RecordingServices : public GameServices {
public:
    // Calls are stored as text in the order they arrive, so one comparison checks the kind of
    // call, its arguments and the sequence. Sign-in queries and popup changes are not listed; the
    // popup position is kept in its own field.
    std::vector<std::string> calls;
    bool signedIn = false;
    bool signInSucceeds = true;
    PopupPosition popups = PopupPosition::Bottom;

    void configure() override { calls.push_back("configure"); }
    void activate() override { calls.push_back("activate"); }
    void signIn(Done done) override {
        calls.push_back("signIn");
        // The state is set before the callback runs, so a callback that asks isSignedIn() already
        // sees the result. The callback runs inside this call, so tests need not wait for it.
        signedIn = signInSucceeds;
        done(signedIn);
    }
    bool isSignedIn() const override { return signedIn; }
    void setPopupPosition(PopupPosition p) override { popups = p; }
    void reportProgress(const std::string& id, double p, Done done) override {
        calls.push_back("progress " + id + " " + std::to_string(static_cast<int>(p)));
        // Reports must come with a callback. On an empty one the assertion fails the test and
        // leaves the method before the call below.
        ASSERT_TRUE(done);
        done(true);
    }
    void incrementAchievement(const std::string& id, int steps, Done done) override {
        calls.push_back("increment " + id + " " + std::to_string(steps));
        ASSERT_TRUE(done);
        done(true);
    }
    void reportScore(int64_t score, const std::string& board, Done done) override {
        calls.push_back("score " + std::to_string(score) + " " + board);
        ASSERT_TRUE(done);
        done(true);
    }
    void showLeaderboard() override { calls.push_back("leaderboard"); }
};

// Puts the recording platform in the context in place of a real one, so whatever Social sends can
// be read from fake.calls. The base SetUp runs first, and the fake is registered after it.
class Reporting : public dashlight::testing::ServicesTest {
protected:
    RecordingServices fake;
    void SetUp() override {
        ServicesTest::SetUp();
        context.set<GameServices>(&fake);
    }
    // Makes three reports and one request to show the leaderboard. Only the reports enter the
    // skipped count, which is why a blocked case expects 3 and not 4.
    void reportEverything() {
        Social::UnlockAchievement(context, "achievement_19");
        Social::IncrementAchievement(context, "achievement_beater1");
        Social::ReportHighScore(context, 1234.9);
        Social::ShowLeaderboard(context);
    }
};

}  // namespace

TEST_F(Reporting, OnlyAReleaseBuildWithTheUserSignedInReports) {
    // All four combinations of build and sign-in; only the last may get through. There the score
    // 1234.9 arrives as 1234, and unlocking arrives as progress 100.
    struct Case {
        bool release, signedIn, reaches;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.release ? "release" : "development") + (c.signedIn ? ", signed in" : ", signed out"));
        context.flavour().setRelease(c.release);
        fake.signedIn = c.signedIn;
        // The fake is shared by all the cases, so calls from an earlier one must not leak into the
        // next comparison.
        fake.calls.clear();
        Social::counts(context) = {};  // each case counts from zero
        reportEverything();
        if (c.reaches) {
            EXPECT_EQ(fake.calls, (std::vector<std::string>{"progress achievement_19 100", "increment achievement_beater1 1",
                                                            "score 1234 leaderboard_high_score", "leaderboard"}));
            EXPECT_EQ(Social::counts(context).achievementsUnlocked, 1);
            EXPECT_EQ(Social::counts(context).achievementsIncremented, 1);
            EXPECT_EQ(Social::counts(context).scoresReported, 1);
        } else {
            EXPECT_TRUE(fake.calls.empty());
            EXPECT_EQ(Social::counts(context).achievementsUnlocked + Social::counts(context).scoresReported,
                      0);
            EXPECT_EQ(Social::counts(context).reportsSkipped, 3);
        }
    }
}

TEST_F(Reporting, SignInIsOnlyTriedInAReleaseBuild) {
    // In a development build nothing is called at all, not even configure.
    context.flavour().setRelease(false);
    Social::SignIn(context);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_FALSE(fake.isSignedIn());

    context.flavour().setRelease(true);
    // All three steps still run in order when the user cannot be signed in. The popup position
    // moves only after a success, so it stays at Bottom here.
    fake.signInSucceeds = false;
    Social::SignIn(context);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"configure", "activate", "signIn"}));
    EXPECT_EQ(fake.popups, PopupPosition::Bottom) << "a failed sign-in changes nothing";

    // A failed attempt does not block a later one: the same call now succeeds and moves the popups
    // to the top.
    fake.signInSucceeds = true;
    Social::SignIn(context);
    EXPECT_TRUE(fake.isSignedIn());
    EXPECT_EQ(fake.popups, PopupPosition::Top);
}

TEST_F(Reporting, HighScoreIsTruncatedTowardZeroAndNeverOverflows) {
    context.flavour().setRelease(true);
    fake.signedIn = true;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Converting a double outside the int64_t range is undefined in C++, so large scores must be
    // limited before the cast: 1e30 and infinity both arrive as 9223372036854775807. Truncation
    // goes toward zero, so -3.7 becomes -3, not -4. NaN has no sensible integer and is not sent.
    struct Case {
        double score;
        std::string sent;
    } cases[] = {{12.99, "score 12 leaderboard_high_score"},
                 {-3.7, "score -3 leaderboard_high_score"},
                 {1e30, "score " + std::to_string(kMax) + " leaderboard_high_score"},
                 {INFINITY, "score " + std::to_string(kMax) + " leaderboard_high_score"},
                 {NAN, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        fake.calls.clear();
        engine::LogCapture log;
        Social::ReportHighScore(context, c.score);
        // An empty expected text means that no call may be made.
        if (c.sent.empty()) {
            EXPECT_TRUE(fake.calls.empty());
        } else {
            EXPECT_EQ(fake.calls, std::vector<std::string>{c.sent});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The local backend

using LocalBackend = dashlight::testing::ServicesTest;

// The inner block ends the first backend's life before a second one opens the same folder, so
// everything checked afterwards must have come from disk.
TEST_F(LocalBackend, StateSurvivesARestart) {
    {
        LocalGameServices gs;
        gs.setDataFolder(&context.dataFolder());
        // Steps can unlock an achievement only when its target is known. Here 2 + 1 reaches the
        // target of 3.
        gs.setStepsToUnlock("achievement_27", 3);
        gs.unlockAchievement("achievement_19");
        gs.reportProgress("achievement_20", 40, {});
        gs.incrementAchievement("achievement_27", 2);
        gs.incrementAchievement("achievement_27", 1);
        gs.incrementAchievement("achievement_beater1", 5);  // no step count known: counts, never unlocks
        gs.reportScore(300, "leaderboard_high_score");
        // A lower score after a higher one joins the history but leaves the best at 300.
        gs.reportScore(120, "leaderboard_high_score");
    }
    // Saving must not leave a file behind under the temporary name.
    EXPECT_FALSE(
        std::filesystem::exists(engine::DataFolder::temporaryName(dataDir() / "game-services.json")));

    LocalGameServices again;
    // The step target is not set again for this backend, so achievement_27 can be unlocked only
    // because that state was saved.
    again.setDataFolder(&context.dataFolder());
    const auto* a19 = again.achievement("achievement_19");
    ASSERT_NE(a19, nullptr);
    EXPECT_TRUE(a19->unlocked);
    EXPECT_DOUBLE_EQ(a19->progress, 100);
    const auto* a20 = again.achievement("achievement_20");
    ASSERT_NE(a20, nullptr);
    EXPECT_FALSE(a20->unlocked);
    EXPECT_DOUBLE_EQ(a20->progress, 40);
    const auto* a27 = again.achievement("achievement_27");
    ASSERT_NE(a27, nullptr);
    EXPECT_EQ(a27->steps, 3);
    EXPECT_TRUE(a27->unlocked);
    const auto* beater = again.achievement("achievement_beater1");
    ASSERT_NE(beater, nullptr);
    EXPECT_EQ(beater->steps, 5);
    EXPECT_FALSE(beater->unlocked);
    const auto* board = again.leaderboard("leaderboard_high_score");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->best, 300);
    EXPECT_EQ(board->history, (std::vector<int64_t>{300, 120}));
}

TEST_F(LocalBackend, ProgressNeverGoesBackAndHistoryIsCapped) {
    LocalGameServices gs;
    gs.setDataFolder(&context.dataFolder());
    // The lower second report is ignored, so progress stays at 60.
    gs.reportProgress("achievement_21", 60, {});
    gs.reportProgress("achievement_21", 10, {});
    EXPECT_DOUBLE_EQ(gs.achievement("achievement_21")->progress, 60);
    // Sends the scores 0 to limit + 4, five more than the history holds. Scores 0 to 4 drop out,
    // which leaves 5 at the front and limit + 4 as the best.
    for (size_t i = 0; i < LocalGameServices::kHistoryLimit + 5; ++i)
        gs.reportScore(static_cast<int64_t>(i), "leaderboard_high_score");
    const auto* board = gs.leaderboard("leaderboard_high_score");
    EXPECT_EQ(board->history.size(), LocalGameServices::kHistoryLimit);
    EXPECT_EQ(board->history.front(), 5) << "the oldest scores go first";
    EXPECT_EQ(board->best, static_cast<int64_t>(LocalGameServices::kHistoryLimit + 4));
}

TEST_F(LocalBackend, AnUnreadableStateFileIsKeptAside) {
    // Three kinds of damage: text that is not JSON, a progress of the wrong type, and a history
    // with one bad entry. A single bad value is enough to set the whole file aside.
    const char* bad[] = {"{not json", R"({"achievements": {"achievement_19": {"progress": "lots"}}})",
                         R"({"leaderboards": {"leaderboard_high_score": {"history": [1, "two"]}}})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Starting from an empty folder each time makes the kept copy's number 1 in every round.
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the backend reads it.
        std::ofstream(dataDir() / "game-services.json") << text;
        // Has to exist before the backend gets its folder, because the state is read, and the
        // failure logged, after that.
        engine::LogCapture log;
        LocalGameServices gs;
        gs.setDataFolder(&context.dataFolder());
        EXPECT_EQ(gs.achievement("achievement_19"), nullptr);
        EXPECT_TRUE(log.contains("could not be read"));
        std::string kept;
        ASSERT_TRUE(engine::DataFolder::readFile(dataDir() / "game-services.json.unreadable-1", kept));
        EXPECT_EQ(kept, text);
    }
}

TEST_F(LocalBackend, TheLeaderboardListsTheBestScoresAndATapAnywhereClosesIt) {
    engine::World world;
    engine::UISystem& ui = engine::UISystem::ensure(world);
    // A fixed window size gives the tap position below a known meaning: x = 640 is the middle of a
    // width of 1280.
    ui.setWindowSize({1280, 720});
    LocalGameServices gs;
    gs.setDataFolder(&context.dataFolder());
    gs.setWorld(&world);
    // Reported out of order on purpose; the rows must come out from highest to lowest.
    for (int64_t s : {40, 900, 15, 300}) gs.reportScore(s, Social::LeaderboardHighScore);
    gs.showLeaderboard();
    ASSERT_TRUE(gs.leaderboardShowing());
    engine::GameObject* screen = world.find("LeaderboardOverlay");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->keptAcrossLoads());
    std::vector<std::string> rows;
    // Only texts on objects whose name starts with "Row" are collected, so other text on the
    // overlay does not disturb the comparison.
    for (auto* t : screen->getComponentsInChildren<engine::Text>())
        if (t->gameObject().name().starts_with("Row")) rows.push_back(t->text);
    EXPECT_EQ(rows, (std::vector<std::string>{"1.   900", "2.   300", "3.   40", "4.   15"}));

    // On the panel itself, well away from any edge.
    engine::Vec2 at{640, 300};
    // A tap takes two calls, a press and then a release at the same point.
    ui.handlePointer(at, true, true, false, false);
    ui.handlePointer(at, false, false, true, false);
    // The backend reports the board as closed at once, while its object leaves the world only with
    // the next frame.
    EXPECT_FALSE(gs.leaderboardShowing());
    world.frame(0.02);
    EXPECT_EQ(world.find("LeaderboardOverlay"), nullptr);
    // Detaches the backend from the world while both still exist.
    gs.setWorld(nullptr);
}
