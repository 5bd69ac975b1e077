/*
 * Puts hats on actors and keeps them in step with their wearers. A relic's activation creates a
 * hat and initializes it, which pushes it onto the wearer's stack and disables the one that was on
 * top. From then on the late update of the top hat shows or hides it, picks its view and copies
 * the wearer's flash, outline and sorting layer. Deactivation destroys the hat, takes it off the
 * stack and, if it was on top, brings back the one beneath.
 */
#include "relics/bases/headgear.h"

#include "core/animation/animation_tools.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/head_position.h"
#include "core/game_numbers.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/sprites/figure_ring.h"
#include "fx/sprites/sorting.h"

REGISTER_COMPONENT(Headgear);

namespace {

// The share of the dying clip after which the hat is gone.
constexpr float hideOnDeathTime = 0.1f;

}  // namespace

OrderedMap<Ref<Entity>, Headgear::Stack>& Headgear::EquippedHeadgearList() {
    static OrderedMap<Ref<Entity>, Stack> stacks;
    return stacks;
}

// With hats A and B stacked in that order, removing B shows A again, while removing A leaves B as
// it is. Equipping a hat that is already in the stack moves it to the top, since it is taken out
// before it is added.
void Headgear::UpdateEquippedHeadgearList(Entity* parentEntity, Headgear* curHeadgear, bool remove) {
    Stack& stack = EquippedHeadgearList()[parentEntity];
    // The top entry is dereferenced below, so references that have gone null must be out of the
    // stack first.
    RemoveNullValues(stack);
    const bool wasOnTop = !stack.empty() && stack.back() == curHeadgear;
    RemoveFirst(stack, curHeadgear);
    if (!remove) {
        if (!stack.empty()) stack.back()->Hide(false, true);
        stack.emplace_back(curHeadgear);
    } else if (stack.empty()) {
        // Looking up the wearer above creates an entry if there was none, so an empty stack is
        // erased here rather than left behind. The reference to it is dead from this point.
        EquippedHeadgearList().erase(parentEntity);
    } else if (wasOnTop) {
        // The hat beneath is already in the stack, so it skips the update, which would otherwise
        // take it for a newly added one.
        stack.back()->Equip(true);
    }
}

void Headgear::Bind(Fields& f) { f("spriteVariations", spriteVariations); }

void Headgear::Awake() {
    anim = Get<Animator>();
    spriteRenderer = Find<SpriteRenderer>("Sprite");
    spriteSorter = spriteRenderer->Get<SortSpriteLayer>();
}

// Needs a wearer, and a sprite for the Down view, as the lookup below throws without one. The flag
// is set before the hat is equipped, and until then the late update does nothing.
void Headgear::Initialize(Entity* wearer, std::string_view relicID, SceneObject* newParent) {
    parentEntity = wearer;
    ID = relicID;
    if (newParent) Object().SetParent(newParent);
    Object().SetLocalPosition(Vec3::Zero);
    // A wearer that is hidden has not woken its hat.
    if (!HasAwoken()) Awake();
    // The last facing also starts as Down, so a wearer that faces down from the start would not
    // get its sprite from the late update.
    spriteRenderer->sprite = spriteVariations.at(Down);
    parentSprite = wearer->spriteRenderer;
    parentHeadPos = wearer->headPosition;
    // A figure drawn again above the effects wears its hat there too.
    if (const Ref<FigureRing> ring = FigureRing::Of(*wearer)) ring->Wear(spriteRenderer);
    initialized = true;
    Equip();
}

void Headgear::Equip(bool skipUpdate) {
    disabled = false;
    if (!skipUpdate) UpdateEquippedHeadgearList(parentEntity, this);
    Show(true);
}

void Headgear::Show(bool equip) {
    spriteRenderer->SetEnabled(true);
    hidden = false;
    if (equip) anim->Play("Equip", 0);
}

// Plain hiding leaves the hat in the stack, and unless it is also disabled, the late update may
// show it again. Destroying it takes it out of the stack for good.
void Headgear::Hide(bool destroyOnHide, bool disable) {
    disabled = disable;
    hidden = true;
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (!destroyOnHide) return;
    initialized = false;  // It must not show itself again in what is left of the frame.
    UpdateEquippedHeadgearList(parentEntity, this, true);
    DestroyObject();
}

bool Headgear::WearerIsVisible() const {
    return parentSprite && parentSprite->IsActiveAndEnabled() && parentSprite->sprite;
}

// Showing is tested before hiding, so a hat that reappears gets its view and colours in the same
// frame. Once hidden in the death clip it stays hidden while the wearer is dead, and comes back
// without the equip animation.
void Headgear::LateUpdate() {
    if (!initialized || disabled || !parentEntity) return;
    const bool dead = parentEntity->IsInState("Dead");
    if (hidden && !dead && WearerIsVisible()) Show();
    if (!hidden && (!WearerIsVisible() || (dead && AnimPlayed(parentEntity->anim, hideOnDeathTime)))) Hide();
    if (hidden) return;
    SetFacingDirection();
    MirrorParentSprite();
}

void Headgear::SetFacingDirection() {
    const FacingDirection facing = parentEntity->facingDirection;
    SetMirrored(parentHeadPos && parentHeadPos->flipX && facing != FacingDirection::Left);
    // The override is tried first on each call, because it may apply even when the facing has not
    // changed.
    if (SetOverrideDirection() || facing == lastFacingDir) return;
    spriteRenderer->sprite = spriteVariations.at(ViewAlong(DirectionVector(facing)).value_or(Down));
    lastFacingDir = facing;
}

// Left and right share a view, the side being a matter of mirroring: (-1, 0) is looked up as (1,
// 0) and gives Right. A direction that matches none of the five, such as zero, gives nothing.
std::optional<Headgear::View> Headgear::ViewAlong(Vec2 direction) {
    const Vec2 rightwards{std::abs(direction.x), direction.y};
    if (rightwards == Vec2::Up) return Up;
    if (rightwards == Vec2::Right) return Right;
    if (rightwards == Vec2::Down) return Down;
    if (rightwards == GameNumbers::Vector2UpRight) return DiagonalUp;
    if (rightwards == GameNumbers::Vector2DownRight) return DiagonalDown;
    return {};
}

bool Headgear::SetOverrideDirection() {
    const std::optional<View> view = parentHeadPos ? ViewAlong(parentHeadPos->dirOverride) : std::nullopt;
    if (!view || !spriteVarAvailable(*view)) return false;
    spriteRenderer->sprite = spriteVariations[*view];
    if (parentHeadPos->useOverrideX) SetMirrored(parentHeadPos->dirOverride.x < 0);
    // Forgets the last facing, so that when the override ends, a facing such as Down counts as
    // changed and gets its own sprite back.
    lastFacingDir = FacingDirection::Neutral;
    return true;
}

void Headgear::SetMirrored(bool mirrored) const {
    constexpr Vec3 leftScale = GameNumbers::ScaleVecFlipX;
    spriteRenderer->Object().SetLocalScale(mirrored ? leftScale : Vec3::One);
}

void Headgear::MirrorParentSprite() const {
    const Material& wearer = parentSprite->GetMaterial();
    Material& own = spriteRenderer->GetMaterial();
    own.flashColor = wearer.flashColor;
    own.flashAmount = wearer.flashAmount;
    own.outlineColor = wearer.outlineColor;
    spriteRenderer->SetSortingLayer(parentSprite->SortingLayer());
    // Negates the head's local height: a head at 0.5 gives an offset of -0.5. It is set anew each
    // time, as the head may move.
    if (parentHeadPos) spriteSorter->yValueOffset = -parentHeadPos->Object().LocalPosition().y;
}

void HeadgearItem::Activate() {
    // A second activation while the hat exists creates no other.
    if (headgearTemplate.empty() || !parentEntity || curHeadgear) return;
    SceneObject& head = parentEntity->headPosition ? parentEntity->headPosition->Object() : parentEntity->Object();
    curHeadgear = Instantiate<Headgear>(headgearTemplate, {.parent = &head});
    curHeadgear->Initialize(parentEntity, ID);
}

void HeadgearItem::Deactivate() {
    // The reference is cleared before the hat goes, so a later activation can create a new one.
    if (const Ref<Headgear> hat = std::exchange(curHeadgear, nullptr)) hat->Hide(true);
}
