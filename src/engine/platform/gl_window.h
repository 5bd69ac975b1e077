#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/render/render_frame.h"

class GlDevice;
struct SDL_Window;
class Texture;

// A system window with a current OpenGL ES 3 context and the device that draws on it. A process has at most one.
class GlWindow {
public:
    // These throw GraphicsError when the machine cannot provide one.
    static GlWindow& OpenVisible(const std::string& title, int width, int height);
    // The open window, or else an unseen one that needs no display.
    static GlWindow& Any();
    static void Close();

    SDL_Window* Handle() const { return window; }
    // Draws the scene as it is now and shows it.
    void Present();
    void Capture(Texture& picture);

private:
    GlWindow(const char* driver, const std::string& title, int width, int height, unsigned flags);
    ~GlWindow();
    void Release();
    [[noreturn]] void Fail(const char* what);

    static inline GlWindow* current = nullptr;

    bool unseen;  // Made for pictures alone, on a driver that needs no display.
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<GlDevice> device;
    RenderFrame frame;
    // The libraries' code that holds the file's bytes is let go of once the device has drawn each program, and again
    // once the pictures of a new scene have stood for a while, since their first draws may have built programs for
    // new states: what runs again is read back from the system's cache of the file.
    bool letGoPending = true;
    int framesWithoutNewPictures = 0;
    std::future<void> lettingGo;
};
