#include "game/camera/camera_controller.h"

#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/engine.h"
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

// The players' moves on screen, and the bosses', in pixels, become the camera's stand-offs in units, which go the
// other way. The players come first; the bosses are kept clear as well where that leaves the players clear, and
// otherwise the camera keeps as near to that as the players allow, unless the bosses would still stay more than
// `reach` short of it: then it lets them go, and does not hold the players at the screen's edge for nothing.
Standoff StandoffFrom(const Span& players, const Span& bosses, float pixelsPerUnit, float reach) {
    const auto inUnits = [&](float move) { return -move / pixelsPerUnit; };
    const Span both = players.And(bosses);
    if (!both.Empty()) return {{inUnits(both.high), inUnits(both.low)}, inUnits(both.Least())};
    const float nearest = players.Towards(bosses);
    const float shortfall = bosses.Empty() ? reach + 1 : std::max(bosses.low - nearest, nearest - bosses.high);
    if (players.Empty() || shortfall > reach)
        return {{inUnits(players.high), inUnits(players.low)}, inUnits(players.Least())};
    return {{inUnits(nearest), inUnits(nearest)}, inUnits(nearest)};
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
    if (bodies.bosses.empty() && bodies.ways.empty() && std::ranges::all_of(bodies.players, nearMiddle)) return {};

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
    const float margin = hudClearanceMargin * pixelsPerUnit;
    // A boss more than half of which would still stand under the interface is not worth the chase.
    const float reach = bossBody.height / 2 * pixelsPerUnit;
    // The ways on are kept clear as the bosses are, as far as the players allow.
    std::vector<Rect> others = bodies.bosses;
    others.insert(others.end(), bodies.ways.begin(), bodies.ways.end());
    const Spans players = clearingAll(bodies.players, margin), bosses = clearingAll(others, margin);
    const Spans closePlayers = clearingAll(bodies.players, 0), closeBosses = clearingAll(others, 0);
    // Two players too far apart for any stand-off to keep both clear of the interface are framed between them, bosses
    // or not, as far as that keeps both on the screen: clearing the one would take the other out of sight.
    const bool several = bodies.players.size() > 1;
    const Spans onScreen = several ? clearingAll(bodies.players, 0, false) : Spans{};
    const auto along = [&](Span Spans::*axis) -> Standoff {
        if (several && (closePlayers.*axis).Empty()) {
            const Span& fits = onScreen.*axis;
            if (fits.Empty()) return {};
            return {{-fits.high / pixelsPerUnit, -fits.low / pixelsPerUnit}, -fits.Least() / pixelsPerUnit};
        }
        const bool roomy = !(players.*axis).And(bosses.*axis).Empty();
        const bool room = !(closePlayers.*axis).And(closeBosses.*axis).Empty();
        // With room to spare, all keep a margin; where that would leave no room for the bosses or the players, none.
        if ((!roomy && room) || (players.*axis).Empty())
            return StandoffFrom(closePlayers.*axis, closeBosses.*axis, pixelsPerUnit, reach);
        return StandoffFrom(players.*axis, bosses.*axis, pixelsPerUnit, reach);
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
    // Where the camera will stand before it stands off, a held axis held; along that axis it cannot stand off.
    const Vec2 base = avgPlayerPos - heldOffset;
    auto [across, up] =
        StandoffsFrom(*this, {vertMoveOnly ? moveLockVector.x : base.x, horiMoveOnly ? moveLockVector.y : base.y});
    if (vertMoveOnly) across = {};
    if (horiMoveOnly) up = {};
    const float dt = Time::UnscaledDelta();
    const float push = std::exchange(shakesLetGo, false) ? std::numeric_limits<float>::infinity() : hudPushSpeed;
    hudClearance = Vec2(Ease(hudClearance.x, across, dt, push), Ease(hudClearance.y, up, dt, push));
    const auto keepOf = [](const Standoff& standoff, float from) {
        return standoff.keep.Empty() ? Span{} : Span{from + standoff.keep.low, from + standoff.keep.high};
    };
    const Span keepAcross = keepOf(across, base.x), keepUp = keepOf(up, base.y);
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
        if (down)
            bodies.players.push_back(drawn(Ghost::currentGhost->Position(), Ghost::shownArea));
        else
            bodies.players.push_back(drawn(player->cameraLockTransform->Position(), playerBody));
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
}

void CameraController::SetVertMoveOnly(bool value) {
    vertMoveOnly = value;
    if (value) moveLockVector.x = Position().x;
}

void CameraController::ReleaseLocks() {
    horiMoveOnly = vertMoveOnly = overrideCameraUpdate = disablePlayerTracking = lockToSpawnPos = false;
}

void CameraController::SetCameraPosition(Vec2 newPosition) {
    SetPosition({vertMoveOnly ? moveLockVector.x : newPosition.x, horiMoveOnly ? moveLockVector.y : newPosition.y});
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
