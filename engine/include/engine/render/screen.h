#pragma once
// The size of the screen the game is drawn on, in window units, and how many drawable pixels make a
// window unit. The display keeps it current; without one it reads as a 1280x720 landscape screen.
// The context holds one.
#include "engine/core/math.h"

namespace engine {

class Screen {
public:
    Vec2 size() const { return size_; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    float pixelRatio() const { return pixelRatio_; }
    void set(Vec2 windowSize, float pixelRatio = 1) {
        if (windowSize.x > 0 && windowSize.y > 0) size_ = windowSize;
        pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
    }

    // Back to the 1280x720 landscape screen of no display (a closing display does this).
    void reset() {
        size_ = {1280, 720};
        pixelRatio_ = 1;
    }

private:
    Vec2 size_{1280, 720};
    float pixelRatio_ = 1;
};

}  // namespace engine
