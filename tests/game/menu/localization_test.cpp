// Translating widgets: whole, case-sensitive matches only, the first pair of a key wins, and only
// active widgets are touched by the whole-scene passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/localization_manager.h"

using namespace engine;
using dashlight::LocalizationManager;

namespace {

std::unique_ptr<LocalizationManager> language(std::vector<std::pair<std::string, std::string>> pairs) {
    auto loc = std::make_unique<LocalizationManager>();
    for (auto& [k, v] : pairs) loc->StringDictionary.push_back({k, v});
    return loc;
}

TEST(Localization, OnlyAWholeCaseSensitiveMatchTranslatesAndTheFirstPairOfAKeyWins) {
    const auto de = language(
        {{"HIGHEST SCORE: ", "HÖCHSTE PUNKTZAHL: "}, {"PLAY", "SPIELEN"}, {"PLAY", "LOS"}, {"", "leer"}});
    struct Case {
        const char* authored;
        const char* shown;
    } const cases[] = {
        {"HIGHEST SCORE: ", "HÖCHSTE PUNKTZAHL: "},
        {"HIGHEST SCORE:", "HIGHEST SCORE:"},    // the trailing space is part of the key
        {"Highest score: ", "Highest score: "},  // so is the case
        {"HIGHEST SCORE: 12", "HIGHEST SCORE: 12"},
        {"PLAY", "SPIELEN"},  // first pair wins
        {"", "leer"},         // an empty text is a key like any other
    };
    World world;
    for (const Case& c : cases) {
        auto* t = world.createObject("t")->addComponent<Text>();
        t->text = c.authored;
        de->RefreshText(t);
        EXPECT_EQ(t->text, c.shown) << '"' << c.authored << '"';
    }
    auto* t = world.createObject("t")->addComponent<Text>();
    t->text = "PLAY";
    language({})->RefreshText(t);
    EXPECT_EQ(t->text, "PLAY") << "an empty table changes nothing";
    de->RefreshText(nullptr);  // nothing to translate, nothing happens
}

TEST(Localization, TranslatingTwiceChangesATextOnceUnlessATranslationIsItselfAKey) {
    World world;
    auto* t = world.createObject("t")->addComponent<Text>();
    t->text = "PLAY";
    const auto de = language({{"PLAY", "SPIELEN"}});
    de->RefreshText(t);
    de->RefreshText(t);
    EXPECT_EQ(t->text, "SPIELEN");

    t->text = "A";
    const auto chain = language({{"A", "B"}, {"B", "C"}});
    chain->RefreshText(t);
    chain->RefreshText(t);
    EXPECT_EQ(t->text, "C");
}

TEST(Localization, TheSceneWidePassesLeaveInactiveWidgetsAlone) {
    World world;
    auto de = language({{"MENU", "MENÜ"}});
    de->SpriteDictionary.push_back({{"sprites/flags/en"}, {"sprites/flags/de"}});
    GameObject* shown = world.createObject("shown");
    GameObject* hidden = world.createObject("hidden");
    GameObject* off = world.createObject("off");
    auto* a = shown->addComponent<Text>();
    auto* b = hidden->addComponent<Text>();
    auto* c = off->addComponent<Text>();
    auto* ia = shown->addComponent<Image>();
    auto* ib = hidden->addComponent<Image>();
    for (Text* t : {a, b, c}) t->text = "MENU";
    for (Image* i : {ia, ib}) i->sprite = {"sprites/flags/en"};
    hidden->setActive(false);
    c->setEnabled(false);
    world.frame(1.0 / 60);

    de->RefreshTextAll(world);
    de->RefreshSpriteAll(world);
    EXPECT_EQ(a->text, "MENÜ");
    EXPECT_EQ(b->text, "MENU");
    EXPECT_EQ(c->text, "MENU");
    EXPECT_EQ(ia->sprite.path, "sprites/flags/de");
    EXPECT_EQ(ib->sprite.path, "sprites/flags/en");
}

// A typed star name that happens to read like a label stays as typed; a placeholder that the code
// fills in is not the scene-wide pass's to change.
TEST(Localization, TheSceneWidePassLeavesPlaceholdersAlone) {
    World world;
    auto de = language({{"PLAY", "SPIELEN"}});
    auto* label = world.createObject("label")->addComponent<Text>();
    auto* name = world.createObject("name")->addComponent<Text>();
    label->text = name->text = "PLAY";
    name->localize = false;
    world.frame(1.0 / 60);

    de->RefreshTextAll(world);
    EXPECT_EQ(label->text, "SPIELEN");
    EXPECT_EQ(name->text, "PLAY");
}

}  // namespace
