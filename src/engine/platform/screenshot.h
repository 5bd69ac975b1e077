#pragma once

#include <memory>
#include <string>

class Texture;

// Pictures of the scene as it is now, at the screen's size. They need neither a window nor a display.
class Screenshot {
public:
    // Throws GraphicsError on a machine without OpenGL ES 3.
    static std::unique_ptr<Texture> Take();
    // Writes a PNG file. A failure is logged as an error.
    static bool Save(const std::string& file);
};
