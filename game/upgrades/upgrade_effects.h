#pragma once
// Helpers shared by the upgrades that act on the figure's surroundings.
#include "engine/core/fields.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace dashlight {

class Player;

// Places a copy of the effect template on the figure, grown with the jump range (the template is
// drawn for the base range), and removes it a second later. Nothing happens for an empty template.
engine::GameObject* spawnRangeEffect(const engine::TemplateRef& effect, const Player& player);

}  // namespace dashlight
