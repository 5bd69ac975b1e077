#include "engine/platform/application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/app_window.h"
#include "engine/render/graphics_error.h"
#include "engine/scene/frame.h"

namespace {

using Clock = std::chrono::steady_clock;
using FloatSeconds = std::chrono::duration<float>;

// Holds frames to the target rate and says how long each one is.
class FramePacer {
public:
    float WaitForFrame() {
        const float period = 1 / static_cast<float>(AppWindow::TargetFrameRate());
        const auto step = std::chrono::duration_cast<Clock::duration>(FloatSeconds(period));
        std::this_thread::sleep_until(due);
        const Clock::time_point now = Clock::now();

        // A slightly late frame is made up for by the next, so both count as regular and motion stays even.
        const bool onSchedule = now - due < step / 2;
        const float length = onSchedule ? period : period + FloatSeconds(now - due).count();
        due = (onSchedule ? due : now) + step;
        return length;
    }

private:
    Clock::time_point due = Clock::now();
};

// Says in the log, for each five seconds of real time, how long its frames took between one start and the next: the
// median, the 99th percentile and the worst. So a slow machine or scene, and a hitch that an average would hide, show
// up in a player's log.
class FrameTimeLog {
public:
    void Count(Clock::time_point frameStart) {
        if (last) {
            const float length = FloatSeconds(frameStart - *last).count();
            lengths.push_back(length);
            elapsed += length;
        }
        last = frameStart;
        if (elapsed < span) return;
        Report();
        lengths.clear();
        elapsed = 0;
    }

private:
    void Report() {
        const auto at = [&](size_t rank) {
            std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(rank), lengths.end());
            return lengths[rank] * 1000.0f;
        };
        const size_t count = lengths.size();
        const float median = at(count / 2);
        const float percentile99 = at(std::min(count - 1, count * 99 / 100));
        const float worst = *std::max_element(lengths.begin(), lengths.end()) * 1000.0f;
        Log::Info("{} frames in {:.1f} s, median {:.1f} ms, 99th percentile {:.1f} ms, worst {:.1f} ms", count, elapsed,
                  median, percentile99, worst);
    }

    static constexpr float span = 5.0f;
    std::optional<Clock::time_point> last;
    std::vector<float> lengths;
    float elapsed = 0;
};

int Refuse(const std::string& title, const std::string& reason) {
    std::fprintf(stderr, "%s cannot start. %s\n", title.c_str(), reason.c_str());
    return EXIT_FAILURE;
}

}  // namespace

int RunApplication(const std::string& title, const std::function<void()>& boot) {
    if (const auto missing = Assets::MountAll()) {
        return Refuse(title, Format("The archive {} is missing or damaged.", *missing));
    }
    try {
        AppWindow::Open(title);
    } catch (const GraphicsError& error) {
        return Refuse(title, error.what());
    }

    AudioDevice::Open();

    boot();
    FramePacer pacer;
    FrameTimeLog frameTimes;
    while (!Engine::QuitRequested()) {
        const float frameLength = pacer.WaitForFrame();
        frameTimes.Count(Clock::now());
        AppWindow::PumpEvents();
        Engine::RunFrame(frameLength);
    }
    Engine::AnnounceQuit();
    AudioDevice::Close();
    AppWindow::Close();
    return EXIT_SUCCESS;
}
