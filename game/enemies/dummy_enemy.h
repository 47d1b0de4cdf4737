#pragma once
// The tutorial's practice enemy: it only takes contact. One hit point, no score, no notification.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace dashlight {

class DummyEnemy : public engine::Component {
  public:
    int health = 1;
    bool spawned = false;  // set in the template; the dummy never changes it
    bool onPlayer = false;

    void Initialize();
    void IncrementHealth(int h);

    void onCreate() override;

    static void fields(engine::Fields<DummyEnemy>& f) {
        f("health", &DummyEnemy::health)("spawned", &DummyEnemy::spawned)("onPlayer", &DummyEnemy::onPlayer);
    }

  private:
    int maxHealth = 1;
};

}  // namespace dashlight
