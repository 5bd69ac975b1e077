#pragma once

#include "engine/base/vector.h"

// The surface that frames are drawn on, with or without a window. Screen positions are pixels from the bottom left.
class Screen {
public:
    static int Width() { return width; }
    static int Height() { return height; }
    static Vec2 Size() { return {static_cast<float>(width), static_cast<float>(height)}; }
    // The window keeps this up to date. Without one, it is for tools and tests to choose.
    static void SetSize(int newWidth, int newHeight);

    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

private:
    static inline int width = defaultWidth;
    static inline int height = defaultHeight;
};
