#pragma once
// One node of the upgrade tree. Nodes form chains: a Root node starts one and Next links on. A node
// can be bought only while Available, which it is when it is a root or its predecessor is owned;
// drawing a chain from its root works that out again on every visit from the assets' flags.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class UpgradeManager;

class UpgradeButton : public engine::Component {
  public:
    bool Root = false;
    engine::Ref<UpgradeButton> Next;
    UpgradeState State = UpgradeState::Locked;
    engine::AssetRef<BaseUpgrade> Upgrade;
    engine::Ref<engine::Button> AttachedButton;
    engine::Ref<engine::Image> BackgroundImage, SkillImage, NextArrow;
    engine::SpriteRef LockedSkillSprite, UnlockedSkillSprite;
    // A locked node shows a lock and, under it, what unlocks it ("Needs " and the name of the node
    // before it in its chain).
    engine::Ref<engine::GameObject> LockMark;
    engine::Ref<engine::Text> LockText;

    // Buys this node's upgrade (the evolve button calls it for the selected node).
    void Unlock();
    // Paints this node and, through Next, the rest of its chain.
    void Draw(bool disabled);

    UpgradeManager* manager() const { return um; }

    void onCreate() override;

    static void fields(engine::Fields<UpgradeButton>& f) {
        f("Root", &UpgradeButton::Root)("Next", &UpgradeButton::Next)("State", &UpgradeButton::State)
            .range(0, 2);
        f("Upgrade", &UpgradeButton::Upgrade)("AttachedButton", &UpgradeButton::AttachedButton);
        f("BackgroundImage", &UpgradeButton::BackgroundImage)("SkillImage", &UpgradeButton::SkillImage);
        f("NextArrow", &UpgradeButton::NextArrow);
        f("LockedSkillSprite", &UpgradeButton::LockedSkillSprite);
        f("UnlockedSkillSprite", &UpgradeButton::UnlockedSkillSprite);
        f("LockMark", &UpgradeButton::LockMark)("LockText", &UpgradeButton::LockText);
    }

  private:
    void showLock(bool locked);
    UpgradeManager* um = nullptr;
    // The node before this one in its chain, told by that node as it paints on.
    engine::Ref<UpgradeButton> previous_;
};

}  // namespace dashlight
