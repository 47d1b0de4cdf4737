/*
 * Retargets the radars before the listeners run; while the upgrade is not owned, neither happens.
 */
#include "game/upgrades/detector.h"

#include "engine/core/world.h"
#include "game/upgrades/radar.h"

namespace dashlight {

void Detector::Execute(engine::World& world) {
    if (!Unlocked) return;
    for (Radar* radar : world.findAll<Radar>(true)) radar->Retarget();
    BaseUpgrade::Execute(world);
}

}  // namespace dashlight
