#include "game/camera/camera_controller.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "core/collisions.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "game/game_controller.h"
#include "net/battle_server_manager.h"
#include "player/ghost.h"
#include "player/player.h"
#include "ui/hud/camera_hurt_effect.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/store_view.h"

REGISTER_COMPONENT(CameraController);

namespace {

constexpr float shakeDuration = 0.15f;
constexpr float shakeStep = 0.0166f;
constexpr int shakeCounterMax = 4;
// Further from the players than this, the camera catches up instead of shaking.
constexpr float maxLockedDistance = 3;
// A player this near the middle of the view is far from the interface at its edges; with no boss to frame, that is
// all that is asked.
constexpr float clearOfHudDistance = 3;
// The part of the view that a player fills about its framing point, and a boss about its feet, its wings spread, in
// units.
constexpr Rect playerBody{-0.7f, -0.9f, 1.4f, 2.2f};
constexpr Rect bossBody{-0.9f, -0.3f, 1.8f, 3.6f};
// What a teleporter or an exit shows about where it stands: its ring and the glow above it.
constexpr Rect wayBody{-1, -0.75f, 2, 2.25f};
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
// How quickly the camera stands off to keep the players clear of the interface, a share of the way each second, and
// how far beyond what it covers it keeps them, in units, so that a shake or a rush does not take them under it.
constexpr float hudClearanceRate = 6;
constexpr float hudClearanceMargin = 0.5f;
// How fast the camera may be pushed along to keep them clear, in units a second: faster than the bosses rush.
constexpr float hudPushSpeed = 40;

using Span = ClearOfHud::Span;
using Spans = std::pair<Span, Span>;

// Along one axis, in units: the camera's stand-offs from the point that it frames that keep clear all that can be,
// and the one that it heads for.
struct Standoff {
    Span keep;
    float best = 0;
};

// The players' moves on screen, and those of what else the camera keeps clear, become the camera's stand-offs in units,
// which go the other way. The players come first; each group after them, in the order given, is kept clear as well
// where that leaves all before it clear, and otherwise the camera keeps as near to that as they allow and looks no
// further, unless the group would still stay more than `reach` short of it: then it lets that one go, and does not
// hold the players at the screen's edge for nothing. `kept` counts the groups kept wholly clear.
struct Fit {
    Standoff standoff;
    int kept = 0;
};

Fit StandoffFrom(const Span& players, std::span<const Span> others, float pixelsPerUnit, float reach) {
    const auto inUnits = [&](float move) { return -move / pixelsPerUnit; };
    Span keep = players;
    int kept = 0;
    for (const Span& group : others) {
        if (keep.Empty()) break;
        if (const Span both = keep.And(group); !both.Empty()) {
            keep = both;
            ++kept;
            continue;
        }
        const float nearest = keep.Towards(group);
        const float shortfall = group.Empty() ? reach + 1 : std::max(group.low - nearest, nearest - group.high);
        if (shortfall > reach) continue;
        keep = {nearest, nearest};
        break;
    }
    return {{{inUnits(keep.high), inUnits(keep.low)}, inUnits(keep.Least())}, kept};
}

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

// Along x and along y, with the camera framing `framing`.
std::pair<Standoff, Standoff> StandoffsFrom(const CameraController& controller, Vec2 framing) {
    const float pixelsPerUnit = controller.Get<Camera>()->PixelsPerUnit();
    if (pixelsPerUnit <= 0) return {};
    const CameraController::Bodies bodies = controller.BodiesOnScreen(framing);
    const Vec2 middle = Screen::Size() / 2;
    const auto nearMiddle = [&](const Rect& body) {
        return Distance(body.Center(), middle) <= clearOfHudDistance * pixelsPerUnit;
    };
    const auto high = [&](const Rect& edge) { return edge.y >= Screen::Size().y * edgeLowShare; };
    if (bodies.bosses.empty() && bodies.ways.empty() && std::ranges::all_of(bodies.players, nearMiddle) &&
        std::ranges::all_of(bodies.floorEdges, high))
        return {};

    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    const auto clearingAll = [&](const std::vector<Rect>& all, float margin, bool ofTheInterface = true) {
        Spans spans;
        for (const Rect& body : all) {
            const auto [across, up] = ofTheInterface ? ClearOfHud::ClearMoves(Grown(body, margin), boxes, discs, screen)
                                                     : ClearOfHud::ClearMoves(body, {}, {}, screen);
            spans = {spans.first.And(across), spans.second.And(up)};
        }
        return spans;
    };
    // After the players, in this order: the bosses, the floor's edge below the players, the ways on. An edge is kept
    // in sight up and down only: across, it runs on beyond the view.
    const auto groups = [&](float margin) {
        std::array<Spans, 4> all{clearingAll(bodies.players, margin), clearingAll(bodies.bosses, margin),
                                 clearingAll(bodies.floorEdges, margin), clearingAll(bodies.ways, margin)};
        all[2].first = {};
        return all;
    };
    const std::array<Spans, 4> roomy = groups(hudClearanceMargin * pixelsPerUnit), close = groups(0);
    // A boss more than half of which would still stand under the interface is not worth the chase.
    const float reach = bossBody.height / 2 * pixelsPerUnit;
    // Two players too far apart for any stand-off to keep both clear of the interface are framed between them, bosses
    // or not, as far as that keeps both on the screen: clearing the one would take the other out of sight.
    const bool several = bodies.players.size() > 1;
    const Spans onScreen = several ? clearingAll(bodies.players, 0, false) : Spans{};
    const auto along = [&](Span Spans::*axis) -> Standoff {
        if (several && (close[0].*axis).Empty()) {
            const Span& fits = onScreen.*axis;
            if (fits.Empty()) return {};
            return {{-fits.high / pixelsPerUnit, -fits.low / pixelsPerUnit}, -fits.Least() / pixelsPerUnit};
        }
        const auto fit = [&](const std::array<Spans, 4>& all) {
            const std::array<Span, 3> others{all[1].*axis, all[2].*axis, all[3].*axis};
            return StandoffFrom(all[0].*axis, others, pixelsPerUnit, reach);
        };
        // With room to spare, all keep a margin; where that would leave no room for the players, or for something
        // after them that fits without, none.
        const Fit withMargin = fit(roomy), without = fit(close);
        const bool closer = (roomy[0].*axis).Empty() || without.kept > withMargin.kept;
        return (closer ? without : withMargin).standoff;
    };
    return {along(&Spans::first), along(&Spans::second)};
}

// Eases towards the best stand-off; where easing would leave something under the interface, it is pushed along
// as well, up to the speed of a rush unless told otherwise.
float Ease(float at, const Standoff& standoff, float dt, float pushSpeed = hudPushSpeed) {
    const float eased = Math::Lerp(at, standoff.best, dt * hudClearanceRate);
    if (standoff.keep.Empty()) return eased;
    const float push = standoff.keep.Nearest(eased) - eased;
    return eased + std::clamp(push, -pushSpeed * dt, pushSpeed * dt);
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
    if (overrideCameraUpdate) return;
    Get<Camera>()->size = originalCameraSize;
    // Duellists keep each other in view, however far apart they stand, and two players who share this screen are
    // held within it.
    if (Globals::IsPvPScene() || (GameController::coopOn && !BattleServerManager::IsNetworked())) LockP1AndP2();
    if (disablePlayerTracking) {
        if (lockToSpawnPos) SetPosition(spawnPos);
    } else if (GameController::GetAlivePlayerCount() > 0) {
        Follow();
    }
}

void CameraController::Follow() {
    // While shakes run, the camera keeps its offset from the point framed, and stands off from where that puts it.
    Vec2 framed = FramePlayers(lockCamera && lockedLocDistToPlayer ? *lockedLocDistToPlayer : Vec2::Zero);
    if (const Ref<StoreView> store = Get<StoreView>()) framed += store->Framing(framed);
    disableLockCamera = overrideCameraFollowPlayer && !horiMoveOnly && !vertMoveOnly &&
                        Distance(framed, Position()) > maxLockedDistance;
    if (!lockCamera || disableLockCamera) return SetCameraPosition(framed);
    if (!lockedLocDistToPlayer) lockedLocDistToPlayer = framed - Position();
    SetCameraPosition(framed - *lockedLocDistToPlayer);
}

Vec2 CameraController::FramePlayers(Vec2 heldOffset) {
    avgPlayerPos = GameController::GetPlayerPositionAverage();
    // Where the camera will stand before it stands off, a held axis held; along that axis it only yields.
    const Vec2 base = avgPlayerPos - heldOffset;
    const Vec2 from(vertMoveOnly ? moveLockVector.x + heldYield.x : base.x,
                    horiMoveOnly ? moveLockVector.y + heldYield.y : base.y);
    const auto [across, up] = StandoffsFrom(*this, from);
    // A held axis stays where it is held while all is clear there, and otherwise yields by as little as keeps clear
    // what can be, so that a player at the side of a wide hall neither walks out of the view nor under the panels.
    // The stand-offs from where the camera stands become yields from where it is held.
    const float dt = Time::UnscaledDelta();
    const float push = std::exchange(shakesLetGo, false) ? std::numeric_limits<float>::infinity() : hudPushSpeed;
    const auto ease = [&](bool held, float& standoff, float& yield, const Standoff& wanted) {
        standoff = Ease(standoff, held ? Standoff{} : wanted, dt, push);
        if (!held) {
            yield = 0;
        } else if (wanted.keep.Empty()) {
            yield = Ease(yield, {wanted.keep, yield + wanted.best}, dt, push);
        } else {
            const Span keep{wanted.keep.low + yield, wanted.keep.high + yield};
            yield = Ease(yield, {keep, keep.Nearest(0)}, dt, push);
        }
    };
    ease(vertMoveOnly, hudClearance.x, heldYield.x, across);
    ease(horiMoveOnly, hudClearance.y, heldYield.y, up);
    const auto keepOf = [](const Standoff& standoff, float from) {
        return standoff.keep.Empty() ? Span{} : Span{from + standoff.keep.low, from + standoff.keep.high};
    };
    const Span keepAcross = keepOf(across, from.x), keepUp = keepOf(up, from.y);
    keepLow = {keepAcross.low, keepUp.low};
    keepHigh = {keepAcross.high, keepUp.high};
    return avgPlayerPos + hudClearance;
}

void CameraController::KeepJoltClear(Vec2 before) {
    // Within what keeps all clear, or at least no further from it than the camera stood.
    const auto within = [](float low, float high, float from, float to) {
        return std::clamp(to, std::min(low, from), std::max(high, from));
    };
    const Vec2 at = Position();
    SetPosition({within(keepLow.x, keepHigh.x, before.x, at.x), within(keepLow.y, keepHigh.y, before.y, at.y)});
}

CameraController::Bodies CameraController::BodiesOnScreen(Vec2 cameraAt) const {
    Bodies bodies;
    const Ref<Camera> camera = Get<Camera>();
    const Vec2 shift = (Position() - cameraAt) * camera->PixelsPerUnit();
    const auto drawn = [&](Vec2 point, const Rect& body) {
        const Vec2 low = camera->WorldToScreen(point + body.Min()) + shift;
        const Vec2 high = camera->WorldToScreen(point + body.Max()) + shift;
        return Rect::FromCorners(low, high);
    };
    for (Player* player : GameController::LivePlayers()) {
        if (!BattleServerManager::IsLocalPlayer(player->playerID)) continue;
        // A fallen player's ghost is what it steers.
        const bool down = player->IsInState("Dead");
        if (down && !Ghost::currentGhost) continue;
        if (down) {
            bodies.players.push_back(drawn(Ghost::currentGhost->Position(), Ghost::shownArea));
            continue;
        }
        bodies.players.push_back(drawn(player->cameraLockTransform->Position(), playerBody));
        // The stretch of floor on which it stands, between the walls at either side, as far as the view reaches.
        const Vec2 feet = player->Position();
        const float halfWidth = camera->size * camera->Aspect();
        const auto side = [&](Vec2 way) {
            const float across = std::abs(cameraAt.x + way.x * halfWidth - feet.x);
            const auto wall = Physics::RayCast(feet, way, across, ChaosCollisions::layerAllWall);
            return feet.x + way.x * (wall ? wall->distance : across);
        };
        for (const Rect& edge : FloorEdgesBelow(feet, side(Vec2::Left), side(Vec2::Right)))
            bodies.floorEdges.push_back(drawn(Vec2::Zero, edge));
    }
    for (const Ref<SceneObject>& boss : GameController::bosses) {
        if (boss && boss->IsActive()) bodies.bosses.push_back(drawn(boss->Position(), bossBody));
    }
    // Only those that stand on the screen: the camera does not go looking for the others.
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    for (const Ref<SceneObject>& way : ClearOfHud::Ways()) {
        const Rect body = drawn(way->Position(), wayBody);
        if (screen.Contains(body.Center())) bodies.ways.push_back(body);
    }
    return bodies;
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
        // A jolt shakes the view, but does not take a player or a boss under the interface.
        const Vec2 before = Position();
        Object().Translate(Random::Looks().Direction() * jolt);
        KeepJoltClear(before);
        co_await Seconds(shakeStep);
    }
    if (--shakeCounter > 0) co_return;
    lockCamera = false;
    // The camera stood short of the point that it frames, by as much as that point moved while the shakes held it, as
    // when a boss leaps away. Its stand-off takes that in, so that it goes on from where it stands rather than jumping
    // to a stand-off reckoned for where it did not stand, which would put the players under the interface; where
    // something stands under it there, the camera moves at once by as much as clears it, and eases on from that.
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
}

void CameraController::LockP1AndP2() {
    const auto& [first, second] = GameController::playerScripts;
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
    // apart as it spans, less their bodies and a little room to spare.
    const Ref<Camera> camera = Get<Camera>();
    const Vec2 view = Vec2(camera->size * camera->Aspect(), camera->size) * 2 - playerBody.Size() - Vec2(1, 1);
    const Vec2 most(std::min(maxHorizontalDistBetweenPlayers, view.x), std::min(maxVerticalDistBetweenPlayers, view.y));
    for (const auto& [movement, lead] : {std::pair(first->movement, playerDiff), {second->movement, -playerDiff}}) {
        movement->preventUpMovement = lead.y > most.y;
        movement->preventDownMovement = lead.y < -most.y;
        movement->preventRightMovement = lead.x > most.x;
        movement->preventLeftMovement = lead.x < -most.x;
    }
}
