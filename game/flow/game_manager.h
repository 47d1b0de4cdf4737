#pragma once
// The one long-lived component of the game: created with the first scene and kept across every
// scene load. It owns what outlives a scene (score, skill points, high score, the starchart record,
// the music state), switches scenes through the loading screen, starts a run when the game scene has
// loaded, runs the spawn clock during a run and ends the run when the figure's health runs out.
//
// The work is split over three files: game_manager.cpp (life across scenes, run start and end, the
// game-over advertisement), game_manager_score.cpp (score, experience and skill points) and
// game_manager_spawn.cpp (the spawn director and the bosses).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "game/persistence/starchart_object_data.h"

namespace engine {
class Camera;
class GameObject;
class Mixer;
}  // namespace engine

namespace dashlight {

class SaveManager;
class LocalizationManager;
class InterstitialAd;
class Player;

// One row of the enemy table: the row's weight in each score band, and the enemy it spawns.
struct SpawnData {
    std::vector<float> spawnWeights;
    engine::TemplateRef enemy;

    static constexpr bool isRecord = true;
    static void fields(engine::Fields<SpawnData>& f) {
        f("spawnWeights", &SpawnData::spawnWeights)("enemy", &SpawnData::enemy);
    }
};

class GameManager : public engine::Component {
public:
    static GameManager* GetGameManager;

    // Scene numbers.
    static constexpr int MAINMENU = 0;
    static constexpr int GAMESCENE = 1;
    static constexpr int UPGRADESCENE = 2;
    static constexpr int LOADINGSCENE = 3;
    static constexpr int TUTORIALSCENE = 4;
    static constexpr float spawnDistance = 16.0f;
    static constexpr float gameOverTime = 3.0f;
    // Boss placement redraws while the point lies on a star; after this many draws the last is used.
    static constexpr int maxBossPlacementDraws = 1000;

    engine::AssetRef<SaveManager> sm;
    int LoadAsyncSceneID = 0;
    // 0 no run, 1 run in progress, 2 boss fight in progress.
    int gameState = 0;
    float sessionScore = 0;
    float score = 0;
    float midBossScore = 0;
    int SkillPoint = 0;
    int SkillPointTotal = 0;
    float highScore = 0;
    float spawnTimer = 0;
    float spawnFrequency = 0.6f;
    float playTime = 0;

    // Spawn and boss tables.
    std::vector<float> spawnScores;
    std::vector<SpawnData> enemySpawn;
    float enemyWeightTotal = 0;
    float SpawnDistanceMinimum = 6;
    float SpawnDistanceMaximum = 8;
    std::vector<engine::TemplateRef> bosses;
    std::vector<float> bossWeights;
    float bossWeightTotal = 0;
    int BossID = 0;
    int k = 0;  // the current score band, kept between spawns

    std::vector<StarchartObjectData> StarchartData;
    engine::TemplateRef LargeStarPrefab, SmallStarPrefab, BigFillerPrefab, StalkerPrefab;
    engine::SpriteRef LargeStarSprite, SmallStarSprite, LargeStarLockedSprite, SmallStarLockedSprite;

    bool playedOnce = false;
    engine::Ref<engine::GameObject> playerDeath;
    std::shared_ptr<InterstitialAd> _intAd;
    bool _adFlag = false;
    engine::Ref<engine::GameObject> musicBox;
    bool DoubleDownEnabled = false;
    std::string musicMixer = "Music";  // the mixer whose exposed parameters are the music tracks
    std::string _activeAudioTrack = "High Tension";
    engine::AssetRef<LocalizationManager> ActiveLocalization;

    // ---- life across scenes, run start and end
    void SceneSwitchControl(int scene, const std::string& sceneName);
    void LoadSceneAsync(int SceneID);
    void gameStart();
    void gameOver();
    engine::Sequence GameOverAfterSeconds(float t);

    // ---- the game-over advertisement
    void LoadInterstitialAd();
    void HandleOnAdLoaded();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleOnAdFailedToLoad(const std::string& message);

    // ---- score, experience and skill points
    void IncrementScore(float toAdd);
    float GetExperienceGoal(bool GetNewGoal) const;
    // The experience needed to go from level b to b + 1.
    static float LevelCost(int b);

    // ---- spawn director and bosses
    void SlayBoss();
    // Run by the spawn clock and the level-up; public so tests and tools can drive them.
    void SpawnEnemy();
    void SpawnBoss();
    void calculateSpawnFrequency();
    // How far from the figure a new enemy comes for the placement draw b (1 to 99) and jump range J:
    // 29 of the 99 values inside the jump range, the other 70 between it and the spawn distance.
    static float PlacementDistance(int b, float J);

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<GameManager>& f);

    // Runs started and ended since launch, for the run summary.
    static inline int runsStarted = 0;
    static inline int gameOvers = 0;
    // Game overs played out to the hand-over to the upgrade screen (death, summary card, advert).
    static inline int runsHandedOver = 0;
    // Bosses summoned since launch, for the run summary.
    static inline int bossesSpawned = 0;

private:
    int sceneListener_ = -1;

    // The steps of a run's start, in the order gameStart takes them.
    void countRunStart();
    void startRunMusic(engine::Camera* cam);
    void hidePlayerDeath();
    void rebuildStarchart(engine::Camera* cam, Player* player, engine::Vec2& min, engine::Vec2& max);
    const engine::TemplateRef* starchartTemplate(StarchartObject kind) const;
    engine::Vec2 pickStartPoint(engine::Vec2 min, engine::Vec2 max);
    void wakePlayer(Player* player, engine::Vec2 start, engine::Camera* cam);
    void resetRunScore();
};

}  // namespace dashlight
