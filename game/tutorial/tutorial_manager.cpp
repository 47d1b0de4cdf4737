/*
 * Runs the guided tutorial as a list of stages. IncrementTutorial() sets a stage up, either the
 * next one or the same one again, and starts the delayed sequences that hand control to the
 * demonstrator and the player. The player's figure then raises HitCount and JumpCount, and
 * JudgeLanding() compares them with the stage's goal. The reason for a miss is noted first and
 * shown by the restart that follows. Past the last stage, CompleteTutorial() saves the result and
 * leaves the scene.
 */
#include "game/tutorial/tutorial_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/player/player.h"
#include "game/tutorial/basic_jump_controller.h"
#include "game/tutorial/player_tut.h"

namespace dashlight {

void TutorialManager::onStart() {
    if (!GetTutorial) GetTutorial = this;
    if (GetTutorial != this) world().destroy(&gameObject());
    if (engine::Button* b = MenuButton.get()) {
        // The listener keeps a handle instead of a plain pointer, so a click after this object is
        // gone does nothing.
        engine::Ref<TutorialManager> self(this);
        b->onClick.addListener([self] {
            if (TutorialManager* t = self.get()) t->ReturnToMenu();
        });
    }
    IncrementTutorial(false);
}

// Only the registered instance clears the global pointer, so the end of a duplicate leaves the
// first one registered. The time scale belongs to the world and would otherwise stay slowed.
void TutorialManager::onDestroy() {
    if (GetTutorial == this) GetTutorial = nullptr;
    restoreTime();
}

PlayerTut* TutorialManager::figure() const {
    engine::GameObject* o = PlayerObject.get();
    return o ? o->getComponent<PlayerTut>() : nullptr;
}

void TutorialManager::IncrementTutorial(bool proceed) {
    if (proceed) stateCount += 1;
    // With three stages, indices 0 to 2 are played and a count of 3 completes the tutorial.
    if (stateCount >= int(states.size())) {
        CompleteTutorial();
        return;
    }
    ActiveState = states[size_t(stateCount)];
    engine::logInfo("Tutorial stage " + std::to_string(stateCount + 1) + " of " +
                    std::to_string(states.size()) + (proceed || stateCount == 0 ? "" : " again"));
    HitCount = 0;
    JumpCount = 0;
    // A restart after a miss says why; moving on clears what the last try said.
    const TutorialMiss miss = proceed ? TutorialMiss::None : pendingMiss_;
    // Cleared once taken, so a later restart cannot show an old reason.
    pendingMiss_ = TutorialMiss::None;
    PlayerTut* fig = figure();
    if (!proceed) {
        // Only a restart removes the enemies that are left and refills health; moving on keeps
        // both as they are.
        for (BasicEnemy* e : world().findAll<BasicEnemy>(true)) world().destroy(&e->gameObject());
        if (fig) fig->health = 4;
    }
    _tapTime = ActiveState.TapActivationTime;
    engine::GameObject* aen = AenObject.get();
    if (ActiveState.AenTeleportsPlayer && aen && PlayerObject)
        PlayerObject->transform().setPosition(aen->transform().position());
    if (ActiveState.AenActive) {
        if (aen)
            if (auto* jc = aen->getComponent<BasicJumpController>())
                jc->JumpsRelative = ActiveState.AenJumpLocations;
        if (ActiveState.AenActivationTime == 0 && aen) aen->setActive(true);
        startSequence(ActivateAenAfterSeconds(ActiveState.AenActivationTime));
    }
    // Control stays off until the sequence below returns it. In a stage without PlayerActive it
    // stays off, and a tap moves on instead, as onUpdate() shows.
    if (fig) fig->Playable = false;
    if (ActiveState.PlayerActive) {
        // After a miss the user reads why before taking control again.
        float delay = ActiveState.PlayerActivationTime;
        if (miss != TutorialMiss::None) delay = std::max(delay, MissNoticeSeconds);
        startSequence(ActivatePlayerAfterSeconds(delay));
    }

    // Enemy positions are offsets from the demonstrator, or from the world origin without one.
    // With it at (2, 0, 0), an entry of (1, 3, 0) lands at (3, 3, 0).
    engine::Vec3 origin = aen ? aen->transform().position() : engine::Vec3{};
    for (const engine::Vec3& at : ActiveState.EnemyLocations) {
        engine::GameObject* o = world().instantiate(ActiveState.EnemyType, origin + at, 0);
        if (!o) continue;
        // Taken before Initialize(), which can remove the enemy; the handle shows afterwards
        // whether it is still there.
        engine::Ref<engine::GameObject> placed = o;
        BasicEnemy* e = o->getComponent<BasicEnemy>();
        if (!e) continue;
        e->Initialize();
        if (!placed || o->destroyed()) continue;  // refused: on a star or on a protected figure
        e->spawned = true;
        e->maxHealth = ActiveState.EnemyHealth;
        e->health = ActiveState.EnemyHealth;
        e->IncrementHealth(0);
    }
    // Hiding comes first, so an object in both lists ends up visible.
    for (auto& r : ActiveState.ObjectsToHide)
        if (r) r->setActive(false);
    for (auto& r : ActiveState.ObjectsToDisplay)
        if (r) r->setActive(true);
    // Runs after both lists, so it has the last word on the notice and its lines.
    showMissNotice(miss);
    if (GameManager* gm = GameManager::GetGameManager)
        if (LocalizationManager* lm = gm->ActiveLocalization.get()) lm->RefreshTextAll(world());
}

engine::Sequence TutorialManager::ActivateAenAfterSeconds(float t) {
    co_await engine::waitSeconds(t);
    engine::GameObject* aen = AenObject.get();
    if (!aen) co_return;
    if (auto* jc = aen->getComponent<BasicJumpController>()) startSequence(jc->ExecuteJumps());
}

engine::Sequence TutorialManager::ActivatePlayerAfterSeconds(float t) {
    co_await engine::waitSeconds(t);
    // Looked up after the wait, since the figure may have gone in the meantime.
    if (PlayerTut* fig = figure()) fig->Playable = true;
}

// Shows the one line that matches the reason and starts the countdown. None hides every line and
// the notice and stops the countdown.
void TutorialManager::showMissNotice(TutorialMiss why) {
    shownMiss_ = why;
    missTimer_ = why == TutorialMiss::None ? 0 : MissNoticeSeconds;
    const std::pair<TutorialMiss, engine::GameObject*> lines[] = {
        {TutorialMiss::HitNothing, MissHitNothing.get()},
        {TutorialMiss::LandedOnEnemy, MissLandedOnEnemy.get()},
        {TutorialMiss::GoalMissed, MissGoalMissed.get()}};
    for (const auto& [reason, line] : lines)
        if (line) line->setActive(reason == why);
    if (engine::GameObject* notice = MissNotice.get()) notice->setActive(why != TutorialMiss::None);
}

void TutorialManager::paceDemonstrator() {
    bool dashing = false;
    if (engine::GameObject* aen = AenObject.get(); aen && aen->activeInHierarchy())
        if (Player* p = aen->getComponent<Player>()) dashing = p->jumping;
    // The time scale is written only when the state changes, not every frame. A demonstrator that
    // is hidden in mid-jump counts as not dashing, so time returns to normal.
    if (dashing == slowed_) return;
    slowed_ = dashing;
    world().time().timeScale = slowed_ ? DemoTimeScale : 1.0;
}

void TutorialManager::restoreTime() {
    // Leaves the time scale alone unless this object slowed it.
    if (!slowed_) return;
    slowed_ = false;
    world().time().timeScale = 1.0;
}

void TutorialManager::onUpdate() {
    paceDemonstrator();
    if (missTimer_ > 0) {
        missTimer_ -= float(world().time().deltaTime);
        if (missTimer_ <= 0) showMissNotice(TutorialMiss::None);
    }
    PlayerTut* fig = figure();
    engine::Input& in = world().input();
    // Taps move on only while the player has no control; otherwise the same tap would be a jump.
    // The stage's tap delay must also have run out.
    if (fig && !fig->Playable && _tapTime <= 0 && in.touchCount() > 0) {
        int picked = in.lastBeganTouch();
        if (in.touch(picked).phase == engine::TouchPhase::Began) IncrementTutorial(true);
    }
    if (_tapTime > 0) _tapTime = std::max(_tapTime - float(world().time().deltaTime), 0.0f);
}

// Judges once, on the landing that reaches the limit, and wants the exact number of hits. With a
// limit of 3 and a goal of 2, the third landing passes with 2 hits and restarts the stage with 1
// or 3.
void TutorialManager::JudgeLanding() {
    if (JumpCount != ActiveState.JumpLimit) return;
    const bool passed = HitCount == ActiveState.HitGoal;
    // Must come before the restart, which reads the reason and clears it.
    if (!passed) NoteMiss(TutorialMiss::GoalMissed);
    IncrementTutorial(passed);
}

void TutorialManager::CompleteTutorial() {
    engine::logInfo("Tutorial complete");
    restoreTime();
    engine::Preferences& prefs = context().preferences();
    prefs.setInt("TutorialSeen", 1);
    if (!prefs.hasKey("TutRedirectToPlay")) prefs.setInt("TutRedirectToPlay", 0);
    int scene = GameManager::MAINMENU;
    // A redirect works once: a nonzero value is reset to 0 and leads to the game scene instead of
    // the menu.
    if (prefs.getInt("TutRedirectToPlay") != 0) {
        prefs.setInt("TutRedirectToPlay", 0);
        scene = GameManager::GAMESCENE;
    }
    if (GameManager* gm = GameManager::GetGameManager) gm->LoadSceneAsync(scene);
}

// Counts the tutorial as seen even when it is left early, but keeps a pending redirect for a later
// completion.
void TutorialManager::ReturnToMenu() {
    restoreTime();
    context().preferences().setInt("TutorialSeen", 1);
    if (GameManager* gm = GameManager::GetGameManager) gm->LoadSceneAsync(GameManager::MAINMENU);
}

}  // namespace dashlight
