#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/vector.h"
#include "engine/render/flat_pose.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/renderer_index.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/component.h"

class DrawList;
class Fields;
class SceneObject;

// An object's world pose, flattened onto the plane.
FlatPose PoseOf(const SceneObject& object);

// The base of every component that draws. While enabled it is asked for its quads by each camera that sees it, in order
// of sorting layer, sorting order, depth (greater z first) and age. Subclasses that override OnEnable, OnDisable or
// Bind call the base's.
class Renderer : public Component, public LiveList<Renderer> {
public:
    enum class Surface {
        World,      // Seen through cameras, on the world's pixel grid.
        FineWorld,  // Seen through cameras, at the screen's resolution and above the gridded world. For text.
        Screen,     // In screen pixels, above all cameras.
        Nowhere,    // Nothing to draw in this frame: it is left out of the frame's queues, and asked again next frame.
    };

    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMoved() override;
    // The index files a settled renderer under its object's layer.
    void OnLayerChanged() override { BoundsChanged(); }

    const std::string& SortingLayer() const { return sortingLayer.Name(); }
    SortingLayerId SortingLayerKey() const { return sortingLayer; }
    // An unknown name means "Default".
    void SetSortingLayer(std::string_view name);
    void SetSortingLayer(SortingLayerId layer) { sortingLayer = layer; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    // Whether its quads fade within the frame's clearings (RenderFrame::SetClearings), as the effects of one side do
    // over a figure that must read through them.
    bool GivesWay() const { return material.givesWay; }
    void SetGivesWay(bool gives) { material.givesWay = gives; }

    // This renderer's own copy, to read and to change.
    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }
    // Replaces the copy and all its values; null gives the plain lit material.
    void SetMaterial(const Material* shared);

    virtual Surface DrawsOn() const { return Surface::World; }
    // A world rectangle around all that Draw would add. Not asked of screen renderers.
    virtual Rect Bounds() const = 0;
    // Adds quads. It must not create, enable or disable renderers.
    virtual void Draw(DrawList& list) = 0;
    // Renderers that follow each other in the queue on one sorting layer, and give the same drawer here, are drawn by
    // it in one call, which adds what their Draws would add one after another: a crowd's effects lie mostly in a row.
    using RunDrawer = void (*)(DrawList& list, std::span<Renderer* const> run);
    virtual RunDrawer DrawsInRuns() const { return nullptr; }

    // What Bounds gives may have changed, other than by a move of the object or one above it.
    void BoundsChanged() { RendererIndex::Disturb(*this); }

protected:
    // Takes it out of the index, or puts it back while it is enabled: for one that draws nothing for long stretches, as
    // a particle system between its particles' lives, which the index would otherwise ask in every frame. Out of it,
    // it is not drawn.
    void SetIndexed(bool indexed);
    // The object's pose as it is drawn. It is worked out again only once the object or one above it has moved, or
    // while the motion of the last physics step is being drawn, so a renderer that stands still pays nothing for it.
    const FlatPose& WorldPose() const { return poseIsStale || poseDrifts ? PoseNow() : pose; }
    // Changes whenever WorldPose is worked out again, so that what is worked out from the pose can be kept as long.
    uint32_t PoseVersion() const {
        WorldPose();
        return poseVersion;
    }
    // Both at once.
    const FlatPose& WorldPose(uint32_t& version) const {
        const FlatPose& now = WorldPose();
        version = poseVersion;
        return now;
    }

    // Whether every change to what Bounds gives comes with a move or a call of BoundsChanged. Such a renderer that
    // stays still is found by place, and costs nothing in the frames that do not see it.
    virtual bool SaysWhenBoundsChange() const { return false; }

private:
    friend class RenderFrame;
    friend class RendererIndex;

    static constexpr uint16_t unqueued = 0xffff;

    // While the pose follows the motion of the last physics step, which changes it in every frame.
    bool PoseDrifts() const { return poseDrifts; }
    // WorldPose where it may have to be worked out again.
    const FlatPose& PoseNow() const;

    // The fields lie by what reads them, a cache line each. With the component's own, the first holds what the queue
    // orders by; the second what working out the pose and the bounds reads and writes, and what the index notes of each
    // move; the material, which only drawing reads, follows. A renderer of a crowd is reached cold in every frame, in
    // each pass.
    SortingLayerId sortingLayer;
    int sortingOrder = 0;
    mutable FlatPose pose;
    mutable uint32_t poseVersion = 0;
    mutable uint32_t posedInFrame = 0;  // The frame being built that a drifting pose was worked out for.
    mutable bool poseIsStale = true, poseDrifts = false;
    // Where it stood among all that the last frame that drew it queued, the cameras' and the overlay's: the next sort
    // starts from that order. It fills the room that the switches leave on their line.
    uint16_t queuePlace = unqueued;
    RendererIndex::Entry indexEntry;

protected:
    Material material;
};

// A field of a renderer on which its bounds depend. It reads as its value, and tells the renderer when it is given
// another. It holds nothing but the value: `holder` finds the renderer from the field's address, so that a renderer's
// fields of this kind take no more room than their values.
template <class T, Renderer& (*holder)(const void* field)>
class BoundsField {
public:
    explicit BoundsField(T value) : value(value) {}
    BoundsField(const BoundsField&) = delete;
    BoundsField& operator=(const BoundsField& other) { return *this = other.value; }
    BoundsField& operator=(T given) {
        if (given != value) {
            value = given;
            holder(this).BoundsChanged();
        }
        return *this;
    }

    operator T() const { return value; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return value;
    }
    // For Bind, whose writes the renderer hears of through OnFieldsSet.
    T& Bound() { return value; }

private:
    T value;
};
