#pragma once

#include <cmath>

#include "engine/base/vector.h"

// Where a flat thing lies: the images of its local origin and of its unit axes.
struct FlatPose {
    Vec2 origin{0, 0};
    Vec2 right{1, 0};
    Vec2 up{0, 1};

    Vec2 Apply(Vec2 local) const {
        return {origin.x + right.x * local.x + up.x * local.y, origin.y + right.y * local.x + up.y * local.y};
    }
    // The smallest upright rectangle around the placed one. Inline, as every tile at the edge of a view asks it.
    Rect Apply(const Rect& local) const {
        const Vec2 size{std::abs(right.x * local.width) + std::abs(up.x * local.height),
                        std::abs(right.y * local.width) + std::abs(up.y * local.height)};
        return Rect::FromCenter(Apply(local.Center()), size);
    }
};
