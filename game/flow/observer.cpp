/*
 * Turns each reported moment into calls in a fixed order: the moment's listener list, then the
 * hub's own action, then the added reactions for jump start and end. The listener lists belong to
 * one Observer, while the reaction list is shared by the whole program.
 */
#include "game/flow/observer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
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
    // Copied only after the upgrades have run, so a call added by an Execute still runs in this
    // pass, while one added by a call waits for the next.
    auto fs = calls;
    for (auto& f : fs)
        if (f) f();
}

void Observer::fields(engine::Fields<Observer>& f) {
    f("JumpCounter", &Observer::JumpCounter);
    f("OnJumpStart", &Observer::OnJumpStart)("OnJumpEnd", &Observer::OnJumpEnd);
    f("OnGameOver", &Observer::OnGameOver)("OnKill", &Observer::OnKill);
}

namespace {
// The reactions added with AddReaction, by moment. Built on first use, so a reaction added by a
// static initializer elsewhere finds it ready.
std::vector<std::pair<Notifications, void (*)()>>& reactions() {
    static std::vector<std::pair<Notifications, void (*)()>> list;
    return list;
}
}  // namespace

// Duplicates are kept: a function added twice runs twice.
bool Observer::AddReaction(Notifications notification, void (*reaction)()) {
    reactions().emplace_back(notification, reaction);
    return true;
}

void Observer::RunReactions(Notifications notification) {
    // This walks the list itself, not a copy, so a reaction must not call AddReaction.
    for (const auto& [moment, reaction] : reactions())
        if (moment == notification) reaction();
}

void Observer::onCreate() { GetObserver = this; }

void Observer::onDestroy() {
    // A newer hub may already have taken the pointer in its onCreate, and must keep it.
    if (GetObserver == this) GetObserver = nullptr;
}

void Observer::Notify(Notifications notification) {
    switch (notification) {
        case Notifications::JumpStart:
            OnJumpStart.invoke(world());
            RunReactions(notification);
            break;
        case Notifications::JumpEnd:
            OnJumpEnd.invoke(world());
            ChaindashTimeScale();
            RunReactions(notification);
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
    // With a combo of half MaxSlowmoDash, t is 0.5 and the scale lies midway between the two
    // ratios; from MaxSlowmoDash upward it stays at TimeRatioMinimum.
    float scale = ChainDash::TimeRatioBase + (ChainDash::TimeRatioMinimum - ChainDash::TimeRatioBase) * t;
    // No combo, or no Player, means normal speed; the formula alone would give TimeRatioBase.
    if (chainCombo == 0) scale = 1;
    world().time().timeScale = scale;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(scale));
    engine::logDebug(buf);
}

}  // namespace dashlight
