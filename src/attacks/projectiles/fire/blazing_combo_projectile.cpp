/*
 * Drives a fire projectile that can drag foes along and leaves a burst where it ends. With
 * grabTargets set, Start subscribes OnTargetHit, which fills hitList, and FixedUpdate sends
 * everyone in that list along targetVector. ResetProjectile uses the values from SetBurstInfo, so
 * they have to be given before the flight ends.
 */
#include "attacks/projectiles/fire/blazing_combo_projectile.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* BlazingComboProjectile::Template() { return ::Template::Find("Projectiles/BlazingComboProjectile"); }

REGISTER_COMPONENT(BlazingComboProjectile);

void BlazingComboProjectile::SetBurstInfo(std::string_view givenCategory, std::string_view givenID, int givenLevel) {
    burstCategory = givenCategory;
    burstID = givenID;
    burstLevel = givenLevel;
}

// isFinal and grabTargets must be set before this runs. If grabTargets were raised later, hitList
// would stay empty, since nothing would be subscribed to fill it.
void BlazingComboProjectile::Start() {
    Projectile::Start();
    if (isFinal) anim->Play("IdleFinal", 0);
    if (grabTargets) attackBox->entityCollisionEventHandlers.Add(this, &BlazingComboProjectile::OnTargetHit);
    PlayAtPitch("FireballCast", Position(), 0.9f, 1);
}

// Only foes with health that allows grabbing and a dynamic body are held, and a repeated hit adds
// no second entry.
void BlazingComboProjectile::OnTargetHit(Entity* givenEntity) {
    if (!givenEntity || IsDestructible(*givenEntity) || !givenEntity->health || givenEntity->health->ignoreGrab) return;
    if (givenEntity->rigidbody2D && givenEntity->rigidbody2D->IsDynamic()) AddUnique(hitList, Ref<Entity>(givenEntity));
}

void BlazingComboProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!grabTargets) return;
    // The list is pruned first because the loop below uses each entry unchecked. With the default
    // dragMaxDist of 3, a foe 3.2 units away is let go.
    std::erase_if(hitList, [&](const Ref<Entity>& entity) {
        return !entity || !entity->rigidbody2D || Distance(entity->HurtBoxPosition(), Position()) > dragMaxDist;
    });
    for (const auto& entity : hitList) entity->rigidbody2D->SetVelocity(targetVector * moveSpeed);
}

void BlazingComboProjectile::ResetProjectile() {
    const auto burst = FlameBurst::CreateBurst(Position(), burstCategory, burstID, burstLevel, isFinal ? 2 : 1.25f);
    burst->attack->knockbackOverwriteVector = moveVector;
    Sounds::PlayAt("BlazingBlitzEnd", Position());
    Projectile::ResetProjectile();
}
