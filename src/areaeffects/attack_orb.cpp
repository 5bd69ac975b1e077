/*
 * Keeps an orb circling orbitTrans, which must be set before the first Update, or the orb is
 * destroyed at once.
 */
#include "areaeffects/attack_orb.h"
#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* AttackOrb::Template() { return ::Template::Find("AreaEffects/AttackOrb"); }

REGISTER_COMPONENT(AttackOrb);

void AttackOrb::Awake() {
    attack = Find<Attack>("Attack");
    movement = Get<Movement>();
}

void AttackOrb::Start() {
    if (orbitTrans) movement->InitOrbitAngle((orbitTrans->Position() - Position()).Normalized(), true);
}

void AttackOrb::Update() {
    // After DestroyAttackOrb this stops further steering and a second destroy request.
    if (isDead) return;
    movement->orbit = allowOrbit;
    orbitTrans ? movement->OrbitTarget(orbitTrans->Position()) : DestroyAttackOrb();
}

void AttackOrb::DestroyAttackOrb() {
    isDead = true;
    DestroyObject();
}
