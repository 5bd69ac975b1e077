#include "attacks/melee/ice_swings.h"

#include "attacks/attack_kit.h"

REGISTER_COMPONENT(IceDagger);

void IceDagger::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("playBreakAnim", playBreakAnim);
}

void IceDagger::Start() {
    MeleeAttackObject::Start();
    EmitEffect("IcicleBreakEffect", {10, Position() + attackVec * 0.25f});
}

void IceDagger::Update() {
    MeleeAttackObject::Update();
    if (!AnimPlayed(anim, 1)) return;
    if (attackEnded) {
        DestroyObject();
    } else {
        EndAttack();
    }
}

void IceDagger::EndAttack() {
    if (std::exchange(attackEnded, true)) return;
    useLifeTime = false;
    if (playBreakAnim) anim->Play("Break", 0);
    const Vec3 down = Globals::Vector3AngleDown;
    EmitEffect("IcicleFloorBreakEffect",
               {7, Position() + attackVec * 2, ParticleEffectOverrides::StartSpeed0p75, down});
    EmitEffect("IcicleFloorBreakEffect",
               {4, Position() + attackVec * 3, ParticleEffectOverrides::StartSpeed0p75, down});
}
