#pragma once

#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;

// Marks the child of an actor on which hats sit. Clips move it with the head.
class HeadPosition : public Component {
public:
    void Bind(Fields& f) override;

    // With `useOverrideX`, a hat faces by the sign of this x and not with the actor.
    Vec2 dirOverride;
    bool useOverrideX = false;
    bool flipX = false;
    bool forceFlipX = false;
};
