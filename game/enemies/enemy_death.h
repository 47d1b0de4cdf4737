#pragma once
// A marker for the objects of an enemy's death effect; it does nothing by itself.
#include "engine/core/component.h"

namespace dashlight {

class enemyDeath : public engine::Component {};

}  // namespace dashlight
