// How the camera follows the players: the point that it frames, how far it stands off it to keep them, the bosses and
// the ways clear of the interface, and how it eases, pushes and pans towards that each frame.
#include "game/camera/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "game/camera/camera_controller.h"
#include "game/camera/view_clearance.h"
#include "game/camera/view_fit.h"
#include "game/camera/way_crossing.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "ui/hud/store_view.h"

using CameraFollow::Pace, CameraFollow::playersClear, CameraFollow::twoOnOneWidening;
using CameraFollow::StepOffTheWays, CameraFollow::WaysOff, CameraFollow::WaysOffFrom;
using ViewClearance::Clearing, ViewClearance::ClearingFrom, ViewClearance::InUnits, ViewClearance::PlayersDrawnClear;

namespace {

// Further from the players than this, the camera catches up instead of shaking.
constexpr float maxLockedDistance = 3;
// How quickly the camera stands off to keep the players clear of the interface, a share of the way each second.
constexpr float hudClearanceRate = 6;
// How fast the camera may be pushed along to keep them clear, in units a second: faster than the bosses rush; and,
// where what keeps them clear has changed at once, about as fast as a player walks.
constexpr float hudPushSpeed = 40, hudPanSpeed = 16;
// How much nearer another way of standing clear must come to where the camera would rather stand to be taken over the
// one that it heads for, so that it does not waver between two.
constexpr float switchMargin = 0.25f;

// Since shakes let go: the camera steps no further than a rush in a frame until easing alone goes no faster.
bool catchingUp = false;

// The place that the camera heads for, as an offset, and the part of the places that keep all clear that holds it.
struct Heading {
    Vec2 target;
    const Rect* part = nullptr;
};

// It heads for the nearest place to `wanted` that keeps all clear, unless that lies in another part of them than the
// one it headed for, at `last`, and comes hardly nearer.
Heading HeadingFor(const ViewFit::Moves& keep, Vec2 wanted, Vec2 last) {
    Heading heading;
    heading.target = keep.Nearest(wanted, &heading.part);
    if (!keep.Contains(wanted)) {
        const float nearest = Distance(heading.target, wanted);
        for (const Rect& other : keep.parts) {
            const Vec2 at = ViewFit::NearestIn(other, wanted);
            if (Distance(at, wanted) <= nearest + switchMargin && Distance(at, last) < Distance(heading.target, last))
                heading = {at, &other};
        }
    }
    return heading;
}

// Whether the camera pans: from when the place it heads for has leapt further than a rush's step from where it headed
// last, until it stands where all is clear.
bool Pans(bool panning, Vec2 target, Vec2 last, Vec2 now, const ViewFit::Moves& keep, float rushStep) {
    if (Distance(target, last) > rushStep) panning = true;
    if (keep.Contains(now)) panning = false;
    return panning;
}

// A frame's easing from `now` towards `target`. A place far off that it pans to, as one that the ways held it from, it
// eases towards no faster than a rush, where that leaves the players clear.
Vec2 EasedStep(Vec2 now, Vec2 target, bool panning, const ViewFit::Moves& players, const Pace& pace) {
    Vec2 next = Lerp(now, target, pace.dt * hudClearanceRate);
    if (const float eased = Distance(next, now); panning && eased > pace.rush * pace.dt) {
        const Vec2 capped = now + (next - now) * (pace.rush * pace.dt / eased);
        if (players.Contains(capped)) next = capped;
    }
    return next;
}

// `next` pushed towards `area` by at most `speed` along each axis in the frame.
Vec2 PushedInto(Vec2 next, const Rect& area, float speed, float dt) {
    const Vec2 by = ViewFit::NearestIn(area, next) - next;
    const auto step = [&](float along) { return std::clamp(along, -speed * dt, speed * dt); };
    return next + Vec2(step(by.x), step(by.y));
}

// Where easing would leave something under the interface, the step is pushed on into the part that the camera heads
// for at the frame's push; with `acrossFirst` it keeps its height. The players are never left under the interface for
// the sake of a pan: the step is pushed into their places at a rush at least.
Vec2 PushedClear(Vec2 next, Vec2 now, const Heading& heading, const ViewFit::Moves& keep, const ViewFit::Moves& players,
                 bool acrossFirst, const Pace& pace) {
    if (acrossFirst) next.y = now.y;
    if (heading.part && !keep.Contains(next)) {
        next = PushedInto(next, *heading.part, pace.push, pace.dt);
        if (acrossFirst) next.y = now.y;
    }
    const Rect* theirs = nullptr;
    players.Nearest(next, &theirs);
    if (theirs && !players.Contains(next)) next = PushedInto(next, *theirs, std::max(pace.push, pace.rush), pace.dt);
    return next;
}

// Nor does a step for the ways carry a player under the interface where the step without it, to `cleared`, would not:
// where a call hangs in a player's column between the places where it stands clear below the call and those where it
// stands clear above, as a won room's combo is called, the short way out of the bar for the portals back led straight
// across the call, the player under it for four frames. The camera goes as far as keeps the player clear, and waits
// there until the call has gone.
Vec2 PlayersKeptClear(const CameraController& controller, Vec2 from, Vec2 now, Vec2 cleared, Vec2 next,
                      const ViewFit::Moves& players) {
    if (next == cleared || players.Contains(next) || PlayersDrawnClear(controller, from + next)) return next;
    if (PlayersDrawnClear(controller, from + now)) {
        float clear = 0, under = 1;
        for (int halve = 0; halve < 6; ++halve) {
            const float half = (clear + under) / 2;
            (PlayersDrawnClear(controller, from + now + (next - now) * half) ? clear : under) = half;
        }
        return now + (next - now) * clear;
    }
    if (PlayersDrawnClear(controller, from + cleared)) return cleared;
    return next;
}

// Of a step `by` of the stand-off, the share that keeps the view's whole move in the frame within `most`, where the
// players' own move alone takes it `already`: none where that alone goes as far.
float ShareWithin(Vec2 already, Vec2 by, float most) {
    const float a = Dot(by, by), b = Dot(already, by), c = Dot(already, already) - most * most;
    if (c >= 0) return 0;
    if (a <= 0) return 1;
    return std::min(1.0f, (-b + std::sqrt(b * b - a * c)) / a);
}

// Along a held axis the step adds to how far the camera yields from where it is held, and the stand-off from the
// players eases away; along a free one the step is the stand-off.
void Settle(bool held, float& standoff, float& yield, float offset, float dt) {
    if (held) {
        yield += offset;
        standoff = Math::Lerp(standoff, 0, dt * hudClearanceRate);
    } else {
        standoff = offset;
        yield = 0;
    }
}

// Where the players' framing point stood in the last frame that framed them, and where this device's players did.
struct FramedLast {
    int frame = -1;
    Vec2 framing;
    std::vector<std::pair<int, Vec2>> players;
    std::vector<std::pair<int, Vec2>> spare;  // the list before, kept for the next frame's to be written in
};
FramedLast framedLast;

// How far the framing point moved in this frame beyond the furthest that one of this device's players moved, where
// that is more than a step of `rushStep`: a leap that the players did not make. A player's flight back to firm ground
// after a fall, which carries it out of sight across a duelling floor in a fifth of a second, is no move of its own:
// the view pans after it rather than leaping with it. None where it did not frame them in the last frame, or where a
// player has come or gone since.
Vec2 LeapNotTheirs(Vec2 framing, float rushStep) {
    std::vector<std::pair<int, Vec2>>& players = framedLast.spare;
    players.clear();
    bool known = framedLast.frame == Time::Frame() - 1;
    float theirs = 0;
    for (Player* player : Roster::activePlayers) {
        if (!player || !BattleServerManager::IsLocalPlayer(player->playerID)) continue;
        const Vec2 at = player->cameraLockTransform->Position();
        players.emplace_back(player->playerID, at);
        const auto was = std::ranges::find(framedLast.players, player->playerID, &std::pair<int, Vec2>::first);
        if (was == framedLast.players.end()) {
            known = false;
        } else if (!player->IsInState("TeleToLoc")) {
            theirs = std::max(theirs, Distance(at, was->second));
        }
    }
    known = known && framedLast.players.size() == players.size();
    const Vec2 moved = framing - framedLast.framing;
    const float length = moved.Length();
    framedLast.frame = Time::Frame();
    framedLast.framing = framing;
    framedLast.players.swap(players);
    if (!known || length <= theirs + rushStep) return Vec2::Zero;
    return moved * (1 - theirs / length);
}

// Places as offsets from `from` become places in the world.
void PlacesInWorld(const ViewFit::Moves& moves, Vec2 from, std::vector<Rect>& places) {
    places.clear();
    for (const Rect& each : moves.parts) places.push_back(Rect::FromCorners(from + each.Min(), from + each.Max()));
}

}  // namespace

void CameraController::Follow() {
    // While shakes run, the camera keeps its offset from the point framed, and stands off from where that puts it.
    const Vec2 framed = FramePlayers(lockCamera && lockedLocDistToPlayer ? *lockedLocDistToPlayer : Vec2::Zero);
    disableLockCamera = overrideCameraFollowPlayer && !horiMoveOnly && !vertMoveOnly &&
                        Distance(framed, Position()) > maxLockedDistance;
    if (!lockCamera || disableLockCamera) return SetCameraPosition(framed);
    // The offset is the one that the camera takes in this frame, as it follows: reckoned from where it stood in the
    // last, it held the view back for the frame in which shakes began, and a player dashing towards the bar stood on
    // it for that frame.
    if (!lockedLocDistToPlayer)
        lockedLocDistToPlayer = framed - Vec2(vertMoveOnly ? moveLockVector.x + heldYield.x : framed.x,
                                              horiMoveOnly ? moveLockVector.y + heldYield.y : framed.y);
    SetCameraPosition(framed - *lockedLocDistToPlayer);
}

Vec2 CameraController::FramePlayers(Vec2 heldOffset) {
    avgPlayerPos = Roster::GetPlayerPositionAverage();
    const float dt = Time::UnscaledDelta();
    // Those speeds are the view's own size's: a view widened for two moves as fast across the screen, so that a way
    // is taken over the bar's band in as few frames as in a view of its own size.
    const float rush = hudPushSpeed * twoOnOneWidening, walk = hudPanSpeed * twoOnOneWidening;
    // A leap of the framing point that the players did not make, as when a boss, whom it weighs in, leaps across the
    // hall, the stand-off takes in, so that the view pans after it from where it stands: it leapt with her, by up to
    // four units, and carried a player who stood clear onto the bar before the stand-off could follow.
    const Vec2 leap = LeapNotTheirs(avgPlayerPos, rush * dt);
    if (!vertMoveOnly) hudClearance.x -= leap.x;
    if (!horiMoveOnly) hudClearance.y -= leap.y;
    // Where the camera will stand before it stands off, a held axis held; along that axis it only yields.
    const Vec2 base = avgPlayerPos - heldOffset;
    const Vec2 from(vertMoveOnly ? moveLockVector.x + heldYield.x : base.x,
                    horiMoveOnly ? moveLockVector.y + heldYield.y : base.y);
    const float pixelsPerUnit = Get<Camera>()->PixelsPerUnit();
    // All as offsets from `from`: where the camera stands, and where it would rather stand, which along a held axis is
    // where it is held, so that it yields by as little as keeps clear what can be and comes back once all is clear
    // there: a player at the side of a wide hall neither walks out of the view nor under the panels. Elsewhere it is
    // where it would frame a store that a shopper stands at, so that the store's move too keeps the players and the
    // ways clear, as a portal back that lies below the store.
    const Vec2 now(vertMoveOnly ? 0 : hudClearance.x, horiMoveOnly ? 0 : hudClearance.y);
    const Ref<StoreView> store = Get<StoreView>();
    const Vec2 shopping = store ? store->Framing(from) : Vec2::Zero;
    const Vec2 wanted(vertMoveOnly ? -heldYield.x : shopping.x, horiMoveOnly ? -heldYield.y : shopping.y);
    const Clearing clearing = pixelsPerUnit > 0 ? ClearingFrom(*this, from, -wanted * pixelsPerUnit) : Clearing{};
    const ViewFit::Moves keep = InUnits(clearing.fit.keep, pixelsPerUnit);
    const ViewFit::Moves players = InUnits(clearing.players, pixelsPerUnit);
    const ViewFit::Moves waysOff = InUnits(clearing.waysOff, pixelsPerUnit);
    const Vec2 last = lastTarget - from;
    const Heading heading = HeadingFor(keep, wanted, last);
    const Vec2 target = heading.target;
    lastTarget = from + target;
    // It eases towards that; where easing would leave something under the interface, it is pushed along as well, up
    // to the speed of a rush, so as to keep up with what it keeps clear. Where the place it heads for has leapt, it is
    // pushed only as fast as a player walks until it stands clear again, so that it pans rather than jumps.
    // As shakes let go, the place that it heads for is reckoned from the players again rather than from where the
    // shakes held it, so it may lie off the last by as much as they held it: that is no leap to pan after. The camera
    // catches up from where it stands instead, no faster than a rush, until easing alone goes no faster.
    const bool letGo = std::exchange(shakesLetGo, false);
    catchingUp = catchingUp || letGo;
    panning = Pans(panning, target, letGo ? target : last, now, keep, rush * dt);
    const Pace pace{dt, rush, walk, letGo ? std::numeric_limits<float>::infinity() : panning ? walk : rush};
    Vec2 next = EasedStep(now, target, panning || catchingUp, players, pace);
    const float eased = Distance(next, now);
    // A pan to a place aside, with ways about, goes across first, and up or down once it is nearly there, as far as
    // the players allow: the panels lie along the screen's top and foot, so a way held at the edge of one as the
    // players walk on is carried out beside it before the view rises or falls.
    const bool acrossFirst = panning && !waysOff.Empty() && std::abs(target.x - now.x) > rush * dt;
    next = PushedClear(next, now, heading, keep, players, acrossFirst, pace);
    const Vec2 cleared = next;
    if (waysOff.Empty()) {
        unjoinedFor = 0;
        crossing = false;
        waysKeptOff = false;
    } else {
        const WaysOff ways = WaysOffFrom(waysOff, now, target);
        next = StepOffTheWays(ways, now, next, eased, players, pace, unjoinedFor, crossing);
        waysKeptOff = ways.Joined() && !crossing && ways.back <= pace.Fastest();
    }
    next = PlayersKeptClear(*this, from, now, cleared, next, players);
    // Catching up, the view steps towards all that it must clear as far as a rush goes in the frame, the players' own
    // move and all, where in the frame that shakes let go it went at once, by up to five units, and in the frames after
    // eased a share of a way that may be long, as when an exit room's guard comes while they hold it. Where a player
    // stands clear only at the two ends of that step, as across a call, it goes as far as keeps the player clear.
    if (catchingUp) {
        const float share = ShareWithin(from + now - Position(), next - now, rush * dt);
        if (share < 1) next = PlayersKeptClear(*this, from, now, now, now + (next - now) * share, players);
    }
    if (Distance(next, target) * hudClearanceRate <= rush) catchingUp = false;
    Settle(vertMoveOnly, hudClearance.x, heldYield.x, next.x, dt);
    Settle(horiMoveOnly, hudClearance.y, heldYield.y, next.y, dt);
    moveToCome = target - next;
    crossingDue = unjoinedFor > 0 || crossing;
    PlacesInWorld(keep, from, keepClear);
    PlacesInWorld(players, from, playersClear);
    PlacesInWorld(waysOff, from, waysOffClear);
    return avgPlayerPos + hudClearance;
}
