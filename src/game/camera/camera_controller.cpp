#include "game/camera/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "game/camera/view_clearance.h"
#include "game/camera/view_fit.h"
#include "game/game_controller.h"
#include "net/battle_server_manager.h"
#include "player/ghost.h"
#include "player/player.h"
#include "ui/hud/camera_hurt_effect.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/store_view.h"

REGISTER_COMPONENT(CameraController);

using ViewClearance::bossBody, ViewClearance::playerBody, ViewClearance::wayBody;
using ViewClearance::Clearing, ViewClearance::ClearingFrom, ViewClearance::HudBoxes, ViewClearance::InUnits;
using ViewClearance::hudClearanceMargin, ViewClearance::wayAside;
using ViewClearance::Lifted, ViewClearance::PlayersDrawnClear, ViewClearance::WideningFor;

namespace {

constexpr float shakeDuration = 0.15f;
constexpr float shakeStep = 0.0166f;
constexpr int shakeCounterMax = 4;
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
// A way under a part of the interface this many units from clear is taken out of it first, at the speed of a rush: as
// far as the camera would stand off for it, so that one that the players' walk carries in under the bar, where it can
// no longer be held below the screen, is not panned out of it at a walk.
constexpr float shortWayOut = wayAside;
// How long, in real seconds, a place that some way must pass under the interface to reach stays the one that the
// camera heads for before it sets out for it.
constexpr float crossingWait = 0.25f;

// Where the camera may stand for this device's players alone, in world units, as of the last frame: anywhere within one
// of these, or anywhere at all where there are none. A shake's jolt does not take it out of them.
std::vector<Rect> playersClear;

// Since shakes let go: the camera steps no further than a rush in a frame until easing alone goes no faster.
bool catchingUp = false;

// How many times wider than its own the view stands for two players on one screen, eased, and how far it may go: as
// far as the leash lets them part up and down, with the interface's panels at both ends of the screen.
float twoOnOneWidening = 1;
constexpr float mostWidening = 1.5f;
// For a teleporter or exit with another a few steps below it, which two walk down towards in the bar's column, the view
// may widen further, and begins to as the first comes within a few steps of the screen's foot, about as far as the two
// walk while it widens: widened only once the first came up at the foot, the view was still widening, the partner at
// the top holding the camera, as the way crept up through the bar at their walk. A lone way below the screen does
// not: widened early, for the partner further above it, the view was wider than the crossing needed.
constexpr float wayWidening = 1.8f, wayLookAhead = 4;
// How quickly it widens as they part, and narrows back as they close up, a share of the way each second; and how fast
// it widens at least where they part faster than that eases, as one dashes away from the other, in times its own size
// a second: a steady zoom out, where easing alone left the one who dashed under the interface for a tenth of a second.
constexpr float wideningRate = 6, narrowingRate = 2, keepingUpRate = 1.8f;

// How far the camera's stand-off may go in a frame of `dt` real seconds, in units a second: a rush and a walk, as fast
// across the screen in a widened view as in one of its own size, and how fast it is pushed along to keep up with what
// it keeps clear (a rush, a walk while it pans, or as far as clears it as shakes let go, a rush's step at most).
struct Pace {
    float dt = 0;
    float rush = 0, walk = 0, push = 0;
    // A rush's step: the furthest it goes in a frame on its way round the interface.
    float Fastest() const { return rush * dt; }
};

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

WaysOff WaysOffFrom(const ViewFit::Moves& places, Vec2 now, Vec2 target) {
    WaysOff ways{places};
    ways.in = places.Contains(now) ? now : places.Nearest(now);
    ways.back = Distance(ways.in, now);
    ways.goal = places.Nearest(target);
    ways.route = places.Route(ways.in, ways.goal);
    return ways;
}

// How the camera steps in a frame to keep the ways out from under the interface.
enum class WayStep {
    // As it has eased and been pushed.
    asEased,
    // No way round leads on to where it heads, and the place has lain there only a moment, or the camera stands where
    // every way is clear and has not set out: it steps back into the places where a rush's step takes it there, and
    // otherwise goes on no faster than a rush.
    waiting,
    // Straight across, to the nearest place of the stretches that a way joins to where it heads, or on out of the
    // interface once it has set out so, where the short way out is too long.
    crossing,
    // Out of the interface by the short way, at a rush.
    shortWayOut,
    // Round the interface, from stretch to stretch.
    round,
};

WayStep WayStepFor(const WaysOff& ways, Vec2 now, Vec2 next, float unjoinedFor, bool crossing, float fastest) {
    const bool joined = ways.Joined();
    if (!joined && (unjoinedFor < crossingWait || (ways.in == now && !crossing))) return WayStep::waiting;
    if (!joined || (crossing && ways.back > shortWayOut)) return WayStep::crossing;
    if (ways.back > fastest && ways.back <= shortWayOut) return WayStep::shortWayOut;
    if (ways.back <= fastest && (ways.in != now || ways.route.front() != ways.goal || !ways.places.Contains(next)))
        return WayStep::round;
    return WayStep::asEased;
}

// A step from `from` towards `to` of `length`, at least `least` units a second and at most a rush's step, and no
// further than `to`.
Vec2 StepToward(Vec2 from, Vec2 to, float least, float length, const Pace& pace) {
    const Vec2 way = to - from;
    const float step = std::clamp(length, least * pace.dt, pace.Fastest());
    return from + way * std::min(1.0f, step / std::max(way.Length(), step));
}

Vec2 WaitingStep(const WaysOff& ways, Vec2 now, Vec2 next, const Pace& pace) {
    const float fastest = pace.Fastest();
    if (ways.back <= fastest && !ways.places.Contains(next))
        return StepToward(now, ways.in, pace.rush, ways.back, pace);
    if (const float step = Distance(next, now); step > fastest) return now + (next - now) * (fastest / step);
    return next;
}

// Where a crossing heads: out of the interface by the short way where a way round joins it on, and else the nearest
// place of the stretches that a way joins to the goal, or the goal itself.
Vec2 CrossingTo(const WaysOff& ways, Vec2 now) {
    if (ways.Joined()) return ways.in;
    Vec2 ahead = ways.goal;
    for (const Rect& part : ways.places.parts) {
        const Vec2 at = ViewFit::NearestIn(part, now);
        if (Distance(at, now) < Distance(ahead, now) && !ways.places.Route(at, ways.goal).empty()) ahead = at;
    }
    return ahead;
}

// The step across, as fast as the frame's easing, at least a rush's once the camera has left the places and a walk's
// before; none where it already stands clear of the ways there and the step would keep it so, or where the step would
// take a player under the interface.
std::optional<Vec2> CrossingStep(const WaysOff& ways, Vec2 now, Vec2 next, float eased, const ViewFit::Moves& players,
                                 const Pace& pace) {
    const Vec2 straight = StepToward(now, CrossingTo(ways, now), ways.in != now ? pace.rush : pace.walk, eased, pace);
    if ((ways.in != now || !ways.places.Contains(next)) && players.Contains(straight)) return straight;
    return std::nullopt;
}

// The step round: the step out to the places counts in the frame's step, and the step goes on from stretch to stretch:
// stopping where the next is entered, the camera would stand still as the players walk on, since the way round moves
// with them and that place is a walk's step further on in the next frame.
Vec2 RoundStep(const WaysOff& ways, Vec2 now, Vec2 next, const Pace& pace) {
    const float least = (ways.route.front() != ways.goal ? pace.rush : pace.walk) * pace.dt;
    const float step = std::clamp(Distance(next, now), least, pace.Fastest());
    return ViewFit::Along(ways.in, ways.route, std::max(step - ways.back, 0.0f));
}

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
                    const Pace& pace, float& unjoinedFor, bool& crossing) {
    const float fastest = pace.Fastest();
    unjoinedFor = ways.Joined() ? 0 : unjoinedFor + pace.dt;
    crossing = crossing && ways.in != now;
    switch (WayStepFor(ways, now, next, unjoinedFor, crossing, fastest)) {
        case WayStep::asEased: break;
        case WayStep::waiting: next = WaitingStep(ways, now, next, pace); break;
        case WayStep::crossing:
            if (const std::optional<Vec2> across = CrossingStep(ways, now, next, eased, players, pace))
                next = *across, crossing = true;
            break;
        case WayStep::shortWayOut:
            if (!ways.places.Contains(next)) next = now + (ways.in - now) * (fastest / ways.back);
            break;
        case WayStep::round: next = RoundStep(ways, now, next, pace); break;
    }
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
// that is more than a step of `rushStep`: a leap that the players did not make. None where it did not frame them in
// the last frame, or where a player has come or gone since.
Vec2 LeapNotTheirs(Vec2 framing, float rushStep) {
    std::vector<std::pair<int, Vec2>>& players = framedLast.spare;
    players.clear();
    for (Player* player : GameController::activePlayers) {
        if (player && BattleServerManager::IsLocalPlayer(player->playerID))
            players.emplace_back(player->playerID, player->cameraLockTransform->Position());
    }
    bool known = framedLast.frame == Time::Frame() - 1 && framedLast.players.size() == players.size();
    float theirs = 0;
    for (const auto& [id, at] : players) {
        const auto was = std::ranges::find(framedLast.players, id, &std::pair<int, Vec2>::first);
        if (was == framedLast.players.end()) {
            known = false;
        } else {
            theirs = std::max(theirs, Distance(at, was->second));
        }
    }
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

Vec2 CameraController::TargetOf(const Move& move, Vec2 previous) {
    if (move.targetTrans) return move.targetTrans->Position();
    if (GameController::GetAlivePlayerCount() == 0) return previous;
    if (!move.followPlayer && move.vertLockStatus == move.horiLockStatus) return previous;
    // Framed as the follow frames them, so that the follow takes over where the move ends.
    const Vec2 players = FramePlayers();
    if (move.followPlayer) return players;
    return move.vertLockStatus ? Vec2(players.x, previous.y) : Vec2(previous.x, players.y);
}

bool CameraController::IsPad() { return ToLower(Trim(Platform::DeviceModel())).starts_with("ipa"); }

void CameraController::Awake() {
    if (instance && instance != this) {
        Object().SetActive(false);
        DestroyObject();
        return;
    }
    instance = this;
    Object().SurviveLoads();
    spawnPos = Position();
    shakeCounter = currentOverrideAndMoveCount = 0;
    Get<Camera>()->size = originalCameraSize = IsPad() ? ipadCameraSize : normalCameraSize;
    blur = Get<Blur>();
    blur->SetEnabled(false);
    cameraHurtEffect = Find<CameraHurtEffect>("CameraHurtEffect");
    cameraWorldTrans = Find("CameraWorldPosition");
}

void CameraController::Update() {
    moveToCome = Vec2::Zero;
    crossingDue = waysKeptOff = false;
    if (overrideCameraUpdate) return;
    Get<Camera>()->size = originalCameraSize;
    // Duellists keep each other in view, however far apart they stand, and two players who share this screen are
    // held within it. A view widened for two who shared it starts afresh the next time two share it, as after a
    // return to the title, rather than showing at once as wide as it was left.
    if (Globals::IsPvPScene() || (GameController::coopOn && !BattleServerManager::IsNetworked())) {
        LockP1AndP2();
    } else {
        twoOnOneWidening = 1;
    }
    if (disablePlayerTracking) {
        if (lockToSpawnPos) SetPosition(spawnPos);
    } else if (GameController::GetAlivePlayerCount() > 0) {
        Follow();
    }
}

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
    avgPlayerPos = GameController::GetPlayerPositionAverage();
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

void CameraController::KeepJoltClear(Vec2 before) {
    // Within what keeps all clear, or at least no further from it than the camera stood.
    if (keepClear.empty()) return;
    using ViewFit::AnyHolds, ViewFit::NearestOf;
    const Vec2 at = Position();
    if (AnyHolds(keepClear, at)) return;
    if (AnyHolds(keepClear, before)) return SetPosition(NearestOf(keepClear, at));
    if (Distance(NearestOf(keepClear, at), at) > Distance(NearestOf(keepClear, before), before)) SetPosition(before);
}

void CameraController::KeepJoltOffWays(Vec2 before) {
    // A jolt that would carry a way under the interface, as one that has just opened beside a panel, is let be.
    if (waysOffClear.empty()) return;
    if (!ViewFit::AnyHolds(waysOffClear, Position()) && ViewFit::AnyHolds(waysOffClear, before)) SetPosition(before);
}

CameraController::Bodies CameraController::BodiesOnScreen(Vec2 cameraAt, bool comingWays, bool wholeLeaps) const {
    Bodies bodies;
    const Ref<Camera> camera = Get<Camera>();
    const Vec2 shift = (Position() - cameraAt) * camera->PixelsPerUnit();
    const auto drawn = [&](Vec2 point, const Rect& body) {
        const Vec2 low = camera->WorldToScreen(point + body.Min()) + shift;
        const Vec2 high = camera->WorldToScreen(point + body.Max()) + shift;
        return Rect::FromCorners(low, high);
    };
    for (Player* player : GameController::activePlayers) {
        if (!player || !BattleServerManager::IsLocalPlayer(player->playerID)) continue;
        // A fallen player's ghost is what it steers.
        const bool down = player->IsInState("Dead");
        if (down && !Ghost::currentGhost) continue;
        if (down) {
            bodies.players.push_back(drawn(Ghost::currentGhost->Position(), Ghost::shownArea));
            continue;
        }
        bodies.players.push_back(
            drawn(player->cameraLockTransform->Position(), Lifted(playerBody, *player, wholeLeaps)));
        const float halfWidth = camera->size * camera->Aspect();
        for (const Rect& edge : ViewClearance::FloorEdgesUnder(player->Position(), cameraAt.x, halfWidth))
            bodies.floorEdges.push_back(drawn(Vec2::Zero, edge));
    }
    for (const Ref<SceneObject>& boss : GameController::bosses) {
        if (boss && boss->IsActive()) bodies.bosses.push_back(drawn(boss->Position(), bossBody));
    }
    // Those that meet the screen, which the camera keeps in sight, and those that it could bring onto it as far as it
    // moves for a way or a boss, which it keeps out from under the interface: it does not go looking for the others.
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const Rect reached = Grown(screen, std::max(wayAside * camera->PixelsPerUnit(), screen.height / 2));
    std::vector<Vec2> ways;
    for (const Ref<SceneObject>& way : ClearOfHud::Ways()) ways.push_back(way->Position());
    if (comingWays) std::ranges::copy(ClearOfHud::ComingWays(), std::back_inserter(ways));
    for (const Vec2 way : ways) {
        const Rect body = drawn(way, wayBody);
        if (screen.Contains(body.Center())) {
            bodies.ways.push_back(body);
        } else if (body.Overlaps(screen)) {
            bodies.waysAtEdge.push_back(body);
        } else if (body.Overlaps(reached)) {
            bodies.waysNear.push_back(body);
        }
    }
    return bodies;
}

bool CameraController::WayClearAt(Vec2 place) const {
    const Ref<Camera> camera = Get<Camera>();
    if (camera->PixelsPerUnit() <= 0) return true;
    const Rect drawn =
        Rect::FromCorners(camera->WorldToScreen(place + wayBody.Min()), camera->WorldToScreen(place + wayBody.Max()));
    // A pixel of rounding all round is clear, as what stands beside a panel touches it.
    const Rect body =
        Rect::FromCenter(drawn.Center(), {std::max(drawn.width - 2, 0.f), std::max(drawn.height - 2, 0.f)});
    // A part of the bar that has faded out to make way for another way counts where it stands, as it comes back.
    const std::vector<Rect> boxes = ClearOfHud::WayBoxes(ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept));
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    return std::ranges::none_of(boxes, [&](const Rect& box) { return box.Overlaps(body); }) &&
           std::ranges::none_of(discs, [&](const ClearOfHud::Disc& disc) {
               return Distance(ViewFit::NearestIn(body, disc.center), disc.center) < disc.radius;
           });
}

void CameraController::SetHoriMoveOnly(bool value) {
    horiMoveOnly = value;
    if (value) moveLockVector.y = Position().y;
    heldYield.y = 0;
}

void CameraController::SetVertMoveOnly(bool value) {
    vertMoveOnly = value;
    if (value) moveLockVector.x = Position().x;
    heldYield.x = 0;
}

void CameraController::ReleaseLocks() {
    horiMoveOnly = vertMoveOnly = overrideCameraUpdate = disablePlayerTracking = lockToSpawnPos = false;
    overrideCameraFollowPlayer = true;
    heldYield = Vec2::Zero;
}

void CameraController::SetCameraPosition(Vec2 newPosition) {
    SetPosition({vertMoveOnly ? moveLockVector.x + heldYield.x : newPosition.x,
                 horiMoveOnly ? moveLockVector.y + heldYield.y : newPosition.y});
}

void CameraController::LerpCamera(Vec2 targetPosition, float speed) {
    SetCameraPosition(Lerp(Position(), targetPosition, Time::Delta() * speed));
}

void CameraController::SnapCameraToPixelUnit(SceneObject& trans) {
    // Exact halves go towards zero.
    const auto snap = [](float v) {
        return std::copysign(std::ceil(std::abs(v) * pixelsPerUnit - 0.5f) / pixelsPerUnit, v);
    };
    trans.SetPosition(Vec2(snap(trans.Position().x), snap(trans.Position().y)));
}

void CameraController::ShakeCamera(float intensityMultiplier, bool ignoreShakeCount) {
    if (!instance || shakeIntensityMultiplier == 0) return;
    instance->StartRoutine(instance->Shake(intensityMultiplier * defaultShakeIntensity, ignoreShakeCount));
}

Routine CameraController::Shake(float strength, bool ignoreShakeCounter) {
    if (disableLockCamera || (shakeCounter >= shakeCounterMax && !ignoreShakeCounter)) co_return;
    lockCamera = true;
    ++shakeCounter;
    const float jolt = strength * shakeIntensityMultiplier * shakeStep;
    for (const int timer = VodezUzavaduzu::Begin(shakeDuration); !VodezUzavaduzu::Check(timer);) {
        // A jolt shakes the view, but does not take a player or a boss under the interface; nor, where the camera
        // stands short of what keeps all clear, as while it waits below a call for the portals back, a player that
        // stood clear.
        const Vec2 before = Position();
        Object().Translate(Random::Looks().Direction() * jolt);
        KeepJoltClear(before);
        KeepJoltOffWays(before);
        if (!playersClear.empty() && !ViewFit::AnyHolds(playersClear, Position()) &&
            ViewFit::AnyHolds(playersClear, before) && !PlayersDrawnClear(*this, Position()) &&
            PlayersDrawnClear(*this, before))
            SetPosition(before);
        co_await Seconds(shakeStep);
    }
    if (--shakeCounter > 0) co_return;
    lockCamera = false;
    // The camera stood off the point that it frames as it did when the shakes began. Its stand-off takes that in, so
    // that it goes on from where it stands rather than jumping to a stand-off reckoned for where it did not stand,
    // which would put the players under the interface; where something stands under it there, the camera moves by as
    // much as clears it, as far as a rush goes in a frame, and catches up from there.
    if (lockedLocDistToPlayer && !disableLockCamera) {
        if (!vertMoveOnly) hudClearance.x -= lockedLocDistToPlayer->x;
        if (!horiMoveOnly) hudClearance.y -= lockedLocDistToPlayer->y;
        shakesLetGo = true;
    }
    lockedLocDistToPlayer.reset();
}

void CameraController::OverrideAndMoveCameraToLocation(const Move& move) {
    if (move.targetTrans || move.targetLoc || move.followPlayer) StartRoutine(OverrideAndMoveToLocation(move));
}

Routine CameraController::OverrideAndMoveToLocation(Move move) {
    if (!move.setLocks && horiMoveOnly && vertMoveOnly) co_return;
    const int turn = finishedMoveCount + currentOverrideAndMoveCount++;
    while (finishedMoveCount < turn) {
        overrideCameraInProgress = false;
        co_await NextFrame();
    }

    overrideCameraUpdate = overrideCameraInProgress = true;
    overrideCameraFollowPlayer = move.followPlayer;
    if (move.setLocks) horiMoveOnly = vertMoveOnly = false;
    const int timer = VodezUzavaduzu::Begin(move.duration);
    Vec2 target = move.targetLoc.value_or(Vec2::Zero);
    while (overrideCameraUpdate && overrideCameraInProgress && !VodezUzavaduzu::Check(timer)) {
        target = TargetOf(move, target);
        SetCameraPosition(Lerp(Position(), target, VodezUzavaduzu::GetTimePercentage(timer)));
        co_await NextFrame();
    }

    SetCameraPosition(target);
    if (move.setLocks) {
        SetHoriMoveOnly(move.vertLockStatus);
        SetVertMoveOnly(move.horiLockStatus);
    }
    ++finishedMoveCount;
    overrideCameraInProgress = false;
    overrideCameraUpdate = --currentOverrideAndMoveCount > 0;
    // The last move hands the camera back to the follow, which follows the players whatever the move did: a move that
    // framed a place, as the museum's and the town's, left the follow holding a shake's offset from where a player had
    // stood however far a portal then carried it, the player off the screen until the shakes let go and the view then
    // leaping after it.
    if (!overrideCameraUpdate) overrideCameraFollowPlayer = true;
}

void CameraController::LockP1AndP2() {
    const auto& [first, second] = GameController::playerScripts;
    const Ref<Camera> camera = Get<Camera>();
    if (!first || !second || GameController::pvp || !GameController::coopOn) twoOnOneWidening = 1;
    if (!first || !second) {
        // One left alone is held by nobody.
        for (const Ref<Player>& player : {first, second}) {
            if (player) player->movement->RemoveAllPrevents(true, true);
        }
        return;
    }
    constexpr float versusZoom = 0.42f, teleportToOtherPlayerRange = 32;
    constexpr float maxHorizontalDistBetweenPlayers = 25, maxVerticalDistBetweenPlayers = 15;
    Vec2 playerDiff = first->Position() - second->Position();
    if (GameController::pvp || Contains(Scenes::Active(), "PvP")) {
        Get<Camera>()->size = std::max(playerDiff.Length() * versusZoom, originalCameraSize);
        return;
    }
    if (!GameController::coopOn) return;
    if (GameController::PlayerIsDead()) playerDiff = Vec2::Zero;
    if (playerDiff.Length() > teleportToOtherPlayerRange && second->IsAvailable()) {
        second->RequestTeleportMoveToLocation(first->Position());
    }
    // The players are framed about their midpoint, so a view that is narrower than the leash holds both only as far
    // apart as it spans, less their bodies and a little room to spare: the view of its own size, which it widens from.
    const Vec2 view =
        Vec2(originalCameraSize * camera->Aspect(), originalCameraSize) * 2 - playerBody.Size() - Vec2(1, 1);
    const Vec2 most(std::min(maxHorizontalDistBetweenPlayers, view.x), std::min(maxVerticalDistBetweenPlayers, view.y));
    for (const auto& [movement, lead] : {std::pair(first->movement, playerDiff), {second->movement, -playerDiff}}) {
        movement->preventUpMovement = lead.y > most.y;
        movement->preventDownMovement = lead.y < -most.y;
        movement->preventRightMovement = lead.x > most.x;
        movement->preventLeftMovement = lead.x < -most.x;
    }
    // Within that leash, where the panels at the screen's top and foot leave too little between them for both, the
    // view widens by as much as holds them clear of the interface, and narrows back as they close up. Only two who
    // stand can be held apart so: a fallen one's ghost keeps to its partner, and the view narrows back as it would
    // were they to close up, rather than all at once as the one falls.
    if (camera->PixelsPerUnit() <= 0) {
        twoOnOneWidening = 1;
        return;
    }
    // The view widens likewise for a teleporter or exit that comes up from the foot of the screen in the bar's column,
    // below the one above: with that one near the screen's top, the camera could lower the view no faster than it
    // walked, and the way rose through the bar at a walk; wider, the camera takes it up over the bar at a rush. It
    // widens for those below such a way too, as far as raising it over the bar would bring them up, as an exit a few
    // steps below a portal back: widened for the portal alone, the camera held it under the bar, since raising it
    // would have brought the exit in under the bar's buttons.
    const Bodies seen = BodiesOnScreen(Position(), false, true);
    std::vector<Rect> held = seen.players;
    if (held.size() == 2) {
        const std::vector<Rect> boxes = HudBoxes();
        const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
        const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
        const float higher = std::max(held[0].y, held[1].y);
        // Highest first, those below the screen's foot as far as the camera must rise to take one above over the bar.
        std::vector<Rect> coming = seen.ways;
        coming.insert(coming.end(), seen.waysAtEdge.begin(), seen.waysAtEdge.end());
        std::ranges::copy_if(seen.waysNear, std::back_inserter(coming), [&](const Rect& way) {
            return way.Max().y < screen.y && way.x < screen.Max().x && way.Max().x > screen.x;
        });
        std::ranges::sort(coming, std::ranges::greater{}, [](const Rect& way) { return way.Max().y; });
        float ahead = 0;
        for (const Rect& way : coming) {
            const float floor = ClearOfHud::ClearMoves(way, boxes, discs, screen).second.low + way.y;
            const float reach = std::max(ahead, wayLookAhead * camera->PixelsPerUnit());
            if (way.Max().y > higher || way.Max().y + reach <= screen.y || floor <= screen.y + 1) continue;
            held.push_back(way);
            ahead = std::max(ahead, floor - way.y);
        }
        if (held.size() == 3 && held.back().Max().y <= screen.y) held.pop_back();
    }
    // A boss on the screen is held with them as far as the leash's widening goes: in a crowded fight a leap that lifts
    // one of them towards the panels at the top, as a thunder drop, left the boss off the screen's foot while the
    // camera made room for the leap, and the two at the foot left her under her own bar at the top.
    std::vector<Rect> withBosses = seen.players;
    if (seen.players.size() == 2) {
        const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
        std::ranges::copy_if(seen.bosses, std::back_inserter(withBosses),
                             [&](const Rect& boss) { return boss.Overlaps(screen); });
    }
    // The players as far as the leash lets them part, with a boss as far, and with the ways that come up from below
    // further.
    const float margin = hudClearanceMargin * camera->PixelsPerUnit();
    const float wanted = GameController::PlayerIsDead()
                             ? 1
                             : std::max(std::min(WideningFor(withBosses, margin), mostWidening),
                                        std::min(WideningFor(held, margin), wayWidening));
    const float dt = Time::UnscaledDelta();
    const float rate = wanted > twoOnOneWidening ? wideningRate : narrowingRate;
    const float eased = Math::Lerp(twoOnOneWidening, wanted, std::min(1.0f, dt * rate));
    twoOnOneWidening =
        wanted > twoOnOneWidening ? std::min(wanted, std::max(eased, twoOnOneWidening + dt * keepingUpRate)) : eased;
    camera->size = originalCameraSize * twoOnOneWidening;
}
