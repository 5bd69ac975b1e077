#pragma once

#include <span>
#include <vector>

#include "engine/scene/scene_object.h"

// A card in the world, such as a store stand's, that moves out from under the interface at the foot of the screen: the
// bar of arcana slots and the on-screen stick and buttons. Where it would lie under any of them it moves up or aside,
// by as little as clears them all, within its reach; where nothing within reach clears them, it stays.
// Its statics say where the interface of play lies at the screen's edges, which the camera keeps the players clear of.
class ClearOfHud : public Component {
public:
    struct Disc {
        Vec2 center;
        float radius = 0;
    };

    void Bind(Fields& f) override { f("reach", reach)("margin", margin); }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The least move, in screen pixels, that takes `card` off every box and disc while it stays on `screen`: upward by
    // up to `reach.y`, and sideways by up to `reach.x`. Zero if it is clear already or if no such move clears it.
    static Vec2 Nudge(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs, const Rect& screen,
                      Vec2 reach);

    // What the interface of play shows along the screen's edges, in screen pixels: the bar of arcana slots, the
    // players' panels, the bosses' bars and the corner buttons; and the on-screen stick and buttons.
    static std::vector<Rect> EdgeBoxes();
    static std::vector<Disc> OnScreenControls();
    // The least move, in screen pixels, that keeps `body` on `screen` and off what stands in its column: up off what
    // lies below the middle of the screen, down off what hangs above it. Where the gap is too narrow for both, up.
    static Vec2 KeepClear(const Rect& body, std::span<const Rect> boxes, std::span<const Disc> discs,
                          const Rect& screen);

    Vec2 reach{24, 16};  // In the card's own units.
    float margin = 2;    // Kept between the card and what it clears, likewise.

private:
    Vec2 home;
};
