#pragma once
// A figure's world with dark-sector enemies: each one a spawned, standing enemy of up to 8 hit points
// with its kind component and an inactive area child carrying a circle collider and a graphic.
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/filler.h"
#include "game/enemies/stalker.h"
#include "game/flow/game_manager.h"
#include "tests/game/player/player_fixture.h"

namespace dashlight::testing {

class DarkSectorFixture : public PlayerFixture {
  protected:
    template <class Kind>
    Kind* makeDark(engine::Vec2 at, int health, float areaRadius = 2, const std::string& name = "Dark") {
        BasicEnemy* e = makeEnemy(at, health, 0.3f, name);
        e->maxHealth = 8;
        engine::GameObject* area = make("DarkSectorArea", &e->gameObject());
        area->setLayer(engine::Layers::index("Territory Colliders"));
        area->addComponent<engine::Collider>()->setRadius(areaRadius);
        area->addComponent<engine::SpriteRenderer>()->size = {2 * areaRadius, 2 * areaRadius};
        area->setActive(false);
        Kind* k = e->gameObject().template addComponent<Kind>();
        k->DarkSectorArea = area;
        return k;
    }

    static BasicEnemy* enemyOf(const DarkSectorEnemy* k) {
        return k->gameObject().getComponent<BasicEnemy>();
    }
    static engine::GameObject* areaOf(const DarkSectorEnemy* k) { return k->DarkSectorArea.get(); }
    static float areaRadius(const DarkSectorEnemy* k) {
        return areaOf(k)->getComponent<engine::Collider>()->radius();
    }
    static float graphicSize(const DarkSectorEnemy* k) {
        return areaOf(k)->getComponent<engine::SpriteRenderer>()->size.x;
    }
};

}  // namespace dashlight::testing
