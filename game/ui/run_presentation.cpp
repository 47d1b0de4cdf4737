/*
 * Puts the run's presentation components on one cosmetic object, using the live RunSummary to tell
 * whether that object already exists.
 */
#include "game/ui/run_presentation.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ui/edge_pointers.h"
#include "game/ui/run_feedback.h"
#include "game/ui/run_summary.h"

namespace dashlight {

// A second call reuses the object and only refreshes the star count; one already marked destroyed
// is passed over.
engine::GameObject* RunPresentation::Attach(engine::World& world, int starsAtRunStart) {
    if (RunSummary* s = RunSummary::current; s && !s->gameObject().destroyed()) {
        s->starsAtRunStart = starsAtRunStart;
        return &s->gameObject();
    }
    engine::GameObject* o = world.createObject(objectName);
    o->setCosmetic(true);
    o->addComponent<EdgePointers>();
    o->addComponent<RunFeedback>();
    o->addComponent<RunSummary>()->starsAtRunStart = starsAtRunStart;
    return o;
}

}  // namespace dashlight
