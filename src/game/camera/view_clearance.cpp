#include "game/camera/view_clearance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_follow.h"
#include "game/camera/view_fit.h"
#include "player/player.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"

namespace ViewClearance {

namespace {

// A player this near the middle of the view is far from the interface at its edges; with no boss to frame, that is
// all that is asked.
constexpr float clearOfHudDistance = 3;
// The floor's edge is kept in sight within this many units below a player's feet, about as far as a dash takes it, and
// is looked for in columns a unit wide. What is kept in sight of it is the top of the wall and a strip of floor above.
constexpr float edgeReach = 4;
constexpr float edgeColumn = 1;
constexpr float edgeWallShown = 0.5f, edgeFloorShown = 0.3f;
// A gap in the edge this wide or narrower, between two stretches of wall, is a doorway: its threshold is kept in sight
// with them.
constexpr int doorwayColumns = 8;
// Below this share of the screen's height from its foot, an edge may lie under the interface there.
constexpr float edgeLowShare = 0.4f;

// The tops of the walls below `feet`, in world units, column by column across the stretch of floor from `left` to
// `right` on which it stands, as far as they lie within `edgeReach` down: each run of one height as one, and a doorway
// between two runs at the height of the higher.
std::vector<Rect> FloorEdgesBelow(Vec2 feet, float left, float right) {
    std::vector<Rect> edges;
    // Adds the top of a wall from `from` to `to` across, at `top`, to the run before where it goes on from it.
    const auto add = [&edges](float from, float to, float top) {
        if (!edges.empty()) {
            Rect& run = edges.back();
            if (run.Max().x >= from - 0.01f && std::abs(run.Max().y - edgeFloorShown - top) < 0.01f) {
                run.width = to - run.x;
                return;
            }
        }
        edges.push_back(Rect::FromCorners({from, top - edgeWallShown}, {to, top + edgeFloorShown}));
    };
    std::optional<float> last;  // the top of the last column that met a wall
    float gapFrom = 0;
    int gap = 0;  // columns since then that met none
    for (float x = std::floor(left / edgeColumn) * edgeColumn; x < right; x += edgeColumn) {
        const float from = std::max(x, left), to = std::min(x + edgeColumn, right);
        const auto hit =
            Physics::RayCast({(from + to) / 2, feet.y}, Vec2::Down, edgeReach, ChaosCollisions::layerAllWall);
        if (!hit || hit->distance <= 0) {
            if (gap++ == 0) gapFrom = from;
            continue;
        }
        const float top = hit->point.y;
        if (last && gap > 0 && gap <= doorwayColumns) add(gapFrom, from, std::max(*last, top));
        add(from, to, top);
        last = top;
        gap = 0;
    }
    return edges;
}

// The floor's edges below each player's feet, as they were last found while neither the feet, the view nor the walls
// have changed since, to the bit: in a fight a player often stands, and the camera with it.
class FloorEdgesSeen {
public:
    // Those on the stretch of floor on which the feet stand, between the walls at either side, as far as a view of
    // that half width standing at that height across reaches.
    const std::vector<Rect>& Below(Vec2 feet, float viewX, float halfWidth) {
        const Key key{std::bit_cast<uint64_t>(feet), std::bit_cast<uint32_t>(viewX), std::bit_cast<uint32_t>(halfWidth),
                      Physics::Changes(ChaosCollisions::layerAllWall)};
        const auto kept = std::ranges::find(seen, key, &Seen::key);
        if (kept != seen.end()) {
            kept->used = ++uses;
            return kept->edges;
        }
        const auto side = [&](Vec2 way) {
            const float across = std::abs(viewX + way.x * halfWidth - feet.x);
            const auto wall = Physics::RayCast(feet, way, across, ChaosCollisions::layerAllWall);
            return feet.x + way.x * (wall ? wall->distance : across);
        };
        Seen& oldest = *std::ranges::min_element(seen, {}, &Seen::used);
        oldest = {key, FloorEdgesBelow(feet, side(Vec2::Left), side(Vec2::Right)), ++uses};
        return oldest.edges;
    }

private:
    struct Key {
        bool operator==(const Key&) const = default;
        uint64_t feet = 0;
        uint32_t viewX = 0, halfWidth = 0;
        uint64_t changes = ~uint64_t{0};  // Never the walls'.
    };
    struct Seen {
        Key key;
        std::vector<Rect> edges;
        uint64_t used = 0;
    };
    // One for each player on this device, the one used longest ago giving way.
    std::array<Seen, 2> seen;
    uint64_t uses = 0;
};

FloorEdgesSeen floorEdgesSeen;

}  // namespace

Rect Lifted(Rect body, const Player& player, bool wholeLeap) {
    const Ref<ThrownItem>& leap = player.throwScript;
    if (!leap || !leap->throwInitiated || leap->throwComplete || !leap->spriteTrans) return body;
    const float now = leap->spriteTrans->LocalPosition().y - leap->spriteStartPosition.y;
    body.height += std::max(wholeLeap ? std::max(leap->calcThrowHeight, now) : now, 0.0f);
    return body;
}

const std::vector<Rect>& FloorEdgesUnder(Vec2 feet, float viewX, float halfWidth) {
    return floorEdgesSeen.Below(feet, viewX, halfWidth);
}

std::vector<Rect> HudBoxes() {
    // A part of the bar that makes way for a way under it is kept clear of where it stands, so that the camera goes as
    // it would with the part shown.
    std::vector<Rect> boxes = ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept);
    std::ranges::copy(ClearOfHud::PutAwayBoxes(), std::back_inserter(boxes));
    return boxes;
}

namespace {

// How far the interface leaves too little room up and down for `bodies`, each off what stands above or below it in its
// own column, and `margin` pixels more: the most, over each one above another, of how tall the two stand together to
// the room between what hangs over the one and what lies under the other. Below 1 there is room to spare.
float CrowdingOf(std::span<const Rect> bodies, float margin) {
    const std::vector<Rect> boxes = HudBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    float most = 0;
    for (const Rect& high : bodies) {
        const float ceiling = ClearOfHud::ClearMoves(high, boxes, discs, screen).second.high + high.Max().y;
        for (const Rect& low : bodies) {
            if (&low == &high) continue;
            const float floor = ClearOfHud::ClearMoves(low, boxes, discs, screen).second.low + low.y;
            const float tall = high.Max().y - low.y + 2 * margin;
            if (ceiling > floor) most = std::max(most, tall / (ceiling - floor));
        }
    }
    return most;
}

}  // namespace

float CrowdingAt(std::span<const Rect> bodies, float margin, float widening) {
    const Vec2 middle = Screen::Size() / 2;
    std::vector<Rect> drawn;
    drawn.reserve(bodies.size());
    for (const Rect& body : bodies)
        drawn.push_back(Rect::FromCenter(middle + (body.Center() - middle) / widening, body.Size() / widening));
    return CrowdingOf(drawn, margin / widening);
}

float WideningFor(std::span<const Rect> bodies, float margin) {
    // A widened view draws each body nearer the screen's middle, which can bring it into another column: two who part
    // across a 4:3 screen stand beside the corner map and the touch stick at its own size, and over them once the view
    // widens. So the widening is reckoned again as the widened view draws them, and the least found to hold wins.
    constexpr int tries = 6;
    constexpr float settled = 0.01f;
    float widening = 1, holds = std::numeric_limits<float>::infinity();
    for (int i = 0; i < tries; ++i) {
        const float crowding = CrowdingAt(bodies, margin, widening);
        if (crowding <= 1) {
            holds = std::min(holds, widening);
            if (crowding >= 1 - settled || widening == 1) break;
        }
        widening = std::max(1.0f, widening * crowding);
    }
    return std::isfinite(holds) ? holds : widening;
}

namespace {

// When, in real time, a boss last spoke with a dialog over the screen, and how long the camera takes its time after.
float bossSpokeAt = -1;
constexpr float afterWordsSeconds = 1;

bool AfterTheBossSpoke() {
    const float since = Time::Real() - bossSpokeAt;
    return bossSpokeAt >= 0 && since >= 0 && since < afterWordsSeconds;
}

}  // namespace

namespace {

// Whether nothing in sight asks to be kept clear of the interface: no boss and no way, the players near the middle of
// the view and the floor's edge high on the screen.
bool NothingToClear(const CameraController::Bodies& bodies, float pixelsPerUnit) {
    const Vec2 middle = Screen::Size() / 2;
    const auto nearMiddle = [&](const Rect& body) {
        return Distance(body.Center(), middle) <= clearOfHudDistance * pixelsPerUnit;
    };
    const auto high = [&](const Rect& edge) { return edge.y >= Screen::Size().y * edgeLowShare; };
    return bodies.bosses.empty() && bodies.store.empty() && bodies.ways.empty() && bodies.waysAtEdge.empty() &&
           bodies.waysNear.empty() && std::ranges::all_of(bodies.players, nearMiddle) &&
           std::ranges::all_of(bodies.floorEdges, high);
}

// What the camera keeps clear of the interface, in the groups that Fitting takes.
struct InSight {
    InSight(const CameraController::Bodies& bodies, const ViewFit::Interface& hud, const ViewFit::Interface& wayHud,
            float pixelsPerUnit)
        : bodies(bodies), hud(hud), wayHud(wayHud), pixelsPerUnit(pixelsPerUnit) {
        if (!bodies.players.empty()) {
            const Vec2 player = bodies.players.front().Center();
            std::ranges::sort(ways, {}, [&](const Rect& way) { return Distance(way.Center(), player); });
        }
        leaving = ways;
        leaving.insert(leaving.end(), bodies.waysAtEdge.begin(), bodies.waysAtEdge.end());
        leaving.insert(leaving.end(), bodies.waysNear.begin(), bodies.waysNear.end());
    }

    // The players come first, each kept in its column; two on one screen are one group, as the view holds both. Then
    // the bosses, likewise, as far as half the screen's height, enough to frame one above a player at its foot. Then
    // the stands of a store that a shopper is at, as far, as the store's framing picked them. Then each way in sight,
    // nearest first, as far as half the screen's height up or down, and with it every other way within reach out from
    // under the interface, so that raising one over the bar does not bring the next under it; where one is held short
    // of that, it is kept with them out from under the interface at least. Then the ways out from under the interface,
    // on the screen, coming onto it or leaving it at an edge where nothing stands, or off it within reach. A way may
    // slip out of a box's column sideways for it, or into the strip above a notice, within a few steps. Last the
    // floor's edge below the players, up and down only. Each body but the store's, which keeps its own, is grown by
    // `margin`.
    std::vector<ViewFit::Group> Groups(float margin) const {
        using Keep = ViewFit::Keep;
        const auto grown = [&](std::vector<Rect> all) {
            for (Rect& body : all) body = Grown(body, margin);
            return all;
        };
        const float aside = wayAside * pixelsPerUnit, unbounded = std::numeric_limits<float>::infinity();
        std::vector<ViewFit::Group> all{
            {grown(bodies.players), Keep::inColumn},
            {grown(bodies.bosses), Keep::inColumn, reach, {unbounded, hud.screen.height / 2}}};
        // While a dialog holds the screen, as a beaten boss's parting words, the players wait behind its box and the
        // boss who speaks must be seen: the bosses come first, as far, and the players as near to clear as that leaves
        // them.
        if (bossSpeaks)
            all = {{grown(bodies.bosses), Keep::inColumn, 0, {unbounded, hud.screen.height / 2}},
                   {grown(bodies.players), Keep::inColumn, unbounded}};
        // What a shopper looks at comes before the ways: the stands of the store that the view frames, on the screen
        // and clear of the corner map too, as far as they can be, with the margin that the store's framing keeps.
        if (!bodies.store.empty())
            all.push_back({bodies.store, Keep::inSight, reach, {unbounded, hud.screen.height / 2}, {}, {}, &storeHud});
        for (const Rect& way : ways) {
            std::vector<Rect> others;
            std::ranges::copy_if(leaving, std::back_inserter(others), [&](const Rect& other) { return other != way; });
            // One that the store leaves out of sight is let go, rather than held as near to it as the store allows,
            // half in view at the screen's edge.
            all.push_back({grown({way}),
                           Keep::inSight,
                           bodies.store.empty() ? reach : 0,
                           {aside, hud.screen.height / 2},
                           Keep::offTheInterface,
                           grown(std::move(others)),
                           &wayHud});
        }
        all.push_back({grown(leaving), Keep::offTheInterface, aside, {aside, aside}, {}, {}, &wayHud});
        all.push_back({grown(bodies.floorEdges), Keep::upAndDown, reach, {0, unbounded}});
        return all;
    }

    const CameraController::Bodies& bodies;
    // The ways kept off it too, as the corner map.
    const ViewFit::Interface &hud, &wayHud;
    const ViewFit::Interface storeHud{bodies.storeAgainst, {}, hud.screen};
    const float pixelsPerUnit;
    // A boss, a way or an edge more than half a boss's height short of clear is not worth holding the players for.
    const float reach = bossBody.height / 2 * pixelsPerUnit;
    // A boss out of sight, as one on a throne far above the players, is not panned to for a talk.
    const bool bossSpeaks = DialogManager::IsActive() && std::ranges::any_of(bodies.bosses, [&](const Rect& boss) {
                                return boss.Overlaps(hud.screen);
                            });
    // The ways on, nearest to this device's player first; and with them those at an edge and those near.
    std::vector<Rect> ways = bodies.ways;
    std::vector<Rect> leaving;
};

}  // namespace

Clearing ClearingFrom(const CameraController& controller, Vec2 framing, Vec2 wanted) {
    using ViewFit::Fit, ViewFit::Interface, ViewFit::Moves;
    // Made only where it is the answer, as it takes four lists.
    const auto any = [] { return Clearing{{Moves::Any(), Moves::Any()}, Moves::Any(), Moves::Any()}; };
    const float pixelsPerUnit = controller.Get<Camera>()->PixelsPerUnit();
    if (pixelsPerUnit <= 0) return any();
    const CameraController::Bodies bodies = controller.BodiesOnScreen(framing, true, true);
    if (NothingToClear(bodies, pixelsPerUnit)) return any();

    const std::vector<Rect> boxes = HudBoxes(), wayBoxes = ClearOfHud::WayBoxes(boxes);
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Interface hud{boxes, discs, Rect::FromCorners(Vec2::Zero, Screen::Size())};
    // The ways are kept from behind the corner map too.
    const Interface wayHud{wayBoxes, discs, hud.screen};
    const InSight sight(bodies, hud, wayHud, pixelsPerUnit);
    if (sight.bossSpeaks) bossSpokeAt = Time::Real();
    // With room to spare, all keep a margin; where that would leave no room for the players, or for something after
    // them that fits without, none. For duellists the floor's edge, which comes last, does not take the margin away by
    // itself: at the top and the foot of an upright screen, one by a wall, they found its top clear now without the
    // margin and now not, and the view leapt half a unit up and down between the two.
    const std::vector<ViewFit::Group> roomyGroups = sight.Groups(hudClearanceMargin * pixelsPerUnit);
    const Fit roomy = Fitting(roomyGroups, hud, wanted);
    const Fit close = Fitting(sight.Groups(0), hud, wanted);
    const uint64_t edge = roomyGroups.size() <= 64 ? uint64_t{1} << (roomyGroups.size() - 1) : 0;
    const bool onlyTheEdge = CameraFollow::versusWidening > 0 && (close.keptGroups & ~roomy.keptGroups) == edge &&
                             !(roomy.keptGroups & ~close.keptGroups);
    if (!close.keep.Empty()) {
        const Fit& fit = roomy.keep.Empty() || (close.kept > roomy.kept && !onlyTheEdge) ? close : roomy;
        // The players that wait behind a dialog's box hold no pan: the camera eases to the boss who speaks, and back
        // out from under the interface with them once the dialog closes, no faster than a rush.
        if (sight.bossSpeaks || AfterTheBossSpoke()) return {fit, {}, Moves::Any()};
        if (sight.leaving.empty()) return {fit, {}, close.first};
        Moves waysOff = close.first;
        for (const Rect& way : sight.leaving) Clear(waysOff, way, wayHud, ViewFit::Keep::offTheInterface);
        return {fit, std::move(waysOff), close.first};
    }
    // Players too far apart for any move to keep both clear of the interface are framed between them, bosses or not,
    // as far as that keeps both on the screen: clearing the one would take the other out of sight.
    Moves onScreen = Moves::Any();
    for (const Rect& player : bodies.players) Clear(onScreen, player, {{}, {}, hud.screen}, ViewFit::Keep::inSight);
    return {{onScreen, onScreen}, {}, onScreen};
}

bool PlayersDrawnClear(const CameraController& controller, Vec2 at) {
    const std::vector<Rect> boxes = HudBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    return std::ranges::all_of(controller.BodiesOnScreen(at, false).players, [&](const Rect& drawn) {
        const Rect body =
            Rect::FromCenter(drawn.Center(), {std::max(drawn.width - 2, 0.f), std::max(drawn.height - 2, 0.f)});
        return body.x >= screen.x && body.y >= screen.y && body.Max().x <= screen.Max().x &&
               body.Max().y <= screen.Max().y &&
               std::ranges::none_of(boxes, [&](const Rect& box) { return box.Overlaps(body); }) &&
               std::ranges::none_of(discs, [&](const ClearOfHud::Disc& disc) {
                   return Distance(ViewFit::NearestIn(body, disc.center), disc.center) < disc.radius;
               });
    });
}

ViewFit::Moves InUnits(const ViewFit::Moves& moves, float pixelsPerUnit) {
    ViewFit::Moves offsets;
    offsets.parts.reserve(moves.parts.size());
    for (const Rect& part : moves.parts)
        offsets.parts.push_back(Rect::FromCorners(-part.Max() / pixelsPerUnit, -part.Min() / pixelsPerUnit));
    return offsets;
}

}  // namespace ViewClearance
