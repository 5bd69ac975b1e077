/*
 * Flies a falcon straight until its attack box reports a foe, then steers it in alternating legs.
 * SetLockOnParams lays out the first dive; after that Update runs Dive or Reposition, one per
 * frame, each waiting until its leg is over and then setting the start, goal and heading of the
 * next. An ultimate answers its first strike by creating five more falcons instead. hitCount
 * counts finished dives, struck or not, and the falcon ends on its last strike or at the end of
 * its last dive.
 */
#include "attacks/projectiles/air/wind_falcon.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

class Collider;

const ::Template* WindFalcon::Template() { return ::Template::Find("Projectiles/WindFalcon"); }
const ::Template* WindFalcon::LockOnTemplate() { return ::Template::Find("UI/LockOnMarker"); }

REGISTER_COMPONENT(WindFalcon);

namespace {

constexpr int splitCount = 2;  // Each side of the struck line.
constexpr float splitAngle = 30, splitSpeed = 20;

}  // namespace

void WindFalcon::Start() {
    Projectile::Start();
    attackBox->entityCollisionEventHandlers.Remove(this, &WindFalcon::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &WindFalcon::OnTargetHit);
    attackBox->knockbackOverwriteVector = moveVector;
    DashAirBurst::Spawn(Position(), moveVector);
    if (anim) anim->Play(isUltimate ? "IdleLarge" : "Idle");
    Sounds::PlayAt("WindChirp", Object());
    Sounds::PlayAudioWithDistance(isUltimate ? "WindBlastDeep" : "WindBlastSharp", Position(), nullptr, 24);
}

void WindFalcon::OnDestroy() {
    Projectile::OnDestroy();
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &WindFalcon::OnTargetHit);
    // The marker is made on the foe's object, so it has to be removed separately from the falcon.
    if (lockOnMarker) lockOnMarker->Destroy();
}

// In a clash it is worth all of its passes, and five times that as the ultimate's.
void WindFalcon::UpdateCalculatedDamage(bool initDamageOverride) {
    Projectile::UpdateCalculatedDamage(initDamageOverride);
    // With 7 passes a base of 10 becomes 70, and 350 for the ultimate. The flag read below is the
    // attack info's, so clearing the isUltimate member in Split does not lower the figure.
    calculatedDamage *= maxHits;
    if (attackBox && attackBox->atkInfo && attackBox->atkInfo->isUltimate) calculatedDamage *= 5;
}

void WindFalcon::OnTargetHit(Entity* entity) {
    if (isUltimate) return Split(entity);
    if (!targetHit) return SetLockOnParams(entity, false);
    // With maxHits at 7, hitCount is 6 during the last dive, so the falcon ends on that strike
    // instead of flying out the pass.
    if (entity && entity == targetEntity.Get() && hitCount >= maxHits - 1) ResetProjectile();
}

// Five falcons fanned round its line, each locked on to the one it struck.
void WindFalcon::Split(Entity* entity) {
    isUltimate = false;
    EmitEffect("WindBurstEffect", {3, Position() + moveVector * 0.25f});
    // i runs from -2 to 2, giving -60, -30, 0, 30 and 60 degrees.
    for (int i = -splitCount; i <= splitCount; ++i) {
        const Vec2 direction = moveVector.Rotated(splitAngle * static_cast<float>(i));
        const auto falcon = CreateProjectile<WindFalcon>(parentEntity.Get(), Template(), Position() + direction,
                                                         Geometry::GetRotationQuaternion(direction));
        if (!falcon) continue;
        if (attackBox->atkInfo) falcon->attackBox->SetAttackInfo(*attackBox->atkInfo);
        falcon->moveVector = direction;
        falcon->attackBox->knockbackOverwriteVector = direction;
        falcon->maxHits = maxHits;
        falcon->moveSpeed = splitSpeed;
        // Has to follow the moveVector assignment, since the first dive is laid out along it. A
        // null foe, as from a wall, leaves the falcon unlocked; the delay keeps splitSpeed until
        // the first Reposition ends.
        falcon->SetLockOnParams(entity, true);
    }
}

void WindFalcon::SetLockOnParams(Entity* givenEntity, bool delaySpeed) {
    if (targetHit || !givenEntity) return;
    targetEntity = givenEntity;
    targetHit = true;
    goThroughWalls = true;
    RefreshFlightTime();
    if (anim) anim->Play("Idle");
    useDelayedSpeedUp = delaySpeed;
    if (!delaySpeed) moveSpeed = diveSpeed;
    currentPosition = Position();
    // The first leg is measured from 6 units behind to 6 ahead. It ends within about 0.7 of the
    // goal (the square root of 0.5) or, if a frame steps over that, beyond about 12.2 from the
    // start (the square root of 150), just past the goal.
    diveTargetPos = currentPosition + moveVector * diveRadius;
    diveInitPos = currentPosition - moveVector * diveRadius;
    if (const auto marker = LockOnTemplate()) {
        lockOnMarker = Spawning::MakeCopy(marker, &givenEntity->Object(), givenEntity->HurtBoxPosition());
    }
}

void WindFalcon::Update() {
    Projectile::Update();
    if (IsSpent()) return;
    if (repositioning) {
        Reposition();
    } else if (targetHit) {
        Dive();
    }
}

void WindFalcon::UpdatePositionVars() {
    currentPosition = Position();
    distToInit = (currentPosition - diveInitPos).LengthSquared();
    distToTarget = (currentPosition - diveTargetPos).LengthSquared();
}

void WindFalcon::Head(Vec2 direction) {
    moveVector = direction;
    attackBox->knockbackOverwriteVector = direction;
    isPointedAtMoveVector = false;
    RefreshFlightTime();
}

// Through and past the foe: then it swings round to one side or the other, 45 to 135 degrees round.
void WindFalcon::Dive() {
    UpdatePositionVars();
    if (distToInit <= diveMaxDistSq && distToTarget >= diveMinDistSq) return;
    if (targetEntity) targetPosition = targetEntity->HurtBoxPosition();
    Rng& rng = draws(attackBox);
    // The upper bound is left out, so the index is 1 to 3, or 5 to 7 for 225 to 315 degrees. 4 is
    // skipped because half a turn would lead straight back across the foe. Index 2 turns an offset
    // of (6, 0) through a right angle.
    distIndex = rng.Value() < 0.5f ? rng.Range(1, 4) : rng.Range(5, 8);
    diveTargetPos = targetPosition + (currentPosition - targetPosition).Rotated(45.0f * static_cast<float>(distIndex));
    diveInitPos = currentPosition;
    repositioning = true;
    Head((diveTargetPos - currentPosition).Normalized());
    if (anim) anim->Play("Idle");
    if (++hitCount >= maxHits) ResetProjectile();
}

// Round to its new side, and down on the foe again.
void WindFalcon::Reposition() {
    UpdatePositionVars();
    // About 2.2 units of travel (the square root of 5) ends the swing, so a goal farther off only
    // gives it direction.
    if (distToInit <= diveReposDistSq && distToTarget >= diveMinDistSq) return;
    if (targetEntity) targetPosition = targetEntity->HurtBoxPosition();
    Head((targetPosition - currentPosition).Normalized());
    diveInitPos = currentPosition;
    diveTargetPos = targetPosition + moveVector * diveRadius;
    repositioning = false;
    if (anim) anim->Play("Attack");
    DashAirBurst::Spawn(Position(), moveVector);
    if (useDelayedSpeedUp) moveSpeed = diveSpeed;
}

// Unlocked, it turns back off the wall and flies on; locked on, it passes through.
void WindFalcon::HandleWallCollision(Collider& other) {
    EmitEffect("WindWallHitEffect", {1, Position(), {}, Geometry::GetRotationVector(moveVector)});
    moveVector = -moveVector;
    isPointedAtMoveVector = false;
    // The line is reversed before this call, so an ultimate fans its five back off the wall. Null
    // cannot lock an ordinary falcon on, so it stays unlocked and skips the base handling.
    OnTargetHit(nullptr);
    if (targetHit) Projectile::HandleWallCollision(other);
}

void WindFalcon::ResetProjectile() {
    if (IsSpent()) return;
    EmitEffect("WindWallHitEffect", {1, Position() + moveVector, {}, Geometry::GetRotationVector(moveVector)});
    Projectile::ResetProjectile();
}
