#include "game/camera/camera_controller.h"

#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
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
// A player this near the middle of the view is far from the interface at its edges.
constexpr float clearOfHudDistance = 3;
// The part of the view that a player fills about its framing point, in units.
constexpr Rect playerBody{-0.7f, -0.9f, 1.4f, 2.2f};
// How quickly the camera stands off to keep the players clear of the interface, a share of the way each second.
constexpr float hudClearanceRate = 6;

Vec2 TargetOf(const CameraController::Move& move, Vec2 previous) {
    if (move.targetTrans) return move.targetTrans->Position();
    if (GameController::GetAlivePlayerCount() == 0) return previous;
    const Vec2 players = GameController::GetPlayerPositionAverage();
    if (move.followPlayer) return players;
    if (move.vertLockStatus == move.horiLockStatus) return previous;
    return move.vertLockStatus ? Vec2(players.x, previous.y) : Vec2(previous.x, players.y);
}

}  // namespace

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
    if (disablePlayerTracking) {
        if (lockToSpawnPos) SetPosition(spawnPos);
    } else if (GameController::GetAlivePlayerCount() > 0) {
        Follow();
    }
}

void CameraController::Follow() {
    avgPlayerPos = GameController::GetPlayerPositionAverage();
    hudClearance = Lerp(hudClearance, HudClearance(avgPlayerPos), Time::UnscaledDelta() * hudClearanceRate);
    Vec2 framed = avgPlayerPos + hudClearance;
    if (const Ref<StoreView> store = Get<StoreView>()) framed += store->Framing(framed);
    disableLockCamera = overrideCameraFollowPlayer && !horiMoveOnly && !vertMoveOnly &&
                        Distance(framed, Position()) > maxLockedDistance;
    if (!lockCamera || disableLockCamera) return SetCameraPosition(framed);
    if (!lockedLocDistToPlayer) lockedLocDistToPlayer = framed - Position();
    SetCameraPosition(framed - *lockedLocDistToPlayer);
}

Vec2 CameraController::HudClearance(Vec2 framing) const {
    std::vector<Vec2> points;
    for (Player* player : GameController::LivePlayers()) {
        if (!BattleServerManager::IsLocalPlayer(player->playerID)) continue;
        // A fallen player's ghost is what it steers.
        const bool down = player->IsInState("Dead");
        if (down && !Ghost::currentGhost) continue;
        const Vec2 point = down ? Ghost::currentGhost->Position() : player->cameraLockTransform->Position();
        if (Distance(point, framing) > clearOfHudDistance) points.push_back(point);
    }
    const Ref<Camera> camera = Get<Camera>();
    const float pixelsPerUnit = camera->PixelsPerUnit();
    if (points.empty() || pixelsPerUnit <= 0) return Vec2::Zero;

    const std::vector<Rect> boxes = ClearOfHud::EdgeBoxes();
    const std::vector<ClearOfHud::Disc> discs = ClearOfHud::OnScreenControls();
    const Rect screen = Rect::FromCorners(Vec2::Zero, Screen::Size());
    // Where each would be drawn with the camera at the framing point.
    const Vec2 shift = (Position() - framing) * pixelsPerUnit;
    Vec2 up, down;
    for (const Vec2 point : points) {
        const Vec2 low = camera->WorldToScreen(point + playerBody.Min()) + shift;
        const Vec2 high = camera->WorldToScreen(point + playerBody.Max()) + shift;
        const Vec2 move = ClearOfHud::KeepClear(Rect::FromCorners(low, high), boxes, discs, screen);
        up = Vec2(std::max(up.x, move.x), std::max(up.y, move.y));
        down = Vec2(std::min(down.x, move.x), std::min(down.y, move.y));
    }
    // A player who must rise on screen wins over one who must sink; the camera goes the other way.
    const Vec2 move(up.x > 0 ? up.x : down.x, up.y > 0 ? up.y : down.y);
    return -move / pixelsPerUnit;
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
        Object().Translate(Random::Looks().Direction() * jolt);
        co_await Seconds(shakeStep);
    }
    if (--shakeCounter > 0) co_return;
    lockCamera = false;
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
    if (!first || !second) return;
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
    for (const auto& [movement, lead] : {std::pair(first->movement, playerDiff), {second->movement, -playerDiff}}) {
        movement->preventUpMovement = lead.y > maxVerticalDistBetweenPlayers;
        movement->preventDownMovement = lead.y < -maxVerticalDistBetweenPlayers;
        movement->preventRightMovement = lead.x > maxHorizontalDistBetweenPlayers;
        movement->preventLeftMovement = lead.x < -maxHorizontalDistBetweenPlayers;
    }
}
