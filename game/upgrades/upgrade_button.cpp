#include "game/upgrades/upgrade_button.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/services/game_services.h"
#include "game/upgrades/upgrade_manager.h"

namespace dashlight {

namespace {
// A chain longer than this is taken to loop back on itself (a data mistake): painting stops there
// rather than recursing for ever.
constexpr int kMaxChainLength = 64;
int drawDepth = 0;
}  // namespace

void UpgradeButton::onCreate() {
    State = Root ? UpgradeState::Available : UpgradeState::Locked;
    if (Upgrade && Upgrade->Unlocked) State = UpgradeState::Unlocked;

    // The manager of this node's own layout when it sits under one, else the screen's first.
    um = gameObject().getComponentInParent<UpgradeManager>();
    if (!um) um = world().findFirst<UpgradeManager>(true);
    if (AttachedButton) {
        engine::Ref<UpgradeButton> self(this);
        AttachedButton->onClick.addListener([self] {
            if (UpgradeButton* b = self.get())
                if (b->um) b->um->UpdateUpgradeDescription(b);
        });
    }
}

void UpgradeButton::Draw(bool disabled) {
    if (!gameObject().activeInHierarchy()) return;
    if (drawDepth >= kMaxChainLength) {
        engine::logWarning("Upgrade chain too long or looping; stopped painting at " + gameObject().name());
        return;
    }

    const UpgradeManager* m = um;
    engine::SpriteRef background, selected, arrow;
    bool interactable = true, showSkill = true, nextDisabled = true;
    engine::SpriteRef skill = LockedSkillSprite;
    if (disabled) {
        State = UpgradeState::Locked;
        interactable = false;
        showSkill = false;
    } else if (State == UpgradeState::Unlocked || (Upgrade && Upgrade->Unlocked)) {
        // The shared asset is the truth: the other layout may have bought it since this one drew.
        State = UpgradeState::Unlocked;
        skill = UnlockedSkillSprite;
        nextDisabled = false;
    } else {
        State = UpgradeState::Available;
    }
    const bool owned = !disabled && State == UpgradeState::Unlocked;
    if (m) {
        background = owned ? m->UnlockedIcon : m->AvailableIcon;
        selected = owned ? m->UnlockedSelectedIcon : m->AvailableSelectedIcon;
        arrow = owned ? m->GoldenArrow : m->GrayArrow;
    }

    if (BackgroundImage) BackgroundImage->sprite = background;
    if (engine::Button* b = AttachedButton.get()) {
        b->highlightedSprite = selected;
        b->pressedSprite = selected;
        b->selectedSprite = selected;
        b->interactable = interactable;
        b->disabledSprite = {};
    }
    if (engine::Image* s = SkillImage.get()) {
        s->setEnabled(showSkill);
        s->sprite = skill;
    }
    showLock(disabled);
    if (UpgradeButton* next = Next.get()) {
        next->previous_ = this;
        ++drawDepth;
        next->Draw(nextDisabled);
        --drawDepth;
        if (NextArrow) NextArrow->sprite = arrow;
    }
}

void UpgradeButton::showLock(bool locked) {
    if (engine::GameObject* mark = LockMark.get(); mark && mark->activeSelf() != locked)
        mark->setActive(locked);
    engine::Text* t = LockText.get();
    if (!t || !locked) return;
    const UpgradeButton* before = previous_.get();
    const GameManager* gm = GameManager::GetGameManager;
    const LocalizationManager* loc = gm ? gm->ActiveLocalization.get() : nullptr;
    t->text =
        before && before->Upgrade ? Translate(loc, "Needs ") + Translate(loc, before->Upgrade->Name) : "";
}

void UpgradeButton::Unlock() {
    GameManager* gm = GameManager::GetGameManager;
    // Owned is owned, whatever this node last drew: each layout has its own nodes on one asset.
    if (!Upgrade || Upgrade->Unlocked || State != UpgradeState::Available || !gm ||
        gm->SkillPoint < Upgrade->Cost)
        return;

    State = UpgradeState::Unlocked;
    gm->SkillPoint -= Upgrade->Cost;
    Upgrade->Unlocked = true;

    if (um && um->SkillPointsTextBox) {
        const LocalizationManager* loc = gm->ActiveLocalization.get();
        um->SkillPointsTextBox->text = Translate(loc, "Skill Points: ") + std::to_string(gm->SkillPoint);
    }
    Draw(false);

    // Points ever spent, in thresholds; the first one not reached ends the chain of reports.
    if (Social::CanReport(context())) {
        const int spent = gm->SkillPointTotal - gm->SkillPoint;
        static constexpr struct {
            int points;
            const char* achievement;
        } kSpent[] = {
            {1, "achievement_18"}, {9, "achievement_24"}, {17, "achievement_25"}, {27, "achievement_26"}};
        for (const auto& s : kSpent) {
            if (spent < s.points) break;
            Social::UnlockAchievement(context(), s.achievement);
        }
    }
    // Nothing is saved here: the unlock reaches the file at the next save point.
}

}  // namespace dashlight
