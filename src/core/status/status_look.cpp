/*
 * Moves a look after its target each LateUpdate; entity wins over followTrans, and followOffset
 * counts only for the latter.
 */
#include "core/status/status_look.h"

#include "core/entity/entity.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(BaseEffect);

void BaseEffect::LateUpdate() {
    if (entity) {
        SetPosition(entity->HurtBoxPosition());
    } else if (followTrans) {
        SetPosition(followTrans->Position() + followOffset);
    } else {
        Disable();
    }
}
