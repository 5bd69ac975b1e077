/*
 * Holds the drawing surface's size, at least one pixel each way.
 */
#include "engine/render/screen.h"

#include <algorithm>

void Screen::SetSize(int newWidth, int newHeight) {
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
}
