/*
 * Takes an actor through a fall in two timed phases. OnEnter ends its movement, turns its
 * colliders off and starts the delay; Update waits that out, starts the fall timer and hands its
 * share to ShowProgress until it ends. The constructor, OnEnter and DisableColliders note the
 * layers, position and colliders that OnExit later puts back, so a fall that is broken off midway
 * is undone as well.
 */
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/feedback.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/util/shared.h"
#include "core/world_hooks.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

class FSM;

namespace {

constexpr Vec2 sinkOffset{0, -3};
constexpr Vec3 fullSpin{0, 0, 360};
constexpr int pitScanLength = 3;

// Without the hook no tile is a pit. The grid is dereferenced here, so a caller must first make
// sure that there is one, as ChooseSortingLayerChange does.
bool IsPit(int row, int col) { return WorldHooks::isPit && WorldHooks::isPit(*Entity::worldTileGrid, row, col); }

// The unbroken run of pit tiles next to the actor's, northwards for a step of -1.
int CountPits(const Entity& actor, int rowStep) {
    // The actor's own tile is not counted. From row 5 with a step of -1 it looks at rows 4, 3 and
    // 2; if 2 is floor, the count is 2.
    int count = 0;
    while (count < pitScanLength && IsPit(actor.lastTileRow + rowStep * (count + 1), actor.lastTileCol)) ++count;
    return count;
}

}  // namespace

Entity::FallState::FallState(std::string stateName, FSM* parentFSM, Entity* parentEntity)
    : State(std::move(stateName), parentFSM, parentEntity) {
    // Gathered once, as the state is made: a renderer added later is neither moved to the lower
    // layer nor restored.
    for (const Ref<SpriteRenderer>& renderer : parent->GetAllInChildren<SpriteRenderer>()) {
        sprites.push_back({renderer, renderer->SortingLayer()});
    }
}

void Entity::FallState::OnEnter() {
    Feedback::PlaySoundFromAfar("Fall", parent->Position());
    fallDelayTimer.Begin(fallDelayTime);
    if (parent->spriteRenderer) originalPos = parent->spriteRenderer->Object().LocalPosition();
    if (parent->movement) parent->movement->EndMovement();
    DisableColliders();
    sortingLayerChangePercentage = ChooseSortingLayerChange();
    parent->TogglePreventFallCollider(false);
}

void Entity::FallState::DisableColliders() {
    alteredColliders = parent->GetAllInChildren<Collider>();
    // Colliders that were off already are dropped from the list, or OnExit would turn them on.
    std::erase_if(alteredColliders, [](const Ref<Collider>& collider) { return !collider->Enabled(); });
    for (const Ref<Collider>& collider : alteredColliders) collider->SetEnabled(false);
}

// The sprite sinks southwards on the screen, so the nearer the pit's south edge is, the sooner it must go behind it.
float Entity::FallState::ChooseSortingLayerChange() const {
    constexpr float atOnce = 0, early = 0.4f, halfway = 0.5f;
    if (!worldTileGrid) return early;
    const int north = CountPits(*parent, -1), south = CountPits(*parent, 1);
    // No pit to the north and at most one to the south, a lone pit tile included, gives 0.4 of the
    // fall. North 2 and south 0 gives 0, and north 1 and south 1 gives 0.5, which is 0.15 into a
    // fall of 0.3.
    if (north == 0 && south <= 1) return early;
    return south == 0 ? atOnce : halfway;
}

void Entity::FallState::Update() {
    if (!descent->finishedDelay) {
        if (fallDelayTimer.Running()) return;
        // Set once for each fall, so the fall timer is not begun again in later frames. The first
        // step of the fall is shown in this same Update.
        descent->finishedDelay = true;
        fallTimer.Begin(fallDuration);
    }
    if (fallTimer.Running()) return ShowProgress(fallTimer.Share());

    descent->finishedFalling = true;
    // ShowProgress shrinks only towards fallScale, so the step to zero is what makes the actor
    // vanish. It is repeated in each Update until the state is left.
    if (lerpScale) parent->Object().SetLocalScale(Vec3::Zero);
    if (lerpRotation) parent->Object().SetRotation(Quat::Identity);
}

void Entity::FallState::ShowProgress(float progress) {
    // The flag keeps the layers from being set again in every frame. A percentage of 0 passes at
    // the first call.
    if (!descent->sortingLayerChanged && progress >= sortingLayerChangePercentage) {
        descent->sortingLayerChanged = true;
        for (const SortedSprite& sprite : sprites) {
            if (sprite.renderer) sprite.renderer->SetSortingLayer("SubFloor");
        }
    }
    SceneObject& object = parent->Object();
    // From a scale of 1 towards 0.75, a progress of 0.5 gives 0.875; the sprite is then 1.5 lower.
    if (lerpScale) object.SetLocalScale(Lerp(parent->originalScale, fallScale, progress));
    if (lerpRotation) object.SetRotation(Quat::Euler(parent->originalRotation + Lerp(Vec3::Zero, fullSpin, progress)));
    if (lerpPosition && parent->spriteRenderer) {
        parent->spriteRenderer->Object().SetLocalPosition(Lerp(originalPos, originalPos + sinkOffset, progress));
    }
}

void Entity::FallState::OnExit() {
    parent->Object().SetLocalScale(parent->originalScale);
    parent->Object().SetRotation(Quat::Euler(parent->originalRotation));
    if (parent->spriteRenderer) parent->spriteRenderer->Object().SetLocalPosition(originalPos);
    for (const Ref<Collider>& collider : alteredColliders) {
        // A collider may have been destroyed during the fall, and its reference then tests false.
        if (collider) collider->SetEnabled(true);
    }
    for (const SortedSprite& sprite : sprites) {
        if (sprite.renderer) sprite.renderer->SetSortingLayer(sprite.sortingLayer);
    }
    parent->TogglePreventFallCollider(true);
}
