#include "core/motion/follow_transform.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"

REGISTER_COMPONENT(FollowTransform);

void FollowTransform::Bind(Fields& f) {
    f("followTransform", followTransform)("followOffset", followOffset)("followCamera", followCamera);
    f("useMinMaxYPos", useMinMaxYPos)("minMaxYPos", minMaxYPos);
}

void FollowTransform::Start() {
    if (followCamera && GameController::cameraController) followTransform = GameController::cameraController->Object();
}

void FollowTransform::LateUpdate() {
    if (!followTransform) return;
    const Vec2 place = followTransform->Position() + followOffset;
    if (!useMinMaxYPos || (place.y >= minMaxYPos.x && place.y <= minMaxYPos.y)) SetPosition(place);
}
