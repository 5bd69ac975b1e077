// The camera's ways: the bodies that it keeps clear of the interface as drawn, whether a teleporter or exit stands
// clear, the steps of the follow that keep the ways out from under the interface as it goes, and a shake's jolt that
// would carry one under it.
#include "game/camera/way_crossing.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "bosses/boss.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_follow.h"
#include "game/camera/view_clearance.h"
#include "game/camera/view_fit.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "player/ghost.h"
#include "player/player.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/store_view.h"

using ViewClearance::bossBody, ViewClearance::playerBody, ViewClearance::wayBody;
using ViewClearance::Lifted, ViewClearance::wayAside;

namespace CameraFollow {
namespace {

// A way under a part of the interface this many units from clear is taken out of it first, at the speed of a rush: as
// far as the camera would stand off for it, so that one that the players' walk carries in under the bar, where it can
// no longer be held below the screen, is not panned out of it at a walk.
constexpr float shortWayOut = wayAside;
// How long, in real seconds, a place that some way must pass under the interface to reach stays the one that the
// camera heads for before it sets out for it.
constexpr float crossingWait = 0.25f;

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

}  // namespace

WaysOff WaysOffFrom(const ViewFit::Moves& places, Vec2 now, Vec2 target) {
    WaysOff ways{places};
    ways.in = places.Contains(now) ? now : places.Nearest(now);
    ways.back = Distance(ways.in, now);
    ways.goal = places.Nearest(target);
    ways.route = places.Route(ways.in, ways.goal);
    return ways;
}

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

}  // namespace CameraFollow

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
    for (Player* player : Roster::activePlayers) {
        if (!player || !BattleServerManager::IsLocalPlayer(player->playerID)) continue;
        // One carried to firm ground after a fall is drawn only as the streak of its flight: no body to keep clear.
        if (player->IsInState("TeleToLoc")) continue;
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
    for (const Ref<SceneObject>& boss : Roster::bosses) {
        if (!boss || !boss->IsActive()) continue;
        const Ref<Boss> shown = boss->Get<Boss>();
        bodies.bosses.push_back(drawn(boss->Position(), shown ? shown->drawnArea : bossBody));
    }
    if (const Ref<StoreView> store = Get<StoreView>(); store && store->Framed()) {
        bodies.store.push_back(drawn(Vec2::Zero, *store->Framed()));
        bodies.storeAgainst = store->FramedAgainst();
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
