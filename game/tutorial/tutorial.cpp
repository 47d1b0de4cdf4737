/*
 * Shows one page at a time and turns to the next on each new touch, until the count passes the
 * last page and the pages close or scene 0 loads.
 */
#include "game/tutorial/tutorial.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"

namespace dashlight {

void Tutorial::onStart() {
    // One below the first index, because the call that follows adds one.
    touchCount = -1;
    IncrementTutorial();
}

void Tutorial::onUpdate() {
    engine::Input& in = world().input();
    if (in.touchCount() == 0) return;
    int picked = in.lastBeganTouch();
    if (in.touch(picked).phase == engine::TouchPhase::Began) IncrementTutorial();
}

void Tutorial::IncrementTutorial() {
    touchCount += 1;
    // Three pages use counts 0 to 2, and 3 ends the tutorial; an empty list ends it at the start.
    if (touchCount >= int(tutorials.size())) {
        if (CloseInPlace) {
            engine::logInfo("How to play: closed");
            world().destroy(&gameObject());
        } else
            world().scenes().loadScene(0);
        return;
    }
    for (int i = 0; i < int(tutorials.size()); ++i)
        if (engine::GameObject* page = tutorials[size_t(i)].get()) page->setActive(i == touchCount);
}

}  // namespace dashlight
