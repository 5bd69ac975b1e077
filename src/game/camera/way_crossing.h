#pragma once

#include <vector>

#include "engine/base/vector.h"

namespace CameraFollow {
struct Pace;
}  // namespace CameraFollow
namespace ViewFit {
struct Moves;
}  // namespace ViewFit

// The steps by which the camera's follow keeps the teleporters and exits out from under the interface: round its
// parts, out of them by the short way, or straight across where no way round leads.
namespace CameraFollow {

// Where the camera stands as to the places that keep every way out from under the interface, as offsets: `in`, where
// it stands if that is one of them, else the nearest, `back` away; `goal`, the nearest of them to the place it heads
// for; and the way round within them from the one to the other, none where no way joins them.
struct WaysOff {
    const ViewFit::Moves& places;
    Vec2 in, goal;
    float back = 0;
    std::vector<Vec2> route;

    bool Joined() const { return !route.empty(); }
};

WaysOff WaysOffFrom(const ViewFit::Moves& places, Vec2 now, Vec2 target);

// The camera keeps the ways out from under the interface on its way: where a step would take one under a part of the
// interface, it goes round that part instead, from one stretch of the places that keep them all off it to the next, as
// fast as it keeps up with a rush until it is in the stretch of the place it heads for; where one stands under a part
// already, as when the players' walk carries it in, it first leaves it by the shortest way at that speed, if that way
// is short. Where no way round joins the stretch that it stands in, or the nearest, with the place it heads for, as
// when ways lie along the top of the screen under the panels at both ends and between them, some way must pass under a
// part of the interface to come into sight. Once the place has lain beyond the stretch for a moment, so that one that
// the players' walk opens only for a moment does not carry the view out and back, the camera crosses straight to the
// nearest place of the stretches that lead on there, as fast as it keeps up with a rush once it has left its own,
// until it is near the places that keep them all clear again, rather than back to the stretch's edge each frame, where
// it would stand still or rock to and fro as the players walk, a way under a panel all the while; and rather than
// straight at the place it heads for, which may lie far along the panels, so that the ways would pass under them at a
// slant. Until then it steps back into the stretch only where a rush's step takes it there, and otherwise goes on no
// faster than a rush: a longer way back, begun as a way about to open is found, would leave the camera at the
// stretch's edge as it opened, under the interface by a hair. Nor does it set out while it stands where every way is
// clear: with the players standing still, as before a portal that has just opened beside the corner map, the crossing
// would carry one behind the map for nothing. The players stay clear all along.
// `unjoinedFor` and `crossing` carry from frame to frame: how long the place it heads for has lain where no way round
// leads, and whether it is on its way there.
Vec2 StepOffTheWays(const WaysOff& ways, Vec2 now, Vec2 next, float eased, const ViewFit::Moves& players,
                    const Pace& pace, float& unjoinedFor, bool& crossing);

}  // namespace CameraFollow
