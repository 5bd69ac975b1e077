#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"

union SDL_Event;

struct Resolution {
    int width = 0;
    int height = 0;

    auto operator<=>(const Resolution&) const = default;
};

// The game's window. Its settings can be changed and read back with no window open, so menus behave the same in tests.
// Its size is `Screen`'s.
class AppWindow {
public:
    // Throws GraphicsError when there is no display or no OpenGL ES 3.
    static void Open(const std::string& title);
    static void Close();
    static bool IsOpen();

    // The sizes that the display offers, smallest first. Never empty.
    static std::vector<Resolution> Resolutions();
    // The size of the window. Full screen always fills the display at its own resolution.
    static void SetResolution(Resolution resolution, bool fullScreen);
    static bool FullScreen();
    static void SetFullScreen(bool fullScreen);

    static bool VSync();
    static void SetVSync(bool on);
    // The cap on frames a second, with or without vertical sync.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);

    static bool CursorVisible();
    static void SetCursorVisible(bool visible);
    static bool HasFocus();

    // Handles what the system has sent since the last call, and passes it on through `eventReceived`. Showing each
    // frame needs no call: it is part of the frame.
    static void PumpEvents();

    static inline Event<const SDL_Event&> eventReceived;
    static inline Event<bool> focusChanged;
};
