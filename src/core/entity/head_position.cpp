#include "core/entity/head_position.h"

REGISTER_COMPONENT(HeadPosition);

void HeadPosition::Bind(Fields& f) {
    f("dirOverride", dirOverride)("useOverrideX", useOverrideX)("flipX", flipX)("forceFlipX", forceFlipX);
}
