/*
 * Makes a minion that fires one bolt each time it enters its attack state, then waits out a
 * cooldown and goes back to chasing. FireProjectile builds the bolt from the speed, flight time
 * and level that Start picks for enemy, empowered or ordinary minions.
 */
#include "allies/minions/fire_minion.h"

#include "allies/minions/basic_minion.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* FireMinion::Template() { return ::Template::Find("Allies/FireMinion"); }

class FireMinion::FireMinionAttackState : public State<FireMinion> {
public:
    using State::State;

    void Update() override {
        // The first update of each run fires and starts the timer; later ones only wait for it.
        if (!std::exchange(run->attackCompleted, true)) return Spit();
        // Returns to the chase and not to the default state, so the minion keeps after its foe
        // between shots.
        if (atkTimer.Done()) fsm->ChangeState("MoveToEnemy");
    }

private:
    void Spit() {
        atkTimer.Begin(parent->atkCD);
        parent->anim->Play("Attack", 0);
        const Vec2 mouth = parent->HurtBoxPosition();
        parent->FireProjectile(mouth, (parent->closestTargetInfo.hurtBoxPosition - mouth).Normalized());
    }

    StateTimer atkTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool attackCompleted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_COMPONENT(FireMinion);

void FireMinion::InitFSM() {
    BasicMinion::InitFSM();
    fsm->ReplaceState<FireMinionAttackState>("Attack", this);
}

void FireMinion::Start() {
    BasicMinion::Start();
    if (isEnemy) {
        atkCD = 1.5f;
        // Speed 8 for a time of 1 carries a bolt 8, matching the attack radius. The ordinary bolt
        // covers 16 * 0.35 = 5.6. Being an enemy takes precedence over being empowered.
        atkSpeed = attackRadius = 8;
        atkTime = 1;
    } else if (isEmpowered) {
        atkCD = 0.25f;
        atkLevel = 2;
        atkSpeed = 20;
    }
}

void FireMinion::FireProjectile(Vec2 position, Vec2 direction) {
    const auto bolt = Projectile::CreateProjectile(this, FireMinionProjectile::Template(), position,
                                                   Geometry::GetRotationQuaternion(direction), Object().Parent());
    // Uses atkLevel, not the skill's level, so only empowerment raises it.
    bolt->attackBox->SetAttackInfo(skillCategory, skillID, atkLevel);
    bolt->Aim(direction);
    bolt->flyTime = atkTime;
    bolt->moveSpeed = atkSpeed;
    // Shown only once its aim, speed and time are set.
    bolt->Show();
    // The burst sits 0.4 behind the bolt's start, towards the minion.
    EmitMuzzleBurst(2, position - direction * 0.4f, direction);
}

void FireMinion::PlaySpawnEffect(Vec2 position) {
    FlameBurst::CreateBurst(position + Vec2::Up, "", "");
    Sounds::PlayAudioWithDistance("FireArcEnd", position);
    Sounds::PlayAudioWithDistance("FlameLight", position);
}

void FireMinion::DestroyMinion() {
    const Vec2 head = Position() + Vec2::Up;
    // Stops the body's own flames before the smoke and explosion replace them.
    for (const auto& emitter : GetAllInChildren<ParticleSystem>()) emitter->Stop();
    EmitEffect("SmokeEmitter", {6, head, SmokeEmitter::SmokeSmallOverride});
    FireExplosion::SpawnExplosion(head, 0.15f, 1, 2, 3);
    Sounds::PlayAudioWithDistance("CombustionWave", head);
    // The base comes last, after everything that needs the minion's position and children.
    BasicMinion::DestroyMinion();
}
