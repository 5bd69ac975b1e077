/*
 * Keeps a queue of snapshots of a sprite and shows them through a fixed set of child renderers,
 * one for each slot. Awake builds the renderers, InitRenderers ties them to the sprite to follow,
 * and Toggle starts or ends the trail. Until both an owner is set and the trail is on, Update does
 * nothing.
 */
#include "fx/sprites/sprite_trail.h"

#include "core/timers/timer_service.h"
#include "core/util/fixed_size_queue.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

// The leading colons are needed because this method's name hides the class Template inside
// SpriteTrail.
const ::Template* SpriteTrail::Template() { return ::Template::Find("Effects/SpriteTrail"); }

REGISTER_COMPONENT(SpriteTrail);

void SpriteTrail::Bind(Fields& f) {
    f("trailCount", trailCount)("trailInterval", trailInterval)("useParentRenderer", useParentRenderer);
    f("trailColor", trailColor);
}

void SpriteTrail::Awake() {
    // Looked up before the images are made, since they are children with sprite renderers too and
    // could be found instead.
    const Ref<SpriteRenderer> own = GetInChildren<SpriteRenderer>();
    for (int i = 0; i < trailCount; ++i)
        trailRenderers.push_back(SceneObject::Create(Format("SpriteTrail{}", i), &Object())->Add<SpriteRenderer>());
    // Slots and renderers are paired by index up to trailCount, so the count must not change after
    // Awake.
    trailLocations = FixedSizeQueue<SpriteTrailSnapshot>(trailCount);
    if (useParentRenderer && own) InitRenderers(own);
}

// Has to run after Awake, as it sets up the renderers made there. The images use the owner's
// material, but their own layer and tint.
void SpriteTrail::InitRenderers(SpriteRenderer* owner) {
    spriteRenderer = owner;
    for (SpriteRenderer* image : trailRenderers) {
        image->SetMaterial(&owner->GetMaterial());
        image->SetSortingLayer("Trail");
        image->SetSortingOrder(owner->SortingOrder());
        image->color = trailColor;
    }
}

void SpriteTrail::Update() {
    if (!trailing || !spriteRenderer) return;
    const Vec2 here = spriteRenderer->Position();
    // Snapshots are taken at the interval, while the images below are brought up to date in each
    // frame.
    if (TimerService::Check(trailIntervalStopwatchID)) {
        trailIntervalStopwatchID = TimerService::Begin(trailInterval);
        trailLocations.Enqueue(
            {here, spriteRenderer->Object().WorldScale(), spriteRenderer->sprite, spriteRenderer->SortingOrder()});
    }
    for (int slot = 0; slot < trailCount; ++slot) {
        const SpriteTrailSnapshot& snapshot = trailLocations.GetAtIndex(slot);
        if (!snapshot.sprite) continue;
        SpriteRenderer& image = *trailRenderers[static_cast<size_t>(slot)];
        image.sprite = snapshot.sprite;
        image.SetPosition(snapshot.position);
        image.Object().SetLocalScale(snapshot.scale);
        image.SetSortingOrder(snapshot.sortingOrder);
        // An image at the sprite's present place is hidden, so a sprite that stands still is not
        // covered by tinted copies of itself.
        image.SetEnabled(snapshot.position != here);
    }
}

void SpriteTrail::Toggle(bool enableTrails) {
    trailing = enableTrails;
    if (trailing) return;
    for (SpriteRenderer* image : trailRenderers) image->SetEnabled(false);
    // Without this, switching the trail on again would bring back images at the old places.
    trailLocations.Clear();
}
