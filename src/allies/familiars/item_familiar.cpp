/*
 * Moves a picture after parentTransform by easing towards trackingPosition, a point that itself
 * lags behind the object. The creator must set parentTransform before Start, which otherwise
 * destroys the familiar. FixedUpdate then either rests or takes one easing step, as isTracking
 * says.
 */
#include "allies/familiars/item_familiar.h"

#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* ItemFamiliar::Template() { return ::Template::Find("Allies/ItemFamiliar"); }

REGISTER_COMPONENT(ItemFamiliar);

void ItemFamiliar::Bind(Fields& f) {
    f("itemID", itemID)("followDistance", followDistance)("idleDistance", idleDistance);
    f("shadowWidthScale", shadowWidthScale)("trackingInterval", trackingInterval)("trackingSpeed", trackingSpeed);
    f("indexWeight", indexWeight);
    f.Method("DeactivateFamiliar", this, &ItemFamiliar::DeactivateFamiliar)
        .Method("DestroyFamiliar", this, &ItemFamiliar::DestroyFamiliar);
}

void ItemFamiliar::Awake() {
    anim = Get<Animator>();
    anim->SetSpeed(Random::Looks().Range(0.5f, 1.0f));
    spriteRenderer = Find<SpriteRenderer>("ItemSprite");
    Find("ShadowScaler/ItemShadow")->SetLocalScale({shadowWidthScale, 0.6f * shadowWidthScale});
}

void ItemFamiliar::Start() {
    if (!parentTransform) return DestroyFamiliar();
    trackingStopwatch = Stopwatch(trackingInterval);
    // The lagging point starts on the object, so the first steps do not pull towards the origin.
    currentPosition = trackingPosition = parentTransform->Position();
}

void ItemFamiliar::FixedUpdate() {
    if (!parentTransform) return;
    currentPosition = Position();
    followPosition = parentTransform->Position();
    currentDistance = Distance(currentPosition, followPosition);
    if (!isTracking) {
        // Between the two distances it keeps doing what it did: with the defaults, at 2.5 a
        // resting one rests and a moving one moves on.
        isTracking = currentDistance > idleDistance;
        return;
    }
    HandleTracking();
    // The share is for each physics step: at 0.075, a gap of 4 closes by 0.3.
    SetPosition(currentPosition + (trackingPosition - currentPosition) * Math::Clamp01(trackingSpeed));
    isTracking = currentDistance > followDistance;
}

void ItemFamiliar::HandleTracking() {
    if (trackingStopwatch.IsRunning()) return;
    trackingStopwatch.SetIsRunning(true);
    // With a weight of 0.25, a point at 0 and the object at 4, the point moves to 1.
    trackingPosition = trackingPosition * (1 - indexWeight) + followPosition * indexWeight;
}

void ItemFamiliar::DeactivateFamiliar() { anim->Play("Deactivate", 0); }

void ItemFamiliar::DestroyFamiliar() { DestroyObject(); }
