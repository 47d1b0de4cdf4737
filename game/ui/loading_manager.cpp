/*
 * Runs the loading screen as two coroutines. The first waits for the game manager, starts the
 * background load and polls it once per frame, holding activation back until a touch begins. At
 * readyProgress it starts the second, which fades the prompt in alongside the polling, so a touch
 * counts even mid-fade.
 */
#include "game/ui/loading_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"

namespace dashlight {

void LoadingManager::onStart() { startSequence(LoadSceneA()); }

engine::Sequence LoadingManager::LoadSceneA() {
    r_ = world().random().range(0, static_cast<int>(sayings.size()));
    while (!GameManager::GetGameManager) co_await engine::nextFrame();

    sceneID = GameManager::GetGameManager->LoadAsyncSceneID;
    op = world().scenes().loadSceneAsync(sceneID);
    bool fading = false;
    for (;;) {
        if (!op || op->isDone) co_return;

        if (engine::Text* t = sayingText.get(); t && r_ >= 0 && r_ < static_cast<int>(sayings.size())) {
            // Written back every frame, so a language switch translates the authored saying afresh.
            t->text = sayings[static_cast<size_t>(r_)];
            if (GameManager* gm = GameManager::GetGameManager; gm && gm->ActiveLocalization)
                gm->ActiveLocalization->RefreshText(t);
        }
        // Withdrawn on each pass before the touch check below; placed after it, this would cancel
        // the touch just accepted.
        op->allowSceneActivation = false;

        if (op->progress >= readyProgress) {
            engine::Text* prompt = continueText.get();
            // The local flag keeps the fade from starting twice even when there is no prompt to
            // inspect.
            if (!fading && !(prompt && prompt->gameObject().activeSelf())) {
                fading = true;
                if (engine::Text* l = loadingText.get()) l->gameObject().setActive(false);
                startSequence(FadeInContinue());
            }
            // Only a touch that begins now continues: one held since before the scene was ready
            // does not. The left mouse button is touch 0 on a machine without a touch screen.
            for (const engine::Touch& touch : world().input().touches()) {
                if (touch.phase == engine::TouchPhase::Began) {
                    op->allowSceneActivation = true;
                    break;
                }
            }
        }
        co_await engine::nextFrame();
    }
}

engine::Sequence LoadingManager::FadeInContinue() {
    ++fadesStarted_;
    engine::Text* t = continueText.get();
    if (!t) co_return;
    engine::Color c = t->color;
    c.a = 0;
    t->color = c;
    t->gameObject().setActive(true);
    while (c.a < 1) {
        // At the default rate a frame of 0.02 s adds 0.02, so about 50 frames to full; a rate of
        // zero would never end the loop.
        c.a = std::min(1.0f, c.a + world().time().dt() * FadeInMultiplier);
        // Looked up again after each wait, since the text may be gone by then.
        if (engine::Text* live = continueText.get()) live->color = c;
        else co_return;
        co_await engine::endOfFrame();
    }
}

}  // namespace dashlight
