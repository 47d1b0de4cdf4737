#include "game/enemies/dark_sector_enemy.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"

namespace dashlight {

void DarkSectorEnemy::AreaControl(int h) {
    engine::GameObject* area = DarkSectorArea.get();
    if (!area) return;
    if (h != fullHealth) {
        area->setActive(false);
        return;
    }
    area->setActive(true);
    startSequence(Enlarge());
}

engine::Sequence DarkSectorEnemy::Enlarge() {
    engine::GameObject* area = DarkSectorArea.get();
    auto* col = area ? area->getComponent<engine::Collider>() : nullptr;
    if (!col) co_return;
    engine::Ref<engine::Collider> collider(col);
    const float goal = col->radius();
    captureGraphics();
    col->setRadius(0.01f);
    fitGraphics(0.01f);
    // Another growth may be running beside this one: both add each frame, and each stops at its own
    // goal.
    while (true) {
        co_await engine::endOfFrame();
        engine::Collider* c = collider.get();
        if (!c) co_return;
        // A fill time of zero or less grows the area at once instead of never.
        if (c->radius() < goal && AreaFillTime > 0) {
            const float grown = c->radius() + world().time().dt() / AreaFillTime;
            c->setRadius(grown);
            fitGraphics(grown);
        } else {
            c->setRadius(goal);
            fitGraphics(goal);
            co_return;
        }
    }
}

void DarkSectorEnemy::captureGraphics() {
    if (authoredRadius_ >= 0) return;
    engine::GameObject* area = DarkSectorArea.get();
    auto* col = area ? area->getComponent<engine::Collider>() : nullptr;
    if (!col) return;
    // The first growth finds the area as the template made it.
    authoredRadius_ = col->radius();
    for (engine::SpriteRenderer* sr : area->getComponentsInChildren<engine::SpriteRenderer>(true))
        graphics_.push_back({sr, sr->size});
}

void DarkSectorEnemy::fitGraphics(float radius) {
    if (authoredRadius_ <= 0) return;
    const float k = radius / authoredRadius_;
    for (const Graphic& g : graphics_)
        if (engine::SpriteRenderer* sr = g.renderer.get()) sr->size = g.size * k;
}

}  // namespace dashlight
