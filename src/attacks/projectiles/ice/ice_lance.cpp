/*
 * Drives a lance from the hand through its flight to its shattering, carrying along those it
 * strikes. GrabTargetOnContact fills `hitList`, Drag gives everyone in it the lance's velocity
 * each frame, and HandleWallCollision or ResetProjectile strikes them. `hitWall` marks the end of
 * the carrying: it stops the grabbing and dragging, and lets ResetProjectile deal the final
 * strike.
 */
#include "attacks/projectiles/ice/ice_lance.h"

#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* IceLance::Template() { return ::Template::Find("Projectiles/IceLance"); }

REGISTER_COMPONENT(IceLance);

void IceLance::Start() {
    Projectile::Start();
    // It turns along its flight once thrown, but is seen in the hand before that.
    Show();
    attackBox->entityCollisionEventHandlers.Add(this, &IceLance::GrabTargetOnContact);
    Sounds::PlayAt("IceFormQuick", Position());
    formEffect = PoolManager::GetPoolItem<IcicleFormEffect>();
    if (formEffect) formEffect->Play(40, -20, 0.2f, 3, &Object());
    // Both later strikes are prepared now, at levels 2 and 3. Without a record they are left
    // unset, and StrikeCarried then merely halts its targets.
    if (const Shared<AttackInfo>& record = attackBox->atkInfo) {
        wallAtkInfo = attackBox->GenerateAttackInfo(attackBox->statData, 2, record->isUltimate);
        resetAtkInfo = attackBox->GenerateAttackInfo(attackBox->statData, 3, record->isUltimate);
    }
}

void IceLance::Update() {
    if (IsSpent()) return;
    if (formEffect && AnimPlayed(anim, formEffectTime)) {
        formEffect->Stop();
        formEffect = nullptr;
    }
    if (thrown && !snowEffect) {
        snowEffect = PlayEffect("SnowEmitter", {.emissionRate = 40, .playTime = lifeTime, .followTransform = Object()});
        EmitEffect("IcicleBreakEffect", {5, Position()});
    }
    // After the wall the carried must stay halted; dragging on would overwrite the zero velocity
    // that StrikeCarried gave them.
    if (!hitWall) Drag();
    Projectile::Update();
}

void IceLance::Drag() {
    dragVector = moveVector * moveSpeed;
    const Vec2 position = Position();
    // Walking backwards keeps the indices right while erasing: with four entries, erasing 2 moves
    // entry 3 into its place, which has already been visited, and the loop goes on to 1.
    for (size_t i = hitList.size(); i-- > 0;) {
        const Ref<Entity>& carried = hitList[i];
        // The distance is checked on each axis, so at a range of 3 someone off by (2.9, 2.9) is
        // still held, though about 4.1 away. One who slips leaves the list and can be grabbed
        // again by a new contact.
        const bool slipped = !carried || !carried->hurtBoxTransform ||
                             std::abs(carried->HurtBoxPosition().x - position.x) > inRangeDist ||
                             std::abs(carried->HurtBoxPosition().y - position.y) > inRangeDist;
        if (slipped) {
            hitList.erase(hitList.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (carried->rigidbody2D) {
            carried->rigidbody2D->SetVelocity(dragVector);
        }
    }
}

void IceLance::GrabTargetOnContact(Entity* entity) {
    // The list holds nobody twice, so a strike hits each target once.
    if (hitWall || !entity || Contains(hitList, entity)) return;
    if (!entity->rigidbody2D || !entity->rigidbody2D->IsDynamic() || !entity->health ||
        entity->health->IsInvulnerable())
        return;
    hitList.emplace_back(entity);
    // Those that can be carried end here. Anyone else stays in the list and `hitWall` is set,
    // though no wall was met, so that ResetProjectile strikes them as it shatters the lance.
    if (!entity->health->ignoreGrab && !entity->health->IgnoreKnockback()) return;
    hitWall = true;
    ResetProjectile();
}

void IceLance::HandleWallCollision(Collider& other) {
    // A lance in the hand is not driven into the wall behind its holder.
    if (hitWall || moveVector == Vec2::Zero) return;
    hitWall = true;
    if (projectileLight) projectileLight->SetActive(false);
    // The heading has to be saved for the knockback and used for the small push into the wall
    // before it is zeroed.
    attackBox->knockbackOverwriteVector = moveVector;
    SetPosition(Position() + moveVector * 0.25f);
    moveVector = Vec2::Zero;
    StrikeCarried(wallAtkInfo);
    attackBox->collider->SetEnabled(false);
    // A lance told to ignore the refresh keeps the timer it was given, so meeting a wall does not
    // part its end from that of the lances sharing it.
    if (!ignoreWallRefresh) {
        flyTime = shortWallHitDelay ? 0.125f : 0.35f;
        InitTimers();
    }
    Projectile::HandleWallCollision(other);
}

void IceLance::StrikeCarried(const Shared<AttackInfo>& hit) {
    for (const Ref<Entity>& carried : hitList) {
        if (!carried) continue;
        if (carried->rigidbody2D) carried->rigidbody2D->SetVelocity(Vec2::Zero);
        if (hit && carried->health) {
            // Each target gets its own copy, so nothing done to one hit's record reaches the next
            // target or the shared record.
            AttackInfo copy = *hit;
            carried->health->TakeDamage(copy);
        }
    }
}

void IceLance::SetNewTimerIDs(int givenID, bool givenIgnore) {
    // Flight and life now hang on one timer and run out together.
    flyStopwatchID = lifeStopwatchID = givenID;
    ignoreWallRefresh = givenIgnore;
}

void IceLance::ResetProjectile() {
    // A lance that ends in mid-air, with `hitWall` unset, lets its targets go without this last
    // strike. It has to come before the list is cleared.
    if (hitWall) StrikeCarried(resetAtkInfo);
    StopEffect();
    attackBox->entityCollisionEventHandlers.Remove(this, &IceLance::GrabTargetOnContact);
    Projectile::ResetProjectile();
    EmitEffect("IcicleBreakEffect", {30, Position()});
    Sounds::PlayAt("IceExplode", Position());
    hitList.clear();
}

void IceLance::StopEffect() {
    // The pools may have handed either on.
    if (const Ref<IcicleFormEffect> crystals = std::exchange(formEffect, nullptr)) crystals->Stop();
    if (const Ref<ParticleEffect> snow = std::exchange(snowEffect, nullptr); snow && snow->followTransform == &Object())
        snow->Stop();
}

void IceLance::CallOnDisable() {
    Projectile::CallOnDisable();
    // Covers a lance disabled without a reset. After a reset both references are already null, and
    // this does nothing.
    StopEffect();
}
