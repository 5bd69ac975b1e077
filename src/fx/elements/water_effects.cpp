/*
 * Runs the water and ice effects, which range from bursts of particles to objects that move or
 * pose themselves. Emit, Play and Initialize set an effect going. After that its own Update,
 * LateUpdate or routine carries it on, or its animation clip does, until it hides. Calls that
 * start an effect again first clear what an earlier run could still change, such as a timer or a
 * routine. Looks that may vary are drawn from Random::Looks.
 */
#include "fx/elements/water_effects.h"

#include <utility>

#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/randomizers.h"
#include "fx/sprites/sorting.h"

const ::Template* WaterStreakEffect::Template() { return ::Template::Find("Effects/Water/WaterStreakEffect"); }
const ::Template* FrostWing::Template() { return ::Template::Find("AreaEffects/FrostWing"); }

REGISTER_COMPONENT(WaterDropEmitter);
REGISTER_COMPONENT(WaterHitEffect);
REGISTER_COMPONENT(WaterStreakEffect);
REGISTER_COMPONENT(IcicleFormEffect);
REGISTER_COMPONENT(BlizzardIcicle);
REGISTER_COMPONENT(FrostWing);

// Each point gets an emitter of its own from the pool, and `particleCount` is the count for one
// point, not for the circle. The defaults give 18 points of 2 drops, so 36 drops from 18 pool
// items.
void WaterDropEmitter::EmitCircle(Vec2 position, int particleCount, int circlePointCount, float radius,
                                  const ParticleSystemOverride& overrides, float delayTime) {
    for (int i = 0; i < circlePointCount; ++i) {
        const Vec2 point = position + Geometry::GetCirclePositionVector(circlePointCount, i) * radius;
        PoolManager::GetPoolItem<WaterDropEmitter>()->Emit({particleCount, point, overrides, {}, delayTime});
    }
}

void WaterHitEffect::EmitSingle(EmitOptions options) {
    // The angles are taken out of the options, so that Emit gets none and only the child named
    // here is turned. The drops' start rotation takes the opposite sign: a z of 90 gives -90.
    if (const std::optional<Vec3> angles = std::exchange(options.localEulerAngles, {})) {
        options.overrides.startRotation = -angles->z;
        Find("WaterParticleEffect")->SetLocalRotation(Quat::Euler(*angles));
    }
    Emit(options);
}

void WaterStreakEffect::Initialize(SceneObject* target) {
    Object().SetLocalPosition(Vec2::Zero);
    targetTrans = target;
    active = true;
    const std::string clip = Format("Streak{}", Random::Looks().Range(0, 2));
    // The second value starts the clip at a random point, so that streaks begun together do not
    // run in step.
    Get<Animator>()->Play(clip, Random::Looks().Value());
}

void WaterStreakEffect::Update() {
    constexpr float arrival = 0.15f;
    if (!active) return;
    Object().SetLocalPosition(Object().LocalPosition() + Vec2::Up * moveSpeed * Time::Delta());
    // Both heights are local, so they compare rightly only if the target and the streak share a
    // parent. At the default speed a frame of 1/60 second moves it about 0.53 units, more than
    // `arrival`, so a streak that has already passed the target must count as arrived too. With no
    // target it hides on its first update.
    if (!targetTrans || targetTrans->LocalPosition().y - Object().LocalPosition().y <= arrival) Disable();
}

void WaterStreakEffect::Disable() {
    Get<Animator>()->Play("Hidden");
    active = false;
}

void IcicleFormEffect::Awake() {
    partSys = Get<ParticleSystem>();
    // Kept before any Play changes the system, so that a value of -1 goes back to the template's
    // and not to that of the last Play.
    original = GetSnapshot(*partSys);
}

void IcicleFormEffect::Play(int emitRate, float startSpeed, float startLife, float startRadius,
                            SceneObject* givenTrans) {
    Object().SetActive(true);
    parentTrans = givenTrans;
    // Without an owner the effect stays where its object already stands.
    if (givenTrans) SetPosition(givenTrans->Position());
    partSys->speed = GivenOr(startSpeed, original.startSpeed);
    partSys->lifetime = GivenOr(startLife, original.startLifetime);
    partSys->shape.radius = GivenOr(startRadius, original.shape.radius).max;
    partSys->rate = static_cast<float>(emitRate);
    SetEmitting(*partSys, true);
    // The timer of an earlier Play is ended first, so that a second Play gets the full
    // `maxDuration` from now.
    TimerService::Stop(durationStopwatchID);
    durationStopwatchID = TimerService::Begin(maxDuration);
}

void IcicleFormEffect::LateUpdate() {
    if (parentTrans) SetPosition(parentTrans->Position());
    if (TimerService::Check(durationStopwatchID)) Stop();
}

// Stopped as its icicle is formed, long before its time, it lets go of its timer, which would run on unread.
void IcicleFormEffect::Stop() {
    // The id is cleared in the same step, so a second Stop hands on `noTimer` and not the id of an
    // ended timer.
    TimerService::Stop(std::exchange(durationStopwatchID, noTimer));
    SetEmitting(*partSys, false);
    parentTrans = nullptr;
    Object().SetActive(false);
}

void BlizzardIcicle::Bind(Fields& f) {
    f.Method("PlayBreakEffect", this, &BlizzardIcicle::PlayBreakEffect);
    f.Method("DisableSceneObject", this, &BlizzardIcicle::DisableSceneObject);
}

void BlizzardIcicle::Start() {
    // An icicle that was never emitted hides itself. One whose Emit came before Start stays, which
    // is why Emit sets the flag before it activates the object.
    if (!emitted) DisableSceneObject();
}

void BlizzardIcicle::Emit(Vec2 position, float distance, bool playFlashEffect) {
    constexpr float shareOfFallPerUnit = 0.09f;
    constexpr float leastFall = 0.02f;  // It must not begin past the moment at which it shatters.
    emitted = true;
    Object().SetActive(true);
    SetPosition(position);
    // Which icicle it shows is a look.
    Find<SpriteRandomizer>("Sprite")->Randomize(Random::Looks());

    // A flash left from an earlier Emit would end by setting the animator to its own older speed,
    // over the one chosen below.
    StopAllRoutines();
    const float fallSpeed = Random::Looks().Range(2.0f, 5.0f);
    Get<Animator>()->SetSpeed(fallSpeed);
    // The clip is entered part way, so that the rest of it covers the distance. A distance of 5
    // gives 0.45, so it starts at 0.55; a distance of 0 starts at 0.98, and from about 11.2 up the
    // whole clip plays.
    Get<Animator>()->Play("Fall", 1 - Math::Clamp(shareOfFallPerUnit * distance, leastFall, 1.0f));
    if (playFlashEffect) StartRoutine(FlashThenFall(fallSpeed));
}

// Holds the fall still while the flash fades from 1.1 to 0.1, then lets it go at the speed Emit
// chose. The check for the end comes after the write, so that the last value is set too.
Routine BlizzardIcicle::FlashThenFall(float fallSpeed) {
    Stopwatch flash(0.1f);
    Get<Animator>()->SetSpeed(0);
    for (flash.SetIsRunning(true);; co_await NextFrame()) {
        Find<SpriteRenderer>("Sprite")->GetMaterial().flashAmount = 1.1f - flash.TimePercentage();
        if (!flash.IsRunning()) break;
    }
    Get<Animator>()->SetSpeed(fallSpeed);
}

void BlizzardIcicle::PlayBreakEffect() { EmitEffect("IcicleFloorBreakEffect", {15, Position()}); }

void FrostWing::Bind(Fields& f) {
    f("leftSprite", leftSprite)("rightSprite", rightSprite);
    f.Method("EndAnim", this, &FrostWing::EndAnim);
}

void FrostWing::Initialize(Entity* parentEnt, SceneObject* followTrans) {
    const auto follow = Get<FollowTransform>();
    follow->followTransform = followTrans;
    // A neutral facing keeps the layers and the offset as they were, and must not reach the table
    // of heights, which is indexed by the facing's number. Facing right, the left wing is the far
    // one and goes to "Actor" while the right goes to "Effect"; facing neither left nor right,
    // both go to "Effect".
    if (const FacingDirection facing = parentEnt->facingDirection; facing != FacingDirection::Neutral) {
        const auto place = [](Renderer& wing, bool isFarSide) {
            wing.SetSortingLayer(isFarSide ? "Actor" : "Effect");
            wing.Get<SortSpriteLayer>()->sortingLayer = wing.SortingLayer();
        };
        place(*leftSprite, facing == FacingDirection::Right);
        place(*rightSprite, facing == FacingDirection::Left);
        static constexpr float heights[] = {0.15f, 0.2f, 0.4f, 0.2f};
        follow->followOffset = {0, heights[static_cast<int>(facing)]};
    }
    Get<Animator>()->Play("Spread", 0);
}

void FrostWing::EndAnim() {
    for (const Renderer* wing : {leftSprite.Get(), rightSprite.Get()})
        EmitEffect("IcicleBreakEffect", {4, wing->Position()});
}
