#pragma once

#include <span>
#include <vector>

#include "engine/base/vector.h"
#include "game/camera/view_fit.h"

class CameraController;
class Player;

// What the camera keeps clear of the interface at the screen's edges, as this frame shows it: the bodies that it frames
// and how they are drawn, the floor's edges below the players, the interface's boxes, how far a view that holds two
// players widens, and the moves that keep all of it clear. The controller steers by them.
namespace ViewClearance {

// The part of the view that a player fills about its framing point, and a boss about its feet, its wings spread, in
// units: a boss's own, `Boss::drawnArea`, is this unless its template gives a smaller figure its own.
constexpr Rect playerBody{-0.7f, -0.9f, 1.4f, 2.2f};
constexpr Rect bossBody{-0.9f, -0.3f, 1.8f, 3.6f};
// What a teleporter or an exit shows about where it stands: its ring and the glow above it.
constexpr Rect wayBody{-1, -0.75f, 2, 2.25f};
// How far beyond what it covers the camera keeps the players clear of the interface, in units, so that a shake or a
// rush does not take them under it.
constexpr float hudClearanceMargin = 0.5f;
// How far the camera stands off at most to keep a way in sight, or out from under the interface as it comes onto the
// screen or leaves it, in units along either axis.
constexpr float wayAside = 4;

// A player's body as drawn: a leap raises its sprite above its feet, up to the leap's height; with `wholeLeap`, the
// whole height that it rises to in the leap.
Rect Lifted(Rect body, const Player& player, bool wholeLeap);

// The floor's edges below `feet`, in world units: the tops of the walls that bound the stretch of floor on which they
// stand, between the walls at either side, as far as a view of `halfWidth` standing at `viewX` across reaches. They are
// kept as last found while neither the feet, the view nor the walls have changed since.
const std::vector<Rect>& FloorEdgesUnder(Vec2 feet, float viewX, float halfWidth);

// What the camera keeps clear of: the interface at the screen's edges as it shows, and what a screen that lies over
// the game has put away there for as long as it is open, as the bar of arcana under a dialog, so that the bar comes
// back over nobody as the dialog closes.
std::vector<Rect> HudBoxes();

// How many times wider the view must stand for two players on one screen, `bodies` as drawn now, to hold both of them
// clear of the interface and `margin` pixels more, each off what stands above or below it in its own column: where the
// one stands higher than the gap between what hangs over it and what lies under the other can hold, both shrink
// towards the middle of the screen until it can.
float WideningFor(std::span<const Rect> bodies, float margin);
// How far the interface leaves too little room up and down for `bodies`, as drawn now, in a view `widening` times as
// wide as it stands, and `margin` pixels more: at most 1 where that view holds them all clear, each in its column.
float CrowdingAt(std::span<const Rect> bodies, float margin, float widening);

// The moves of what the screen shows, in screen pixels, that keep clear what the camera keeps clear with it framing
// `framing`: where it may stand, and where it may for the players alone; and of those for the players, the ones that
// keep every way on the screen or at its edge out from under the interface, which a pan keeps to on its way. Any, where
// nothing asks for a move.
struct Clearing {
    ViewFit::Fit fit;
    ViewFit::Moves waysOff;
    // Where the players alone are clear, with no margin: what a pan never leaves.
    ViewFit::Moves players;
};

Clearing ClearingFrom(const CameraController& controller, Vec2 framing, Vec2 wanted);

// Whether this device's players are drawn clear of the interface with the camera at `at`: wholly on the screen and off
// every part of it, a pixel of rounding apart, as they are looked at once the frame is drawn. The places kept for them
// are reckoned column by column and so keep further off than this.
bool PlayersDrawnClear(const CameraController& controller, Vec2 at);

// The moves become the camera's offsets from where it frames, in units, which go the other way.
ViewFit::Moves InUnits(const ViewFit::Moves& moves, float pixelsPerUnit);

}  // namespace ViewClearance
