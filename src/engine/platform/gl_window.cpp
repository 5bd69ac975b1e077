#include "engine/platform/gl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/base/code_pages.h"
#include "engine/base/heap_pages.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/graphics_error.h"
#include "engine/render/render_frame.h"

namespace {

constexpr const char* offscreenDriver = "offscreen";

void RequestGles3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// A machine without a graphics card draws with the system's software renderer, which by default starts a thread for
// each core. Each thread wakes for every pass and sets up every draw over its tiles, so threads beyond what the pixels
// need cost processor time and save nothing by the clock: the crowded fight at 1280x720 took 23.2 ms of processor time
// a frame with four and 21.8 with two, each thread of the two running some 9 ms of a frame, so two keep a screen of 1.3
// million pixels within a sixtieth of a second. One took 19.1 ms, but as long by the clock. The window may grow to the
// largest display, so that chooses too. A player's own choice stands. Other drivers read nothing of it.
void ChooseSoftwareRendererThreads(int width, int height) {
    constexpr int64_t pixelsEachThread = 650'000;
    constexpr int64_t fewestThreads = 2, mostThreads = 4;
    int64_t pixels = int64_t{width} * height;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0) pixels = std::max(pixels, int64_t{mode.w} * mode.h);
    }
    const auto hardware = static_cast<int64_t>(std::max(std::thread::hardware_concurrency(), 1u));
    const int64_t wanted = std::clamp((pixels + pixelsEachThread - 1) / pixelsEachThread, fewestThreads, mostThreads);
    // Setting a variable may move the environment, so no other thread of the game may be reading it now.
    setenv("LP_NUM_THREADS", std::to_string(std::min(wanted, hardware)).c_str(), 0);
}

// With no display, SDL quietly falls back on drivers that show nothing.
bool FellBackOnUnseenDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return !SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == offscreenDriver || driver == "dummy");
}

}  // namespace

GlWindow::GlWindow(const char* driver, const std::string& title, int width, int height, unsigned flags)
    : unseen(driver != nullptr) {
    if (driver) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        // Nobody pumps the events of an unseen window, so SDL must not turn signals into them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else {
        // An unseen window opened before leaves its choices behind; a visible one is made as the system chooses.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display to open a window on");
    if (FellBackOnUnseenDriver()) {
        SDL_SetError("no window system is running");
        Fail("There is no display to open a window on");
    }
    // Read when the driver opens its screen, with the first window.
    ChooseSoftwareRendererThreads(width, height);

    RequestGles3();
    // The driver's tables for the context and for each program that the device builds are mostly never written.
    const HeapPages::OnSmallPages driversTables;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags | SDL_WINDOW_OPENGL);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) Fail("The game needs OpenGL ES 3.0, which this machine's graphics driver does not offer");
    device = std::make_unique<GlDevice>();
}

GlWindow::~GlWindow() { Release(); }

void GlWindow::Release() {
    if (lettingGo.valid()) lettingGo.wait();
    device.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::Fail(const char* what) {
    const std::string message = fmt::format("{} ({}).", what, SDL_GetError());
    Release();
    throw GraphicsError(message);
}

GlWindow& GlWindow::OpenVisible(const std::string& title, int width, int height) {
    // The unseen window that pictures were taken in cannot be shown, and is only as large as a picture: it gives way.
    if (current && current->unseen) Close();
    if (!current)
        current = new GlWindow(nullptr, title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return *current;
}

GlWindow& GlWindow::Any() {
    if (!current) current = new GlWindow(offscreenDriver, "", 1, 1, SDL_WINDOW_HIDDEN);
    return *current;
}

void GlWindow::Close() {
    delete current;
    current = nullptr;
}

void GlWindow::Present() {
    frame.Build();
    device->Draw(frame);
    SDL_GL_SwapWindow(window);
    // The driver's compiler has then built what it builds, and what loading it and building read is not read again
    // until a program is built for a state not drawn in before, as the first draws of a new scene's pictures may
    // need. What every library read as the game started, and ran once, is not read again either. Reading the
    // process's mappings takes milliseconds, so a thread of its own does it.
    constexpr int quietFrames = 120;
    if (device->TookNewPictures()) {
        letGoPending = true;
        framesWithoutNewPictures = 0;
    } else if (letGoPending && device->WarmedUp() && ++framesWithoutNewPictures >= quietFrames &&
               (!lettingGo.valid() || lettingGo.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        letGoPending = false;
        const auto letGo = [] { CodePages::LetGoOfLoadedSince({}); };
        try {
            lettingGo = std::async(std::launch::async, letGo);
        } catch (const std::system_error&) {
            letGo();
        }
    }
}

void GlWindow::Capture(Texture& picture) {
    frame.Build();
    device->Capture(frame, picture);
}
