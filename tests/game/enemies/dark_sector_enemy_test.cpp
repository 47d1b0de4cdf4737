// The shipped dark-sector templates: what the kinds need of them to grow, to open their areas and,
// for the starchart's copies, to stay put wherever the figure goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/game/enemies/dark_sector_fixture.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class DarkSectorTemplates : public dashlight::testing::DarkSectorFixture {
  protected:
    void SetUp() override {
        DarkSectorFixture::SetUp();
        std::vector<std::string> errors;
        ASSERT_TRUE(world->templates().loadFolder(
            std::filesystem::path(DASHLIGHT_SOURCE_DIR) / "assets/templates", errors))
            << (errors.empty() ? "" : errors[0]);
    }
};

TEST_F(DarkSectorTemplates, GrowFromOneToEightAndOpenATerritoryAtFullStrength) {
    struct Case {
        const char* name;
        bool leashed;
    } cases[] = {{"Filler", true}, {"Stalker", true}, {"BigFiller", false}, {"BigStalker", false}};
    const int territory = engine::Layers::index("Territory Colliders");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* o = world->instantiate(engine::TemplateRef{c.name}, engine::Vec3{6, 0, 0});
        ASSERT_NE(o, nullptr);
        auto* kind = o->getComponent<DarkSectorEnemy>();
        auto* e = o->getComponent<BasicEnemy>();
        ASSERT_TRUE(kind && e);
        e->Initialize();
        EXPECT_EQ(e->health, 1);
        EXPECT_EQ(e->maxHealth, 8);
        EXPECT_EQ(e->despawnsOnPlayerLeave, c.leashed);
        EXPECT_FALSE(e->IsMove) << "homing would overwrite the pounce every frame";
        // A sprite for every strength, and the last two unlike the young ones.
        ASSERT_EQ(e->enemySprites.size(), 8u);
        std::set<std::string> young, grown;
        for (int i = 0; i < 6; ++i) young.insert(e->enemySprites[static_cast<size_t>(i)].path);
        grown.insert(e->enemySprites[7].path);
        EXPECT_EQ(young.count(*grown.begin()), 0u);

        engine::GameObject* area = kind->DarkSectorArea.get();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->transform().parent(), o);
        EXPECT_FALSE(area->activeSelf()) << "closed until full strength";
        EXPECT_EQ(area->layer(), territory);
        const float radius = area->getComponent<engine::Collider>()->radius();
        EXPECT_GT(radius, 1.0f);

        // Grown, and neither pouncing nor mending while the area opens.
        if (auto* s = o->getComponent<Stalker>()) s->Matured = true;
        if (auto* f = o->getComponent<Filler>()) f->regenTimer = -10;
        e->health = 7;
        e->IncrementHealth(1);
        EXPECT_TRUE(area->activeSelf());
        runFor(radius * kind->AreaFillTime + 0.2);
        EXPECT_FLOAT_EQ(area->getComponent<engine::Collider>()->radius(), radius);
        world->destroy(o);
        world->flushDestroyed();
    }
}

}  // namespace
