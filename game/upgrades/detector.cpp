#include "game/upgrades/detector.h"

#include "engine/core/world.h"
#include "game/upgrades/radar.h"

namespace dashlight {

void Detector::Execute() {
    if (!Unlocked) return;
    if (engine::World* w = engine::World::current())
        for (Radar* radar : w->findAll<Radar>(true)) radar->Retarget();
    BaseUpgrade::Execute();
}

}  // namespace dashlight
