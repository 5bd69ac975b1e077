#include "engine/platform/gl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/code_pages.h"
#include "engine/base/strings.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/graphics_error.h"
#include "engine/render/render_frame.h"
#include "engine/scene/scene_object.h"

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
// each core. Its work comes in a few passes over a small canvas, a few dozen tiles each, and past four threads the
// rest mostly wake to wait: with fifteen, the crowded fight took a tenth more processor time a frame than with four,
// and each frame as long by the clock. A player's own choice stands. Other drivers read nothing of it.
void ChooseSoftwareRendererThreads() {
    constexpr unsigned mostThreads = 4;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, mostThreads);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

// With no display, SDL quietly falls back on drivers that show nothing.
bool FellBackOnUnseenDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return !SDL_GetHint(SDL_HINT_VIDEODRIVER) && (driver == offscreenDriver || driver == "dummy");
}

}  // namespace

GlWindow::GlWindow(const char* driver, const std::string& title, int width, int height, unsigned flags)
    : unseen(driver != nullptr), loadedBefore(CodePages::Loaded()) {
    if (driver) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        // Nobody pumps the events of an unseen window, so SDL must not turn signals into them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else {
        // An unseen window opened before leaves its choices behind; a visible one is made as the system chooses.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    }
    ChooseSoftwareRendererThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display to open a window on");
    if (FellBackOnUnseenDriver()) {
        SDL_SetError("no window system is running");
        Fail("There is no display to open a window on");
    }

    RequestGles3();
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags | SDL_WINDOW_OPENGL);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) Fail("The game needs OpenGL ES 3.0, which this machine's graphics driver does not offer");
    device = std::make_unique<GlDevice>();
}

GlWindow::~GlWindow() { Release(); }

void GlWindow::Release() {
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
    // The driver's compiler has then built what it builds, and what loading it and building read is not read again.
    if (!driverLetGo && device->WarmedUp()) {
        driverLetGo = true;
        CodePages::LetGoOfLoadedSince(loadedBefore);
        std::vector<std::string>().swap(loadedBefore);
    }
}

void GlWindow::Capture(Texture& picture) {
    frame.Build();
    device->Capture(frame, picture);
}
