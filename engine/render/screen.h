#pragma once
// The size of the screen the game is drawn on, in window units, and how many drawable pixels make a
// window unit. The display keeps it current; without one it reads as a 1280x720 landscape screen.
#include "engine/core/math.h"

namespace engine {

class Screen {
public:
    static Vec2 size() { return size_; }
    static float width() { return size_.x; }
    static float height() { return size_.y; }
    static float pixelRatio() { return pixelRatio_; }
    static void set(Vec2 windowSize, float pixelRatio = 1) {
        if (windowSize.x > 0 && windowSize.y > 0) size_ = windowSize;
        pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
    }

    // Back to the 1280x720 landscape screen of no display (a closing display does this).
    static void reset() {
        size_ = {1280, 720};
        pixelRatio_ = 1;
    }

private:
    static inline Vec2 size_{1280, 720};
    static inline float pixelRatio_ = 1;
};

}  // namespace engine
