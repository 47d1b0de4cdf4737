#pragma once
// A language: a table from authored texts to their translations and one from authored images to
// their replacements. At most one language is active (the game manager's ActiveLocalization); with
// none, the authored texts stand. Translating replaces a widget's content with the table's value
// for it, so it works one way only: a screen that translates a widget again first writes the
// authored text back.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace engine {
class Image;
class Text;
class World;
}  // namespace engine

namespace dashlight {

struct LocalizationStringPair {
    std::string Key;  // the authored text, matched whole and case-sensitively
    std::string Value;

    static constexpr bool isRecord = true;
    static void fields(engine::Fields<LocalizationStringPair>& f) {
        f("Key", &LocalizationStringPair::Key)("Value", &LocalizationStringPair::Value);
    }
};

struct LocalizationSpritePair {
    engine::SpriteRef Key;  // the authored image
    engine::SpriteRef Value;

    static constexpr bool isRecord = true;
    static void fields(engine::Fields<LocalizationSpritePair>& f) {
        f("Key", &LocalizationSpritePair::Key)("Value", &LocalizationSpritePair::Value);
    }
};

class LocalizationManager : public engine::Asset {
  public:
    std::string LocalizationName;
    engine::SpriteRef LocalizationFlag;
    // Searched in list order; with duplicate keys the first pair wins.
    std::vector<LocalizationStringPair> StringDictionary;
    std::vector<LocalizationSpritePair> SpriteDictionary;

    void RefreshText(engine::Text* t) const;
    void RefreshSprite(engine::Image* img) const;
    // Every active text / image widget of the loaded scenes.
    void RefreshTextAll(engine::World& world) const;
    void RefreshSpriteAll(engine::World& world) const;

    // The texts the code puts together and translates (labels with numbers appended, ...), which no
    // data file authors; a language key must be one of these or a text of the data.
    static const std::vector<std::string>& CodeTexts();

    // The translation of an authored text, or the text itself when the table has none.
    const std::string& Translate(const std::string& key) const;

    static void fields(engine::Fields<LocalizationManager>& f) {
        f("LocalizationName", &LocalizationManager::LocalizationName);
        f("LocalizationFlag", &LocalizationManager::LocalizationFlag);
        f("StringDictionary", &LocalizationManager::StringDictionary);
        f("SpriteDictionary", &LocalizationManager::SpriteDictionary);
    }
};

// The translation of key in loc, or key itself without a language.
const std::string& Translate(const LocalizationManager* loc, const std::string& key);

}  // namespace dashlight
