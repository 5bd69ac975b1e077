/*
 * Plays short animations on pooled objects, which stay hidden until they are first played. An
 * AnimEffect watches its clip in LateUpdate and deactivates itself at the end, while a
 * DashAirBurst stays active until DisableSceneObject is called, which its Bind exposes by name.
 */
#include "fx/sprites/animated_effects.h"

#include "core/animation/animation_tools.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(AnimEffect);
REGISTER_COMPONENT(DashAirBurst);

void AnimEffect::Bind(Fields& f) { f("defaultAnimName", defaultAnimName)("ignoreAnimCheck", ignoreAnimCheck); }

void AnimEffect::Awake() {
    anim = GetInChildren<Animator>();
    initialRotation = Object().LocalRotation();
}

void AnimEffect::Start() {
    // A play can come before Start, and hiding the object then would cut it off.
    if (!playing) Object().SetActive(false);
}

void AnimEffect::Play(Vec2 position, const AnimOptions& options) {
    Object().SetActive(true);
    SetPosition(position);
    Object().SetLocalScale(Vec3::One * options.givenScale);
    // A reused object may still be turned from an earlier play, so without given angles it goes
    // back to the rotation saved in Awake.
    Object().SetLocalRotation(options.localEulerAngles ? Quat::Euler(*options.localEulerAngles) : initialRotation);
    const Vec2 range = options.randomStartingRange;
    // A range of (0, 0) means none and leaves normalizedTime in force; (0.2, 0.6) overrides it
    // with a random time between the two.
    BeginClip(options.animName.empty() ? defaultAnimName : options.animName,
              range == Vec2::Zero ? options.normalizedTime : Random::Looks().Range(range.x, range.y),
              options.animSpeed);
}

void AnimEffect::PlayAnim(std::string_view animName, float normalizedTime) {
    Object().SetActive(true);
    BeginClip(animName, normalizedTime, 1);
}

void AnimEffect::BeginClip(std::string_view animName, float normalizedTime, float speed) {
    playing = true;
    frameBegun = Time::Frame();
    anim->SetSpeed(speed);
    anim->Play(animName, normalizedTime);
}

// Even a clip that begins at its end is seen for two frames.
void AnimEffect::LateUpdate() {
    // A clip begun on frame 100 is first checked on frame 102. With ignoreAnimCheck, `playing`
    // stays true and the object stays active.
    if (!playing || ignoreAnimCheck || Time::Frame() < frameBegun + 2 || !AnimPlayed(anim)) return;
    playing = false;
    Object().SetActive(false);
}

float AnimEffect::GetAnimTime() const { return ::GetAnimTime(anim); }

Ref<AnimEffect> PlayAnimEffect(std::string_view poolName, Vec2 position, const AnimOptions& options) {
    const auto effect = PoolManager::GetPoolItem<AnimEffect>(poolName);
    if (effect) effect->Play(position, options);
    return effect;
}

void DashAirBurst::Start() {
    if (!used) DisableSceneObject();
}

void DashAirBurst::Spawn(Vec2 spawnLoc, Vec2 targetVec, bool useOffset) {
    if (const auto burst = PoolManager::GetPoolItem<DashAirBurst>()) burst->Burst(spawnLoc, targetVec, useOffset);
}

void DashAirBurst::BaseBurst(std::string_view givenAnimName, Vec2 givenLoc, Vec2 givenVec, bool useOffset) {
    used = true;
    Object().SetActive(true);
    Object().SetLocalAngle(Geometry::GetRotationAngle(givenVec));
    // From (2, 1) with the vector (0, 3), an offset burst lies at (2, 4); without the offset the
    // vector sets only the angle.
    SetPosition(useOffset ? givenLoc + givenVec : givenLoc);
    Get<Animator>()->Play(givenAnimName, 0);
}
