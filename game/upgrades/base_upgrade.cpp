#include "game/upgrades/base_upgrade.h"

namespace dashlight {

void BaseUpgrade::Execute(engine::World&) {
    // Copy: a listener may register another.
    auto listeners = OnExecution;
    for (auto& l : listeners) l();
}

}  // namespace dashlight
