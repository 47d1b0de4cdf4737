#include "game/enemies/filler.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/enemies/basic_enemy.h"

namespace dashlight {

void Filler::onUpdate() {
    BasicEnemy* enemy = gameObject().getComponent<BasicEnemy>();
    if (!enemy) return;
    // Only a filler that can grow to full strength mends.
    if (enemy->maxHealth == fullHealth) regenTimer += world().time().dt();
    if (regenTimer >= regenFrequency) {
        regenTimer = 0;
        // At full strength too: the step is clamped back, and the area grows again.
        enemy->IncrementHealth(1);
    }
}

void Filler::fields(engine::Fields<Filler>& f) {
    f("regenTimer", &Filler::regenTimer);
    areaFields(f);
}

}  // namespace dashlight
