/*
 * Registers the component and binds its four fields under their own names.
 */
#include "core/entity/head_position.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(HeadPosition);

void HeadPosition::Bind(Fields& f) {
    f("dirOverride", dirOverride)("useOverrideX", useOverrideX)("flipX", flipX)("forceFlipX", forceFlipX);
}
