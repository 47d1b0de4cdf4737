// The main menu: score lines and languages, the starchart built at start (icons, chart points,
// camera), star naming with its achievements, the chart toggle, and the menu's stored settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/star_display.h"
#include "game/menu/starchart_material.h"
#include "game/menu/starchart_navigation.h"
#include "game/persistence/save_manager.h"
#include "game/ui/ui_orientation_script.h"
#include "tests/game/support/game_world.h"

using namespace engine;
using dashlight::GameManager;
using dashlight::LocalizationManager;
using dashlight::MainMenuManager;
using dashlight::StarchartObject;
using dashlight::StarchartObjectData;
using json = nlohmann::json;

namespace {

// Builds a template whose StarDisplay sits on the root and reaches its input field by the child
// path "Label/Field", so the names of the two children must match that path. The one-element
// json::array calls are needed because nlohmann reads a braced list of string-keyed pairs as an
// object; without them a components or children list could come out with the wrong shape.
json starIcon(const char* name) {
    return {{"name", name},
            {"components", json::array({{{"type", "StarDisplay"}, {"NameDisplayText", "Label/Field"}}})},
            {"children",
             json::array({{{"name", "Label"},
                           {"position", {0, -1}},
                           {"children",
                            json::array({{{"name", "Field"},
                                          {"components", json::array({{{"type", "InputField"}}})}}})}}})}};
}

// Fixture that puts a GameManager in the world and then loads the menu as a scene around it. The
// GameManager outlives scene loads, so a test can call loadMenu again to play a further visit with
// the same records. What the menu reads at start (records, scores, preferences, screen size) has
// to be set before loadMenu. The name fields and the open-chart flag are static members of
// MainMenuManager, so they are shared across visits.
class MainMenuTest : public dashlight::testing::GameWorldTest {
  protected:
    GameManager* gm = nullptr;
    dashlight::StarchartMaterial chart;

    void SetUp() override {
        GameWorldTest::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        // Added only when the library does not hold it yet, since SetUp can run several times in a
        // process. A test may therefore meet a material that still carries values from earlier
        // use.
        if (!world->context().assets().find("TestChart"))
            world->context().assets().add("TestChart", std::make_unique<dashlight::StarchartMaterial>());
        addTemplate("LargeIcon", starIcon("LargeIcon"));
        addTemplate("SmallIcon", starIcon("SmallIcon"));
        // A filler icon with a field of its own: fillers are never named all the same.
        json filler = starIcon("FillerIcon");
        // Emptying the root's components drops the StarDisplay but leaves the child InputField in
        // place, so a field in the prefab is not by itself enough to make an icon nameable.
        filler["components"] = json::array();
        addTemplate("FillerIcon", filler);
    }
    // Looks the material up by the same asset name the manager's JSON refers to, so tests read the
    // very object that the menu writes its points into.
    dashlight::StarchartMaterial& material() {
        return *world->context().assets().get<dashlight::StarchartMaterial>("TestChart");
    }

    // The menu as a scene: a camera with the chart navigation, the two score lines, the two
    // canvases and the manager.
    void loadMenu(json managerFields = json::object(), bool withSwitcher = false,
                  json extra = json::array()) {
        // Default fields of the manager. They refer to scene objects by name and to templates and
        // materials by their registered names, so a rename in SetUp or in the object list below
        // must be repeated here.
        json manager = {{"type", "MainMenuManager"},
                        {"highScoreText", "High"},
                        {"totalScoreText", "Total"},
                        {"MainMenuCanvas", "Menu Canvas"},
                        {"StarchartCanvas", "Chart Canvas"},
                        {"LargeStarIconPrefab", "LargeIcon"},
                        {"SmallStarIconPrefab", "SmallIcon"},
                        {"FillerIconPrefab", "FillerIcon"},
                        {"StarchartShaderMaterial", "TestChart"}};
        // update replaces keys that are already there and adds new ones, so a test passes only the
        // fields that differ, such as UsingImageShader.
        manager.update(managerFields);
        // The camera's place (1, 2, -10) and size 4 are values that tests compare against to see
        // whether the chart moved it. The manager stays last in this list, because the insertion
        // of the switcher below counts back from the end.
        json objects = json::array({
            {{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"position", {1, 2, -10}},
             {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 4}},
                                         {{"type", "StarchartNavigation"}, {"NavigationEnabled", false}}})}},
            {{"name", "High"}, {"components", json::array({{{"type", "Text"}}})}},
            {{"name", "Total"}, {"components", json::array({{{"type", "Text"}}})}},
            {{"name", "Menu Canvas"}, {"components", json::array()}},
            {{"name", "Chart Canvas"}, {"active", false}, {"components", json::array()}},
            {{"name", "Menu"}, {"components", json::array({manager})}},
        });
        // The orientation switcher starts before the manager, as in the game's menu.
        if (withSwitcher) {
            json switcher = {
                {"name", "Switcher"},
                {"components",
                 json::array({{{"type", "UIOrientationScript"}, {"AutoRefreshOrientation", false}}})}};
            // end() - 1 is the manager's entry, so the switcher lands directly before it.
            objects.insert(objects.end() - 1, switcher);
        }
        // Extra objects go behind the manager, so they must be appended after the switcher is
        // inserted; otherwise end() - 1 would no longer point at the manager.
        for (json& o : extra) objects.push_back(o);
        addScene(0, "MainMenu", objects);
        world->scenes().loadScene(0);
        // One frame lets the scene start, so that callers can look at the built chart and the
        // filled score lines as soon as this returns.
        frame();
    }
    // Looked up afresh on each call because loadMenu brings in a new manager; a pointer kept from
    // an earlier visit must not be used after the next load.
    MainMenuManager* menu() const { return world->findFirst<MainMenuManager>(); }
    Camera* camera() const { return Camera::main(*world); }
    // Expects an active object of that name or path with a Text on it; the result of the lookup is
    // dereferenced without a check.
    std::string text(const char* name) const { return world->find(name)->getComponent<Text>()->text; }

    // Replaces the chart's records, leaving their names unset. Call it before loadMenu, as the
    // icons and points are built from the records at start.
    void records(std::vector<std::tuple<float, float, StarchartObject>> list) {
        gm->StarchartData.clear();
        for (auto [x, y, kind] : list) {
            StarchartObjectData d;
            d.x = x, d.y = y, d.ObjectType = kind;
            gm->StarchartData.push_back(d);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Score lines and languages

TEST_F(MainMenuTest, AnEmptyChartFillsTheScoreLinesAndTouchesNothingElse) {
    // The fraction shows that the score line truncates: 12.9 must read 12, where rounding would
    // give 13.
    gm->highScore = 12.9f;
    gm->score = 7;
    // Starts from a blank material, since the shared asset could still hold a _PointCount from
    // another chart and the check below is that none gets written.
    material().material() = Material("fresh");
    loadMenu();
    EXPECT_EQ(text("High"), "HIGHEST SCORE: 12");
    EXPECT_EQ(text("Total"), "TOTAL: 7");
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 4);
    EXPECT_EQ(camera()->transform().position(), Vec3(1, 2, -10));
    EXPECT_FALSE(material().material().hasInt("_PointCount"));
    // The list is static, so it has to be empty here even if an earlier test filled it.
    EXPECT_TRUE(MainMenuManager::StarNameFields.empty());
}

// The French table lacks "TOTAL: " on purpose: if the second change worked on the German line,
// "GESAMT: 3" would remain. The keys are the prefixes alone, so each line has to be translated
// before its number is joined on; "HIGHEST SCORE: 40" as a whole matches no key.
TEST_F(MainMenuTest, ChangingLanguageWritesTheAuthoredTextsBackBeforeTranslatingAgain) {
    LocalizationManager de, fr;
    de.StringDictionary = {{"HIGHEST SCORE: ", "HÖCHSTE PUNKTZAHL: "}, {"TOTAL: ", "GESAMT: "}};
    fr.StringDictionary = {{"HIGHEST SCORE: ", "MEILLEUR SCORE : "}};
    gm->highScore = 40;
    gm->score = 3;
    loadMenu();
    menu()->ChangeLanguage(&de);
    EXPECT_EQ(gm->ActiveLocalization.get(), &de);
    EXPECT_EQ(text("High"), "HÖCHSTE PUNKTZAHL: 40");
    EXPECT_EQ(text("Total"), "GESAMT: 3");
    menu()->ChangeLanguage(&fr);
    EXPECT_EQ(text("High"), "MEILLEUR SCORE : 40");
    EXPECT_EQ(text("Total"), "TOTAL: 3") << "no French for it: the authored text stands";
    // A null language means the authored English texts.
    menu()->ChangeLanguage(nullptr);
    EXPECT_EQ(text("High"), "HIGHEST SCORE: 40");
    // de and fr live on this test's stack, while the GameManager lives until TearDown, so the
    // reference to them is dropped before they go.
    gm->ActiveLocalization.ptr = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The chart at start

TEST_F(MainMenuTest, EveryRecordWidensTheBoxButOnlyStarsAndFillersAreDrawn) {
    // The expected zoom is the larger of half the box's height and half the height a 16:9 view
    // needs for its width, plus a margin of 3. In the wide case the box is 16 by 2: the height
    // asks for 1, the width for 16 * 9 / 16 * 0.5 = 4.5, so the size is 7.5. A single record has a
    // box of no size, which leaves the margin alone.
    struct Case {
        const char* what;
        std::vector<std::tuple<float, float, StarchartObject>> list;
        Vec2 centre;
        float zoom;
        size_t points;
    };
    const auto S = StarchartObject::LargeStar, s = StarchartObject::SmallStar, F = StarchartObject::Filler,
               T = StarchartObject::Stalker, unknown = static_cast<StarchartObject>(9);
    const Case cases[] = {
        {"a single record", {{3, 4, S}}, {3, 4}, 3, 1},
        {"wide", {{0, 0, S}, {16, 0, s}, {0, 2, F}}, {8, 1}, 16 * 9.0f / 16 * 0.5f + 3, 3},
        {"a stalker widens the box", {{0, 0, S}, {0, 20, T}}, {0, 10}, 13, 1},
        {"an unknown kind widens it too", {{0, 0, S}, {-16, 0, unknown}}, {-8, 0}, 7.5f, 1},
        {"only stalkers", {{0, 0, T}, {0, 4, T}}, {0, 2}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run by hand so that every case gets a new world and GameManager; the framework's own
        // TearDown then closes the last one.
        TearDown();
        SetUp();
        records(c.list);
        loadMenu();
        EXPECT_NEAR(camera()->transform().position().x, c.centre.x, 1e-4);
        EXPECT_NEAR(camera()->transform().position().y, c.centre.y, 1e-4);
        EXPECT_FLOAT_EQ(camera()->transform().position().z, -10);
        EXPECT_NEAR(camera()->orthographicSize, c.zoom, 1e-4);
        const Material& m = material().material();
        // The default of -1 tells a missing count from a stored 0. With only stalkers the count is
        // written as 0, unlike the empty chart, where it is not written.
        EXPECT_EQ(m.getInt("_PointCount", -1), static_cast<int>(c.points));
        ASSERT_EQ(m.getVectorArray("_Points").size(), c.points);
        ASSERT_EQ(m.getFloatArray("_IsStar").size(), c.points);
        // Points follow the records in order, at the icons' positions, flagged 1 for stars.
        size_t k = 0;
        // chartObjects has a slot for each record, null where nothing is drawn, while the point
        // arrays are packed. Hence two indices: i walks the records and k moves on only for drawn
        // ones. For a star followed by a stalker there are two slots but one point.
        for (size_t i = 0; i < c.list.size(); ++i) {
            auto [x, y, kind] = c.list[i];
            GameObject* icon = menu()->chartObjects()[i].get();
            const bool drawn = kind == S || kind == s || kind == F;
            EXPECT_EQ(icon != nullptr, drawn) << i;
            if (!drawn) continue;
            EXPECT_EQ(icon->transform().position(), Vec3(x, y, 0));
            EXPECT_EQ(m.getVectorArray("_Points")[k], Vec4(x, y, 0, 0));
            EXPECT_EQ(m.getFloatArray("_IsStar")[k], kind == F ? 0.0f : 1.0f);
            ++k;
        }
    }
}

TEST_F(MainMenuTest, TheChartFitsBothAxesOfTheScreenInEitherOrientation) {
    // Half the view's height is the size; the view is 16:9 in landscape and 9:16 in portrait.
    struct Case {
        const char* what;
        Vec2 far;  // the second star; the first is at the origin
        bool portrait;
        float zoom;
    } cases[] = {
        {"tall, landscape", {0, 8}, false, 4 + 3},
        {"tall, portrait", {0, 8}, true, 4 + 3},
        {"wide, landscape", {16, 0}, false, 16 * 9.0f / 16 * 0.5f + 3},
        {"wide, portrait: cut at the sides before", {16, 0}, true, 16 * 16.0f / 9 * 0.5f + 3},
        {"square, portrait", {6, 6}, true, 6 * 16.0f / 9 * 0.5f + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        records({{0, 0, StarchartObject::LargeStar}, {c.far.x, c.far.y, StarchartObject::LargeStar}});
        // Set before the load because the chart is fitted at start. In portrait the width weighs
        // more: the 6 by 6 box needs 3 for its height but 6 * 16 / 9 * 0.5 = 5.33 for its width,
        // giving 8.33 with the margin.
        world->context().screen().set(c.portrait ? Vec2{720, 1280} : Vec2{1280, 720});
        loadMenu(json::object(), /*withSwitcher=*/true);
        EXPECT_NEAR(camera()->orthographicSize, c.zoom, 1e-4);
    }
}

TEST_F(MainMenuTest, InImageModeARecordWhoseRayMissesTheSurfaceGetsItsIconAndFieldButNoPoint) {
    addTemplate(
        "Surface",
        {{"name", "Surface"},
         {"position", {0, 0, 5}},
         {"components",
          json::array({{{"type", "StarchartSurface"}, {"Size", {10, 10}}, {"Width", 64}, {"Height", 32}}})}});
    // The surface is not part of the menu scene, so it must be kept across loads or loadMenu would
    // remove it before the chart is built.
    world->instantiate(TemplateRef{"Surface"})->keepAcrossLoads();
    records({{2.5f, -2.5f, StarchartObject::LargeStar}, {40, 0, StarchartObject::SmallStar}});
    // Both modes use the same material here, so material() shows the image mode's points as well.
    loadMenu({{"UsingImageShader", true}, {"StarchartImageMaterial", "TestChart"}});
    const Material& m = material().material();
    ASSERT_EQ(m.getInt("_PointCount"), 1);
    // Points are stored as fractions of the surface, with its centre at 0.5: 2.5 / 10 + 0.5 = 0.75
    // across and -2.5 / 10 + 0.5 = 0.25 up. The record at x = 40 lies far beyond the half width of
    // 5.
    EXPECT_NEAR(m.getVectorArray("_Points")[0].x, 0.75f, 1e-5);
    EXPECT_NEAR(m.getVectorArray("_Points")[0].y, 0.25f, 1e-5);
    EXPECT_EQ(m.getFloatArray("_IsStar")[0], 1.0f);
    EXPECT_FLOAT_EQ(m.getFloat("_TextureWidth"), 0) << "no chart image was given";
    EXPECT_NE(menu()->chartObjects()[1].get(), nullptr);
    EXPECT_EQ(MainMenuManager::StarNameFields.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Naming

TEST_F(MainMenuTest, ATypedNameIsStoredExactlyAsTypedAndFocusesTheChartOnIt) {
    records({{0, 0, StarchartObject::LargeStar},
             {6, 0, StarchartObject::Filler},
             {12, 3, StarchartObject::SmallStar}});
    gm->StarchartData[0].Name = "Vega";
    loadMenu();
    ASSERT_EQ(MainMenuManager::StarNameFields.size(), 2u) << "fillers get no name field";
    // Field indices skip fillers and so differ from record indices: field 1 belongs to record 2.
    InputField* first = MainMenuManager::StarNameFields[0].get();
    InputField* second = MainMenuManager::StarNameFields[1].get();
    EXPECT_EQ(first->text(), "Vega");
    EXPECT_EQ(second->text(), "");
    EXPECT_FALSE(first->gameObject().activeSelf()) << "hidden while the chart is closed";

    // Blanks at the ends, non-ASCII letters and a tab must survive untrimmed, and an emptied field
    // stores an empty string rather than going back to no name.
    for (std::string typed : {std::string("  Ωmega ★ 2 "), std::string(""), std::string("tab\there")}) {
        second->setText(typed);
        ASSERT_TRUE(gm->StarchartData[2].Name.has_value());
        EXPECT_EQ(*gm->StarchartData[2].Name, typed);
    }
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 10);
    EXPECT_NEAR(camera()->transform().position().x, 12, 1e-4);
    // The star is at y = 3 and its label hangs 1 below it, so the view centres on 2; z keeps the
    // scene's -10.
    EXPECT_NEAR(camera()->transform().position().y, 2, 1e-4);
    EXPECT_FLOAT_EQ(camera()->transform().position().z, -10);
    EXPECT_EQ(*gm->StarchartData[0].Name, "Vega");

    // The name reaches the save file and comes back from it.
    dashlight::SaveManager save;
    // save is a local object, so this reference is cleared again at the end of the test, before
    // save is destroyed.
    gm->sm.ptr = &save;
    second->setText("Nova Prime é");
    save.SaveGame(world->context());
    // Emptied first, so that the records checked below can only have come from the load.
    gm->StarchartData.clear();
    save.LoadGame(world->context());
    ASSERT_EQ(gm->StarchartData.size(), 3u);
    // value_or makes a lost name a readable mismatch instead of a read from an empty optional.
    EXPECT_EQ(gm->StarchartData[2].Name.value_or("<none>"), "Nova Prime é");
    EXPECT_FALSE(gm->StarchartData[2].Renamed);
    gm->sm.ptr = nullptr;
}

TEST_F(MainMenuTest, NamingReportsItsAchievementsOncePerStarAndVisit) {
    signedInRelease();
    records({{0, 0, StarchartObject::LargeStar}, {5, 5, StarchartObject::LargeStar}});
    const char* ids[] = {"achievement_37", "achievement_38", "achievement_39", "achievement_40",
                         "achievement_41"};
    // An achievement the service has no entry for counts as 0 steps.
    auto steps = [&](const char* id) {
        const auto* a = services.achievement(id);
        return a ? a->steps : 0;
    };
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        loadMenu();
        frame();  // the icons' displays start
        InputField* f = MainMenuManager::StarNameFields[0].get();
        // Three edits of one star in one visit add a single step to each achievement, so the total
        // equals the visit number. The second visit counts again although the star already has a
        // name.
        f->insert("A");
        f->insert("B");
        f->setText("Sirius");
        for (const char* id : ids) EXPECT_EQ(steps(id), visit) << id;
    }
    // Another star counts on its own.
    MainMenuManager::StarNameFields[1]->insert("x");
    // Two visits of the first star plus one naming of the second make 3.
    for (const char* id : ids) EXPECT_EQ(steps(id), 3) << id;

    // A development build reports nothing.
    TearDown();
    // A fresh set-up without signedInRelease is the development build.
    SetUp();
    records({{0, 0, StarchartObject::LargeStar}});
    loadMenu();
    // The displays must have started before the typing; otherwise a count of 0 would prove
    // nothing.
    frame();
    MainMenuManager::StarNameFields[0]->insert("y");
    EXPECT_EQ(dashlight::Social::counts(world->context()).achievementsIncremented, 0);
}

// ---------------------------------------------------------------------------------------------
// The chart toggle

TEST_F(MainMenuTest, TogglingTheChartSwapsCanvasesFieldsAndNavigationAndOutlivesTheVisit) {
    LogCapture log;
    records({{0, 0, StarchartObject::LargeStar}});
    loadMenu();
    auto* nav = camera()->gameObject().getComponent<dashlight::StarchartNavigation>();
    menu()->ToggleStarchart();
    EXPECT_TRUE(MainMenuManager::StarchartActive);
    EXPECT_TRUE(log.contains("Starchart is now True"));
    EXPECT_TRUE(MainMenuManager::StarNameFields[0]->gameObject().activeSelf());
    EXPECT_TRUE(nav->NavigationEnabled);
    // find passes over inactive objects, so a null result means that the canvas is switched off.
    EXPECT_FALSE(world->find("Menu Canvas"));
    EXPECT_TRUE(world->find("Chart Canvas"));

    // Leaving with the chart open: the next visit shows the fields at once, while the canvases keep
    // their scene set-up until the next toggle.
    loadMenu();
    EXPECT_TRUE(MainMenuManager::StarchartActive);
    EXPECT_TRUE(MainMenuManager::StarNameFields[0]->gameObject().activeSelf());
    EXPECT_TRUE(world->find("Menu Canvas"));
    EXPECT_FALSE(world->find("Chart Canvas"));
    // Toggling follows the static flag, not the canvases, so this closes the chart although the
    // menu canvas was showing. It also leaves the shared flag false.
    menu()->ToggleStarchart();
    EXPECT_TRUE(log.contains("Starchart is now False"));
    EXPECT_FALSE(MainMenuManager::StarNameFields[0]->gameObject().activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Stored settings and play

TEST_F(MainMenuTest, SoundAndTutorialKeysAreMadeWhenMissingAndTheToggleNeedsItsKey) {
    Preferences& prefs = world->context().preferences();
    // Only this key exists before the load, so one run shows both a kept key and a newly made one.
    prefs.setInt("TutorialSeen", 1);
    loadMenu();
    EXPECT_EQ(prefs.getInt("SoundOn", -1), 1);
    EXPECT_EQ(prefs.getInt("TutorialSeen", -1), 1) << "an existing key is kept";
    menu()->ToggleSound();
    EXPECT_EQ(prefs.getInt("SoundOn"), 0);
    // A value other than 0 or 1 goes to 1, so the toggle neither treats every non-zero value as on
    // nor computes 1 minus the value.
    prefs.setInt("SoundOn", 7);
    menu()->ToggleSound();
    EXPECT_EQ(prefs.getInt("SoundOn"), 1);
    prefs.deleteKey("SoundOn");
    menu()->ToggleSound();
    // hasKey is asked because the toggle must not create the missing key, whatever value it might
    // write.
    EXPECT_FALSE(prefs.hasKey("SoundOn"));
}

TEST_F(MainMenuTest, LanguageAndSoundControlsShowTheirLanguageAndActOnTheMenu) {
    if (!world->context().assets().find("TestGerman")) {
        auto de = std::make_unique<LocalizationManager>();
        de->LocalizationName = "Deutsch";
        de->LocalizationFlag = {"sprites/flags/de"};
        // The entry for "Deutsch" is a trap: a scene-wide pass that reached the language's own
        // label would turn it into "never shown".
        de->StringDictionary = {{"PLAY", "SPIELEN"}, {"Deutsch", "never shown"}};
        world->context().assets().add("TestGerman", std::move(de));
    }
    json controls = json::array({
        {{"name", "Play Label"}, {"components", json::array({{{"type", "Text"}, {"text", "PLAY"}}})}},
        {{"name", "German"},
         {"components", json::array({{{"type", "Image"}},
                                     {{"type", "Button"}},
                                     {{"type", "MenuControl"},
                                      {"Action", "ChangeLanguage"},
                                      {"Language", "TestGerman"},
                                      {"LanguageLabel", "German/Name"},
                                      {"LanguageFlag", "German/Flag"}}})},
         {"children", json::array({{{"name", "Name"}, {"components", json::array({{{"type", "Text"}}})}},
                                   {{"name", "Flag"}, {"components", json::array({{{"type", "Image"}}})}}})}},
        {{"name", "Sound"},
         {"components", json::array({{{"type", "Image"}},
                                     {{"type", "Button"}},
                                     {{"type", "MenuControl"},
                                      {"Action", "ToggleSound"},
                                      {"SoundIcon", "Sound"},
                                      {"SoundOnSprite", "on"},
                                      {"SoundOffSprite", "off"}}})}},
    });
    loadMenu(json::object(), false, controls);
    EXPECT_EQ(world->find("German/Name")->getComponent<Text>()->text, "Deutsch");
    EXPECT_EQ(world->find("German/Flag")->getComponent<Image>()->sprite.path, "sprites/flags/de");
    EXPECT_EQ(world->find("Sound")->getComponent<Image>()->sprite.path, "on");

    // The click goes through the Button to the MenuControl and on to the manager, which then
    // translates the rest of the scene, the play label included.
    world->find("German")->getComponent<Button>()->click();
    EXPECT_EQ(world->find("Play Label")->getComponent<Text>()->text, "SPIELEN");
    EXPECT_EQ(world->find("German/Name")->getComponent<Text>()->text, "Deutsch")
        << "a language keeps its own name";
    world->find("Sound")->getComponent<Button>()->click();
    EXPECT_EQ(world->context().preferences().getInt("SoundOn"), 0);
    EXPECT_EQ(world->find("Sound")->getComponent<Image>()->sprite.path, "off");
    gm->ActiveLocalization.ptr = nullptr;
}

TEST_F(MainMenuTest, PlayGoesIntoTheTutorialFirstUntilItHasBeenSeen) {
    // Both possible targets are registered up front; the scene change shows after the next frame.
    addScene(3, "LoadingScene");
    addScene(5, "GuidedTutorial");
    Preferences& prefs = world->context().preferences();
    loadMenu();
    menu()->PlayTutorialCheck();
    frame();
    EXPECT_EQ(world->scenes().activeScene(), 5);
    EXPECT_EQ(prefs.getInt("TutRedirectToPlay"), 1);

    prefs.setInt("TutorialSeen", 1);
    // Reset so that the last check shows that going straight to play leaves the redirect unset.
    prefs.setInt("TutRedirectToPlay", 0);
    loadMenu();
    menu()->PlayTutorialCheck();
    frame();
    EXPECT_EQ(world->scenes().activeScene(), 3) << "through the loading screen";
    // The loading scene is active while the GameManager holds the index of the scene to load next.
    EXPECT_EQ(gm->LoadAsyncSceneID, 1);
    EXPECT_EQ(prefs.getInt("TutRedirectToPlay"), 0);
}

}  // namespace
