/*
 * Runs four pieces of scenery: a scorch mark, a growing ring, drifting fog and a tombstone. The
 * mark and the fog live in routines that wait from frame to frame, while the ring and the
 * tombstone check their state in Update. Their random choices come from Random::Looks().
 */
#include "fx/sprites/scenery_effects.h"

#include "core/animation/animation_tools.h"
#include "core/entity/entity.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/sprites/randomizers.h"

REGISTER_COMPONENT(BurnMark);
REGISTER_COMPONENT(CircleOutlineEffect);
REGISTER_COMPONENT(Fog);
REGISTER_COMPONENT(Tombstone);

void BurnMark::Activate(Vec2 position, Size size, float fadeTime) {
    // A mark may be activated again while it still shows. This ends the earlier routine and hides
    // the other sizes, so that two fades do not run at once.
    Deactivate();
    SetPosition(position);
    StartRoutine(Show(size, fadeTime));
}

Routine BurnMark::Show(Size size, float fadeTime) {
    // The children have to be named after the sizes and carry a SpriteRandomizer, since neither is
    // checked.
    const auto mark = Find<SpriteRenderer>(Format("BurnMark{}Sprite", size));
    mark->Get<SpriteRandomizer>()->Randomize(Random::Looks());
    mark->SetEnabled(true);
    for (float left = fadeTime; left > 0; left -= Time::Delta()) {
        // The mark stays opaque until the last tenth of its time. With a fadeTime of 3, alpha is 1
        // until 0.3 seconds are left, and 0.5 at 0.15.
        mark->color.a = Math::Clamp01(left / (0.1f * fadeTime));
        co_await NextFrame();
    }
    // This stops the very routine that is running, so it has to be its last step.
    Deactivate();
}

void BurnMark::Deactivate() {
    StopAllRoutines();
    for (SpriteRenderer* mark : GetAllInChildren<SpriteRenderer>()) mark->SetEnabled(false);
}

void CircleOutlineEffect::Play(Vec2 position, float animSpeed, float startTime, float endTime) {
    SetPosition(position);
    Object().SetLocalAngle(90 * static_cast<float>(Random::Looks().Range(0, 4)));
    Get<Animator>()->SetSpeed(animSpeed);
    Get<Animator>()->Play("Grow", startTime);
    // Setting the end time is what makes Update follow the clip.
    animEndTime = endTime;
}

void CircleOutlineEffect::Update() {
    if (!animEndTime) return;
    const float time = GetAnimTime(Get<Animator>());
    // The ring dissolves over the last 40% of the way to the end time: with an end of 1, it is
    // whole up to 0.6 and half gone at 0.8.
    Get<SpriteRenderer>()->GetMaterial().dissolveAmount = Math::InverseLerp(0.6f * *animEndTime, *animEndTime, time);
    if (time >= *animEndTime) Reset();
}

void CircleOutlineEffect::Reset() {
    animEndTime.reset();
    Get<Animator>()->SetSpeed(1);
    Get<Animator>()->Play("Idle");
    Get<SpriteRenderer>()->GetMaterial().dissolveAmount = 0;
}

Routine Fog::Drift() {
    const Ref<Animator> anim = Get<Animator>();
    const Wait passedBy = Until([anim] { return AnimPlayed(anim); });
    anim->SetSpeed(0);
    // A random wait with the clip held still keeps banks that were enabled together out of step.
    co_await Seconds(Random::Looks().Range(0.0f, 1.5f));
    anim->SetSpeed(1);
    while (true) {
        // Scaled from the original size, as factors applied to the current one would build up from
        // round to round.
        Object().SetLocalScale(originalScale * Random::Looks().Range(0.8f, 1.5f));
        anim->Play("Drift", 0);
        // Gives the animator a frame to take up the restarted clip before passedBy asks whether it
        // has played.
        co_await NextFrame();
        co_await passedBy;
    }
}

void Tombstone::Instantiate(Entity* fallen, const SceneObject& parentTransform) {
    // Between 0.6 and 1 to either side: a second draw of 0.7 gives the positive side, 0.2 the
    // negative. Used for both axes, it keeps the stone off the body's own spot.
    const auto aside = [] { return Random::Looks().Range(0.6f, 1.0f) * Math::Sign(Random::Looks().Value() - 0.5f); };
    entity = fallen;
    SetPosition(parentTransform.Position() + Vec2{aside(), aside()});
}

void Tombstone::Update() {
    // Instantiate has to come before the first Update, or the stone finds no entity and removes
    // itself.
    if (!entity || !entity->IsInState("Dead")) DestroyObject();
}
