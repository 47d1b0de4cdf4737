#include "game/flow/game_manager.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/filler.h"
#include "game/enemies/stalker.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/extensions.h"
#include "game/flow/observer.h"
#include "game/menu/localization_manager.h"
#include "game/persistence/save_manager.h"
#include "game/player/player.h"
#include "game/services/advertising.h"
#include "game/services/game_services.h"
#include "game/ui/run_presentation.h"
#include "game/ui/run_summary.h"
#include "game/ui/ui_manager.h"
#include "game/upgrades/fast_travel.h"

namespace dashlight {

GameManager* GameManager::GetGameManager = nullptr;

namespace {

// By name, active or not: the death effect may wait inactive in the scene.
engine::GameObject* findByName(engine::World& world, std::string_view name) {
    if (engine::GameObject* o = world.find(name)) return o;
    for (const auto& o : world.objects())
        if (o->name() == name && !o->destroyed()) return o.get();
    return nullptr;
}

int starsIn(const std::vector<StarchartObjectData>& record) {
    return static_cast<int>(std::count_if(record.begin(), record.end(), [](const StarchartObjectData& e) {
        return e.ObjectType == StarchartObject::LargeStar || e.ObjectType == StarchartObject::SmallStar;
    }));
}

// Play-time achievements: a run longer than the seconds given unlocks the achievement.
struct PlayTimeAchievement {
    float seconds;
    const char* id;
};
constexpr PlayTimeAchievement kPlayTimeAchievements[] = {
    {10, "achievement_19"},  {60, "achievement_20"},  {120, "achievement_21"},
    {300, "achievement_22"}, {600, "achievement_23"},
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life across scenes

void GameManager::onCreate() {
    if (GetGameManager && GetGameManager != this) {
        // A scene brought its own copy along; the first one keeps all its state. The copy goes
        // inactive first, so nothing on it (its music box) starts up for the frame it has left.
        gameObject().setActive(false);
        world().destroy(&gameObject());
        return;
    }
    GetGameManager = this;
    gameObject().keepAcrossLoads();
    engine::Ref<GameManager> self(this);
    sceneListener_ = world().scenes().addLoadedListener([self](int number, const std::string& name) {
        if (GameManager* gm = self.get()) gm->SceneSwitchControl(number, name);
    });

    if (sm) sm->LoadGame(context());
    if (context().flavour().isRelease()) Social::SignIn(context());
    Advertising::of(context()).initialize([] {});
}

void GameManager::onDestroy() {
    if (sceneListener_ >= 0) {
        world().scenes().removeLoadedListener(sceneListener_);
        sceneListener_ = -1;
    }
    if (_intAd) {
        _intAd->destroy();
        _intAd.reset();
    }
    if (GetGameManager == this) GetGameManager = nullptr;
}

void GameManager::SceneSwitchControl(int /*scene*/, const std::string& sceneName) {
    if (GetGameManager != this) return;
    if (sceneName == "Game") {
        gameStart();
        if (musicBox) musicBox->setActive(false);
    } else {
        if (musicBox) musicBox->setActive(true);
    }
}

void GameManager::LoadSceneAsync(int SceneID) {
    if (sm) sm->SaveGame(context());
    LoadAsyncSceneID = SceneID;
    world().scenes().loadScene(LOADINGSCENE);
}

// ---------------------------------------------------------------------------------------------
// Run start

void GameManager::gameStart() {
    countRunStart();
    engine::Camera* cam = engine::Camera::main(world());
    startRunMusic(cam);
    hidePlayerDeath();
    FastTravel::MapToggled = false;

    Player* player = Player::GetPlayer ? Player::GetPlayer : world().findFirst<Player>(true);
    const int starsAtStart = starsIn(StarchartData);
    constexpr float inf = std::numeric_limits<float>::infinity();
    engine::Vec2 min{inf, inf}, max{-inf, -inf};
    rebuildStarchart(cam, player, min, max);
    engine::Vec2 start = pickStartPoint(min, max);

    gameState = 1;
    wakePlayer(player, start, cam);
    resetRunScore();
    RunPresentation::Attach(world(), starsAtStart);
    engine::logInfo("gameStart ran successfully.");
}

void GameManager::countRunStart() {
    ++runsStarted;
    if (AnalyticsManager* am = AnalyticsManager::GetAnalyticsManager) {
        am->InGame = true;
        am->GameTime = 0;
        am->GameCount += 1;
    }
}

void GameManager::startRunMusic(engine::Camera* cam) {
    if (cam)
        if (auto* listener = cam->gameObject().getComponent<engine::AudioListener>())
            listener->setEnabled(context().preferences().getInt("SoundOn") == 1);

    // Even when "Low Tension" already plays, the fade runs on that same parameter.
    startSequence(Extensions::CrossfadeVolumes(_activeAudioTrack, "Low Tension", 2.0f,
                                               context().mixers().get(musicMixer), world()));
    _activeAudioTrack = "Low Tension";
    engine::logInfo("Music: Low Tension");
}

void GameManager::hidePlayerDeath() {
    playerDeath = findByName(world(), "PlayerDeath");
    if (playerDeath && playerDeath->activeSelf()) playerDeath->setActive(false);
}

const engine::TemplateRef* GameManager::starchartTemplate(StarchartObject kind) const {
    switch (kind) {
        case StarchartObject::LargeStar:
            return &LargeStarPrefab;
        case StarchartObject::SmallStar:
            return &SmallStarPrefab;
        case StarchartObject::Filler:
            return &BigFillerPrefab;
        case StarchartObject::Stalker:
            return &StalkerPrefab;
    }
    return nullptr;
}

namespace {

// A rebuilt filler or stalker comes back grown, at the health of a big enemy.
void restoreStarchartEnemy(engine::GameObject& copy, StarchartObject kind) {
    if (auto* enemy = copy.getComponent<BasicEnemy>()) {
        enemy->Initialize();
        enemy->health = BasicEnemy::bigEnemyHealth;
    }
    // A rebuilt stalker is grown already: no stalker is growing toward it any more.
    if (kind == StarchartObject::Stalker) {
        if (auto* stalker = copy.getComponent<Stalker>()) stalker->Matured = true;
        Stalker::GrowingStalker = nullptr;
    }
    if (auto* area = copy.getComponent<DarkSectorEnemy>()) area->AreaControl(BasicEnemy::bigEnemyHealth);
}

// The name under a rebuilt object, and its travel button, shown only to a player who owns the
// hyperspace upgrade.
void labelStarchartObject(engine::GameObject& copy, const StarchartObjectData& entry, engine::Camera* cam,
                          Player* player) {
    if (auto* label = copy.getComponentInChildren<engine::Text>(true))
        label->setText(entry.Name.value_or(""));
    if (auto* canvas = copy.getComponentInChildren<engine::Canvas>(true)) {
        canvas->worldCamera = cam;
        if (auto* button = canvas->gameObject().getComponentInChildren<engine::Image>(true)) {
            bool owned = player && player->HyperspaceUpgrade && player->HyperspaceUpgrade->Unlocked;
            if (!owned) {
                engine::logInfo("Deactivate this button.");
                button->gameObject().setActive(false);
            }
        }
    }
}

}  // namespace

// Rebuilds the starchart record in the world and finds the box around it.
void GameManager::rebuildStarchart(engine::Camera* cam, Player* player, engine::Vec2& min,
                                   engine::Vec2& max) {
    for (StarchartObjectData& entry : StarchartData) {
        const engine::TemplateRef* prefab = starchartTemplate(entry.ObjectType);
        if (!prefab) continue;  // a kind this game does not know: nothing to rebuild
        if (prefab->empty()) {
            engine::logWarning("GameManager: no template set for a starchart object of kind " +
                               std::to_string(static_cast<int>(entry.ObjectType)));
            continue;
        }
        engine::GameObject* copy = world().instantiate(*prefab);
        if (!copy) continue;

        if (entry.ObjectType == StarchartObject::Filler || entry.ObjectType == StarchartObject::Stalker)
            restoreStarchartEnemy(*copy, entry.ObjectType);

        copy->transform().setPosition(engine::Vec3{entry.x, entry.y, 0});
        min.x = std::min(min.x, entry.x);
        min.y = std::min(min.y, entry.y);
        max.x = std::max(max.x, entry.x);
        max.y = std::max(max.y, entry.y);

        labelStarchartObject(*copy, entry, cam, player);
    }
}

// A run starts a little outside the box around the starchart, on one of its four sides; with no
// starchart, at the origin.
engine::Vec2 GameManager::pickStartPoint(engine::Vec2 min, engine::Vec2 max) {
    engine::Vec2 start{0, 0};
    if (StarchartData.empty() || !(min.x <= max.x && min.y <= max.y)) return start;
    engine::Random& random = world().random();
    float rx = random.range(min.x, max.x);
    float ry = random.range(min.y, max.y);
    float d = random.range(SpawnDistanceMinimum, SpawnDistanceMaximum);
    int side = random.range(0, 4);
    switch (side) {
        case 0:
            start = {rx, max.y + d};
            break;
        case 1:
            start = {max.x + d, ry};
            break;
        case 2:
            start = {random.range(min.x, max.x), min.y - d};
            break;
        default:
            start = {min.x - d, ry};
            break;
    }
    return start;
}

void GameManager::wakePlayer(Player* player, engine::Vec2 start, engine::Camera* cam) {
    if (!player) return;
    player->gameObject().setActive(true);
    player->ResetEverything();
    player->transform().setPosition(engine::Vec3{start.x, start.y, 0});
    if (cam) {
        engine::Vec3 p = player->transform().position();
        cam->transform().setPosition(engine::Vec3{p.x, p.y, -10});
    }
}

void GameManager::resetRunScore() {
    playedOnce = false;
    spawnTimer = 0;
    sessionScore = 0;
    midBossScore = 0;

    IncrementScore(0);
    if (UIManager* ui = UIManager::GetUIManager) ui->UpdateSkillPoints(SkillPoint);
    playTime = 0;
}

// ---------------------------------------------------------------------------------------------
// Each frame

void GameManager::onUpdate() {
    if (GetGameManager != this) return;
    if (gameState <= 0) return;
    spawnTimer += world().time().dt();
    if (spawnTimer >= spawnFrequency) SpawnEnemy();
    playTime += world().time().dt();
}

// ---------------------------------------------------------------------------------------------
// Run end

void GameManager::gameOver() {
    ++gameOvers;
    const float bestBefore = highScore;
    if (Social::CanReport(context()))
        for (const PlayTimeAchievement& a : kPlayTimeAchievements)
            if (playTime > a.seconds) Social::UnlockAchievement(context(), a.id);

    DoubleDownEnabled = true;

    if (AnalyticsManager* am = AnalyticsManager::GetAnalyticsManager) am->GameOver(sessionScore);

    if (sessionScore > highScore) {
        highScore = sessionScore;
        Social::ReportHighScore(context(), highScore);
    }

    if (gameState == 2) {
        // Dying in a boss fight costs a fifth of the level's span; the score held back during the
        // fight is lost with it.
        score += -0.2f * (GetExperienceGoal(true) - GetExperienceGoal(false));
    }

    gameState = 0;

    if (UIManager* ui = UIManager::GetUIManager)
        for (size_t i = 0; i < 3 && i < ui->comboMultiplers.size(); ++i)
            if (ui->comboMultiplers[i]) ui->comboMultiplers[i]->gameObject().setActive(false);

    Player* player = Player::GetPlayer ? Player::GetPlayer : world().findFirst<Player>(true);
    if (playerDeath) {
        // The effect plays where the figure died, not where the scene left it.
        if (player) {
            engine::Vec3 at = player->transform().position();
            playerDeath->transform().setPosition(
                engine::Vec3{at.x, at.y, playerDeath->transform().position().z});
        }
        playerDeath->setActive(true);
    }
    if (player) player->gameObject().setActive(false);

    std::vector<StarchartObjectData> record;
    // Dark-sector enemies at full strength: stalkers first, then fillers.
    // A matured stalker counts whatever its health now; a filler only at full strength.
    for (Stalker* s : world().findAll<Stalker>())
        if (s->Matured) {
            engine::Vec3 p = s->transform().position();
            record.push_back(
                {p.x, p.y, false, StarchartObject::Stalker, std::string("Big Stalker"), std::nullopt});
        }
    for (Filler* f : world().findAll<Filler>()) {
        const BasicEnemy* e = f->gameObject().getComponent<BasicEnemy>();
        if (e && e->health == BasicEnemy::bigEnemyHealth) {
            engine::Vec3 p = f->transform().position();
            record.push_back(
                {p.x, p.y, false, StarchartObject::Filler, std::string("Big Filler"), std::nullopt});
        }
    }
    for (engine::GameObject* star : world().findAllWithTag("Star")) {
        engine::Vec3 p = star->transform().position();
        StarchartObjectData entry{p.x, p.y, false, StarchartObject::LargeStar, std::nullopt, std::nullopt};
        if (star->name().find("PioneerStarSmall") != std::string::npos)
            entry.ObjectType = StarchartObject::SmallStar;
        if (auto* label = star->getComponentInChildren<engine::Text>(true)) entry.Name = label->text;
        record.push_back(std::move(entry));
    }
    StarchartData = std::move(record);

    // The player's side of the end: the beat and the summary card, on their own real-time clock.
    RunSummary::Begin({sessionScore, highScore, sessionScore > bestBefore, SkillPointTotal + 1, 0},
                      starsIn(StarchartData));
    startSequence(GameOverAfterSeconds(gameOverTime));
}

engine::Sequence GameManager::GameOverAfterSeconds(float t) {
    if (sm) sm->SaveGame(context());
    _adFlag = false;
    LoadInterstitialAd();
    // Real time: slow motion or a pause at the moment of death does not stretch the death screen.
    co_await engine::waitRealSeconds(t);
    while (true) {
        co_await engine::endOfFrame();
        if (_adFlag) {
            // A run that ended mid-chain (or paused on the death screen) would hand its slow
            // motion to the upgrade screen and the next run: nothing there restores it.
            world().time().timeScale = 1;
            ++runsHandedOver;
            world().scenes().loadScene("UpgradeScene");
            co_return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The game-over advertisement. The handlers only talk to the platform and set the flag that the
// game-over sequence polls.

void GameManager::LoadInterstitialAd() {
    if (_intAd) _intAd->destroy();
    _intAd = Advertising::of(context()).createInterstitial(Advertising::interstitialUnit(context()));
    engine::Ref<GameManager> self(this);
    _intAd->OnAdLoaded += [self] {
        if (GameManager* gm = self.get()) gm->HandleOnAdLoaded();
    };
    _intAd->OnAdFailedToLoad += [self](const std::string& message) {
        if (GameManager* gm = self.get()) gm->HandleOnAdFailedToLoad(message);
    };
    _intAd->OnAdClosed += [self] {
        if (GameManager* gm = self.get()) gm->HandleOnAdClosed();
    };
    _intAd->OnAdLeavingApplication += [self] {
        if (GameManager* gm = self.get()) gm->HandleOnAdLeavingApplication();
    };
    _intAd->load(AdRequest{});
}

void GameManager::HandleOnAdLoaded() {
    if (_intAd) _intAd->show();
    _adFlag = true;
}

void GameManager::HandleOnAdClosed() {
    if (_intAd) _intAd->destroy();
    _adFlag = true;
}

void GameManager::HandleOnAdLeavingApplication() {
    if (_intAd) _intAd->destroy();
    _adFlag = true;
}

void GameManager::HandleOnAdFailedToLoad(const std::string& /*message*/) {
    if (_intAd) _intAd->destroy();
    _adFlag = true;
}

// ---------------------------------------------------------------------------------------------

void GameManager::fields(engine::Fields<GameManager>& f) {
    f("sm", &GameManager::sm)("LoadAsyncSceneID", &GameManager::LoadAsyncSceneID);
    f("gameState", &GameManager::gameState)("sessionScore", &GameManager::sessionScore);
    f("score", &GameManager::score)("midBossScore", &GameManager::midBossScore);
    f("SkillPoint", &GameManager::SkillPoint)("SkillPointTotal", &GameManager::SkillPointTotal);
    f("highScore", &GameManager::highScore)("spawnTimer", &GameManager::spawnTimer);
    f("spawnFrequency", &GameManager::spawnFrequency)("playTime", &GameManager::playTime);
    f("spawnScores", &GameManager::spawnScores)("enemySpawn", &GameManager::enemySpawn);
    f("enemyWeightTotal", &GameManager::enemyWeightTotal);
    f("SpawnDistanceMinimum", &GameManager::SpawnDistanceMinimum);
    f("SpawnDistanceMaximum", &GameManager::SpawnDistanceMaximum);
    f("bosses", &GameManager::bosses)("bossWeights", &GameManager::bossWeights);
    f("bossWeightTotal", &GameManager::bossWeightTotal)("BossID", &GameManager::BossID);
    f("LargeStarPrefab", &GameManager::LargeStarPrefab)("SmallStarPrefab", &GameManager::SmallStarPrefab);
    f("BigFillerPrefab", &GameManager::BigFillerPrefab)("StalkerPrefab", &GameManager::StalkerPrefab);
    f("LargeStarSprite", &GameManager::LargeStarSprite)("SmallStarSprite", &GameManager::SmallStarSprite);
    f("LargeStarLockedSprite", &GameManager::LargeStarLockedSprite);
    f("SmallStarLockedSprite", &GameManager::SmallStarLockedSprite);
    f("playedOnce", &GameManager::playedOnce)("playerDeath", &GameManager::playerDeath);
    f("musicBox", &GameManager::musicBox)("DoubleDownEnabled", &GameManager::DoubleDownEnabled);
    f("musicMixer", &GameManager::musicMixer)("_activeAudioTrack", &GameManager::_activeAudioTrack);
    f("ActiveLocalization", &GameManager::ActiveLocalization);
}

}  // namespace dashlight
