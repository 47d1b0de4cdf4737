#pragma once
// Turns a Player figure on the same object into a scripted demonstrator that performs a fixed list
// of jumps, each an offset from where the figure stands when that jump starts.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"

namespace dashlight {

class Player;

class BasicJumpController : public engine::Component {
public:
    std::vector<engine::Vec3> JumpsRelative;

    engine::Sequence ExecuteJumps();

    void onCreate() override;
    static void fields(engine::Fields<BasicJumpController>& f) {
        f("JumpsRelative", &BasicJumpController::JumpsRelative);
    }

private:
    Player* p = nullptr;
};

}  // namespace dashlight
