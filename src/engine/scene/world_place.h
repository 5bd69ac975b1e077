#pragma once

#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

// Where an object stands, as its Position gives it to the bit, but worked out from its parent's matrix without working
// out and keeping its own: for what reads an object's place alone, as a light's bounds or a stream's emitter between
// its births, where nothing reads its matrix before it moves again. Left stale, the object is passed over by its
// parent's next move. The parent is taken from the object's own pointer, without asking the table of the living: an
// object that is read so is not being destroyed, and its parent, which would take it along, lives as long.
inline Vec2 PlaceWithoutMatrix(const SceneObject& object) {
    const auto* parent = static_cast<const SceneObject*>(object.ParentAddress());
    return parent ? parent->WorldMatrix().Point(object.LocalPosition3()).XY() : object.LocalPosition();
}
