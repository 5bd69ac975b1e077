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
    void Bind(Fields& f) override { f("reach", reach)("drop", drop)("nearness", nearness)("rate", rate); }

    // How far from the point that it frames the camera should stand, in units; it eases there.
    Vec2 Framing(Vec2 framing);
    // What of the store that move clears, in world units, margin and all, which the camera keeps clear after the
    // players and the bosses and before the ways: none where it clears nothing.
    const std::optional<Rect>& Framed() const { return framed; }
    // What it is kept clear of, in screen pixels: the interface at the screen's edges, the corner map and its count of
    // foes, and the squares round the on-screen buttons.
    std::span<const Rect> FramedAgainst() const { return framedAgainst; }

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
        Rect screen;
        Vec2 shift;  // From where the camera stands to the point that it frames.
        Vec2 reach;
        float drop;
        float nearness;  // From a stand's foot, in units, for a shopper at it.
        // The teleporters and exits, as drawn with the camera at the point that it frames. The store's move leaves each
        // wholly in view or wholly out of it, as a portal back below a floor's row of arcana, rather than bring it
        // half into view at the screen's edge: the camera keeps the store clear before it keeps them.
        std::vector<Rect> ways;
        bool evenUnder = false;  // Those under the interface too.

        // The move of the store on the screen, in pixels, that clears those stands, the shoppers at them and a plate
        // among them, and what of the world that clears, margin and all; none where nothing within reach does.
        struct Clear {
            Vec2 move;
            Rect area;
        };
        std::optional<Clear> Of(std::span<StoreItem* const> stands, std::span<const Vec2> shoppers) const;
    };

    // The move, in units, that clears the store and its shoppers with the camera at `framing`; it notes what that
    // clears.
    Vec2 Clearance(Vec2 framing);

    Vec2 reach{9, 3};       // How far the view may move, in units: sideways, and down to lift the store.
    float drop = 3;         // And up, to bring it down from under what hangs from the screen's top.
    float nearness = 3.5f;  // From a stand's foot, in units.
    float rate = 4;         // A share of the way each second.
    Vec2 offset;
    std::optional<Rect> framed;
    std::vector<Rect> framedAgainst;
};
