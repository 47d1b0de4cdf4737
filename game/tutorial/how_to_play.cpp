/*
 * Creates the pages from their template on request, tells them how their last page should end and
 * translates their texts.
 */
#include "game/tutorial/how_to_play.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/tutorial/tutorial.h"

namespace dashlight {

void HowToPlay::onStart() {
    if (OpenAtStart) Open();
}

void HowToPlay::Open() {
    // Nothing here clears open_; opening the pages again relies on the handle turning null once
    // they are destroyed.
    if (open_ || Pages.empty()) return;
    engine::GameObject* pages = world().instantiate(Pages);
    if (!pages) return;
    open_ = pages;
    engine::logInfo(ReturnInPlace ? "How to play: opened over the screen" : "How to play: opened");
    // Set in the same call that creates the pages, before a tap can reach the last one.
    if (Tutorial* t = pages->getComponent<Tutorial>()) t->CloseInPlace = ReturnInPlace;
    // The pages come in the authored words; every page is translated now, shown or not.
    const GameManager* gm = GameManager::GetGameManager;
    if (const LocalizationManager* loc = gm ? gm->ActiveLocalization.get() : nullptr)
        for (engine::Text* t : pages->getComponentsInChildren<engine::Text>(true))
            if (t->localize) loc->RefreshText(t);
}

}  // namespace dashlight
