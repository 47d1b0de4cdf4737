#pragma once
// The game scene's notification hub. The figure and the enemies call Notify; the hub runs the
// listener lists set on its scene object (upgrade assets whose Execute hooks that moment, plus any
// calls added from code) and its own fixed reactions: the chain-dash slow motion and the stalker's
// aim at jump start and end, and the end of the run. Reactions that belong to another part of the
// game (the stalker's aim and pounce) are added by that part itself, once, with AddReaction.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/flow/notifications.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

// An ordered list of parameterless calls: upgrade assets (their Execute) from the scene data, then
// calls added by code.
struct ListenerList {
    std::vector<engine::AssetRef<BaseUpgrade>> upgrades;
    std::vector<std::function<void()>> calls;
    void add(std::function<void()> f) { calls.push_back(std::move(f)); }
    void invoke(engine::World& world) const;

    static constexpr bool isRecord = true;
    static void fields(engine::Fields<ListenerList>& f) { f("upgrades", &ListenerList::upgrades); }
};

class Observer : public engine::Component {
public:
    static Observer* GetObserver;

    int JumpCounter = 0;
    ListenerList OnJumpStart, OnJumpEnd, OnGameOver, OnKill;

    void Notify(Notifications notification);

    // A reaction of every hub to one moment, run after that moment's listener lists and the hub's own
    // reaction, in the order the reactions were added. For parts of the game that act at a moment
    // whether or not a scene configured them; add once, at start-up.
    static bool AddReaction(Notifications notification, void (*reaction)());

    void onCreate() override;
    void onDestroy() override;

    static void fields(engine::Fields<Observer>& f);

private:
    void ChaindashTimeScale();
    static void RunReactions(Notifications notification);
};

}  // namespace dashlight
