#pragma once

#include "engine/scene/layer.h"

// Which layers make contact, from Data/Layers. Without that file they all do.
class LayerMatrix {
public:
    static LayerMask Meeting(Layer layer);
};
