/*
 * Condenses the recorded frame times into a median, a 95th percentile, and the medians of the
 * first and last stretch, which show drift when compared.
 */
#include "engine/render/draw_times.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The value below which `share` of the times lie (nearest rank); the median is share 0.5.
double quantile(std::vector<float> v, double share) {
    if (v.empty()) return 0;
    size_t k = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size())));
    // The rank counts from 1 and becomes an index: 10 times at share 0.95 give ceil(9.5) = 10,
    // index 9.
    k = std::clamp<size_t>(k, 1, v.size()) - 1;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

DrawTimes::Summary DrawTimes::summary(size_t window) const {
    Summary s;
    s.frames = ms_.size();
    if (ms_.empty()) return s;
    s.medianMs = quantile(ms_, 0.5);
    s.p95Ms = quantile(ms_, 0.95);
    // With fewer times than the window, both stretches cover the whole record.
    size_t n = std::min(std::max<size_t>(window, 1), ms_.size());
    s.firstMedianMs =
        quantile(std::vector<float>(ms_.begin(), ms_.begin() + static_cast<std::ptrdiff_t>(n)), 0.5);
    s.lastMedianMs = quantile(std::vector<float>(ms_.end() - static_cast<std::ptrdiff_t>(n), ms_.end()), 0.5);
    return s;
}

}  // namespace engine
