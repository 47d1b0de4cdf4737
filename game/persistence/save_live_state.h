#pragma once
// The live state a save moves to and from, as the save manager sees it: the game manager's numbers
// and starchart, and the analytics manager's run count. The save manager owns this face and the
// game's flow gives the one implementation (game/flow/game_save_state.cpp), so persistence never
// reaches into the managers themselves. Either part may be missing (no manager of that kind yet).
#include <vector>

#include "game/persistence/save_game.h"
#include "game/persistence/starchart_object_data.h"

namespace dashlight {

class SaveLiveState {
  public:
    virtual ~SaveLiveState() = default;

    // The game manager's part; every call below it expects hasProgress() to be true.
    virtual bool hasProgress() const = 0;
    virtual float score() const = 0;
    virtual float highScore() const = 0;
    virtual int skillPoint() const = 0;
    virtual int skillPointTotal() const = 0;
    virtual void setScore(float v) = 0;
    virtual void setHighScore(float v) = 0;
    virtual void setSkillPoint(int v) = 0;
    virtual void setSkillPointTotal(int v) = 0;
    // The starchart record, in list order.
    virtual std::vector<StarchartObjectData>& starchart() = 0;

    // The analytics manager's part; the calls below expect hasRunCount() to be true.
    virtual bool hasRunCount() const = 0;
    virtual int gameCount() const = 0;
    // Restores the run count and the time of the save just read, then lets the analytics report the
    // time since that save (once a launch).
    virtual void restoreRunCount(int gameCount, const SaveDateTime& saveTime) = 0;

    // The game's live state.
    static SaveLiveState& game();
};

}  // namespace dashlight
