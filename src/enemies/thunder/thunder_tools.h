#pragma once

// What the enemies of the thunder family share.

#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"

// A field of sparks crackling round a point of the body, which follows it until it is stopped.
inline Ref<ParticleEffect> PlayLightningField(const Ref<SceneObject>& point, float radius, float count) {
    if (!point) return nullptr;
    return PlayEffect("LightningField", {.emissionRate = count,
                                         .position = point->Position(),
                                         .overrides = {.radius = radius, .simulationSpace = SimulationSpace::Local},
                                         .followTransform = point});
}

// Stops a field only while it still follows that point: a pooled effect handed to someone else is left alone.
inline void StopLightningField(Ref<ParticleEffect>& effect, const Ref<SceneObject>& point) {
    if (effect && point && effect->playing && effect->followTransform == point) effect->Stop();
    effect = nullptr;
}

// A jagged line that flickers from one point to another for as long as a blow is gathering.
inline void WarnLightning(const Enemy::SkillState& skill, Vec2 from, Vec2 to, float duration) {
    if (const auto warning = skill.MakeOwnHazard<LightningWarning>(LightningWarning::Template(), from))
        warning->Init(from, to, duration);
}
