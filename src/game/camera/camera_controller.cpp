// The camera controller's life: taking its place as the one camera, each frame's choice between following the
// players, resting and giving way to a scripted move, and the axes that it holds.
#include "game/camera/camera_controller.h"

#include <cmath>

#include "core/globals.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_follow.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "ui/hud/camera_hurt_effect.h"

using CameraFollow::twoOnOneWidening, CameraFollow::versusWidening;

REGISTER_COMPONENT(CameraController);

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
    wideCameraSize = IsPad() ? ipadCameraSize : normalCameraSize;
    Get<Camera>()->size = originalCameraSize = OwnSize();
    blur = Get<Blur>();
    blur->SetEnabled(false);
    cameraHurtEffect = Find<CameraHurtEffect>("CameraHurtEffect");
    cameraWorldTrans = Find("CameraWorldPosition");
}

void CameraController::Update() {
    moveToCome = Vec2::Zero;
    crossingDue = waysKeptOff = false;
    if (overrideCameraUpdate) return;
    Get<Camera>()->size = originalCameraSize = OwnSize();
    // Duellists keep each other in view, however far apart they stand, and two players who share this screen are
    // held within it. A view widened for two who shared it starts afresh the next time two share it, as after a
    // return to the title, rather than showing at once as wide as it was left.
    if (Globals::IsPvPScene() || (Roster::coopOn && !BattleServerManager::IsNetworked())) {
        LockP1AndP2();
    } else {
        twoOnOneWidening = 1;
        versusWidening = 0;
    }
    if (disablePlayerTracking) {
        if (lockToSpawnPos) SetPosition(spawnPos);
    } else if (Roster::GetAlivePlayerCount() > 0) {
        Follow();
    }
}

float CameraController::OwnSize() const {
    const float aspect = Get<Camera>()->Aspect();
    return aspect > 0 && aspect < narrowestAspect ? wideCameraSize * narrowestAspect / aspect : wideCameraSize;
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
