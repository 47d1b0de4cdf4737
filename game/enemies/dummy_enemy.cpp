/*
 * Creation sets health to 1; later changes are not capped, so +1 gives 2, and zero or less
 * destroys the object.
 */
#include "game/enemies/dummy_enemy.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

void DummyEnemy::onCreate() {
    Initialize();
}

void DummyEnemy::Initialize() {
    health = maxHealth = 1;
}

void DummyEnemy::IncrementHealth(int h) {
    health += h;
    if (health <= 0) world().destroy(&gameObject());
}

}  // namespace dashlight
