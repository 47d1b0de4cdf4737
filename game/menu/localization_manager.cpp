#include "game/menu/localization_manager.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dashlight {

const std::string& LocalizationManager::Translate(const std::string& key) const {
    for (const auto& p : StringDictionary)
        if (p.Key == key) return p.Value;
    return key;
}

const std::vector<std::string>& LocalizationManager::CodeTexts() {
    // The upgrade screen's cost and skill-point lines, the ordinal suffixes of its level line, the
    // line under a locked node, and the texts of the run's cues and summary card.
    static const std::vector<std::string> texts{
        "Score: ", "Costs ", " Skill Point", " Skill Points", " SP", "Skill Points: ", "st", "nd",
        "rd",      "th",    "Needs ",
        // The run's cues and its summary card.
        "RUN OVER", "SCORE", "BEST", "LEVEL", "NEW STARS", "NEW BEST!", "LEVEL UP", "BOSS INCOMING",
        "BOSS DEFEATED"};
    return texts;
}

const std::string& Translate(const LocalizationManager* loc, const std::string& key) {
    return loc ? loc->Translate(key) : key;
}

void LocalizationManager::RefreshText(engine::Text* t) const {
    if (!t) return;
    for (const auto& p : StringDictionary) {
        if (p.Key == t->text) {
            t->text = p.Value;
            return;
        }
    }
}

void LocalizationManager::RefreshSprite(engine::Image* img) const {
    if (!img) return;
    for (const auto& p : SpriteDictionary) {
        if (p.Key == img->sprite) {
            img->sprite = p.Value;
            return;
        }
    }
}

void LocalizationManager::RefreshTextAll(engine::World& world) const {
    // Placeholders that the code fills in (a typed star name, a language's own name) stay as they are.
    for (engine::Text* t : world.findAllDerived<engine::Text>())
        if (t->localize) RefreshText(t);
}

void LocalizationManager::RefreshSpriteAll(engine::World& world) const {
    for (engine::Image* img : world.findAllDerived<engine::Image>()) RefreshSprite(img);
}

}  // namespace dashlight
