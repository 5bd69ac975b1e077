/*
 * Two flags choose how a splinter moves in each physics step. With `targetHit` set it flies by the
 * base's velocity; otherwise `isOrbiting` has Movement circle `followTrans`, and with both clear
 * Movement brings it home. HandleCollision switches from circling to leaping, or to flying home
 * when no next foe is found, and FixedUpdate closes the loop by going back to the orbit. The
 * creator must set `followTrans` before Start, which takes the first orbit angle from it.
 */
#include "attacks/projectiles/lightning/volt_splinter.h"

#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/util/shared.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* VoltSplinterProjectile::Template() { return ::Template::Find("Projectiles/VoltSplinter"); }

REGISTER_COMPONENT(VoltSplinterProjectile);

void VoltSplinterProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("trailTrans", trailTrans)("clockwiseOrbit", clockwiseOrbit);
}

void VoltSplinterProjectile::Awake() {
    Projectile::Awake();
    movement = Get<Movement>();
}

void VoltSplinterProjectile::Start() {
    Projectile::Start();
    if (followTrans && movement) {
        movement->InitOrbitAngle((Position() - followTrans->Position()).Normalized(), clockwiseOrbit);
        PlaySpinAudio();
    }
    isOrbiting = true;
    // Kept squared to spare FixedUpdate a square root: with a radius of 3, an offset of (2, 2)
    // gives 8 against 9 and counts as home. A radius changed after Start is not picked up here.
    if (movement) orbitRadiusSquared = movement->orbitRadius * movement->orbitRadius;
}

void VoltSplinterProjectile::PlaySpinAudio() {
    if (spinAudio && spinAudio->IsPlaying()) return;
    spinAudio = Sounds::PlayAudioWithDistance("LightningPinball", {}, followTrans.Get());
    if (spinAudio) spinAudio->SetLoop(true);
}

void VoltSplinterProjectile::FixedUpdate() {
    if (IsSpent()) return;
    Vec2 heading = moveVector;
    if (targetHit || !followTrans || !movement) {
        Projectile::FixedUpdate();
    } else if (isOrbiting) {
        movement->OrbitTarget(followTrans->Position());
        // Asked for in each step because the sound is shared: a splinter that ends stops it for
        // all, and the next one still circling starts it again.
        PlaySpinAudio();
        heading = Geometry::GetPerpendicular(movement->orbitVector, !movement->orbitClockwise);
    } else {
        distanceVector = followTrans->Position() - Position();
        if (distanceVector.LengthSquared() > orbitRadiusSquared) {
            movement->moveVector = distanceVector.Normalized();
            movement->MoveToMoveVector();
        } else {
            isOrbiting = true;
            movement->InitOrbitAngle(-distanceVector.Normalized(), true);
        }
        heading = movement->moveVector;
    }
    // A zero heading has no direction, so the trail keeps its last rotation.
    if (trailTrans && heading != Vec2::Zero) trailTrans->SetRotation(Geometry::GetRotationQuaternion(heading));
}

void VoltSplinterProjectile::HandleCollision(Collider& other) {
    const Ref<SceneObject> struck = other.Object().Parent();
    if (!struck || IsParentObject(other.Object())) return;
    isOrbiting = false;
    targetHit = true;
    if (!impactAudioID.empty()) Sounds::PlayAudioWithDistance(impactAudioID, Position());
    // The count runs on through returns to the orbit. With a `ricochetAmount` of 3, the first two
    // strikes may leap and the third ends the splinter.
    if (++ricochetCounter >= ricochetAmount || calculatedDamage == 0) return ResetProjectile();
    TargetsHitList().push_back(struck);
    const TargetInfo next = targetGroup
                                ? Entity::GetClosestTarget(*targetGroup, Position(), ricochetRadius,
                                                           {.excludeList = &TargetsHitList(),
                                                            .requireLOS = true,
                                                            .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst})
                                : TargetInfo();
    if (!next) {
        targetHit = false;
        // Forgetting the struck foes lets them be hit again after the flight home; during a chain
        // the list keeps it from leaping back to one.
        TargetsHitList().clear();
        return;
    }
    // Only the flight timer is renewed, so `lifeTime` still bounds the whole chain.
    RefreshFlightTime(true);
    moveVector = (next.hurtBoxPosition - Position()).Normalized();
    if (attackBox->atkInfo) attackBox->atkInfo->knockbackOverwrite = true;
    attackBox->knockbackOverwriteVector = moveVector;
    Aim(moveVector);
}

void VoltSplinterProjectile::ResetProjectile() {
    // A second call must not stop a crackle that another splinter has since started.
    if (IsSpent()) return;
    Projectile::ResetProjectile();
    if (spinAudio) std::exchange(spinAudio, nullptr)->Stop();
    EmitEffect("LightningHitEffect", {10, Position()});
}
