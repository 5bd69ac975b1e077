#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "ui/hud/clear_of_hud.h"

class Camera;
class StoreItem;

// On the main camera. While a shopper of this device stands among a store's stands, the view moves by as little as
// takes every stand of that store, its price tag, a character's name plate over them, that character and the shopper
// out from under the interface: the bars and buttons at the screen's edges, the map in the corner and the on-screen
// stick and buttons. So a store reads at a glance on a small touch screen too. Where nothing within reach clears them
// all, it clears as many of the stands nearest the shoppers as it can; where not even one, the view stays on them.
class StoreView : public Component {
public:
    void Bind(Fields& f) override { f("reach", reach)("nearness", nearness)("rate", rate); }

    // How far from the point that it frames the camera should stand, in units; it eases there.
    Vec2 Framing(Vec2 framing);

    // The stands of the store that a shopper at one of `shoppers` is at: those within `nearness` of a shopper, and
    // every stand beside one of them.
    static std::vector<StoreItem*> StoreAround(std::span<const Vec2> shoppers, float nearness);
    // The stands of the store that a shopper of this device is at, which the view frames.
    std::vector<StoreItem*> Shopped() const;
    // What a stand shows in the world, in units: its pedestal and wares, the word above it and its price tag.
    static std::optional<Rect> ShownArea(const StoreItem& stand);

private:
    // What the store's stands are kept clear of in one frame, and how far the view may move for them, in pixels.
    struct Clearing {
        const Camera& camera;
        std::vector<Rect> boxes;
        std::vector<ClearOfHud::Disc> discs;
        Rect screen;
        Vec2 shift;  // From where the camera stands to the point that it frames.
        Vec2 reach;
        float nearness;  // From a stand's foot, in units, for a shopper at it.
        // The teleporters and exits that lie wholly off the screen with the camera at the point that it frames: a move
        // that would bring one half into view, as a portal back half off a corner below the row, goes only as far as
        // leaves it off.
        std::vector<Rect> waysBeyond;

        // The move of the view, in pixels, that clears those stands, the shoppers at them and a plate among them;
        // none where nothing within reach does.
        std::optional<Vec2> Of(std::span<StoreItem* const> stands, std::span<const Vec2> shoppers) const;
        // Of `move`, as much as leaves each of the ways beyond the screen there.
        Vec2 KeptOffWays(Vec2 move) const;
    };

    // The move, in units, that clears the store and its shoppers with the camera at `framing`.
    Vec2 Clearance(Vec2 framing) const;

    Vec2 reach{9, 3};       // How far the view may move, in units: sideways, and down to lift the store.
    float nearness = 3.5f;  // From a stand's foot, in units.
    float rate = 4;         // A share of the way each second.
    Vec2 offset;
};
