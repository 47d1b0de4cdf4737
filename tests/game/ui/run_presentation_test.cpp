// What the player sees of a run beyond the rules: edge pointers toward enemies the screen does not
// show, the summary card at the end of a run, and the test advertisement's layout.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/services/test_ad_overlay.h"
#include "game/support/game_world.h"
#include "game/ui/edge_pointers.h"
#include "game/ui/hud_free_area.h"
#include "game/ui/run_feedback.h"
#include "game/ui/run_summary.h"
#include "game/ui/ui_manager.h"

namespace dashlight::testing {
namespace {

using engine::Rect;
using engine::Vec2;

// Checks what a run puts on screen by laying out real canvases and comparing rectangles in window
// pixels. startGame loads the shipped scene, hooks canvas layout into onRender and lets a second
// pass, so the player, camera and HUD are in place before a test reads them. The helpers overlaps
// and inside then judge edge pointers and advertisement parts, while the other tests follow cue
// counters, the state hash and real time. overlaps compares strictly, so rectangles that only
// share an edge do not count.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Each side may stick out by half a pixel to absorb rounding: against a left edge of 0, an x of
// -0.4 passes and -0.6 fails.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

class RunPresentationTest : public GameWorldTest {
  protected:
    // The shipped game scene in a window of this size, with its canvases laid out every frame as
    // drawing would.
    void startGame(Vec2 window) {
        // The size is set before the scene loads, so the game sees the right orientation from its
        // first frame.
        world->context().screen().set(window);
        // A fatal assertion in a helper only returns from that helper, so this wrapper, here and
        // around startGame itself, is what stops the caller too.
        ASSERT_NO_FATAL_FAILURE(loadShippedGame(1));
        world->onRender = [this] {
            for (engine::Canvas* c : world->findAll<engine::Canvas>())
                c->layout(world->context().screen().size());
        };
        // Long enough for the orientation switch to pick its HUD.
        runFor(1.0);
        ASSERT_NE(Player::GetPlayer, nullptr);
        ASSERT_NE(UIManager::GetUIManager, nullptr);
    }
    // Returns null when the template cannot be instantiated or has no BasicEnemy on its root, so
    // callers must check the result. The spawned flag is set by hand because the enemy is placed
    // directly, with no spawner involved.
    BasicEnemy* place(const char* kind, Vec2 at) {
        engine::GameObject* o = world->instantiate(engine::TemplateRef{kind}, engine::Vec3(at, 0));
        if (!o) return nullptr;
        auto* e = o->getComponent<BasicEnemy>();
        if (e) e->spawned = true;
        return e;
    }
    // Graphics with an alpha of 0.01 or less are left out, since the player cannot see them. The
    // rectangles come from the last layout, so at least one frame must have run before the call.
    std::vector<Rect> hudWidgets() const {
        std::vector<Rect> out;
        for (engine::Graphic* g :
             UIManager::GetUIManager->gameObject().getComponentsInChildren<engine::Graphic>())
            if (g->color.a > 0.01f) out.push_back(engine::UIRect::of(g->gameObject()).screenRect());
        return out;
    }
};

TEST_F(RunPresentationTest, FreeAreaLiesBetweenTheTopAndBottomWidgets) {
    const Vec2 window{720, 1280};
    // top and bottom are the expected edges of the free area. In the second case the widgets end
    // at 30 + 60 = 90 and 100 + 160 = 260, and the lower one decides. In the third the area runs
    // from 90 down to 1150, where the bottom widget begins. In the last a band 560 tall is cut to
    // 512, which is 40% of 1280.
    struct Case {
        std::vector<Rect> widgets;
        float top, bottom;
    } cases[] = {
        {{}, 0, 1280},
        {{{20, 30, 200, 60}, {400, 100, 300, 160}}, 260, 1280},
        {{{20, 30, 200, 60}, {100, 1150, 500, 80}}, 90, 1150},
        // An overlay as tall as the screen is not HUD; a huge top band keeps the field its share.
        {{{0, 0, 720, 1280}, {0, 0, 720, 900}}, 0, 1280},
        {{{0, 0, 720, 560}}, 512, 1280},
    };
    for (const Case& c : cases) {
        Rect free = HudFreeArea::between(c.widgets, window);
        EXPECT_FLOAT_EQ(free.y, c.top);
        EXPECT_FLOAT_EQ(free.y + free.h, c.bottom);
        EXPECT_FLOAT_EQ(free.w, window.x);
    }
}

TEST_F(RunPresentationTest, OffScreenBossAndHiddenEnemyGetPointersOnTheFreeEdgeAndNoneUnderTheHud) {
    for (Vec2 window : {Vec2{1280, 720}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        ASSERT_NO_FATAL_FAILURE(startGame(window));
        engine::Camera* cam = engine::Camera::main(*world);
        ASSERT_NE(cam, nullptr);
        const Vec2 figure = Player::GetPlayer->transform().position().xy();
        const Rect free = HudFreeArea::of(*world, window);
        // The hidden enemy is placed at half of free.y, so without a HUD band at the top there
        // would be nothing to hide it under.
        ASSERT_GT(free.y, 0) << "the HUD holds the top of the screen";

        // The figure is framed in the middle of the free area, not of the screen.
        Vec2 shown = cam->worldToScreen(figure, window);
        // The tolerance is 5% of the window height: 36 pixels at 720 and 64 at 1280.
        EXPECT_NEAR(shown.y, free.y + free.h * 0.5f, 0.05f * window.y);

        // 14 world units to the right of the figure; the assertion below confirms that this really
        // lies outside the free area in both windows.
        BasicEnemy* boss = place("Gunner", figure + Vec2{14, 3});
        // An enemy on screen but under the top of the HUD.
        BasicEnemy* hidden = place("Wisp", cam->screenToWorld({window.x * 0.3f, free.y * 0.5f}, window));
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(hidden, nullptr);
        ASSERT_FALSE(free.contains(cam->worldToScreen(boss->transform().position().xy(), window)));
        // The enemies were placed after the last frame, so the pointers need frames to pick them
        // up before they are read.
        frames(2);

        auto* pointers = world->findFirst<EdgePointers>();
        ASSERT_NE(pointers, nullptr);
        const EdgePointers::Pointer* toBoss = nullptr;
        const EdgePointers::Pointer* toHidden = nullptr;
        for (const auto& p : pointers->pointers()) {
            if (p.enemy == boss) toBoss = &p;
            if (p.enemy == hidden) toHidden = &p;
            // A pointer's screen position is its centre: at x = 100 with size 40 it covers 80 to
            // 120.
            const Rect r{p.screen.x - p.size * 0.5f, p.screen.y - p.size * 0.5f, p.size, p.size};
            EXPECT_TRUE(inside(r, free))
                << "a pointer leaves the free area at " << p.screen.x << "," << p.screen.y;
            for (const Rect& w : hudWidgets()) EXPECT_FALSE(overlaps(r, w)) << "a pointer under the HUD";
        }
        ASSERT_NE(toBoss, nullptr) << "no pointer toward the boss";
        ASSERT_NE(toHidden, nullptr) << "no pointer toward the enemy under the HUD";
        // On a free area 1280 wide that starts at 0, the check below wants the pointer's centre
        // beyond 1024.
        EXPECT_TRUE(toBoss->boss);
        // On the visible edge nearest the boss (it lies to the right), larger than a plain one.
        EXPECT_GT(toBoss->screen.x, free.x + free.w * 0.8f);
        EXPECT_GT(toBoss->size, toHidden->size);
        // The hidden enemy's pointer sits just below the HUD, above the figure.
        EXPECT_LT(toHidden->screen.y, shown.y);

        // The second window needs a fresh world, so the fixture is rebuilt by hand. Ending on
        // SetUp leaves a live world for the framework's own TearDown after the last pass. Pointers
        // taken in this pass, such as cam and boss, must not be used after this.
        TearDown();
        SetUp();
    }
}

TEST_F(RunPresentationTest, EveryCueHasItsOwnSoundAndShowsWhenItHappens) {
    const Cue cues[] = {Cue::Hit,     Cue::Damage,      Cue::Kill,    Cue::ComboTier,
                        Cue::LevelUp, Cue::BossArrival, Cue::BossKill};
    std::set<std::string> sounds;
    for (Cue c : cues) {
        const std::string s = RunFeedback::soundOf(c);
        EXPECT_TRUE(engine::AudioDevice::hasClip(s)) << s;
        // insert reports false in second when the name is already in the set, which is how a sound
        // shared by two cues is caught.
        EXPECT_TRUE(sounds.insert(s).second) << s << " stands for two cues";
    }

    ASSERT_NO_FATAL_FAILURE(startGame({1280, 720}));
    // The counters are static and may hold counts from earlier tests, so the test keeps a copy and
    // checks for a rise of exactly one.
    const auto before = RunFeedback::cuesShown;
    // One more than the gap to the goal: with a goal of 100 and a score of 30 this passes 71.
    GameManager* gm = GameManager::GetGameManager;
    // Enough score for a level: the level-up cue.
    gm->IncrementScore(gm->GetExperienceGoal(true) - gm->score + 1);
    Player::GetPlayer->LoseHealth(1);
    frames(2);
    EXPECT_EQ(RunFeedback::cuesShown[static_cast<size_t>(Cue::LevelUp)],
              before[static_cast<size_t>(Cue::LevelUp)] + 1);
    EXPECT_EQ(RunFeedback::cuesShown[static_cast<size_t>(Cue::Damage)],
              before[static_cast<size_t>(Cue::Damage)] + 1);
}

TEST_F(RunPresentationTest, PointersAndFeedbackLeaveTheSimulationAlone) {
    ASSERT_NO_FATAL_FAILURE(startGame({1280, 720}));
    engine::GameObject* presentation = world->find("Run Presentation");
    ASSERT_NE(presentation, nullptr);
    EXPECT_TRUE(presentation->cosmetic());
    // No frame runs between the two hashes, so switching the object off is the only change, and
    // equal hashes show that its state is not part of the simulation.
    const uint64_t before = engine::stateHash(*world);
    presentation->setActive(false);
    EXPECT_EQ(engine::stateHash(*world), before);
}

TEST_F(RunPresentationTest, SummaryCardHoldsTheRunsFiguresAndShowsBeforeTheAdvertisement) {
    ASSERT_NO_FATAL_FAILURE(startGame({1280, 720}));
    GameManager* gm = GameManager::GetGameManager;
    ASSERT_NE(gm, nullptr);
    // A best of 40 lies below the score added next, so the run must count as a new best. The 57.6
    // is expected on the card as 57, cut off and not rounded.
    gm->highScore = 40;
    gm->IncrementScore(57.6f);
    // A static counter as well, so only its rise is checked. The level is read now, before the
    // death, to compare with the card later.
    const int cardsBefore = RunSummary::cardsShown;
    const int level = gm->SkillPointTotal + 1;

    Player::GetPlayer->LoseHealth(Player::GetPlayer->health);
    // Measured in real time because the death slows the world's own clock.
    const double died = realTime();
    // The beat: the world slows at once, the card is not up yet.
    frame();
    EXPECT_LT(world->time().timeScale, 0.5);
    RunSummary* summary = world->findFirst<RunSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->cardShown());

    // -1 means not seen yet; each time is recorded once, on the first frame its overlay is up. The
    // loop ends at 2.9 seconds because summary is still used afterwards and must not be gone with
    // a replaced scene.
    double cardAt = -1, adAt = -1;
    while (realTime() - died < 2.9) {
        frame();
        if (cardAt < 0 && summary->cardShown()) cardAt = realTime() - died;
        if (adAt < 0 && ads.showing()) adAt = realTime() - died;
    }
    ASSERT_GE(cardAt, 0) << "no summary card";
    ASSERT_GE(adAt, 0) << "no advertisement";
    EXPECT_LT(cardAt, adAt);
    EXPECT_GE(adAt - cardAt, 1.0) << "the card must be up long enough to read";
    EXPECT_DOUBLE_EQ(world->time().timeScale, 1.0) << "the beat is over";
    EXPECT_EQ(RunSummary::cardsShown, cardsBefore + 1);
    // Still up under the advertisement, until the upgrade screen replaces the scene.
    ASSERT_TRUE(summary->cardShown());

    std::vector<std::string> texts;
    for (engine::Text* t : summary->card()->getComponentsInChildren<engine::Text>()) texts.push_back(t->text);
    auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
    EXPECT_TRUE(has("57")) << "score";
    EXPECT_TRUE(has(std::to_string(level))) << "level";
    EXPECT_TRUE(has("NEW BEST!"));
    // The best on the card is the manager's value after the run, no longer the 40 set above.
    EXPECT_EQ(summary->figures().best, gm->highScore);
    EXPECT_TRUE(summary->figures().newBest);
    EXPECT_EQ(summary->figures().newStars, 0);
}

TEST_F(RunPresentationTest, TestAdvertisementNeverOverlapsItselfFromTinyToHuge) {
    const Vec2 sizes[] = {{320, 180},   {180, 320},   {640, 480},   {1280, 720},  {720, 1280}, {1080, 2340},
                          {2340, 1080}, {1920, 1080}, {3840, 2160}, {2160, 3840}, {2560, 1080}};
    for (bool rewarded : {false, true}) {
        for (Vec2 window : sizes) {
            SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)) +
                         (rewarded ? " rewarded" : " interstitial"));
            world->context().screen().set(window);
            TestAdOverlay overlay;
            overlay.open(
                *world, rewarded, [] {}, [] {});
            engine::GameObject* root = overlay.root();
            ASSERT_NE(root, nullptr);
            // No frame runs between opening and measuring, so both layouts are called by hand
            // before any rectangle is read.
            overlay.layout(window);
            root->getComponent<engine::Canvas>()->layout(window);
            const Rect screen{0, 0, window.x, window.y};
            std::vector<std::pair<std::string, Rect>> parts;
            for (const char* name : {"Label", "Kind", "Body", "Close", "Visit"}) {
                engine::GameObject* o = root->transform().find(name);
                ASSERT_NE(o, nullptr) << name;
                const Rect r = engine::UIRect::of(*o).screenRect();
                EXPECT_TRUE(inside(r, screen)) << name << " leaves the window";
                parts.emplace_back(name, r);
                // The text fits its box on the lines it has.
                engine::Text* t = o->getComponent<engine::Text>();
                // A part without a Text of its own carries it on a child named Caption.
                if (!t) t = o->transform().find("Caption")->getComponent<engine::Text>();
                auto* canvas = root->getComponent<engine::Canvas>();
                // Font sizes and preferredSize are in canvas units while screenRect is in window
                // pixels; k converts between them, so a size of 20 at k = 1.5 is 30 pixels.
                const float k = canvas->scaleFor(window);
                std::string line, rest = t->text;
                size_t lines = 0;
                // Walks the text line by line. For "OK\nGo" the first pass finds the break at 2,
                // measures "OK" and moves to 3; the second finds no break, measures "Go" and ends
                // with lines at 2. An empty text still counts as one line.
                for (size_t at = 0; at != std::string::npos; ++lines) {
                    size_t nl = rest.find('\n', at);
                    engine::Text probe;
                    probe.text = rest.substr(at, nl == std::string::npos ? nl : nl - at);
                    probe.fontSize = t->fontSize;
                    probe.bold = t->bold;
                    EXPECT_LE(probe.preferredSize(world->context().fonts()).x * k, r.w + 0.5f)
                        << name << " is wider than its box";
                    at = nl == std::string::npos ? nl : nl + 1;
                }
                // Each line is taken as 1.2 times the font size: two lines of size 20 at k = 1.5
                // need 72 pixels.
                EXPECT_LE(t->fontSize * 1.2f * k * lines, r.h + 0.5f) << name << " is taller than its box";
            }
            // j starts after i, so each of the ten pairs is compared once and no part with itself.
            for (size_t i = 0; i < parts.size(); ++i)
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlaps(parts[i].second, parts[j].second))
                        << parts[i].first << " overlaps " << parts[j].first;
            // The overlay is closed and a frame run before the next one opens, so the sizes do not
            // share an overlay.
            overlay.close();
            frame();
        }
    }
}

}  // namespace
}  // namespace dashlight::testing
