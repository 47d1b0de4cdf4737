// The starchart's name editor holds the longest name a star's field takes, in the widest letters,
// at every screen size from the smallest on; on the map a long name ends in "…" and while the field
// is edited it shows whole.
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "ui/font_library.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/star_name_editor.h"
#include "game/support/game_world.h"

using namespace dashlight;

namespace {

class StarNameEditorTest : public dashlight::testing::GameWorldTest {};

// n of the widest of a few broad letters, in the field's own font and size.
std::string widestName(const engine::Text& t, int n) {
    std::string widest;
    float best = 0;
    for (const char* letter : {"W", "M", "@", "\xC3\x86" /* Æ */, "\xD0\xA8" /* Ш */, "\xD0\xAE" /* Ю */}) {
        std::string s;
        for (int i = 0; i < n; ++i) s += letter;
        engine::Text probe;
        probe.text = s;
        probe.fontSize = t.fontSize;
        probe.bold = t.bold;
        if (float w = probe.preferredSize(t.context().fonts()).x; w > best) {
            best = w;
            widest = s;
        }
    }
    return widest;
}

TEST_F(StarNameEditorTest, TheLongestNameFitsTheEditorAtEverySize) {
    ASSERT_NO_FATAL_FAILURE(setupShippedGame());
    engine::GameObject* icon = world->instantiate(engine::TemplateRef{"StarchartLargeStarIcon"});
    ASSERT_NE(icon, nullptr);
    auto* field = icon->getComponentInChildren<engine::InputField>(true);
    ASSERT_NE(field, nullptr);
    const int limit = field->characterLimit;
    ASSERT_GT(limit, 0) << "a name field without a limit cannot be sized for its longest name";

    for (engine::Vec2 size : {engine::Vec2{320, 180}, engine::Vec2{180, 320}, engine::Vec2{1280, 720},
                              engine::Vec2{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        world->context().screen().set(size);
        MainMenuManager::StarchartActive = false;
        world->scenes().loadScene(0);
        frame();
        // The starchart open, and the editor shown as while a name is edited.
        world->findFirst<MainMenuManager>()->ToggleStarchart();
        frame();
        StarNameEditor* bar = world->findFirst<StarNameEditor>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->Editor && bar->EditorText);
        bar->Editor->setActive(true);
        engine::Text* name = bar->EditorText.get();
        engine::GameObject* nameObject = &name->gameObject();
        name->text = widestName(*name, limit);
        frame();
        const engine::UIRect& r = engine::UIRect::of(*nameObject);
        const float widthInUnits = r.screenRect().w / r.unitScale().x;
        EXPECT_LE(name->preferredSize().x, widthInUnits) << name->text;
    }
}

TEST_F(StarNameEditorTest, AMapLabelEndsInAnEllipsisAndShowsWholeWhileEdited) {
    // Measured outside any world, in the fonts of the test's.
    engine::FontLibrary& fonts = world->context().fonts();
    engine::Text t;
    t.text = "The Lighthouse at the End of Night";
    t.fontSize = 40;
    t.ellipsis = true;
    const float full = t.preferredSize(fonts).x;
    const std::string shown = t.shownText(40, full * 0.5f, fonts);
    EXPECT_LT(shown.size(), t.text.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
    engine::Text cut;
    cut.fontSize = t.fontSize;
    cut.text = shown;
    EXPECT_LE(cut.preferredSize(fonts).x, full * 0.5f);
    EXPECT_EQ(t.shownText(40, full + 1, fonts), t.text) << "a name that fits stays whole";
    t.editing = true;
    EXPECT_EQ(t.shownText(40, full * 0.5f, fonts), t.text);
}

}  // namespace
