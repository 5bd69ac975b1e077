#include "core/entity/entity.h"

#include <typeinfo>

#include "core/animation/anim_speed_handler.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/entity/head_position.h"
#include "core/entity/lines_by_turn.h"
#include "core/game_numbers.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "core/world_hooks.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Entity);

namespace {

constexpr float preventFallRadius = 0.05f;
constexpr float outlineFlashTime = 0.08f;
constexpr float outerOutlineShare = 0.3f;

// Whether an offset from the floor's corner lies on the row, or the column, as its rounding below would find. Only
// numbers whose next one is a float as well are asked, so that the bounds are exact; a NaN lies on none.
constexpr bool Exact(int whole) { return whole > -(1 << 24) && whole < 1 << 24; }
constexpr bool OnRow(float down, int row) {
    return Exact(row) && static_cast<float>(row) <= down && down < static_cast<float>(row + 1);
}
constexpr bool OnColumn(float right, int column) {
    return Exact(column) && static_cast<float>(column) < right && right <= static_cast<float>(column + 1);
}

ActorTurns updates(1);

bool StandsBelow(const SceneObject& object, const SceneObject* corner) {
    if (!corner) return false;
    for (const SceneObject* above = object.Parent().Get(); above; above = above->Parent().Get()) {
        if (above == corner) return true;
    }
    return false;
}

// Depth first, a parent before its children.
template <class Visitor>
void VisitActive(SceneObject& object, const Visitor& visit) {
    visit(object);
    for (SceneObject* child : object.ChildList()) {
        if (child->IsActiveSelf()) VisitActive(*child, visit);
    }
}

}  // namespace

ActorTurns& ActorUpdateTurns() { return updates; }

void Entity::Bind(Fields& f) {
    f("element", element)("elementFromTileSet", elementFromTileSet)("skillCategory", skillCategory);
    f("multiAnimHurt", multiAnimHurt)("disablePreventFallCollider", disablePreventFallCollider)("quality", quality);
    f.Copied(preventFallCollider);
}

void Entity::Awake() {
    lineOfSightLayerMask = ChaosCollisions::layerAll;
    myOrigin = Position();
    originalRotation = Object().Rotation().EulerAngles();
    originalScale = Object().LocalScale3();
    InitComponents();
    if (WorldHooks::followFloors) WorldHooks::followFloors(*this);
    restsWhileIdle = typeid(*this) == typeid(Entity);
}

void Entity::InitComponents() {
    rigidbody2D = Get<Body>();
    anim = Get<Animator>();
    if (anim) animSpeedHandler = Shared<AnimSpeedHandler>::Make(anim);
    health = Get<Health>();
    if (health) health->evadeEventHandlers.Add(this, &Entity::OnEvade);
    movement = Get<Movement>();
    fall = Get<Fall>();
    attack = GetInChildren<Attack>();
    headPosition = GetInChildren<HeadPosition>();
    spriteRenderer = Find<SpriteRenderer>("Sprite");
    if (!spriteRenderer) spriteRenderer = GetInChildren<SpriteRenderer>();
    FindNamedChildren();
    if (!preventFallCollider && !disablePreventFallCollider) AddPreventFallCollider();
    dotManager = Shared<DoTManager>::Make(this);
    if (WorldHooks::makeInventory) inventory = WorldHooks::makeInventory(*this);
}

void Entity::FindNamedChildren() {
    hurtBoxTransform = Object();
    VisitActive(Object(), [&](SceneObject& object) {
        if (Contains(object.Name(), "HurtBox")) {
            hurtBoxTransform = object;
            hurtBoxCollider = object.Get<Collider>();
        } else if (Contains(object.Name(), "FloorContact")) {
            floorContact = object;
            floorCollider = object.Get<Collider>();
        } else if (object.Name() == "ShadowSprite") {
            shadowSprite = object.Get<SpriteRenderer>();
        }
    });
}

void Entity::AddPreventFallCollider() {
    const Ref<SceneObject> child = SceneObject::Create("PreventFallCollider", &Object());
    child->SetLayer("PreventFall");
    preventFallCollider = child->Add<CircleCollider>();
    preventFallCollider->SetRadius(preventFallRadius);
}

void Entity::Start() {
    if (elementFromTileSet && WorldHooks::floorElement) element = WorldHooks::floorElement();
}

void Entity::Update() {
    // A prop that no machine steps and nothing wears, as a pot or a tuft of grass, only keeps its facing and its tile.
    // Standing on a floor that carries it, it rests until it or the floor moves, it turns or wears something, or a new
    // floor comes.
    if (!fsm && !dotsHeld) {
        SetXScale();
        RecordTilePos();
        if (restsWhileIdle && worldTileGrid && StandsBelow(Object(), worldTransform.Get())) {
            WatchObject();
            RestUntilRoused();
        }
        return;
    }
    // An actor is reached cold in every frame, and what this step reads after the machine's lies apart from it: the
    // object's scale, which the facing reads, and any damage over time. Asked for now, they arrive while the machine
    // steps. What the actor after it read at the last frame is asked for as well, and what this one reads is noted for
    // the one before: its fields past the lines that the walk asks for, its machine and state, and the components that
    // its states step. Its states note what they read apart, as a chasing enemy its skills' rules.
    const size_t turn = updates.Take(Time::Frame());
    Object().AskAheadForTurnAndScale();
    if (dotsHeld) __builtin_prefetch(dotManager.get());
    updates.Note(turn, reinterpret_cast<const char*>(this) + 128, 1);
    updates.Note(turn, fsm.get());
    if (fsm) updates.Note(turn, fsm->Current(), 2);
    updates.Note(turn, movement.Get(), 1);
    updates.Note(turn, anim.Get(), 1);
    updates.Note(turn, rigidbody2D.Get(), 1);
    if (fsm) {
        fsm->Update();
        if (const int state = fsm->currentState.InstanceId(); state != namedState) {
            namedState = state;
            if (const std::string& name = fsm->CurrentStateName(); name != currentStateName) currentStateName = name;
        }
    }
    SetXScale();
    if (dotsHeld && dotManager) dotManager->Update();
    RecordTilePos();
}

void Entity::LateUpdate() {
    if (fsm) fsm->LateUpdate();
}

void Entity::OnSceneLoaded(const std::string&) {
    worldInfoInitialized = false;
    Rouse();
}

// The generated floor or, in a hand-made scene, its first room.
void Entity::FindFloor() {
    if (WorldHooks::findFloor) WorldHooks::findFloor(worldTransform, worldTileGrid);
}

// Rows count down from the floor's corner and columns to the right of it. An actor stays on a tile for many frames,
// and the pots, crates and torches never leave theirs: the rounding is worked out again only once the offset has left
// the tile recorded last, which gives the same tile wherever it is done.
void Entity::RecordTilePos() {
    const SceneObject* corner = worldTransform.Get();
    if (!worldInfoInitialized || !corner) {
        FindFloor();
        corner = worldTransform.Get();
    }
    worldInfoInitialized = true;
    if (!corner || !worldTileGrid) {
        lastTileRow = lastTileCol = -1;
        return;
    }
    const Vec2 offset = Position() - corner->Position();
    const float down = -offset.y;
    if (!OnRow(down, lastTileRow)) lastTileRow = Math::FloorToInt(down);
    if (!OnColumn(offset.x, lastTileCol)) lastTileCol = Math::CeilToInt(offset.x) - 1;
}

bool Entity::MovementEnabled() const { return movement && movement->moveSpeedStat.CurrentValue() > 0; }

void Entity::Flip() { Object().SetLocalScale(Object().LocalScale3() * GameNumbers::ScaleVecFlipX); }

void Entity::SetXScale() {
    isFacingRight = facingDirection != FacingDirection::Left;
    const float x = Object().LocalScale().x;
    if (isFacingRight ? x < 0 : x > 0) Flip();
}

void Entity::SetDirectionByStateName(std::string_view direction) {
    using enum FacingDirection;
    for (const FacingDirection facing : {Up, Right, Down, Left}) {
        if (direction.ends_with(EnumName(facing))) facingDirection = facing;
    }
}

FacingDirection Entity::FaceTarget(Vec2 targetPosition, int validAxisCount, bool useHurtBox) {
    using enum FacingDirection;
    const Vec2 offset = targetPosition - (useHurtBox ? HurtBoxPosition() : Position());
    if (validAxisCount == 2 || std::abs(offset.x) > std::abs(offset.y)) {
        facingDirection = offset.x >= 0 ? Right : Left;
    } else {
        facingDirection = offset.y > 0 ? Up : Down;
    }
    isFacingRight = facingDirection != Left;
    Rouse();
    return facingDirection;
}

bool Entity::PlayAnimOnFaceDirChange(std::string_view animName, Vec2 targetPosition, int validAxisCount,
                                     bool appendFacingDirection, float animStartTime) {
    previousFacingDirection = facingDirection;
    if (FaceTarget(targetPosition, validAxisCount) == previousFacingDirection) return false;
    if (appendFacingDirection) {
        PlayDirectional(anim, animName, facingDirection, animStartTime);
    } else {
        PlayDirectional(anim, animName, animStartTime);
    }
    return true;
}

void Entity::Endure(bool ignoreKnockback, bool ignoreHurtState, bool faceHurtDirection) {
    if (!health) return;
    health->ignoreKnockbackVarStat.Modify(Health::baseIgnoreMod, ignoreKnockback);
    health->ignoreHurtVarStat.Modify(Health::baseIgnoreMod, ignoreHurtState);
    health->faceHurtDirection = faceHurtDirection;
}

bool Entity::ApplyKnockback(const AttackInfo& atkInfo) {
    const bool canBePushed = rigidbody2D && rigidbody2D->IsDynamic() && health && !health->IgnoreKnockback();
    if (!canBePushed || !atkInfo.canHitStun || atkInfo.knockbackVector == Vec2::Zero) return false;
    // The guest's device moves its own player, so it has to be told.
    if (health->playerEntity && DeviceRole::IsHost() && CombatHooks::PlayerID(health->playerEntity.Get()) == 1) {
        if (CombatHooks::pushGuest) CombatHooks::pushGuest(atkInfo.knockbackVector);
    }
    rigidbody2D->SetVelocity(atkInfo.knockbackVector);
    return true;
}

void Entity::ApplyLastKnockback() {
    if (const Shared<AttackInfo> hit = health ? health->lastAttack : nullptr) ApplyKnockback(*hit);
}

void Entity::TogglePreventFallCollider(bool status) {
    if (disablePreventFallCollider || !preventFallCollider) return;
    preventFallCollider->SetEnabled(status && fall && !fall->CheckForFall());
}

void Entity::AnnounceStatusEffectEvent(ElementType givenElement, bool givenStatus) const {
    (givenStatus ? statusApplyEventHandlers : statusRemoveEventHandlers)(givenElement);
}

Routine Entity::FlashInOutline(Color givenColor, std::optional<Color> givenColor2) {
    const int timer = TimerService::Begin(outlineFlashTime);
    while (spriteRenderer) {
        Material& material = spriteRenderer->GetMaterial();
        if (TimerService::Check(timer)) {
            material.outlineColor = givenColor;
            if (givenColor2) material.outlineColor2 = *givenColor2;
            co_return;
        }
        if (IsInState("Dead")) {
            material.outlineColor = material.outlineColor2 = Color::Clear;
            co_return;
        }
        const float alpha = Math::Clamp01(TimerService::GetTimePercentage(timer) + 0.5f);
        material.outlineColor = Color::White.WithAlpha(alpha);
        material.outlineColor2 = Color::White.WithAlpha(alpha * outerOutlineShare);
        co_await NextFrame();
    }
}
