/*
 * Collects the time between successive frame starts and, once they add up to a span, returns one
 * summary line and starts again. `last` outlives the reset, so the next span loses no frame.
 */
#include "engine/platform/frame_times.h"

#include <algorithm>

#include "engine/base/strings.h"

std::optional<std::string> FrameTimes::Count(Clock::time_point frameStart) {
    if (last) {
        const float length = std::chrono::duration<float>(frameStart - *last).count();
        lengths.push_back(length);
        elapsed += length;
    }
    last = frameStart;
    if (elapsed < span) return std::nullopt;
    std::string summary = Summary();
    lengths.clear();
    elapsed = 0;
    return summary;
}

std::string FrameTimes::Summary() {
    // Sorts only as far as the rank asked for, and reorders `lengths`, which Count clears
    // afterwards. There must be at least one length; of 300, the median is rank 150 and the 99th
    // percentile rank 297.
    const auto at = [&](size_t rank) {
        std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(rank), lengths.end());
        return lengths[rank] * 1000.0f;
    };
    const size_t count = lengths.size();
    const float median = at(count / 2);
    const float percentile99 = at(std::min(count - 1, count * 99 / 100));
    const float worst = *std::max_element(lengths.begin(), lengths.end()) * 1000.0f;
    return Format("{} frames in {:.1f} s, median {:.1f} ms, 99th percentile {:.1f} ms, worst {:.1f} ms", count, elapsed,
                  median, percentile99, worst);
}
