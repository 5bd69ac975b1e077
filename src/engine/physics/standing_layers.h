#pragma once

#include <cstdint>

#include "engine/scene/layer.h"

struct Vec2;

// Whether a line is clear of the colliders on some layers, as Physics::LineIsClear answers, for the many lines asked
// of the same few sets of layers in a fight: the enemies' sight lines and the links of their searches for a way. Once
// a set's colliders have stood still for a while, as a floor's walls do, its lines are answered from a picture of them
// filed by cells (StillLayers), which reads the few cells under a line where the physics world walks a tree for each
// layer and group; a set that keeps changing is asked of the physics world, as a picture filed anew at each change
// would cost more than it spares.
namespace StandingLayers {

// `changes` is Physics::Changes(layers) as it stands.
bool LineIsClear(Vec2 from, Vec2 to, LayerMask layers, uint64_t changes);

}  // namespace StandingLayers
