// The upgrade screen's buttons at every size from 320x180 to 3840x2160, in the layout the screen's
// shape picks: all on screen, none over another, one size, and each row evenly spaced and centred
// (a lone button in a row is left where its column puts it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/support/game_world.h"
#include "game/upgrades/upgrade_button.h"
#include "game/upgrades/upgrade_manager.h"

using namespace dashlight;

namespace {

// Each test's world has a screen of its own, so sizes set here end with the test.
class UpgradeLayoutTest : public dashlight::testing::GameWorldTest {};

TEST_F(UpgradeLayoutTest, ButtonsAreEvenAndApartAtEverySize) {
    ASSERT_NO_FATAL_FAILURE(setupShippedGame());
    const engine::Vec2 sizes[] = {{320, 180},   {480, 320},   {640, 480},  {1280, 720}, {1920, 1080},
                                  {2560, 1080}, {3840, 2160}, {180, 320},  {360, 640},  {720, 1280},
                                  {1080, 2340}, {1536, 2048}, {2160, 3840}};
    std::map<bool, int> layoutsSeen;
    for (engine::Vec2 size : sizes) {
        const std::string name = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        SCOPED_TRACE(name);
        world->context().screen().set(size);
        world->scenes().loadScene(2);
        frame();
        frame();
        UpgradeManager* um = nullptr;
        for (UpgradeManager* m : world->findAll<UpgradeManager>())
            if (m->gameObject().activeInHierarchy()) um = m;
        ASSERT_NE(um, nullptr);
        EXPECT_EQ(um->isPortrait, size.y > size.x) << "the layout follows the screen's shape";
        ++layoutsSeen[um->isPortrait];

        std::vector<engine::Rect> rects;
        for (engine::Button* b : {um->EvolveButton.get(), um->RebornButton.get(), um->DoubleDownButton.get(),
                                  um->MainMenuButton.get()}) {
            ASSERT_NE(b, nullptr);
            rects.push_back(engine::UIRect::of(b->gameObject()).screenRect());
        }
        const float px = std::max(1.0f, size.y / 720.0f);  // a pixel's rounding at this size
        for (size_t i = 0; i < rects.size(); ++i) {
            const engine::Rect& r = rects[i];
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, size.x + 0.5f);
            EXPECT_LE(r.y + r.h, size.y + 0.5f);
            EXPECT_NEAR(r.w, rects[0].w, px) << "button " << i << " is not the size of the others";
            EXPECT_NEAR(r.h, rects[0].h, px) << "button " << i << " is not the size of the others";
            for (size_t j = 0; j < i; ++j) {
                const engine::Rect& o = rects[j];
                const bool apart =
                    r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
                EXPECT_TRUE(apart) << "buttons " << j << " and " << i << " overlap";
            }
        }
        // Rows: buttons whose middles are level.
        std::map<int, std::vector<engine::Rect>> rows;
        for (const engine::Rect& r : rects) rows[int(std::lround((r.y + r.h / 2) / (4 * px)))].push_back(r);
        for (auto& [key, row] : rows) {
            if (row.size() < 2) continue;
            std::sort(row.begin(), row.end(),
                      [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
            const float gap = row[1].x - (row[0].x + row[0].w);
            for (size_t i = 2; i < row.size(); ++i)
                EXPECT_NEAR(row[i].x - (row[i - 1].x + row[i - 1].w), gap, 2 * px);
            const float left = row.front().x, right = size.x - (row.back().x + row.back().w);
            EXPECT_NEAR(left, right, 2 * px) << "a row is not centred";
        }
        // Portrait stacks its rows with the same gap as between the columns.
        if (um->isPortrait && rows.size() == 2) {
            const auto& top = rows.begin()->second;
            const auto& bottom = rows.rbegin()->second;
            const float across = top[1].x - (top[0].x + top[0].w);
            const float between = bottom[0].y - (top[0].y + top[0].h);
            EXPECT_NEAR(std::abs(between), across, 2 * px);
        }
    }
    EXPECT_GT(layoutsSeen[true], 0);
    EXPECT_GT(layoutsSeen[false], 0);
}

// A locked node shows a lock and what unlocks it, in the active language; a buyable one shows none.
TEST_F(UpgradeLayoutTest, LockedNodesShowALockAndWhatUnlocksThem) {
    ASSERT_NO_FATAL_FAILURE(setupShippedGame());
    for (const char* language : {"", "Deutsch"}) {
        SCOPED_TRACE(language);
        world->scenes().loadScene(2);
        frame();
        if (*language) {
            GameManager* gm = GameManager::GetGameManager;
            ASSERT_NE(gm, nullptr);
            gm->ActiveLocalization.ptr = world->context().assets().get<LocalizationManager>(language);
            ASSERT_TRUE(gm->ActiveLocalization);
            world->scenes().loadScene(2);
            frame();
        }
        int locked = 0;
        for (UpgradeButton* n : world->findAll<UpgradeButton>()) {
            ASSERT_TRUE(n->LockMark && n->LockText) << n->gameObject().name();
            const bool shows = n->LockMark->activeSelf();
            EXPECT_EQ(shows, n->State == UpgradeState::Locked) << n->gameObject().name();
            if (n->gameObject().name() == "ChainDash" && shows) {
                ++locked;
                EXPECT_EQ(n->LockText->text, *language ? "Benötigt Weiter Satz" : "Needs Long Reach");
            }
        }
        EXPECT_GT(locked, 0);
    }
}

}  // namespace
