/*
 * A thrown sword sticks where it hits, waits on a fuse and is replaced by a summoned sword. A
 * creature hit and a wall hit both go through OnTargetHit, which stops the flight and turns the
 * fly time into the fuse. Detonate and ResetProjectile call each other, so that either may come
 * first, and a flag in each ends the loop. After the burst the projectile stays only long enough
 * to play its closing animation.
 */
#include "attacks/projectiles/chaos/chaos_sword.h"

#include "areaeffects/chaos/chaos_summons.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

class Collider;

const ::Template* ChaosSwordProjectile::Template() { return ::Template::Find("Projectiles/ChaosSwordProjectile"); }

REGISTER_COMPONENT(ChaosSwordProjectile);

void ChaosSwordProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("ringTrans", ringTrans)("bladeObj", bladeObj)("detonateDelay", detonateDelay);
}

void ChaosSwordProjectile::Start() {
    Projectile::Start();
    if (attackBox) attackBox->entityCollisionEventHandlers.Add(this, &ChaosSwordProjectile::OnTargetHit);
}

void ChaosSwordProjectile::Update() {
    if (resetQueued) return;
    Projectile::Update();
    // A carrier that dies or vanishes sets the sword off at once, without waiting for the fuse.
    if (followTarget && (!hitEntity || hitEntity->IsInState("Dead"))) Detonate();
}

void ChaosSwordProjectile::LateUpdate() {
    // Done after the frame's updates, so the sword sits where its carrier has ended up.
    if (targetHit && followTarget && hitTrans) SetPosition(hitTrans->Position());
}

void ChaosSwordProjectile::HandleWallCollision(Collider&) {
    // Null stands for a wall: the sword primes but follows nothing.
    OnTargetHit(nullptr);
    if (bladeObj) bladeObj->SetActive(false);
}

void ChaosSwordProjectile::OnTargetHit(Entity* entity) {
    if (targetHit || resetQueued) return;
    targetHit = true;
    if (anim) anim->Play("Primed", Random::Looks().Range(0.0f, 1.0f));
    updateVelocity = false;
    if (rigidbody2D) rigidbody2D->SetVelocity({});
    // Destructible things get no fuse; the sword bursts on the spot.
    if (entity && IsDestructible(*entity)) return Detonate();
    if (entity) {
        followTarget = true;
        hitEntity = entity;
        hitTrans = entity->hurtBoxTransform ? entity->hurtBoxTransform : Ref(&entity->Object());
        SetPosition(hitTrans->Position());
    }
    if (ringTrans) ringTrans->SetPosition(Position() + Vec2::Down);
    // The fuse varies by an eighth of a second either way: a delay of 2 gives 1.875 to 2.125 s.
    flyTime = detonateDelay + draws(attackBox).Range(-0.125f, 0.125f);
    RefreshFlightTime(false);
}

void ChaosSwordProjectile::Detonate() {
    // Needs a hit first, and works once.
    if (!targetHit || std::exchange(detonateCompleted, true)) return;
    detonateLocation = ringTrans ? ringTrans->Position() : Position() + Vec2::Down;
    // On a followed creature the strike lands up to 0.75 from the ring's place; at a wall it lands
    // exactly there.
    if (followTarget) detonateLocation += draws(attackBox).InsideUnitCircle() * 0.75f;
    followTarget = false;
    currentChaosSwordSummon =
        Spawning::MakeCopy<ChaosSwordSummon>(ChaosSwordSummon::Template(), nullptr, detonateLocation);
    if (currentChaosSwordSummon) {
        // The summon strikes with the skill's level 2 numbers. Without a record it keeps the
        // attack info it was made with.
        if (currentChaosSwordSummon->attack && attackBox && attackBox->atkInfo)
            if (const auto record = attackBox->GetAtkInfoAtLevel(2))
                currentChaosSwordSummon->attack->SetAttackInfo(*record);
        currentChaosSwordSummon->isUltimate = isUltimate;
    }
    ResetProjectile();
}

void ChaosSwordProjectile::ResetProjectile() {
    // Set before the call to Detonate below, whose own call back to here then returns at once.
    if (std::exchange(resetQueued, true)) return;
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &ChaosSwordProjectile::OnTargetHit);
    if (targetHit) Detonate();
    updateVelocity = false;
    if (rigidbody2D) rigidbody2D->SetVelocity({});
    if (attackBox) attackBox->Object().SetActive(false);
    if (anim) anim->Play("Close", 0);
    Sounds::PlayAudioWithDistance("ChaosFade", Position());
    // The delay leaves time for the closing animation, while resetQueued keeps Update and
    // OnTargetHit from acting.
    DestroyObject(0.25f);
}
