/*
 * Wraps one FireBurst for the length of a rush: Begin makes it, Step emits from it and End gives
 * it up. Outside that span the Ref is null and emitting does nothing.
 */
#pragma once

#include "core/geometry.h"
#include "core/spawning.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/elements/fire_effects.h"

// The flames that a rushing caster leaves behind, fewer with each step.
class RushTrail {
public:
    void Begin(Vec2 position, int firstCount) {
        fireBurst = Spawning::MakeCopy<FireBurst>(FireBurst::Template(), nullptr, position);
        fireBurst->SetSortLayer("Effect");
        particleCounter = firstCount;
    }

    void Step(Vec2 position, Vec2 rushDirection) {
        // The count drops before it is used and stops at 2, so a first count of 5 emits 4, 3, 2,
        // 2.
        particleCounter = std::max(particleCounter - 1, 2);
        Emit(particleCounter, position, -rushDirection);
    }

    void Emit(int count, Vec2 position, Vec2 direction) const {
        if (fireBurst) fireBurst->Emit({count, position, {}, Geometry::GetRotationVector(direction)});
    }

    void End() {
        if (const auto burst = std::exchange(fireBurst, nullptr)) burst->DestroyObject(2);
    }

private:
    Ref<FireBurst> fireBurst;
    int particleCounter = 0;
};
