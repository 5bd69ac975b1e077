#pragma once

#include "core/entity/target_info.h"
#include "enemies/enemy.h"
#include "engine/base/vector.h"

// What the enemies of the earth family share.

// Where the target stands or, once it is gone, a step along the aim, so that a skill that has lost its target
// mid-cast still lands somewhere sensible.
inline Vec2 TargetPointOr(const Enemy& enemy, Vec2 aim) {
    const TargetInfo& target = enemy.closestTargetInfo();
    return target ? target.position : enemy.Position() + aim;
}
