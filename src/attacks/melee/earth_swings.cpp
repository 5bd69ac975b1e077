#include "attacks/melee/earth_swings.h"

#include "attacks/attack_kit.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/motion/follow_transform.h"
#include "fx/elements/earth_effects.h"

REGISTER_COMPONENT(VineWhipObject);
REGISTER_COMPONENT(EarthSpike);

// -- VineWhipObject

void VineWhipObject::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("destroyDelay", destroyDelay);
    f.Method("StartAttack", this, &VineWhipObject::StartAttack);
}

void VineWhipObject::Update() {
    if (!destroyQueued) MeleeAttackObject::Update();
}

void VineWhipObject::ToggleAttackCollider(bool on) const {
    if (attackCol) attackCol->SetEnabled(on);
}

void VineWhipObject::EndAttack() {
    if (std::exchange(destroyQueued, true)) return;
    ToggleAttackCollider(false);
    Object().SetParent(nullptr);
    DestroyObject(destroyDelay);
}

// -- EarthSpike

void EarthSpike::Awake() {
    MeleeAttackObject::Awake();
    followScript = Get<FollowTransform>();
}

void EarthSpike::Start() {
    MeleeAttackObject::Start();
    if (isEmpowered && negateScript) negateScript->SetEnabled(true);
}

void EarthSpike::EndAttack() {
    const float reach = isEmpowered ? 1.5f : 1;
    const Vec2 near = Position() + attackVec * reach, far = near + attackVec * reach;
    const auto spray = [](auto emitter, Vec2 at, int count) {
        if (emitter) emitter->EmitSingle({count, at, RockDebrisEmitter::SmallCircleExplosionOverride});
    };
    const auto medium = PoolManager::GetPoolItem<RockMedDebrisEmitter>();
    spray(medium, near, 2);
    spray(medium, far, 2);
    if (isEmpowered) {
        const Vec2 side = Globals::GetPerpendicular(attackVec);
        spray(medium, near + side, 1);
        spray(medium, near - side, 1);
    }
    spray(PoolManager::GetPoolItem<RockDebrisEmitter>(), far, 2);
    MeleeAttackObject::EndAttack();
}
