// The loading screen: one saying per visit, the prompt's single fade, and only a new touch continues.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/support/game_world.h"
#include "game/ui/loading_manager.h"

namespace dashlight::testing {
namespace {

// Drives a LoadingManager frame by frame against a real scene load, with scene 7 registered in
// SetUp and holding one object named Arrived. makeManager supplies the scene to load and
// makeScreen builds the screen; they may come in either order, as the load waits for both.
// makeScreen also stores loading and prompt, so it must run before untilReady, which steps frames
// until the prompt is active. After that, press feeds pointer events and arrived tells whether the
// target has become the active scene.
class LoadingTest : public GameWorldTest {
protected:
    static constexpr int kTarget = 7;

    void SetUp() override {
        GameWorldTest::SetUp();
        addScene(kTarget, "Target", nlohmann::json::array({{{"name", "Arrived"}}}));
    }

    GameManager* makeManager() {
        GameManager* gm = make("GameManager")->addComponent<GameManager>();
        gm->LoadAsyncSceneID = kTarget;
        return gm;
    }
    LoadingManager* makeScreen(std::vector<std::string> sayings = {"Light never walks.", "It dashes."}) {
        engine::GameObject* o = make("Loading");
        // The sayings and all three texts are assigned while the batch is open, so new wiring
        // belongs above endBatch.
        world->beginBatch();
        loading = o->addComponent<LoadingManager>();
        loading->sayings = std::move(sayings);
        auto text = [&](const char* name) { return make(name, o)->addComponent<engine::Text>(); };
        loading->sayingText = text("Saying");
        loading->loadingText = text("Notice");
        prompt = text("Prompt");
        // The alpha starts at 1, so a low alpha once the target is ready can only come from the
        // fade itself.
        prompt->color = {1, 0.9f, 0.5f, 1};
        // untilReady takes the prompt's activation as the sign of readiness; a prompt left active
        // here would end its loop before a single frame ran.
        prompt->gameObject().setActive(false);
        loading->continueText = prompt;
        world->endBatch();
        return loading;
    }
    void press(engine::InputEvent::Type type) {
        engine::InputEvent e;
        e.type = type;
        e.id = 0;  // the left button, touch 0 without a touch screen
        e.position = {200, 200};
        world->input().feed(e);
    }
    bool arrived() const { return world->scenes().activeScene() == kTarget; }
    // Runs frames until the target is ready (the prompt shows) or the limit is reached.
    void untilReady(int limit = 30) {
        // The condition is tested before each frame, so the loop stops right after the frame that
        // shows the prompt, and tests can look at the very start of the fade.
        for (int i = 0; i < limit && !prompt->gameObject().activeSelf(); ++i) frame();
        ASSERT_TRUE(prompt->gameObject().activeSelf());
    }

    LoadingManager* loading = nullptr;
    engine::Text* prompt = nullptr;
};

TEST_F(LoadingTest, WaitsForTheGameManagerThenLoadsItsScene) {
    makeScreen();
    frames(5);
    EXPECT_EQ(loading->op, nullptr);
    makeManager();
    frame();
    ASSERT_NE(loading->op, nullptr);
    EXPECT_EQ(loading->sceneID, kTarget);
}

TEST_F(LoadingTest, ReadyTargetHidesTheNoticeAndFadesThePromptInOnce) {
    makeManager();
    makeScreen();
    EXPECT_TRUE(loading->loadingText->gameObject().activeSelf());
    untilReady();
    EXPECT_FALSE(loading->loadingText->gameObject().activeSelf());
    EXPECT_LT(prompt->color.a, 0.2f);
    EXPECT_EQ(prompt->color.r, 1);  // its own colour, only the alpha moves
    runFor(0.5);
    // Half a second into a fade of one second gives about 0.5; the tolerance covers the frame or
    // so already spent. One more second runs past the end, so the exact 1 below also needs the
    // alpha to stop there.
    EXPECT_NEAR(prompt->color.a, 0.5f, 0.05f);
    runFor(1);
    EXPECT_EQ(prompt->color.a, 1);
    runFor(2);
    EXPECT_EQ(loading->fadesStarted(), 1);
    EXPECT_FALSE(arrived());  // held back until a touch
    EXPECT_FALSE(loading->op->isDone);
}

TEST_F(LoadingTest, OnlyATouchThatBeginsAfterReadinessContinues) {
    makeManager();
    makeScreen();
    press(engine::InputEvent::Type::MouseDown);  // held from before the target is ready
    untilReady();
    runFor(0.5);
    EXPECT_FALSE(arrived());
    // Letting go of the early press is not a new touch either, so the screen must still hold.
    press(engine::InputEvent::Type::MouseUp);
    runFor(0.2);
    EXPECT_FALSE(arrived());
    press(engine::InputEvent::Type::MouseDown);
    frames(3);
    EXPECT_TRUE(arrived());
    EXPECT_NE(world->find("Arrived"), nullptr);
    EXPECT_EQ(world->find("Loading"), nullptr);  // the loading screen is replaced
}

TEST_F(LoadingTest, SayingStaysForTheVisitAndIsTranslatedEveryFrame) {
    GameManager* gm = makeManager();
    // The manager is given the address of this local, so it must outlive every frame that runs
    // while ptr is set; ptr is cleared before the last frame.
    LocalizationManager lang;
    lang.StringDictionary = {{"Light never walks.", "La luz nunca camina."}, {"It dashes.", "Se lanza."}};
    makeScreen();
    frame();
    // The range is checked before the index is cast to size_t, where -1 would turn into a huge
    // index.
    ASSERT_GE(loading->sayingIndex(), 0);
    ASSERT_LT(loading->sayingIndex(), 2);
    const std::string authored = loading->sayings[size_t(loading->sayingIndex())];
    EXPECT_EQ(loading->sayingText->text, authored);
    gm->ActiveLocalization.ptr = &lang;
    frame();
    std::string translated = loading->sayingText->text;
    EXPECT_EQ(translated, lang.Translate(authored));
    EXPECT_NE(translated, authored);
    gm->ActiveLocalization.ptr = nullptr;
    frame();
    EXPECT_EQ(loading->sayingText->text, authored);  // written back from the authored saying
}

TEST_F(LoadingTest, EverySayingCanBePicked) {
    std::vector<std::string> sayings = {"a", "b", "c"};
    std::vector<bool> seen(sayings.size(), false);
    makeManager();
    // With uniform, independent picks, one given saying is missed in all 60 visits with a chance
    // of (2/3)^60, about 3 in 100 billion, so a failure means a saying cannot be reached.
    for (int visit = 0; visit < 60; ++visit) {
        makeScreen(sayings);
        frame();
        int r = loading->sayingIndex();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        seen[size_t(r)] = true;
        // Each screen is gone before the next is made, so every visit starts with a fresh
        // LoadingManager and a new pick.
        world->destroy(&loading->gameObject());
        world->flushDestroyed();
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
}

}  // namespace
}  // namespace dashlight::testing
