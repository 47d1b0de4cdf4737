/*
 * Turns the numbers that other code pushes in into what the HUD shows. The Update calls write
 * texts and switch icons at once, except that the score bar only gets a target, which onUpdate
 * then approaches frame by frame. Empty references are skipped, so a layout may lack a widget. For
 * a boss, UpdateBossData first picks the bar through ToggleBossUI and then works out its fill from
 * the enemies in the world.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/clutcher.h"
#include "game/enemies/gunner.h"
#include "game/enemies/hunter.h"
#include "game/enemies/raybringer.h"

namespace dashlight {

UIManager* UIManager::GetUIManager = nullptr;

namespace {
void show(const engine::Ref<engine::Image>& img, bool on) {
    if (engine::Image* i = img.get()) i->gameObject().setActive(on);
}
void setText(const engine::Ref<engine::Text>& t, std::string s) {
    if (engine::Text* x = t.get()) x->text = std::move(s);
}
}  // namespace

void UIManager::onCreate() { GetUIManager = this; }
// The check matters because a scene can hold two HUDs: destroying the one that is not current must
// leave the pointer to the other intact.
void UIManager::onDestroy() {
    if (GetUIManager == this) GetUIManager = nullptr;
}

void UIManager::UpdateHealth(int h) {
    for (int i = 3; i >= 0; --i)
        if (i < int(HealthImages.size())) show(HealthImages[size_t(i)], false);
    // The size check keeps an h above the number of pips from reading past the end of the list.
    for (int i = 0; i < h && i < int(HealthImages.size()); ++i) show(HealthImages[size_t(i)], true);
}

void UIManager::UpdateCombo(int c) {
    setText(ComboText, "+" + std::to_string(c));
    int tier = ComboTier(c);
    // Tier -1 matches no index, so every badge goes dark and the base one shows instead. A combo
    // of 35 gives tier 1 and lights only the second badge.
    for (int i = 0; i < int(comboMultiplers.size()); ++i) show(comboMultiplers[size_t(i)], i == tier);
    if (baseComboMultiplier) show(baseComboMultiplier, tier < 0);
}

void UIManager::UpdateMainCombo(int m) {
    setText(MainCombo, isPortrait ? std::to_string(m) : "Score:" + std::to_string(m));
}

void UIManager::UpdateScore(float s, float goal) {
    // With a goal of zero, a positive score gives infinity, which the clamp turns into a full bar.
    // Zero over zero gives NaN, which the clamp would let through, so it is caught first.
    float f = s / goal;
    if (std::isnan(f)) f = 0;  // no goal and nothing earned: an empty bar
    f = std::clamp(f, 0.0f, 1.0f);
    _scoreFillTarget = f;
    // The percentage from the exact quotient: in float, f * 100 can land just under a whole number
    // (57 of 100 would read 56).
    double pct = std::floor(double(s) * 100.0 / double(goal));
    // NaN has to go before the cast to int below, which is undefined for it.
    if (std::isnan(pct)) pct = 0;
    pct = std::clamp(pct, 0.0, 100.0);
    setText(ScorePercentageText, "%" + std::to_string(int(pct)));
}

void UIManager::onUpdate() {
    engine::Image* bar = ScoreImage.get();
    if (!bar || bar->fillAmount == _scoreFillTarget) return;
    float dt = float(world().time().deltaTime);
    // Covers a share of the remaining gap, so the bar slows as it gets near: from 0.2 toward 0.6
    // with a dt of 0.02 and speed 1 it moves by 0.008. The cap at 1 stops a long frame from
    // overshooting.
    bar->fillAmount += (_scoreFillTarget - bar->fillAmount) * std::min(dt * ScoreFillSpeed, 1.0f);
}

void UIManager::UpdateSkillPoints(int sp) {
    for (auto& icon : SkillPointImages) show(icon, false);
    setText(SkillPointsText, "");
    if (isPortrait) {
        setText(SkillPointsText, "+" + std::to_string(sp));
        return;
    }
    int n = int(SkillPointImages.size());
    for (int i = 0; i < std::min(sp, n); ++i) show(SkillPointImages[size_t(i)], true);
    // Points beyond the icons become a number: 7 points with 5 icons light all five and show "+2".
    // The text was emptied above so that an old surplus does not linger.
    if (sp > n) setText(SkillPointsText, "+" + std::to_string(sp - n));
}

void UIManager::ToggleBossUI(bool open, int id) {
    for (auto& bar : BossHealthBars)
        if (engine::GameObject* o = bar.get()) o->setActive(false);
    // Boss ids start at 3, so id 3 uses bar 0 and id 6 uses bar 3.
    int i = id - 3;
    if (open && i >= 0 && i < int(BossHealthBars.size()))
        if (engine::GameObject* o = BossHealthBars[size_t(i)].get()) o->setActive(true);
}

void UIManager::UpdateBossData(int id) {
    ToggleBossUI(true, id);
    if (id < 3 || id > 6) return;
    // Each boss kind is found by its own component: the hunter (3) by its body among its children
    // (out of play between strikes), the chain (4) by all its segments together, the raybringer (5)
    // and the gunner (6) on their own objects.
    float f = 0;
    auto fill = [](const BasicEnemy* e) {
        return e && e->maxHealth > 0 ? float(e->health) / float(e->maxHealth) : 0.0f;
    };
    if (id == 4) {
        int sum = 0;
        for (Clutcher* c : world().findAll<Clutcher>())
            if (auto* e = c->gameObject().getComponent<BasicEnemy>()) sum += e->health;
        // The sum over all segments is measured against the one maximum held by the class, not
        // against each segment's own maxHealth.
        f = float(sum) / Clutcher::_maxHealth;
    } else if (id == 5) {
        if (Raybringer* r = world().findFirst<Raybringer>())
            f = fill(r->gameObject().getComponent<BasicEnemy>());
    } else if (id == 3) {
        if (Hunter* h = world().findFirst<Hunter>())
            f = fill(h->gameObject().getComponentInChildren<BasicEnemy>(true));
    } else if (id == 6) {
        if (const Gunner* g = world().findFirst<Gunner>())
            f = fill(g->gameObject().getComponentInChildren<BasicEnemy>());
    }
    // All the images take the same fill, because ToggleBossUI leaves at most one bar showing. A
    // boss that was not found gives 0, an empty bar.
    for (auto& img : BossHealthBarImages)
        if (engine::Image* i = img.get()) i->fillAmount = f;
}

}  // namespace dashlight
