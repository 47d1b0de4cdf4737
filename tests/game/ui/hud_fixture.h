#pragma once
// HUDs built in code for tests: every widget on its own object, so showing means activating it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/clutcher.h"
#include "game/enemies/gunner.h"
#include "game/enemies/hunter.h"
#include "game/enemies/raybringer.h"
#include "game/support/game_world.h"
#include "game/ui/ui_manager.h"

namespace dashlight::testing {

class HudTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        hud = makeHud("HUD", false, 5);
    }

    // An inactive HUD wakes (and takes over as the HUD on screen) when it is first shown.
    UIManager* makeHud(const std::string& name, bool portrait, int skillIcons, bool active = true) {
        engine::GameObject* root = make(name);
        if (!active) root->setActive(false);
        world->beginBatch();
        UIManager* ui = root->addComponent<UIManager>();
        ui->isPortrait = portrait;
        auto image = [&](const std::string& n) { return make(n, root)->addComponent<engine::Image>(); };
        auto text = [&](const std::string& n) { return make(n, root)->addComponent<engine::Text>(); };
        for (int i = 0; i < 4; ++i) ui->HealthImages.push_back(image("Pip " + std::to_string(i)));
        for (int i = 0; i < 4; ++i) ui->comboMultiplers.push_back(image("Tier " + std::to_string(i)));
        ui->baseComboMultiplier = image("Base");
        ui->ComboText = text("Combo");
        ui->MainCombo = text("Score");
        ui->ScoreImage = image("Bar");
        ui->ScoreImage->fillAmount = 0;
        ui->ScorePercentageText = text("Percent");
        ui->SkillPointsText = text("Skill Points");
        for (int i = 0; i < skillIcons; ++i) ui->SkillPointImages.push_back(image("Icon " + std::to_string(i)));
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* bar = make("Boss Bar " + std::to_string(i), root);
            ui->BossHealthBars.push_back(bar);
            ui->BossHealthBarImages.push_back(make("Fill", bar)->addComponent<engine::Image>());
        }
        world->endBatch();
        return ui;
    }

    static bool shown(const engine::Ref<engine::Image>& i) { return i->gameObject().activeSelf(); }
    static int countShown(const std::vector<engine::Ref<engine::Image>>& list) {
        int n = 0;
        for (auto& i : list) n += shown(i);
        return n;
    }
    std::vector<bool> barsShown() const {
        std::vector<bool> out;
        for (auto& b : hud->BossHealthBars) out.push_back(b->activeSelf());
        return out;
    }

    // A boss enemy of a kind, with the kind's own component, by which the bar finds it. The hunter
    // (type 3) is built as its template is: the BasicEnemy on a body child, which is out of play
    // while the hunter tracks.
    BasicEnemy* boss(int type, int health, int maxHealth) {
        engine::GameObject* root = type == 3 ? make("Hunter") : nullptr;
        engine::GameObject* o = make("Boss", root);
        world->beginBatch();
        BasicEnemy* e = o->addComponent<BasicEnemy>();
        if (type == 5) o->addComponent<Raybringer>();
        if (type == 4) o->addComponent<Clutcher>();  // the chain boss is found by its segments
        if (root) root->addComponent<Hunter>()->HunterBody = o;
        if (type == 6) o->addComponent<Gunner>();
        world->endBatch();
        e->IsBoss = true;
        e->enemyType = type;
        e->health = health;
        e->maxHealth = maxHealth;
        return e;
    }

    UIManager* hud = nullptr;
};

}  // namespace dashlight::testing
