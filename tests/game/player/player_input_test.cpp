// Touch input of the figure: which touch counts, and taps that belong to buttons.
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/upgrades/fast_travel.h"
#include "player_fixture.h"

using namespace dashlight;
using engine::InputEvent;
using engine::Vec2;

namespace {

class PlayerInputTest : public dashlight::testing::PlayerFixture {
  protected:
    // An overlay canvas in window units (scale 1), y up from the bottom-left.
    engine::Canvas* canvas(const char* name) {
        auto* c = make(name)->addComponent<engine::Canvas>();
        c->scaleWithScreen = false;
        return c;
    }
    // A widget around a screen point (y down), 80 window units square.
    template <class T>
    T* widget(engine::Canvas* c, const char* name, Vec2 screen) {
        engine::GameObject* o = make(name, &c->gameObject());
        engine::UIRect& r = engine::UIRect::of(*o);
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {screen.x - 40, world->context().screen().height() - screen.y - 40};
        r.sizeDelta = {80, 80};
        return o->addComponent<T>();
    }
    void tap(Vec2 worldPoint, int finger = 0) {
        feed(InputEvent::Type::TouchDown, finger, screenOf(worldPoint));
        feed(InputEvent::Type::TouchUp, finger, screenOf(worldPoint));
        frame();
    }
};

TEST_F(PlayerInputTest, AButtonUnderTheTapBlocksTheJumpButTextAndImagesDoNot) {
    engine::Canvas* hud = canvas("HUD");
    engine::Canvas* other = canvas("Other");
    player->grs = {hud};
    widget<engine::Image>(hud, "Pause", screenOf({1, 1}))->gameObject().addComponent<engine::Button>();
    widget<engine::Text>(hud, "Score", screenOf({-1, 1}));
    widget<engine::Image>(hud, "Panel", screenOf({-1, -1}));
    // A button on a canvas the figure was not given is not its concern.
    widget<engine::Image>(other, "Elsewhere", screenOf({1, -1}))->gameObject().addComponent<engine::Button>();

    struct Case {
        Vec2 at;
        bool jumps;
    } cases[] = {{{1, 1}, false}, {{-1, 1}, true}, {{-1, -1}, true}, {{1, -1}, true}, {{0.5f, -1.5f}, true}};
    for (const Case& c : cases) {
        player->jumping = false;
        player->transform().setPosition(engine::Vec3(0, 0, 0));
        tap(c.at);
        EXPECT_EQ(player->jumping, c.jumps) << c.at.x << "," << c.at.y;
        if (c.jumps) {
            EXPECT_NEAR(player->targetLocation.x, c.at.x, 0.02f);
            EXPECT_NEAR(player->targetLocation.y, c.at.y, 0.02f);
        }
        frame();  // the release
    }
}

TEST_F(PlayerInputTest, TheLastTouchThatBeganThisFrameIsUsed) {
    // Finger 3 has been held since an earlier frame, while the map was open.
    FastTravel::MapToggled = true;
    feed(InputEvent::Type::TouchDown, 3, screenOf({-2, 0}));
    frame();
    FastTravel::MapToggled = false;
    ASSERT_FALSE(player->jumping);

    // Held, it never starts a jump.
    frame();
    EXPECT_FALSE(player->jumping);

    // Two new fingers in one frame: the later one wins, not the held one (touch 0).
    feed(InputEvent::Type::TouchDown, 5, screenOf({0, 2}));
    feed(InputEvent::Type::TouchDown, 7, screenOf({2, 0}));
    frame();
    ASSERT_TRUE(player->jumping);
    EXPECT_NEAR(player->targetLocation.x, 2, 0.02f);
    EXPECT_NEAR(player->targetLocation.y, 0, 0.02f);
}

TEST_F(PlayerInputTest, WhileTheStarMapIsOpenTouchesAreIgnored) {
    FastTravel::MapToggled = true;
    tap({2, 2});
    EXPECT_FALSE(player->jumping);
}

}  // namespace
