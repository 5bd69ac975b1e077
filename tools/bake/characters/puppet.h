#pragma once

#include "bake/characters/figure.h"
#include "bake/paint/image.h"

namespace bake {

struct Keyframe;

// One finished frame, and where things that follow the body belong in it, in pixels from the pivot, y downward.
struct PosedFrame {
    Sprite sprite;
    Point head, main, off;
};

// Poses a figure, seen from one side. The keyframe's time sets the ripple of cloth.
PosedFrame DrawFigure(const Figure& figure, const Keyframe& keyframe, View view);

}  // namespace bake
