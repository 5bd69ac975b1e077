// The game as a player's machine runs it: drawn on a window of its own, each frame timed, those behind the loading
// screen apart.

#include <algorithm>

#include "engine/base/data.h"
#include "engine/platform/app_window.h"
#include "game/level_loading.h"
#include "playtest/script.h"

namespace {

// The lengths of the frames of one kind, by the clock, and the longest by the thread's time.
struct Lengths {
    std::vector<double> clock;
    double longestByThread = 0;

    void Add(double clockMs, double threadMs) {
        clock.push_back(clockMs);
        longestByThread = std::max(longestByThread, threadMs);
    }
    Data Summary() {
        const auto at = [&](size_t rank) {
            std::nth_element(clock.begin(), clock.begin() + static_cast<std::ptrdiff_t>(rank), clock.end());
            return clock[rank];
        };
        // Longer than two frames of a screen at 60 Hz.
        constexpr double slowMs = 2000.0 / 60;
        const auto slow = std::count_if(clock.begin(), clock.end(), [](double ms) { return ms > slowMs; });
        const size_t count = clock.size();
        return Data::Map({{"frames", count},
                          {"median", count ? at(count / 2) : 0.0},
                          {"p99", count ? at(std::min(count - 1, count * 99 / 100)) : 0.0},
                          {"worst", count ? *std::max_element(clock.begin(), clock.end()) : 0.0},
                          {"worstThread", longestByThread},
                          {"slow", static_cast<int>(slow)}});
    }
};

struct Watch {
    bool on = false;
    // Whether the loading screen showed as the frame began, as it does from the call that changes the scene until the
    // new one is ready.
    bool loading = false;
    Lengths all, behindLoadingScreen;
} watch;

void Note(double clockMs, double threadMs) {
    watch.all.Add(clockMs, threadMs);
    if (watch.loading) watch.behindLoadingScreen.Add(clockMs, threadMs);
    watch.loading = IsChangingScene();
}

}  // namespace

// window: opens the game's window, on which every frame from then on is drawn and shown, as the game's program does.
PLAYTEST_COMMAND("window") { AppWindow::Open("Quorvane"); }

// frame-times: times every frame from then on.
PLAYTEST_COMMAND("frame-times") {
    watch = Watch{.on = true, .loading = IsChangingScene()};
    Script::WatchFrames(Note);
}

PLAYTEST_STATE("frameTimes") {
    if (!watch.on) return;
    state.Set("frameTimes",
              Data::Map({{"all", watch.all.Summary()}, {"loading", watch.behindLoadingScreen.Summary()}}));
}
