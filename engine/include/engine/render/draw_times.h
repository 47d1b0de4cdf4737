#pragma once
// How long the frames of a run took to draw and show, on the steady clock: every drawn frame's
// time is kept, so the summary can give the median, the 95th percentile and the medians of the
// first and last thousand frames (a frame cost that grows over a run shows as last > first).
#include <cstddef>
#include <vector>

namespace engine {

class DrawTimes {
  public:
    struct Summary {
        size_t frames = 0;
        double medianMs = 0, p95Ms = 0, firstMedianMs = 0, lastMedianMs = 0;
    };

    void add(double ms) { ms_.push_back(static_cast<float>(ms)); }
    void clear() { ms_.clear(); }
    size_t count() const { return ms_.size(); }
    // The first and last medians cover `window` frames each (all of them in a shorter run).
    Summary summary(size_t window = 1000) const;

  private:
    std::vector<float> ms_;
};

}  // namespace engine
