/*
 * Moves a head along in front of the pooled columns and slows or halts both through moveVector.
 * Start hooks OnTargetHit to the pooled attacks; that handler shrinks moveVector, and StopMovement
 * sets it to zero. ActivateWave reads the result: while there is movement the head goes to the
 * next spot, and without it the head is hidden and bursts. DestroyWave unhooks the handlers again.
 */
#include "areaeffects/waves/dragon_stomp.h"

#include "areaeffects/waves/wave.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"

const ::Template* DragonStomp::Template() { return ::Template::Find("AreaEffects/DragonStomp"); }

REGISTER_COMPONENT(DragonStomp);

void DragonStomp::Bind(Fields& f) {
    Wave::Bind(f);
    f("angleModifier", angleModifier)("forceSlow", forceSlow);
}

void DragonStomp::Awake() {
    Wave::Awake();
    stopLayerMask = ChaosCollisions::layerAllWallAndObst;
}

void DragonStomp::Start() {
    Wave::Start();
    anim = Get<Animator>();
    dragonHeadTrans = Object().Find("DragonHead");
    lastWavePosition = Position();
    spriteRotatorTrans.clear();
    // A missing column or rotator adds a null, which keeps the list in step with waveCount.
    for (const Ref<SceneObject>& column : wavePoolTrans)
        spriteRotatorTrans.push_back(column ? column->Find("SpriteRotator") : nullptr);
    // Taken once, from the starting direction, so moveVector must be set before Start. It still
    // holds after StopMovement has cleared moveVector.
    isFlipped = moveVector.x < 0;
    for (const Ref<Attack>& attack : wavePoolAttacks) {
        if (!attack) continue;
        // Removing first leaves one handler to an attack even if Start runs again; two would slow
        // the wave twice for one hit.
        attack->entityCollisionEventHandlers.Remove(this, &DragonStomp::OnTargetHit);
        attack->entityCollisionEventHandlers.Add(this, &DragonStomp::OnTargetHit);
        if (forceSlow) attack->knockbackMultiplierOverride = 5;
    }
}

void DragonStomp::ActivateWave() {
    if (stopSpawning) return;
    nextWavePosition = lastWavePosition + moveVector * calculatedSpacing;
    // A blocked spot stops the movement before the base call, so the new column is placed with a
    // zero step. Once stopped, the wave no longer probes.
    if (!moveStopped && !SpaceQueries::CheckCircle(nextWavePosition, 0.125f, stopLayerMask)) StopMovement();
    Wave::ActivateWave();
    const Ref<SceneObject> column = CurrentColumn();
    // Tests for a zero vector with a little room for rounding. Later columns on the same spot come
    // through here too, and headExploded keeps the rubble to one burst.
    if (moveVector.LengthSquared() < 1e-10f) {
        if (anim) anim->Play("Hidden");
        ExplodeHead();
    } else if (dragonHeadTrans) {
        dragonHeadTrans->SetPosition(nextWavePosition);
        dragonHeadTrans->SetAngle(Geometry::GetRotationAngle(moveVector));
        const FacingDirection primary = Geometry::GetPrimaryDirection(moveVector);
        const bool upOrDown = primary == FacingDirection::Up || primary == FacingDirection::Down;
        if (anim) anim->Play(upOrDown ? "ChompUp" : "Chomp", 0);
    }
    if (!column) return;
    if (isFlipped) {
        const Vec2 scale = column->LocalScale();
        // The abs keeps a column that is used again facing the same way: a scale of -1 stays -1,
        // where a plain minus would turn it back to 1.
        const Vec2 flipVector{-std::abs(scale.x), scale.y};
        column->SetLocalScale(flipVector);
        if (dragonHeadTrans) dragonHeadTrans->SetLocalScale(flipVector);
    }
    const Vec2 at = column->Position();
    EmitEffect("FloorCrackEmitter", {1, at});
    if (const Ref<SceneObject> rotator = spriteRotatorTrans[waveCount]) {
        // With the default modifier of 0.5, a moveVector of (1, 0) gives t = 0.5 and a lean
        // halfway between upright and sideways, while (0, 1) gives 0 and stays upright. The sign
        // of x is dropped because the flip above deals with left.
        const float t = Math::Clamp01(std::abs(moveVector.x) * angleModifier);
        rotator->SetLocalAngle(Geometry::GetRotationAngle(Lerp(Vec2(0, 1), Vec2(1, 0), t)));
    }
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(20, 0.5f, 5, -1, at);
    ShakeCamera(0.25f);
    EmitEffect("EarthWaveEffect", {1, at});
}

void DragonStomp::OnTargetHit(Entity* entity) {
    if (moveStopped || !entity || !entity->health) return;
    // Only foes that ignore knockback or grabs get past this line; others do not slow the wave.
    if (!entity->health->IgnoreKnockback() && !entity->health->ignoreGrab) return;
    moveVector *= 0.35f;
    // From a moveVector of length 1, the first such hit leaves 0.35, squared 0.1225, and the wave
    // goes on. The second leaves 0.1225, squared about 0.015, and it stops.
    if (moveVector.LengthSquared() < 0.05f) StopMovement();
}

void DragonStomp::StopMovement() {
    moveStopped = true;
    moveVector = Vec2::Zero;
}

// The line of feet keeps coming on the spot where it stands.
void DragonStomp::StopWave(bool stop) {
    // A call with false changes nothing. With true only the head goes, as Wave::StopWave is not
    // called.
    if (!stop) return;
    if (anim) anim->Play("Hidden");
    ExplodeHead();
}

void DragonStomp::ExplodeHead() {
    if (std::exchange(headExploded, true)) return;
    // Without a current column the rubble falls at the wave's own position.
    const Vec2 at = CurrentColumn() ? CurrentColumn()->Position() : Position();
    if (const auto rubble = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        rubble->EmitSingle({1, at, RockMedDebrisEmitter::SmallCircleExplosionOverride});
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({4, at, RockDebrisEmitter::CircleExplosionOverride});
}

void DragonStomp::DestroyWave() {
    for (const Ref<Attack>& attack : wavePoolAttacks) {
        // The handlers point at this wave, so they are taken off before the base method ends it.
        if (attack) attack->entityCollisionEventHandlers.Remove(this, &DragonStomp::OnTargetHit);
    }
    Wave::DestroyWave();
}
