/*
 * Puts the game's component and asset types into the engine's type registry, each under a string
 * that repeats its class name. registerGameTypes is the one way in from outside: it fetches the
 * shared registry and hands it to a helper for each area, and the helpers keep no state of their
 * own. registerAllTypes calls it after the engine's types and holds the flag that stops a second
 * pass, since nothing here checks for one. setupGame does this before it loads the data folder and
 * the templates.
 */
#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/clutcher.h"
#include "game/enemies/dummy_enemy.h"
#include "game/enemies/enemy_death.h"
#include "game/enemies/filler.h"
#include "game/enemies/hunter.h"
#include "game/enemies/raybringer.h"
#include "game/enemies/stalker.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/persistence/save_manager.h"
#include "game/flow/observer.h"
#include "game/enemies/bullet.h"
#include "game/enemies/gunner.h"
#include "game/enemies/waster.h"
#include "game/player/auto_player.h"
#include "game/player/dash_trail.h"
#include "game/player/destroy.h"
#include "game/player/player.h"
#include "game/player/touch_controller.h"
#include "game/tutorial/basic_jump_controller.h"
#include "game/tutorial/how_to_play.h"
#include "game/tutorial/player_tut.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_manager.h"
#include "game/upgrades/base_upgrade.h"
#include "game/upgrades/blast.h"
#include "game/upgrades/chain_dash.h"
#include "game/upgrades/detector.h"
#include "game/upgrades/expanding_ring.h"
#include "game/upgrades/fast_travel.h"
#include "game/upgrades/jump_tracker_hook.h"
#include "game/upgrades/map_control.h"
#include "game/upgrades/pioneer_star.h"
#include "game/upgrades/pull.h"
#include "game/upgrades/push.h"
#include "game/upgrades/radar.h"
#include "game/upgrades/range_upgrade.h"
#include "game/upgrades/sacrifice_star.h"
#include "game/upgrades/star.h"
#include "game/upgrades/star_travel_button.h"
#include "game/player/shake_script.h"
#include "game/ui/ui_orientation_script.h"
#include "game/player/camera_follow.h"
#include "game/player/scale_with_orth_script.h"
#include "game/player/simple_camera_follow.h"
#include "game/player/player_follow.h"
#include "game/ui/loading_manager.h"
#include "game/ui/presentation_demo.h"
#include "game/menu/localization_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/menu_control.h"
#include "game/menu/pause_script.h"
#include "game/menu/star_display.h"
#include "game/menu/star_name_editor.h"
#include "game/menu/starchart_background.h"
#include "game/menu/starchart_material.h"
#include "game/menu/starchart_navigation.h"
#include "game/menu/starchart_surface.h"
#include "game/menu/tap_to_focus_script.h"
#include "game/upgrades/upgrade_button.h"
#include "game/upgrades/upgrade_manager.h"

namespace dashlight {

namespace {
// The call decides the kind, not the folder a header sits in: addAsset is for types that exist as
// data, such as the upgrades Observer's listener lists refer to, and addComponent for types that
// sit on a game object.
void registerUpgrades(engine::TypeRegistry& r) {
    r.addAsset<BaseUpgrade>("BaseUpgrade");
    r.addAsset<RangeUpgrade>("RangeUpgrade");
    r.addAsset<ChainDash>("ChainDash");
    r.addAsset<FastTravel>("FastTravel");
    r.addAsset<Pull>("Pull");
    r.addAsset<Push>("Push");
    r.addAsset<Blast>("Blast");
    r.addAsset<Detector>("Detector");
    r.addAsset<PioneerStar>("PioneerStar");
    r.addAsset<SacrificeStar>("SacrificeStar");
    // From here on the upgrade types are components, so a new upgrade asset belongs above this
    // line to keep the two kinds apart.
    r.addComponent<Star>("Star");
    r.addComponent<UpgradeButton>("UpgradeButton");
    r.addComponent<UpgradeManager>("UpgradeManager");
    r.addComponent<Radar>("Radar");
    r.addComponent<ExpandingRing>("ExpandingRing");
    r.addComponent<JumpTrackerHook>("JumpTrackerHook");
    r.addComponent<MapControl>("MapControl");
    r.addComponent<StarTravelButton>("StarTravelButton");
}

void registerMenu(engine::TypeRegistry& r) {
    // These two are assets although the rest of the menu is components; the word Manager in a name
    // does not tell the kind, as MainMenuManager just below is a component.
    r.addAsset<LocalizationManager>("LocalizationManager");
    r.addAsset<StarchartMaterial>("StarchartMaterial");
    r.addComponent<MainMenuManager>("MainMenuManager");
    r.addComponent<MenuControl>("MenuControl");
    r.addComponent<PauseScript>("PauseScript");
    r.addComponent<StarchartNavigation>("StarchartNavigation");
    r.addComponent<StarDisplay>("StarDisplay");
    r.addComponent<StarNameEditor>("StarNameEditor");
    r.addComponent<TapToFocusScript>("TapToFocusScript");
    r.addComponent<StarchartBackground>("StarchartBackground");
    r.addComponent<StarchartSurface>("StarchartSurface");
}

// Gunner, Waster and Bullet also have their headers in the enemies folder but are added in
// registerFlow, so look there too before adding an enemy type.
void registerEnemies(engine::TypeRegistry& r) {
    r.addComponent<BasicEnemy>("BasicEnemy");
    r.addComponent<Clutcher>("Clutcher");
    r.addComponent<DummyEnemy>("DummyEnemy");
    // The string follows the class name letter for letter, small first letter included;
    // "EnemyDeath" would be a different string.
    r.addComponent<enemyDeath>("enemyDeath");
    r.addComponent<Raybringer>("Raybringer");
    r.addComponent<Hunter>("Hunter");
    r.addComponent<Filler>("Filler");
    r.addComponent<Stalker>("Stalker");
}

void registerScreens(engine::TypeRegistry& r) {
    r.addComponent<ShakeScript>("ShakeScript");
    r.addComponent<UIOrientationScript>("UIOrientationScript");
    r.addComponent<CameraFollow>("CameraFollow");
    r.addComponent<ScaleWithOrthScript>("ScaleWithOrthScript");
    // Small first letter again, as the class is spelled, unlike CameraFollow above.
    r.addComponent<simpleCameraFollow>("simpleCameraFollow");
    r.addComponent<PlayerFollow>("PlayerFollow");
    r.addComponent<LoadingManager>("LoadingManager");
    r.addComponent<UIManager>("UIManager");
    r.addComponent<PresentationDemo>("PresentationDemo");
}
// A mixed group: the notification hub, the figure with its input and trail, and the three enemy
// types that registerEnemies leaves out.
void registerFlow(engine::TypeRegistry& r) {
    r.addComponent<Observer>("Observer");
    r.addComponent<Destroy>("Destroy");
    r.addComponent<touchController>("touchController");
    r.addComponent<Player>("Player");
    r.addComponent<DashTrail>("DashTrail");
    r.addComponent<Bullet>("Bullet");
    r.addComponent<Gunner>("Gunner");
    r.addComponent<Waster>("Waster");
    r.addComponent<AutoPlayer>("AutoPlayer");
}

void registerTutorial(engine::TypeRegistry& r) {
    r.addComponent<TutorialManager>("TutorialManager");
    // The tutorial's PlayerTut has a name of its own beside Player, so data that names one does
    // not get the other.
    r.addComponent<PlayerTut>("PlayerTut");
    r.addComponent<BasicJumpController>("BasicJumpController");
    r.addComponent<Tutorial>("Tutorial");
    r.addComponent<HowToPlay>("HowToPlay");
    r.addComponent<TutorialCanvas>("TutorialCanvas");
}
}  // namespace

void registerGameTypes() {
    // Held by reference, because the helpers must fill the one shared registry; types added to a
    // copy would be lost on return.
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    r.addComponent<AnalyticsManager>("AnalyticsManager");
    // The helpers are local to this file, so a new one adds nothing until it is called from here.
    registerUpgrades(r);
    registerMenu(r);
    registerScreens(r);
    r.addComponent<GameManager>("GameManager");
    // An asset, unlike the GameManager component registered just before it.
    r.addAsset<SaveManager>("SaveManager");
    registerFlow(r);
    registerTutorial(r);
    registerEnemies(r);
}

}  // namespace dashlight
