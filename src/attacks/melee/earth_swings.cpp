#include "attacks/melee/earth_swings.h"

#include "attacks/attack_kit.h"

REGISTER_COMPONENT(VineWhipObject);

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
