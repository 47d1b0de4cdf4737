// Score, experience and skill points: every point of the game goes through IncrementScore.
#include <algorithm>
#include <cmath>

#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/platform/log.h"
#include "game/flow/extensions.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/services/game_services.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"

namespace dashlight {

float GameManager::LevelCost(int b) {
    // Single precision throughout, and a logarithm to base 2.71 (not e): the table of goals the
    // players know comes from exactly this.
    const float fb = static_cast<float>(b);
    const float log271 = std::log(fb / 10.0f + 1.0f) / std::log(2.71f);
    return std::min(535.0f * std::pow(fb, 0.66f) * log271 + 100.0f, 5000.0f);
}

float GameManager::GetExperienceGoal(bool GetNewGoal) const {
    float goal = 0;
    for (int b = 0; b < SkillPointTotal; ++b) goal += LevelCost(b);
    if (GetNewGoal) goal += LevelCost(SkillPointTotal);
    return goal;
}

void GameManager::IncrementScore(float toAdd) {
    // During a boss fight the experience stays frozen and the gain is held back.
    if (gameState == 2)
        midBossScore += toAdd;
    else
        score += toAdd;
    sessionScore += toAdd;

    // The level's goals and the combo, read once for the HUD and the music below.
    const float next = GetExperienceGoal(true);
    const float current = GetExperienceGoal(false);
    const Player* player = Player::GetPlayer;
    const int combo = player ? player->NoHitCombo : 0;

    // The HUD: the run's score, the combo and the experience bar (full during a boss fight).
    if (UIManager* ui = UIManager::GetUIManager) {
        ui->UpdateMainCombo(static_cast<int>(sessionScore));
        ui->UpdateCombo(combo);
        if (gameState == 2)
            ui->UpdateScore(1, 1);
        else
            ui->UpdateScore(score - current, next - current);
    }

    // The music follows the tension; a change during a running fade waits for the next call.
    if (!Extensions::CrossfadeActive()) {
        const char* target = (gameState == 2 || combo >= 50) ? "Mid Tension" : "Low Tension";
        if (_activeAudioTrack != target) {
            startSequence(Extensions::CrossfadeVolumes(_activeAudioTrack, target, 2.0f,
                                                       context().mixers().get(musicMixer), world()));
            _activeAudioTrack = target;
            engine::logInfo(std::string("Music: ") + target);
        }
    }

    // Level-up; every third level summons a boss instead.
    if (score > next && gameState == 1) {
        if (SkillPointTotal % 3 == 2) {
            SpawnBoss();
            return;
        }
        SkillPoint += 1;
        SkillPointTotal += 1;
        if (UIManager* ui = UIManager::GetUIManager) ui->UpdateSkillPoints(SkillPoint);
        RunFeedback::Signal(Cue::LevelUp);
        IncrementScore(0);  // a large gain may carry on through several levels

        if (Social::CanReport(context())) {
            Social::UnlockAchievement(context(), "achievement_first_steps");
            static constexpr struct {
                int level;
                const char* id;
            } kLevels[] = {{6, "achievement_13"},
                           {11, "achievement_14"},
                           {16, "achievement_15"},
                           {21, "achievement_16"},
                           {26, "achievement_17"}};
            for (const auto& l : kLevels) {
                if (SkillPointTotal < l.level) break;
                Social::UnlockAchievement(context(), l.id);
            }
        }
    }
}

}  // namespace dashlight
