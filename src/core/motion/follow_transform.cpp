/*
 * Places its object in LateUpdate at the followed object's position plus the offset.
 */
#include "core/motion/follow_transform.h"

#include "core/world_hooks.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(FollowTransform);

void FollowTransform::Bind(Fields& f) {
    f("followTransform", followTransform)("followOffset", followOffset)("followCamera", followCamera);
    f("useMinMaxYPos", useMinMaxYPos)("minMaxYPos", minMaxYPos);
}

void FollowTransform::Start() {
    SceneObject* camera = followCamera && WorldHooks::camera ? WorldHooks::camera() : nullptr;
    // The camera replaces a set followTransform only if the hook yields one; otherwise the set
    // object is kept.
    if (camera) followTransform = camera;
}

void FollowTransform::LateUpdate() {
    if (!followTransform) return;
    const Vec2 place = followTransform->Position() + followOffset;
    // Out of range, x is held as well as y: with limits (-2, 5), a place at y = 6 moves nothing.
    if (!useMinMaxYPos || (place.y >= minMaxYPos.x && place.y <= minMaxYPos.y)) SetPosition(place);
}
