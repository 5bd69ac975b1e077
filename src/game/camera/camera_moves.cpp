// The camera's scripted moves, which take it over in turn, and its shakes, which jolt the view without taking what
// it keeps clear under the interface.
#include <optional>

#include "core/timers/timer_service.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_shake.h"
#include "game/camera/view_clearance.h"
#include "game/camera/view_fit.h"
#include "game/roster.h"

using CameraFollow::playersClear;
using ViewClearance::PlayersDrawnClear;

namespace {

constexpr float shakeDuration = 0.15f;
constexpr float shakeStep = 0.0166f;
constexpr int shakeCounterMax = 4;

}  // namespace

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
    const int timer = TimerService::Begin(move.duration);
    Vec2 target = move.targetLoc.value_or(Vec2::Zero);
    while (overrideCameraUpdate && overrideCameraInProgress && !TimerService::Check(timer)) {
        target = TargetOf(move, target);
        SetCameraPosition(Lerp(Position(), target, TimerService::GetTimePercentage(timer)));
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

Vec2 CameraController::TargetOf(const Move& move, Vec2 previous) {
    if (move.targetTrans) return move.targetTrans->Position();
    if (Roster::GetAlivePlayerCount() == 0) return previous;
    if (!move.followPlayer && move.vertLockStatus == move.horiLockStatus) return previous;
    // Framed as the follow frames them, so that the follow takes over where the move ends.
    const Vec2 players = FramePlayers();
    if (move.followPlayer) return players;
    return move.vertLockStatus ? Vec2(players.x, previous.y) : Vec2(previous.x, players.y);
}

void ShakeCamera(float intensityMultiplier, bool ignoreShakeCount) {
    const Ref<CameraController>& camera = CameraController::instance;
    if (!camera || CameraController::shakeIntensityMultiplier == 0) return;
    camera->StartRoutine(
        camera->Shake(intensityMultiplier * CameraController::defaultShakeIntensity, ignoreShakeCount));
}

Routine CameraController::Shake(float strength, bool ignoreShakeCounter) {
    if (disableLockCamera || (shakeCounter >= shakeCounterMax && !ignoreShakeCounter)) co_return;
    lockCamera = true;
    ++shakeCounter;
    const float jolt = strength * shakeIntensityMultiplier * shakeStep;
    for (const int timer = TimerService::Begin(shakeDuration); !TimerService::Check(timer);) {
        // A jolt shakes the view, but does not take a player or a boss under the interface; nor a player that stood
        // clear as drawn, wherever the camera stands: short of what keeps all clear, as while it waits below a call
        // for the portals back, or just past where the players were clear in the last frame, as a call shrinks in.
        const Vec2 before = Position();
        Object().Translate(Random::Looks().Direction() * jolt);
        KeepJoltClear(before);
        KeepJoltOffWays(before);
        if (!playersClear.empty() && !ViewFit::AnyHolds(playersClear, Position()) &&
            !PlayersDrawnClear(*this, Position()) && PlayersDrawnClear(*this, before))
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

void CameraController::KeepJoltClear(Vec2 before) {
    // Within what keeps all clear, or at least no further from it than the camera stood.
    if (keepClear.empty()) return;
    using ViewFit::AnyHolds, ViewFit::NearestOf;
    const Vec2 at = Position();
    if (AnyHolds(keepClear, at)) return;
    if (AnyHolds(keepClear, before)) return SetPosition(NearestOf(keepClear, at));
    if (Distance(NearestOf(keepClear, at), at) > Distance(NearestOf(keepClear, before), before)) SetPosition(before);
}
