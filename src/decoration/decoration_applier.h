#pragma once

#include "engine/scene/component.h"

class Decoration;
class Fields;
class Room;
class SceneObject;
class TileGrid;
template <class Key, class Value>
class OrderedMap;

// Sits on a prop that is placed by hand, and names a decoration. When the floor is generated, that decoration's marks
// and tiles are written to the grid under the prop, so that path finding and other decorations know of it.
//
//     DecorationApplier: {decorationToApply: ObstacleNoTestDeco2x2, decorationOffsetX: 1, decorationOffsetY: 2}
class DecorationApplier : public Component {
public:
    // One instance for each key, apart from the decorators' own.
    static const OrderedMap<std::string, std::shared_ptr<Decoration>>& Decorations();
    // All under the object at which the grid's corner lies, except those that the generator made.
    static void ApplyAllDecorations(SceneObject& parentTrans, const TileGrid& tileGrid, const Room* room = nullptr);

    void Bind(Fields& f) override;
    void Apply(SceneObject& worldTransform, const TileGrid& worldTileGrid, const Room* room = nullptr);

    std::string decorationToApply;
    // How far right of, and below, the decoration's own spawning point this object stands.
    int decorationOffsetX = 0, decorationOffsetY = 0;
};
