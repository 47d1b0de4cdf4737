#pragma once
// Removes its scene object a little over five seconds of game time after its first frame.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace dashlight {

class Destroy : public engine::Component {
public:
    void onStart() override;
    void onUpdate() override;
    static void fields(engine::Fields<Destroy>&) {}

private:
    float destroyTime = 5;
};

}  // namespace dashlight
