#include "areaeffects/attack_orb.h"

#include "core/core.h"

REGISTER_COMPONENT(AttackOrb);

void AttackOrb::Awake() {
    attack = Find<Attack>("Attack");
    movement = Get<Movement>();
}

void AttackOrb::Start() {
    if (orbitTrans) movement->InitOrbitAngle((orbitTrans->Position() - Position()).Normalized(), true);
}

void AttackOrb::Update() {
    if (isDead) return;
    movement->orbit = allowOrbit;
    orbitTrans ? movement->OrbitTarget(orbitTrans->Position()) : DestroyAttackOrb();
}

void AttackOrb::DestroyAttackOrb() {
    isDead = true;
    DestroyObject();
}
