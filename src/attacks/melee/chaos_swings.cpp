/*
 * Adds spark trails, a ring and sounds to the swing that MeleeAttackObject runs. SetEmitStatus is
 * bound by name so that the clip can switch the trails. EndAttack sets destroyQueued, which stops
 * the base update and turns later calls away while the object waits to be destroyed.
 */
#include "attacks/melee/chaos_swings.h"
#include "attacks/melee/melee_attack_object.h"
#include "core/combat/attack.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* ChaosScytheObject::Template() { return ::Template::Find("AreaEffects/ChaosScythe"); }

REGISTER_COMPONENT(ChaosScytheObject);

void ChaosScytheObject::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("partSysTrans", partSysTrans)("bladeSys", bladeSys)("handleSys", handleSys)("ringSys", ringSys);
    f.Method("SetEmitStatus", this, &ChaosScytheObject::SetEmitStatus);
}

void ChaosScytheObject::Start() {
    MeleeAttackObject::Start();
    Sounds::PlayAt("ChaosWarble", Position());
}

void ChaosScytheObject::Update() {
    if (!destroyQueued) MeleeAttackObject::Update();
}

void ChaosScytheObject::SetEmitStatus(int status) {
    // Either system may be missing; the swing sound plays on status 1 all the same.
    for (const auto& system : {bladeSys, handleSys}) {
        if (!system) continue;
        if (status == 1) {
            system->Play();
        } else {
            system->Stop();
        }
    }
    if (status == 1) Sounds::PlayAt("StandardHeavySwing", Position());
}

void ChaosScytheObject::EmitRing() {
    if (ringSys) ringSys->Emit(30);
    Sounds::PlayAt("ChaosLightningCrackle", Position());
}

void ChaosScytheObject::EndAttack() {
    // The exchange returns the old flag, so only the first call gets past this line.
    if (std::exchange(destroyQueued, true)) return;
    if (bladeSys) bladeSys->Emit(3);
    if (handleSys) handleSys->Emit(5);
    // Detached first, the particles get a full second, whereas the scythe itself goes after 0.2
    // seconds.
    if (partSysTrans) {
        partSysTrans->SetParent(nullptr);
        partSysTrans->Destroy(1);
    }
    Sounds::PlayAudioWithDistance("WindThump", Position(), nullptr, Sounds::standardMaxDistance, 0.05f, 1);
    anim->Play("Destroy", 0);
    // The hit box can outlast this call by the 0.2 seconds below, so the handler is removed to
    // keep later contacts from reaching CheckCollision.
    if (attack)
        attack->attackCollisionEventHandlers.Remove(static_cast<MeleeAttackObject*>(this),
                                                    &MeleeAttackObject::CheckCollision);
    DestroyObject(0.2f);
}
