/*
 * Drives one layout of the upgrade screen: onStart translates the labels, binds the buttons,
 * paints the nodes and requests a rewarded advertisement. Score and skill points live in the
 * shared GameManager, so each redraw reads them afresh. Selecting a node rewrites the description
 * and rebinds the evolve button to that node. An earned reward only raises a flag, and the next
 * onUpdate turns it into score, skill points and a redraw.
 */
#include "game/upgrades/upgrade_manager.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/persistence/save_manager.h"
#include "game/services/advertising.h"
#include "game/upgrades/upgrade_sprites.h"

namespace dashlight {

namespace {
// Rounds down, so 12.9 shows as 12 and -0.5 as -1. NaN and infinity are caught first because
// converting them to an integer is undefined.
std::string floorText(double v) {
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::floor(v)));
}
const LocalizationManager* activeLanguage() {
    const GameManager* gm = GameManager::GetGameManager;
    return gm ? gm->ActiveLocalization.get() : nullptr;
}
}  // namespace

std::string UpgradeManager::OrdinalSuffix(int n) {
    // In C++ a negative n gives a negative remainder; adding the modulus and reducing again brings
    // the two values into 0..9 and 0..99. For 112 they are 2 and 12, giving "th"; for 122 they are
    // 2 and 22, giving "nd".
    const int last = ((n % 10) + 10) % 10;
    const int tens = ((n % 100) + 100) % 100;
    // 11, 12 and 13 take "th" in every hundred: 111th, 212th, 1013th.
    if (tens < 11 || tens > 13) {
        if (last == 1) return "st";
        if (last == 2) return "nd";
        if (last == 3) return "rd";
    }
    return "th";
}

void UpgradeManager::onCreate() {
    EnsureUpgradeSprites(context().sprites());
}

void UpgradeManager::onStart() {
    // The screen's own labels in the active language; the language cannot change on this screen.
    if (const LocalizationManager* loc = activeLanguage())
        for (engine::Text* t : gameObject().getComponentsInChildren<engine::Text>(true)) loc->RefreshText(t);

    // The handlers below outlive this call, so they hold Refs and test them before use instead of
    // capturing a raw this.
    engine::Ref<UpgradeManager> self(this);
    for (auto& ref : UpgradeButtons) {
        UpgradeButton* node = ref.get();
        if (!node) continue;
        if (node->AttachedButton) {
            engine::Ref<UpgradeButton> n(node);
            node->AttachedButton->onClick.addListener([self, n] {
                if (self && n) self->UpdateUpgradeDescription(n.get());
            });
        }
    }
    DrawChains();
    // Until this is set, onEnable returns at once, so the first paint happens here, after the
    // labels have been translated.
    _started = true;
    if (GameManager::GetGameManager && RebornButton) {
        RebornButton->onClick.addListener([] {
            if (GameManager* gm = GameManager::GetGameManager) gm->LoadSceneAsync(GameManager::GAMESCENE);
        });
    }
    // The scene's own bindings: double-down offers the advertisement, the menu control goes home.
    if (DoubleDownButton)
        DoubleDownButton->onClick.addListener([self] {
            if (self) self->ShowRewardedAd();
        });
    if (MainMenuButton)
        MainMenuButton->onClick.addListener([self] {
            if (self) self->LoadMainMenu();
        });

    SetDisplays();

    // The handlers are attached before load() is called, so an event raised while loading finds
    // its listener. A null result skips the setup, and ShowRewardedAd then does nothing.
    _rewAd = Advertising::of(context()).createRewarded(Advertising::rewardedUnit(context()));
    if (_rewAd) {
        _rewAd->OnAdLoaded += [self] {
            if (self) self->HandleRewardedAdLoaded();
        };
        _rewAd->OnAdFailedToLoad += [self](const std::string& m) {
            if (self) self->HandleRewardedAdFailedToLoad(m);
        };
        _rewAd->OnAdOpening += [self] {
            if (self) self->HandleRewardedAdOpening();
        };
        _rewAd->OnAdFailedToShow += [self](const std::string& m) {
            if (self) self->HandleRewardedAdFailedToShow(m);
        };
        _rewAd->OnUserEarnedReward += [self](const AdReward& r) {
            if (self) self->HandleUserEarnedReward(r);
        };
        _rewAd->OnAdClosed += [self] {
            if (self) self->HandleRewardedAdClosed();
        };
        _rewAd->load(AdRequest{});
    }
}

void UpgradeManager::DrawChains() {
    for (auto& ref : UpgradeButtons)
        if (UpgradeButton* node = ref.get(); node && node->Root) node->Draw(false);
}

void UpgradeManager::onEnable() {
    if (!_started) return;
    DrawChains();
    SetDisplays();
    // Must follow SetDisplays: both write SkillPointsTextBox, and the selected node's wording has
    // to win.
    if (UpgradeButton* node = _selected.get()) UpdateUpgradeDescription(node);
}

void UpgradeManager::onDestroy() {
    // The pointer is shared, so reset() alone would drop just this reference; destroy() is called
    // explicitly first.
    if (_rewAd) _rewAd->destroy();
    _rewAd.reset();
}

void UpgradeManager::UpdateUpgradeDescription(UpgradeButton* button) {
    if (!button || !button->Upgrade) return;
    _selected = engine::Ref<UpgradeButton>(button);
    const BaseUpgrade& up = *button->Upgrade.get();
    const GameManager* gm = GameManager::GetGameManager;
    const LocalizationManager* loc = activeLanguage();
    const int sp = gm ? gm->SkillPoint : 0;

    if (engine::Text* t = UpgradeTitleTextBox.get()) {
        t->text = up.Name;
        // The lookup needs the bare name, so the cost is appended after the translation.
        if (loc) loc->RefreshText(t);
        if (isPortrait) t->text += " (" + std::to_string(up.Cost) + Translate(loc, " SP") + ")";
    }
    if (engine::Text* t = UpgradeDescriptionTextBox.get()) {
        t->text = up.Description;
        if (loc) loc->RefreshText(t);
    }
    if (isPortrait) {
        if (SkillPointsTextBox)
            SkillPointsTextBox->text = "(" + std::to_string(sp) + Translate(loc, " SP") + ")";
        if (MissingSkillPointsTextBox) {
            MissingSkillPointsTextBox->text.clear();
            // Widened: a cost near the int limits must not overflow into a false "affordable".
            const long long diff = static_cast<long long>(sp) - up.Cost;
            // With 2 points and a cost of 5 this shows -3, the minus sign included. The box stays
            // empty for a node in another state, whatever its cost.
            if (diff < 0 && button->State == UpgradeState::Available)
                MissingSkillPointsTextBox->text = "(" + std::to_string(diff) + Translate(loc, " SP") + ")";
        }
    } else if (SkillPointsTextBox) {
        SkillPointsTextBox->text = Translate(loc, "Costs ") + std::to_string(up.Cost) +
                                   Translate(loc, up.Cost == 1 ? " Skill Point" : " Skill Points") + "\n" +
                                   Translate(loc, "Skill Points: ") + std::to_string(sp);
    }

    if (engine::Button* evolve = EvolveButton.get()) {
        evolve->interactable = button->State == UpgradeState::Available && !up.Unlocked && sp >= up.Cost;
        evolve->disabledSprite =
            button->State == UpgradeState::Unlocked ? UnlockButtonUnlockedSprite : UnlockButtonLockedSprite;
        // The evolve button serves one node after another. Without removing the old listener, a
        // press would also call Unlock on nodes selected earlier.
        evolve->onClick.removeAllListeners();
        engine::Ref<UpgradeButton> n(button);
        evolve->onClick.addListener([n] {
            if (n) n->Unlock();
        });
    }
}

void UpgradeManager::SetDisplays() {
    GameManager* gm = GameManager::GetGameManager;
    if (!gm) return;
    const LocalizationManager* loc = gm->ActiveLocalization.get();

    if (DoubleDownButton) DoubleDownButton->interactable = gm->DoubleDownEnabled;
    if (engine::Text* t = SkillPointsTextBox.get()) {
        if (loc) {
            // The authored key goes back in first: a translation no longer matches its key.
            t->text = SkillPointKey;
            loc->RefreshText(t);
            t->text += std::to_string(gm->SkillPoint);
        } else {
            t->text = "Skill Points: " + std::to_string(gm->SkillPoint);
        }
    }
    if (LastScoreTextBox) LastScoreTextBox->text = Translate(loc, "Score: ") + floorText(gm->sessionScore);
    if (TotalSkillPointTextBox) {
        // The label names the point being worked toward: 20 points so far give n = 21 and the
        // suffix "st".
        const int n = gm->SkillPointTotal + 1;
        TotalSkillPointTextBox->text =
            std::to_string(n) + Translate(loc, OrdinalSuffix(n)) + Translate(loc, " Skill Point");
    }
    // Progress is measured from the current goal, not from zero. With goals 100 and 250 and a
    // score of 160, the text reads 60 / 150 and the bar fills to 0.4. Equal goals leave a zero
    // span, which shows an empty bar instead of dividing by zero.
    const float current = gm->GetExperienceGoal(false);
    const float next = gm->GetExperienceGoal(true);
    if (ExpTextBox) ExpTextBox->text = floorText(gm->score - current) + " / " + floorText(next - current);
    if (ExpFillImage) {
        const float span = next - current;
        ExpFillImage->fillAmount = span != 0 ? (gm->score - current) / span : 0;
    }
}

void UpgradeManager::onUpdate() {
    if (!_rewardFlag) return;
    _rewardFlag = false;
    GameManager* gm = GameManager::GetGameManager;
    if (!gm) return;
    gm->DoubleDownEnabled = false;
    // The run's score counts a second time: a total of 1000 and a run of 300 become 1300 and 600.
    // The total must be raised first, while sessionScore still holds the undoubled value.
    gm->score += gm->sessionScore;
    gm->sessionScore *= 2;
    if (gm->highScore < gm->sessionScore) gm->highScore = gm->sessionScore;
    // Every skill point the added experience pays for, at once. A score that is not a finite number
    // would never fall below a goal, so it grants nothing.
    if (std::isfinite(gm->score)) {
        // The goal is read again on each pass. If the next goals were 100, 250 and 450, a score of
        // 300 would grant two points and stop at 450.
        while (gm->score >= gm->GetExperienceGoal(true)) {
            const float before = gm->GetExperienceGoal(true);
            gm->SkillPoint += 1;
            gm->SkillPointTotal += 1;
            // Without this exit, a goal that stopped rising at or below the score would loop
            // forever.
            if (!(gm->GetExperienceGoal(true) > before)) break;  // the goal no longer moves on
        }
    }
    SetDisplays();
}

void UpgradeManager::ShowRewardedAd() {
    if (_rewAd && _rewAd->isLoaded()) _rewAd->show();
}

void UpgradeManager::LoadMainMenu() {
    // The save comes before the scene change. Without a game manager or save manager it is
    // skipped, but the menu is still loaded.
    if (GameManager* gm = GameManager::GetGameManager)
        if (gm->sm) gm->sm->SaveGame(context());
    world().scenes().loadScene(GameManager::MAINMENU);
}

void UpgradeManager::ChangeEvolveButton() {
    if (!EvolveButton) return;
    if (engine::Image* img = EvolveButton->target()) img->sprite = UnlockButtonUnlockedSprite;
}

void UpgradeManager::HandleRewardedAdLoaded() {
    engine::logInfo("HandleRewardedAdLoaded event received");
}
void UpgradeManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::logInfo("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void UpgradeManager::HandleRewardedAdOpening() {
    engine::logInfo("HandleRewardedAdOpening event received");
}
void UpgradeManager::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::logInfo("HandleRewardedAdFailedToShow event received with message: " + message);
}
void UpgradeManager::HandleUserEarnedReward(const AdReward&) {
    _rewardFlag = true;
}
// The reward flag is left alone, so a reward earned before closing still reaches onUpdate.
void UpgradeManager::HandleRewardedAdClosed() {
    engine::logInfo("HandleRewardedAdClosed event received");
}

}  // namespace dashlight
