/*
 * Draws the current scene into a texture of the screen's size, on whichever window GlWindow::Any
 * provides, and optionally writes it to a file.
 */
#include "engine/platform/screenshot.h"

#include "engine/base/log.h"
#include "engine/platform/gl_window.h"
#include "engine/render/graphics_error.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

std::unique_ptr<Texture> Screenshot::Take() {
    auto picture = std::make_unique<Texture>(Screen::Width(), Screen::Height());
    GlWindow::Any().Capture(*picture);
    return picture;
}

bool Screenshot::Save(const std::string& file) {
    try {
        // The picture lives only for this statement; a failed write falls through to the log.
        if (Take()->SavePng(file)) return true;
        Log::Error("Could not write the screenshot {}", file);
    } catch (const GraphicsError& error) {
        Log::Error("{}", error.what());
    }
    return false;
}
