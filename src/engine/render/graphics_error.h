#pragma once

#include <stdexcept>

// This machine cannot give us a window, or OpenGL ES 3. The message is meant for the player.
class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
