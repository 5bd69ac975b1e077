#pragma once

#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"

class GraphicGroup;

// A part of the interface at the screen's edge that gives way to a teleporter or exit of the view standing behind it,
// or about to pass behind it, as the portals of a won exit room that the players walk towards from beyond the screen's
// right edge, where the pause button, the corner map and the touch button leave no way round: it fades out whole,
// quickly, and comes back as quickly once none has stood near it for a moment, so that one passing on by does not make
// it flicker. Its groups fade by their tint, so that the camera still reckons the part where it stands and keeps the
// ways and the players clear of it as before. The corner map gives way likewise, in its own way.
class GivesWay : public Component {
public:
    // How long a part takes to fade out whole or back in, and how long it waits once the ways are clear; real seconds.
    static constexpr float fadeSeconds = 0.1f, comeBackAfter = 0.5f;

    // Where each way was drawn in the last frame, so that one coming is seen before it arrives.
    using WaysSeen = std::vector<std::pair<const SceneObject*, Vec2>>;
    // Whether a teleporter or exit of the main view stands over `area`, in screen pixels, or will within the fade and a
    // frame more, moving on as it moved on the screen since the last frame; a pixel of rounding is clear. `seen`
    // carries from frame to frame.
    static bool WayComes(const Rect& area, WaysSeen& seen);
    // How much of a part shows a frame later: fading out while a way comes, and back in once none has for a while.
    // `clearFor`, the real seconds since one last came, carries from frame to frame.
    static float Eased(float opacity, bool wayComes, float& clearFor);
    // What the interface shows at the screen's edges, as `ClearOfHud::EdgeBoxes`, less the parts that have faded out
    // whole to let a way show.
    static std::vector<Rect> ShownEdgeBoxes();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    float Opacity() const { return opacity; }

private:
    void ShowAt(float shown);

    static inline std::vector<GivesWay*> parts;  // those enabled

    std::vector<Ref<GraphicGroup>> groups;
    float opacity = 1, clearFor = comeBackAfter;
    WaysSeen seen;
};
