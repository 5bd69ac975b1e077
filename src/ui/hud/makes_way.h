#pragma once

#include <optional>
#include <vector>

#include "engine/scene/scene_object.h"

class GraphicGroup;

// A part of the interface at the screen's foot, as the bar of arcana slots and its gear and map entries, that fades
// out whole while a teleporter or exit passes under it, so that the way stays in sight as it crosses the bar's band:
// one that comes up from the foot of the screen in the bar's column crosses it in a few frames at a rush however the
// camera goes. It fades quickly as a way heads in at a rush, at once where one meets it, and comes back once none
// has met it or headed in for a moment, more slowly, so that it does not blink as a way comes and goes.
// The camera keeps clear of its place all the while (`ClearOfHud::Reckoned::asKept`), as of the part itself, so that
// its moves are the same whether the part shows or not and the part comes back over nobody.
class MakesWay : public Component {
public:
    void Awake() override;
    void LateUpdate() override;

    // How much of the part shows, from 0 to 1.
    float Shown() const;

    // How long it takes to fade out and to come back, and how long it waits after the last way that met it or headed
    // in, in real seconds.
    static constexpr float fadeOutSeconds = 0.06f, fadeInSeconds = 0.25f, waitSeconds = 0.3f;
    // How many frames ahead it looks along the path of a way that crosses the screen at least this fast, in units of a
    // view of the camera's own size a second: half as fast again as the camera pans, and about two thirds of its rush.
    static constexpr int framesAhead = 5;
    static constexpr float leastSpeed = 24;

private:
    // Where a way was drawn in the last frame, in screen pixels.
    struct Seen {
        Ref<SceneObject> way;
        Rect drawn;
    };

    Ref<GraphicGroup> group;
    std::vector<Seen> seen;
    float sinceWay = waitSeconds;
};
