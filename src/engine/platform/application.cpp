#include "engine/platform/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/base/code_pages.h"
#include "engine/base/heap_pages.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/platform/app_window.h"
#include "engine/platform/frame_times.h"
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

int Refuse(const std::string& title, const std::string& reason) {
    std::fprintf(stderr, "%s cannot start. %s\n", title.c_str(), reason.c_str());
    return EXIT_FAILURE;
}

std::string MissingOrDamaged(const std::string& archive) {
    return Format("The archive {} is missing or damaged.", archive);
}

}  // namespace

int RunApplication(const std::string& title, const std::function<void()>& boot) {
    HeapPages::Prepare();
    CodePages::Prepare();
    if (const auto missing = Assets::MountAll()) return Refuse(title, MissingOrDamaged(*missing));
    // Opening the window sets the software renderer's variables in the environment, which no other thread may read
    // meanwhile: the check of every entry reads the time zone's through the zip reader. So the window comes first.
    try {
        AppWindow::Open(title);
    } catch (const GraphicsError& error) {
        return Refuse(title, error.what());
    }
    // Behind the first frames, which read the entries that they need through the same check.
    Assets::CheckEveryEntryBehind();

    AudioDevice::Open();

    boot();
    FramePacer pacer;
    FrameTimes frameTimes;
    std::optional<std::string> damaged;
    while (!Engine::QuitRequested() && !damaged) {
        const float frameLength = pacer.WaitForFrame();
        if (const auto summary = frameTimes.Count(Clock::now())) Log::Info("{}", *summary);
        AppWindow::PumpEvents();
        Engine::RunFrame(frameLength);
        damaged = Assets::Damaged();
    }
    Engine::AnnounceQuit();
    AudioDevice::Close();
    AppWindow::Close();
    return damaged ? Refuse(title, MissingOrDamaged(*damaged)) : EXIT_SUCCESS;
}
