#include "game/player/dash_trail.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"

namespace dashlight {

void DashTrail::onLateUpdate() {
    auto* line = gameObject().getComponent<engine::LineRenderer>();
    if (!line) return;
    // The figure's own object or its parent carries the position (the trail may sit on a child).
    engine::Vec3 here = transform().position();
    double now = world().time().time;
    if (path_.empty() || engine::Vec2::distance(path_.back().at.xy(), here.xy()) >= MinimumStep)
        path_.push_back({{here.x, here.y, 0}, now});
    else
        path_.back().time = now;  // standing still keeps the newest point fresh
    while (!path_.empty() && now - path_.front().time > Lifetime) path_.pop_front();
    std::vector<engine::Vec3> pts;
    pts.reserve(path_.size());
    // Newest first, so the line is widest and brightest at the figure.
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) pts.push_back(it->at);
    if (pts.size() < 2) pts.clear();
    line->setPositions(std::move(pts));
}

}  // namespace dashlight
