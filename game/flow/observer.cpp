#include "game/flow/observer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/enemies/stalker.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/upgrades/chain_dash.h"

namespace dashlight {

Observer* Observer::GetObserver = nullptr;

void ListenerList::invoke(engine::World& world) const {
    // Copies, so a listener may add to the list it was called from.
    auto ups = upgrades;
    for (auto& u : ups)
        if (u) u->Execute(world);
    auto fs = calls;
    for (auto& f : fs)
        if (f) f();
}

void Observer::fields(engine::Fields<Observer>& f) {
    f("JumpCounter", &Observer::JumpCounter);
    f("OnJumpStart", &Observer::OnJumpStart)("OnJumpEnd", &Observer::OnJumpEnd);
    f("OnGameOver", &Observer::OnGameOver)("OnKill", &Observer::OnKill);
}

void Observer::onCreate() { GetObserver = this; }

void Observer::onDestroy() {
    if (GetObserver == this) GetObserver = nullptr;
}

void Observer::Notify(Notifications notification) {
    switch (notification) {
        case Notifications::JumpStart:
            OnJumpStart.invoke(world());
            Stalker::SetTarget();
            break;
        case Notifications::JumpEnd:
            OnJumpEnd.invoke(world());
            ChaindashTimeScale();
            Stalker::Reposition();
            break;
        case Notifications::GameOver:
            OnGameOver.invoke(world());
            if (GameManager::GetGameManager) GameManager::GetGameManager->gameOver();
            break;
        case Notifications::Kill:
            OnKill.invoke(world());
            break;
        case Notifications::TakeDamage:
        case Notifications::HealthPickup:
        default: break;
    }
}

void Observer::ChaindashTimeScale() {
    int chainCombo = Player::GetPlayer ? Player::GetPlayer->chainCombo : 0;
    float t = std::min(float(chainCombo) / float(ChainDash::MaxSlowmoDash), 1.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    float scale = ChainDash::TimeRatioBase + (ChainDash::TimeRatioMinimum - ChainDash::TimeRatioBase) * t;
    if (chainCombo == 0) scale = 1;
    world().time().timeScale = scale;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(scale));
    engine::logDebug(buf);
}

}  // namespace dashlight
