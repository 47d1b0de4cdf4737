#pragma once
// A fading streak behind the figure: the last stretch of its path, drawn by the line renderer on the
// same object, so a dash and its speed read on screen. Points older than `Lifetime` seconds fall off.
#include <deque>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace dashlight {

class DashTrail : public engine::Component {
public:
    float Lifetime = 0.25f;     // seconds a point of the path stays on screen
    float MinimumStep = 0.03f;  // closer points than this are not added

    void onLateUpdate() override;
    static void fields(engine::Fields<DashTrail>& f) {
        f("Lifetime", &DashTrail::Lifetime)("MinimumStep", &DashTrail::MinimumStep);
    }

private:
    struct Point {
        engine::Vec3 at;
        double time;
    };
    std::deque<Point> path_;
};

}  // namespace dashlight
