#pragma once

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class Camera;
class SceneObject;
class TouchControl;
template <class T>
class Ref;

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
    // The moves along one axis, in screen pixels, that keep a body clear: from `low` up to `high`. None where `low`
    // lies above `high`.
    struct Span {
        float low = -std::numeric_limits<float>::infinity(), high = std::numeric_limits<float>::infinity();

        bool Empty() const { return low > high; }
        // The least of its moves; where it has none, `low`.
        float Least() const { return Nearest(0); }
        // Of its moves, the nearest to `move`; where it has none, `low`.
        float Nearest(float move) const { return Empty() ? low : std::clamp(move, low, high); }
    };

    void Bind(Fields& f) override { f("reach", reach)("margin", margin); }
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The least move, in screen pixels, that takes `card` off every box and disc while it stays on `screen`: upward by
    // up to `reach.y`, and sideways by up to `reach.x`. Zero if it is clear already or if no such move clears it.
    static Vec2 Nudge(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs, const Rect& screen,
                      Vec2 reach);
    // The same move, zero where it is clear already, and none where no move within reach clears it.
    static std::optional<Vec2> ClearingMove(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs,
                                            const Rect& screen, Vec2 reach);
    // Of `moves`, in screen pixels either way along each axis, the least that takes `card` off every box and disc and
    // wholly onto `screen`, and leaves each of `ways`, the teleporters and exits that move with it, wholly off the
    // screen or wholly on it clear of the interface, rather than half in view at its edge or under a panel: zero where
    // all is so already, and none where no such move clears the card. A way under the interface already is let be
    // unless `evenUnder`.
    static std::optional<Vec2> ClearingMove(const Rect& card, std::span<const Rect> ways, bool evenUnder,
                                            std::span<const Rect> boxes, std::span<const Disc> discs,
                                            const Rect& screen, const Rect& moves);
    // Of `moves`, in screen pixels either way along each axis, the one nearest to `near` that takes `card` off every
    // box and disc and no further beyond an edge of `screen` than it stands or than `beyond`, or else wholly off the
    // screen, as one that shows only a sliver beside a panel; zero where it is clear already, and none where none of
    // them clears it. Near the move that it stands moved by, a card held clear keeps to one side of what it clears as
    // it bobs.
    static std::optional<Vec2> MoveOff(const Rect& card, std::span<const Rect> boxes, std::span<const Disc> discs,
                                       const Rect& screen, const Rect& moves, Vec2 near, Vec2 beyond = Vec2::Zero);

    // How a part that fades out to let a teleporter or exit pass under it (`MakesWay`) is reckoned: as it shows, not
    // at all while it has faded out whole; or where it stands, as the camera keeps clear of it, since it comes back.
    enum class Reckoned { asShown, asKept };
    // Of a part of the interface on a canvas drawn over the screen, what it covers in screen pixels; nothing where it
    // does not show.
    static std::optional<Rect> ShownArea(const SceneObject* root, Reckoned reckoned = Reckoned::asShown);
    // What each graphic under it covers as it shows, as ShownArea finds, rather than all of them together: the parts of
    // a frame, which leave bare what lies between its title and its corners.
    static std::vector<Rect> ShownPieces(const SceneObject* root);
    // Whether it covers anything, as ShownArea finds, without working out what.
    static bool Shows(const SceneObject* root, Reckoned reckoned = Reckoned::asShown);
    // What the interface of play shows along the screen's edges, in screen pixels: the bar of arcana slots, the
    // players' panels, the money, the bosses' bars, the corner buttons and a timed notice or one of the saved files
    // while it shows; and the on-screen stick and buttons.
    static std::vector<Rect> EdgeBoxes(Reckoned reckoned = Reckoned::asShown);
    // What the teleporters and exits are kept clear of: those, and the corner map, behind which a way is as hidden as
    // under a bar, though the camera frames a player or a boss through it. From EdgeBoxes as they stand, where the
    // caller has them already.
    static std::vector<Rect> WayBoxes(std::vector<Rect> edgeBoxes = EdgeBoxes());
    // What a screen that lies over the game, as a dialog, has put away of those and gives back as it closes, where it
    // stands: the bar of arcana slots. The camera keeps clear of it all the same, so that it need not move as the
    // screen opens, nor find a player under the bar in the frame it comes back.
    static std::vector<Rect> PutAwayBoxes();
    static std::vector<Disc> OnScreenControls();
    // The one of an on-screen control, while it is enabled; none while it shows nothing.
    static std::optional<Disc> OnScreen(const TouchControl& control);
    // Whether one of this device's players, as drawn, stands under `area` of the screen (in pixels). The camera keeps
    // them out from under the interface, but not while it holds still or frames a boss who speaks, and it takes a few
    // frames to ease them out from under a part that comes up over them.
    static bool PlayerUnder(const Rect& area);
    // How much a notice or call that hangs over play, drawn above the world, shows where it covers `area`: as faint as
    // a word over a target where a player stands under it, and else whole.
    static float ShownOverPlayers(const Rect& area);
    // How much of a thing in the world, as a number over a target or a name plate, shows beside the interface: whole
    // from `width` units off every part of it, as `camera` shows them, and not at all where it touches one, so that it
    // fades out as a move of the view brings it up to the interface rather than be carried under it.
    static float ShownBeside(const Rect& inWorld, std::span<const Rect> interface, std::span<const Disc> discs,
                             const Camera& camera, float width);
    // The moves, in screen pixels, that keep `body` on `screen` and off what stands in its column, along x and along
    // y: up off what lies below the middle of the screen, down off what hangs above it.
    static std::pair<Span, Span> ClearMoves(const Rect& body, std::span<const Rect> boxes, std::span<const Disc> discs,
                                            const Rect& screen);
    // The teleporters and exits that are in play, which the camera keeps clear of the interface as far as it can, as
    // it does the bosses, so that a player does not walk past one hidden under a bar. Each says so while enabled.
    static void MarkWay(const Component& way, bool inPlay);
    static std::vector<Ref<SceneObject>> Ways();
    // The places where a way is about to open, as the way on of a room just won, which the camera keeps clear as it
    // does the ways, so that the way does not open under the interface: each `offset` from `owner`, in world units.
    static void MarkComingWay(const Component& owner, bool coming, Vec2 offset = Vec2::Zero);
    static std::vector<Vec2> ComingWays();
    // The least of those moves. Where the gap is too low for the body, up; where the screen is too narrow, right.
    static Vec2 KeepClear(const Rect& body, std::span<const Rect> boxes, std::span<const Disc> discs,
                          const Rect& screen);

    Vec2 reach{24, 16};  // In the card's own units.
    float margin = 2;    // Kept between the card and what it clears, likewise.

private:
    Vec2 home;
};
