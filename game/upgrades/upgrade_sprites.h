#pragma once
// The upgrade screen's own sprites, made once from the built-in shapes: node backgrounds for the
// buyable and the owned look (plain and selected), the golden and grey arrows, the evolve button's
// two looks, and a dim and a lit icon of every upgrade ("sprites/upgrades/<icon>-locked" and
// "-owned" for each built-in shape used as an icon).
namespace engine {
class SpriteLibrary;
}

namespace dashlight {

void EnsureUpgradeSprites(engine::SpriteLibrary& lib);

}  // namespace dashlight
