#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/layer.h"

class Renderer;
class SceneObject;

// Where the enabled renderers are kept between frames, so that a frame need not ask every renderer of a floor where it
// is. Most are asked in each frame: those whose bounds can change with nothing said, as particles' and the interface's
// do, and those that move or change. A renderer that tells of every change to its bounds, and has not moved or changed
// for a while, settles: it is filed by its object's layer and its bounds in a grid over the world, a camera finds it
// there by layer and place, and anywhere off the screen it costs nothing. Its next change makes it restless again.
class RendererIndex {
public:
    // What the index keeps in each renderer.
    struct Entry {
        enum class Group : uint8_t { None, Asked, Moving, Settled };
        Group group = Group::None;
        Layer layer;  // As filed, while settled.
        union {
            uint32_t quietSince = 0;  // While restless: the frame since which it has not changed.
            uint32_t lastSearch;      // While settled: the last search of the grid that found it.
        };
        uint32_t slot = 0;  // In the list of its group.
        Rect bounds;        // As filed, while settled.
    };

    // A restless renderer beside its object, which stays the same for the renderer's life: a walk over a crowd asks
    // for both, and for the object's parent, without waiting for the renderer first.
    struct Restless {
        Renderer* renderer;
        const SceneObject* object;
    };

    static void Join(Renderer& renderer);
    static void Leave(Renderer& renderer);
    // Its bounds may have changed.
    static void Disturb(Renderer& renderer);

    // Once in each frame, before the restless are walked.
    static void NextFrame();
    // Files a moving renderer by place if it has been quiet for long enough, its pose follows no physics step and its
    // bounds fit the grid, and then says so. It leaves the moving, and the last of them takes its slot, so a walk of
    // the moving that asks each of them goes from their end.
    static bool Settles(Renderer& renderer);

    // The renderers to be asked for their bounds in each frame, in no particular order: those that never settle, and
    // those that have not settled yet.
    static const std::vector<Restless>& Asked();
    static const std::vector<Restless>& Moving();
    // Adds each settled renderer on one of the layers whose bounds overlap the area, once.
    static void FindSettled(const Rect& area, LayerMask layers, std::vector<Renderer*>& found);
    static size_t SettledCount();

private:
    // The cells that a settled renderer is filed in follow from its bounds.
    struct Cells {
        int minX, minY, maxX, maxY;
    };
    static bool Fits(const Rect& bounds, Cells& cells);
    static void Unsettle(Renderer& renderer);
    static void File(Renderer& renderer, const Rect& bounds, const Cells& cells);
};
