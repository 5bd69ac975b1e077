#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/render/draw_list.h"
#include "engine/render/queue_sort.h"
#include "engine/scene/layer.h"

class Camera;
class Renderer;
class SortingLayerId;

// What one camera contributes to a frame.
struct CameraPass {
    Rect viewport;  // Screen pixels.
    Rect view;      // The world behind the viewport.
    Color clearColor;

    // The world that the light map and the canvas cover: the view, grown to whole pixels of the art.
    Rect area;
    int lightMapWidth = 0;
    int lightMapHeight = 0;
    Color ambient;
    float vignette = 0;

    // Above 0, the world is drawn on a canvas with this many pixels for each pixel of the art, which is then stretched
    // over the viewport. That keeps the art's pixels even when they do not come to a whole number of screen pixels.
    int canvasScale = 0;
    float blurRadius = 0;  // In units.

    DrawList::Section lights;  // Quads whose texels run from -1 to 1 across the light.
    DrawList::Section masks;
    DrawList::Section world;
    DrawList::Section fine;  // Straight to the screen, after the canvas.
};

// Everything that is to be drawn, culled, sorted and batched, with no graphics device involved. Keep one and rebuild
// it: it holds on to its memory.
class RenderFrame {
public:
    // Collects the scene as it is now, for a screen of the current size.
    void Build();

    // Above 0 while a frame is being built, and different for each. Nothing that renderers draw from changes in that
    // time, so what a renderer's Bounds works out may be kept for its Draw.
    static uint32_t FrameBeingBuilt() { return frameBeingBuilt; }

    // Where the renderers that give way fade in the frames to come, until others are given.
    static void SetClearings(std::vector<DrawList::Clearing> given) { clearings = std::move(given); }

    const DrawList& List() const { return list; }
    const std::vector<CameraPass>& Passes() const { return passes; }
    DrawList::Section Overlay() const { return overlay; }

private:
    static inline uint32_t frameBeingBuilt = 0;
    static inline std::vector<DrawList::Clearing> clearings;
    static inline uint32_t framesBuilt = 0;

    struct Entry {
        uint64_t order;  // Fineness, sorting layer and sorting order.
        uint64_t depth;  // Greater z first, then age: one number, which orders as the two would.
        Renderer* renderer;
        uint32_t place;  // Where the renderer stood among all that the last frame to draw it queued.
        Layer layer;     // Its object's, which the cameras cull by: it fills the room that the place leaves.
    };
    // A light that shines, with what every camera asks of it.
    struct Shining {
        Rect reach;
        Color strength;
        Layer layer;
        bool global;
    };
    // A renderer of the world, with what every camera asks of it: where it is, whether the camera sees its layer, and
    // its place in the queue, worked out while the renderer is at hand.
    struct Candidate {
        Rect bounds;
        Entry entry;
    };

    // Sorts the restless renderers into those of the world, by their objects' layers, and those of the screen, once for
    // all cameras.
    void GatherRenderers();
    bool LayerIsFine(SortingLayerId layer);
    // The lights that shine, once for all cameras.
    void GatherLights();
    void AddPass(const Camera& camera);
    void AddLights(CameraPass& pass, LayerMask layerMask);
    void AddMasks(CameraPass& pass, LayerMask layerMask);
    void AddRenderers(CameraPass& pass, const Camera& camera);
    void AddOverlay();
    static Entry QueueEntry(Renderer& renderer, bool fine);
    void Enqueue(Renderer& renderer, bool fine) { queue.push_back(QueueEntry(renderer, fine)); }
    void SortQueue();
    DrawList::Section DrawSection(std::span<const Entry> entries, const Rect& view, float pixelsPerUnit);

    DrawList list;
    // The places given to the renderers drawn so far in the frame being built.
    uint32_t placesGiven = 0;
    std::vector<CameraPass> passes;
    DrawList::Section overlay;
    std::vector<Entry> queue;
    std::vector<Renderer*> run;  // Those being drawn together.
    QueueSort<Entry> queueSort;
    std::vector<Shining> lights;
    // The renderers of the world on each object layer, so that a camera passes over the layers that it does not see.
    std::array<std::vector<Candidate>, Layer::MaxCount> worldRenderers;
    LayerMask worldLayers;  // Those that have any.
    // Whether each sorting layer met is fine, by its rank: a crowd's renderers come from a few layers in no order, and
    // the layers never change.
    struct KnownLayer {
        int rank = std::numeric_limits<int>::min();
        bool fine = false;
    };
    std::array<KnownLayer, 16> knownLayers;
    std::vector<Renderer*> screenRenderers;
    std::vector<Renderer*> settled;
    std::vector<const Camera*> cameras;
};
