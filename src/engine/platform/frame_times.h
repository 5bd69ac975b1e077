#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Sums up, for each five seconds of real time, how long the frames took from one start to the next: the median, the
// 99th percentile and the worst. So a slow machine or scene, and a hitch that an average would hide, show in a player's
// log.
class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr float span = 5.0f;

    // The line for the log, once a span has passed since the last.
    std::optional<std::string> Count(Clock::time_point frameStart);

private:
    std::string Summary();

    std::optional<Clock::time_point> last;
    std::vector<float> lengths;
    float elapsed = 0;
};
