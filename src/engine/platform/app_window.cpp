/*
 * Keeps the window's settings in one `state` and applies them to SDL whenever a window is open.
 * With none open the setters only record, and Open later runs the recorded values through the same
 * setters. PumpEvents drains SDL's queue, passing events to listeners and turning size and focus
 * changes into calls to Screen and Engine. Presenting is hooked into the Draw phase.
 */
#include "engine/platform/app_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/platform/gl_window.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"

namespace {

constexpr Resolution smallest{426, 240};
constexpr Resolution commonSizes[] = {{854, 480},  {1024, 768},  {1280, 720},  {1366, 768},
                                      {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
constexpr Resolution assumedDisplay{1920, 1080};

struct State {
    // Null while no window is open. NativeWindow reads through it, so callers check it first.
    GlWindow* open = nullptr;
    bool fullScreen = false;
    bool vSync = true;
    bool cursorVisible = true;
    bool focused = true;
    int frameRate = 60;
};

State state;

SDL_Window* NativeWindow() { return state.open->Handle(); }

void ReadSize() {
    Resolution size;
    SDL_GL_GetDrawableSize(NativeWindow(), &size.width, &size.height);
    // One change can arrive twice, from SetFullScreen directly and then as SDL's event; the second
    // ends here.
    if (size.width == Screen::Width() && size.height == Screen::Height()) return;
    Screen::SetSize(size.width, size.height);
    Log::Info("The window is {} x {}", size.width, size.height);
}

Resolution DisplaySize() {
    SDL_DisplayMode mode;
    // When SDL cannot tell the display, its mode is left unset, so the assumed size stands in, as
    // it does with no window.
    if (!state.open || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(NativeWindow()), &mode) != 0) {
        return assumedDisplay;
    }
    return {mode.w, mode.h};
}

void SetFocus(bool focused) {
    if (state.focused == focused) return;
    // Set before the listeners run, so HasFocus already gives them the new value.
    state.focused = focused;
    Log::Info("The window {} the focus", focused ? "has" : "lost");
    AppWindow::focusChanged(focused);
    Engine::AnnounceFocus(focused);
}

bool IsFullScreenShortcut(const SDL_Event& event) {
    // The type is tested first, as `key` is only meaningful in a keyboard event.
    if (event.type != SDL_KEYDOWN || !(event.key.keysym.mod & KMOD_ALT)) return false;
    return event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER;
}

void HandleEvent(const SDL_Event& event) {
    // The shortcut goes no further, or its Enter would also confirm something.
    if (IsFullScreenShortcut(event)) {
        // Holding the keys down sends repeats, which would flip the mode back and forth.
        if (!event.key.repeat) AppWindow::SetFullScreen(!state.fullScreen);
        return;
    }
    // Listeners come before the window's own handling, so on a size change they may still see the
    // old size in Screen.
    AppWindow::eventReceived(event);
    if (event.type == SDL_QUIT) Engine::RequestQuit();
    if (event.type != SDL_WINDOWEVENT) return;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadSize();
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
}

void PresentFrame() {
    // A minimized window shows nothing, so its frames are not presented.
    if (state.open && !(SDL_GetWindowFlags(NativeWindow()) & SDL_WINDOW_MINIMIZED)) state.open->Present();
}

}  // namespace

ENGINE_HOOK(Phase::Draw, 0, PresentFrame);

void AppWindow::Open(const std::string& title) {
    state.open = &GlWindow::OpenVisible(title, Screen::Width(), Screen::Height());
    SDL_SetWindowMinimumSize(NativeWindow(), smallest.width, smallest.height);
    // The setters reach SDL only once `state.open` is set, so they follow it. This one also reads
    // back the size that the window really got.
    SetFullScreen(state.fullScreen);
    SetVSync(state.vSync);
    SetCursorVisible(state.cursorVisible);
}

void AppWindow::Close() {
    state.open = nullptr;
    GlWindow::Close();
}

bool AppWindow::IsOpen() { return state.open != nullptr; }

std::vector<Resolution> AppWindow::Resolutions() {
    const Resolution display = DisplaySize();
    std::vector<Resolution> sizes;
    for (const Resolution size : commonSizes) {
        // On a 1366 x 768 display this keeps 854 x 480, 1024 x 768 and 1280 x 720. The display's
        // own size is passed over here and added last, so it appears once.
        if (size.width <= display.width && size.height <= display.height && size != display) sizes.push_back(size);
    }
    sizes.push_back(display);
    return sizes;
}

void AppWindow::SetResolution(Resolution resolution, bool fullScreen) {
    if (state.open) {
        // Full screen is left first, so that the new size and position apply to an ordinary
        // window.
        SetFullScreen(false);
        SDL_SetWindowSize(NativeWindow(), resolution.width, resolution.height);
        SDL_SetWindowPosition(NativeWindow(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        // With no window, Screen holds the size until Open creates the window with it.
        Screen::SetSize(resolution.width, resolution.height);
    }
    // Called even when the window stays windowed, as it brings Screen up to date with the new
    // size.
    SetFullScreen(fullScreen);
}

bool AppWindow::FullScreen() { return state.fullScreen; }

void AppWindow::SetFullScreen(bool fullScreen) {
    // If SDL refuses, the recorded mode stays as it was, so FullScreen keeps matching the window.
    if (state.open && SDL_SetWindowFullscreen(NativeWindow(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    if (state.open && state.fullScreen != fullScreen) Log::Info("Full screen {}", fullScreen ? "on" : "off");
    state.fullScreen = fullScreen;
    if (state.open) ReadSize();
}

bool AppWindow::VSync() { return state.vSync; }

void AppWindow::SetVSync(bool on) {
    state.vSync = on;
    if (state.open) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

int AppWindow::TargetFrameRate() { return state.frameRate; }

// The frame pacer divides 1 by this rate, so 0 or -5 becomes 1, a frame a second.
void AppWindow::SetTargetFrameRate(int rate) { state.frameRate = std::max(rate, 1); }

bool AppWindow::CursorVisible() { return state.cursorVisible; }

void AppWindow::SetCursorVisible(bool visible) {
    state.cursorVisible = visible;
    if (state.open) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool AppWindow::HasFocus() { return state.focused; }

// Whether the window is open is checked again before each event, as a listener may have closed it,
// and the remaining events then stay in the queue.
void AppWindow::PumpEvents() {
    SDL_Event event;
    while (state.open && SDL_PollEvent(&event)) HandleEvent(event);
}
