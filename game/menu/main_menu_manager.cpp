#include "game/menu/main_menu_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/context.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/game_manager.h"
#include "game/menu/menu_control.h"
#include "game/menu/starchart_navigation.h"
#include "game/services/game_services.h"
#include "game/ui/ui_orientation_script.h"

namespace dashlight {

namespace {

std::string floorText(float v) {
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::floor(v)));
}

bool isStar(StarchartObject t) {
    return t == StarchartObject::LargeStar || t == StarchartObject::SmallStar;
}
}  // namespace

void MainMenuManager::onCreate() {
    engine::Preferences& prefs = context().preferences();
    if (!prefs.hasKey("SoundOn")) prefs.setInt("SoundOn", 1);
    if (!prefs.hasKey("TutorialSeen")) prefs.setInt("TutorialSeen", 0);
}

void MainMenuManager::ScoreLines(const LocalizationManager* loc) {
    engine::Text* high = highScoreText ? highScoreText->getComponent<engine::Text>() : nullptr;
    engine::Text* total = totalScoreText ? totalScoreText->getComponent<engine::Text>() : nullptr;
    if (high) high->text = HighScoreKey;
    if (total) total->text = TotalScoreKey;
    if (loc) {
        loc->RefreshText(high);
        loc->RefreshText(total);
    }
    const GameManager* gm = GameManager::GetGameManager;
    if (high) high->text += floorText(gm ? gm->highScore : 0);
    if (total) total->text += floorText(gm ? gm->score : 0);
}

void MainMenuManager::rememberAuthoredTexts() {
    authored_.clear();
    engine::Text* high = highScoreText ? highScoreText->getComponent<engine::Text>() : nullptr;
    engine::Text* total = totalScoreText ? totalScoreText->getComponent<engine::Text>() : nullptr;
    // A language control shows its language in that language's own words, whatever is active.
    std::vector<const engine::Text*> languageNames;
    for (const MenuControl* c : world().findAll<MenuControl>(true))
        if (c->Action == MenuAction::ChangeLanguage && c->LanguageLabel)
            languageNames.push_back(c->LanguageLabel.get());
    for (engine::Text* t : world().findAllDerived<engine::Text>(true)) {
        if (t == high || t == total) continue;
        if (std::find(languageNames.begin(), languageNames.end(), t) != languageNames.end()) continue;
        // Only the menu's own texts: overlays kept across scene loads write theirs themselves.
        engine::GameObject* root = &t->gameObject();
        while (root->transform().parent()) root = root->transform().parent();
        if (root->keptAcrossLoads()) continue;
        // Typed star names are the player's, never translated (a field's placeholder is ours).
        if (auto* f = t->gameObject().getComponentInParent<engine::InputField>();
            f && f->textComponent.get() == t)
            continue;
        authored_.push_back({engine::Ref<engine::Text>(t), t->text});
    }
}

void MainMenuManager::retranslate(const LocalizationManager* loc) {
    for (auto& [ref, key] : authored_) {
        engine::Text* t = ref.get();
        if (!t) continue;
        t->text = key;
        if (loc) loc->RefreshText(t);
    }
}

// The fields live in this manager's scene: their references go with it.
void MainMenuManager::onDestroy() {
    StarNameFields.clear();
}

void MainMenuManager::onStart() {
    StarNameFields.clear();
    chartObjects_.clear();
    GameManager* gm = GameManager::GetGameManager;
    const LocalizationManager* loc = gm ? gm->ActiveLocalization.get() : nullptr;
    ScoreLines(loc);
    if (DataFolderNotice) DataFolderNotice->setActive(!context().dataFolder().writable());
    // An empty chart makes nothing: no icon, no material change, the camera where the scene put it.
    if (gm && !gm->StarchartData.empty()) BuildStarchart(*gm);
    // The menu's other texts follow the language too, the icons' placeholders included.
    rememberAuthoredTexts();
    retranslate(loc);
}

void MainMenuManager::BuildStarchart(GameManager& g) {
    GameManager* gm = &g;

    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
    std::vector<engine::Vec4> points;
    std::vector<float> starFlags;
    const bool iconMode = !LargeStarIconPrefab.empty();

    for (size_t i = 0; i < gm->StarchartData.size(); ++i) {
        const StarchartObjectData d = gm->StarchartData[i];
        minX = std::min(minX, d.x), maxX = std::max(maxX, d.x);
        minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);

        engine::GameObject* obj = placeChartObject(*gm, d, iconMode);
        if (!obj) continue;
        addChartPoint(*obj, d.ObjectType, points, starFlags);
        bindStarNameField(*obj, d, i);
    }

    feedStarchartMaterial(points, starFlags);
    frameStarchart(minX, minY, maxX, maxY);
}

// One record of the chart in the menu: its icon when the menu has icons, otherwise the game's own
// object. Every record keeps a place among the chart's objects, drawn or not.
engine::GameObject* MainMenuManager::placeChartObject(const GameManager& gm, const StarchartObjectData& d,
                                                      bool iconMode) {
    engine::TemplateRef tpl;
    bool filler = false;
    switch (d.ObjectType) {
        case StarchartObject::LargeStar:
            tpl = iconMode ? LargeStarIconPrefab : gm.LargeStarPrefab;
            break;
        case StarchartObject::SmallStar:
            tpl = iconMode ? SmallStarIconPrefab : gm.SmallStarPrefab;
            break;
        case StarchartObject::Filler:
            tpl = iconMode ? FillerIconPrefab : gm.BigFillerPrefab;
            filler = !iconMode;
            break;
        default:
            break;  // stalkers and unknown kinds are drawn nowhere
    }
    engine::GameObject* obj = nullptr;
    if (!tpl.empty() && world().templates().has(tpl.name)) obj = world().instantiate(tpl);
    chartObjects_.push_back(engine::Ref<engine::GameObject>(obj));
    if (!obj) return nullptr;
    if (filler)
        if (auto* e = obj->getComponent<BasicEnemy>()) {
            e->Initialize();
            e->health = 8;
        }
    obj->transform().setPosition(engine::Vec3{d.x, d.y, 0});
    return obj;
}

// The chart's shader marks each object at its point: in the image look a point on the chart's
// texture, otherwise the world point.
void MainMenuManager::addChartPoint(const engine::GameObject& obj, StarchartObject kind,
                                    std::vector<engine::Vec4>& points, std::vector<float>& starFlags) {
    const float flag = isStar(kind) ? 1.0f : 0.0f;
    const engine::Vec3 p = obj.transform().position();
    if (UsingImageShader) {
        if (auto uv = StarchartSurface::Raycast(world(), p)) {
            points.push_back({uv->x, uv->y, 0, 0});
            starFlags.push_back(flag);
        }
    } else {
        points.push_back({p.x, p.y, p.z, 0});
        starFlags.push_back(flag);
    }
}

// A star's name field shows its record's name and writes what the player types back to it.
void MainMenuManager::bindStarNameField(engine::GameObject& obj, const StarchartObjectData& d, size_t i) {
    engine::InputField* field = obj.getComponentInChildren<engine::InputField>(true);
    if (!field || !isStar(d.ObjectType)) return;
    StarNameFields.push_back(engine::Ref<engine::InputField>(field));
    field->setTextWithoutNotify(d.Name.value_or(""));
    engine::Ref<engine::InputField> f(field);
    engine::World* w = &world();
    field->onValueChanged.addListener([f, i, w](const std::string& text) {
        engine::InputField* fld = f.get();
        if (!fld) return;
        FocusCameraOn(*w, fld->transform().position().xy());
        // The record itself, stored exactly as typed.
        if (GameManager* g = GameManager::GetGameManager; g && i < g->StarchartData.size())
            g->StarchartData[i].Name = text;
    });
    field->gameObject().setActive(StarchartActive);
}

void MainMenuManager::feedStarchartMaterial(const std::vector<engine::Vec4>& points,
                                            const std::vector<float>& starFlags) {
    const int count = static_cast<int>(points.size());
    if (UsingImageShader) {
        if (StarchartImageMaterial) {
            engine::Material& m = StarchartImageMaterial->material();
            StarchartSurface* surface = StarchartRT.get();
            engine::RenderTarget* rt = surface ? surface->texture() : nullptr;
            m.setVectorArray("_Points", points);
            m.setFloatArray("_IsStar", starFlags);
            m.setInt("_PointCount", count);
            m.setFloat("_TextureWidth", rt ? static_cast<float>(rt->width()) : 0.0f);
            if (rt) {
                const StarchartMaterial::Pass pass = StarchartImageMaterial->Prepare(true);
                const float w = static_cast<float>(rt->width());
                rt->blit(m, [&pass, w](engine::Vec2 uv, const engine::Material&) {
                    return pass.shade({uv.x * w, uv.y * w});
                });
            }
        }
    } else if (StarchartShaderMaterial) {
        engine::Material& m = StarchartShaderMaterial->material();
        m.setVectorArray("_Points", points);
        m.setFloatArray("_IsStar", starFlags);
        m.setInt("_PointCount", count);
    }
}

// The camera looks at the middle of the chart, far enough out to show all of it.
void MainMenuManager::frameStarchart(float minX, float minY, float maxX, float maxY) {
    if (engine::Camera* cam = engine::Camera::main(world())) {
        const float depth = cam->transform().position().z;
        cam->transform().setPosition(engine::Vec3{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, depth});
        // Fit both axes of the screen's shape: a 16:9 view in landscape, 9:16 in portrait, where the
        // width is the short side and a wide chart would otherwise be cut at the sides.
        const float width = maxX - minX, height = maxY - minY;
        float s = std::max(width * 9.0f / 16.0f, height) * 0.5f;
        if (UIOrientationScript::currentIsPortrait()) s = std::max(width * 16.0f / 9.0f, height) * 0.5f;
        cam->orthographicSize = s + 3;
    }
}

void MainMenuManager::ChangeLanguage(LocalizationManager* newLoc) {
    GameManager* gm = GameManager::GetGameManager;
    if (gm) gm->ActiveLocalization.ptr = newLoc;
    retranslate(newLoc);
    ScoreLines(newLoc);
}

void MainMenuManager::ToggleSound() {
    engine::Preferences& prefs = context().preferences();
    if (!prefs.hasKey("SoundOn")) return;
    prefs.setInt("SoundOn", prefs.getInt("SoundOn") == 1 ? 0 : 1);
}

void MainMenuManager::ShowLeaderboard() {
    if (Social::CanReport(context())) Social::ShowLeaderboard(context());
}

void MainMenuManager::PlayTutorialCheck() {
    engine::Preferences& prefs = context().preferences();
    if (prefs.getInt("TutorialSeen") != 0) {
        SwitchSceneWithLoad(GameManager::GAMESCENE);
        return;
    }
    prefs.setInt("TutRedirectToPlay", 1);
    SwitchScene(5);
}

void MainMenuManager::SwitchScene(int sceneID) {
    world().scenes().loadScene(sceneID);
}

void MainMenuManager::SwitchSceneWithLoad(int sceneID) {
    if (GameManager* gm = GameManager::GetGameManager)
        gm->LoadSceneAsync(sceneID);
    else
        world().scenes().loadScene(sceneID);
}

void MainMenuManager::ToggleStarchart() {
    StarchartActive = !StarchartActive;
    engine::logInfo(std::string("Starchart is now ") + (StarchartActive ? "True" : "False"));
    for (auto& f : StarNameFields)
        if (f) f->gameObject().setActive(StarchartActive);
    if (engine::Camera* cam = engine::Camera::main(world()))
        if (auto* nav = cam->gameObject().getComponent<StarchartNavigation>())
            nav->NavigationEnabled = StarchartActive;
    if (MainMenuCanvas) MainMenuCanvas->setActive(!StarchartActive);
    if (StarchartCanvas) StarchartCanvas->setActive(StarchartActive);
    if (UIOrientationScript* uios = UIOrientationScript::UIOS) uios->RefreshUI(uios->_o);
}

}  // namespace dashlight
