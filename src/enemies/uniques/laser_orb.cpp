/*
 * Runs an orb that alternates between roaming and a four-beam attack. The roam state offers
 * control to the skill check on each update, and the attack state makes its beams during the
 * windup, fires them when the skill executes and lets go of them on exit. Both states read
 * queueDead as they end, which is how an orb marked for death finishes its current leg or attack
 * first. The spawner's other settings reach the states through the parent's fields.
 */
#include "enemies/uniques/laser_orb.h"

#include "areaeffects/beams/laser_beam.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The leading colons are needed: inside the class, the plain name Template means this method.
const ::Template* LaserOrb::Template() { return ::Template::Find("Enemies/LaserOrb"); }

REGISTER_ENEMY(LaserOrb);

class LaserOrb::LaserOrbRoamState : public State<LaserOrb, RoamState> {
public:
    LaserOrbRoamState(std::string stateName, FSM* parentFSM, LaserOrb* owner)
        : State(std::move(stateName), parentFSM, owner) {
        updateFacingDirection = false;
        animName = "Idle";
        losLayerMask = ChaosCollisions::layerAllWallAndObst;
    }

    void OnEnter() override {
        RoamState::OnEnter();
        PlayDirectional(parent->anim, "Idle");
    }
    void Update() override {
        // A true result means that a skill has taken over, so nothing more may run in this state.
        // The check comes before allowRoam, so an orb that is held still can attack all the same.
        if (parent->HandleExtraSkills(true, true)) return;
        if (parent->allowRoam) RoamState::Update();
    }
    void ExitTransition() override {
        if (parent->queueDead) return fsm->ChangeState("Dead");
        // Enters this same state again, which begins the next leg.
        fsm->ChangeState(name, true);
    }
};

class LaserOrb::LaserOrbAttackState : public State<LaserOrb, SkillState> {
public:
    using State::State;

    void SetVars() override {
        // The beams follow fixed directions instead of aiming at the target, so a blocked view
        // does not matter.
        requireLineOfSight = false;
        castingAnimName = "Chargeup";
    }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->movement->EndMovement();
        PlayCastingAnim();
        // Read afresh at each attack, so a spawner's change to attackTime counts from the next
        // charge on.
        BeginWindup(parent->attackTime);
        exitTime = StdExitTime();
        const Vec2 origin = Origin();
        // Both charge effects are kept in fields because OnExit has to stop them if the attack is
        // cut short.
        chargeEffect = PlayEffect("ChaosChargeEffect", {.emissionRate = 3,
                                                        .position = origin,
                                                        .playTime = StdWindupTime() * 0.75f,
                                                        .followTransform = parent->attackOriginTrans});
        blobChargeEffect = PlayEffect("ChaosBlobChargeEffect", {.emissionRate = 30,
                                                                .position = origin,
                                                                .playTime = StdWindupTime() * 0.5f,
                                                                .followTransform = parent->attackOriginTrans});
        if (parent->auraEmitter) parent->auraEmitter->Stop();
    }

    void WindupUpdate() override {
        // The exchange returns the old value, so the first update only clears the flag, the second
        // creates the beams and later ones do nothing.
        if (std::exchange(run->firstFrame, false)) return;
        if (!std::exchange(run->lasersCreated, true)) CreateLasers();
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        PlayDirectional(parent->anim, "Attack");
        for (const Ref<LaserBeam>& beam : lbArray) {
            // A slot is empty if its beam was not created, so each is checked before use.
            if (beam) beam->Blast();
        }
        CountVolley();
    }

    void ExitTransition() override { fsm->ChangeState(parent->queueDead ? "Dead" : fsm->defaultStateName); }

    // Undoes what the run set up, also when it is interrupted: beams are reset, the aura plays
    // again and the charge particles are cleared. The slots are emptied so that a later run that
    // ends before its own beams exist does not touch old ones.
    void OnExit() override {
        SkillState::OnExit();
        for (Ref<LaserBeam>& beam : lbArray) {
            if (beam) beam->Reset();
            beam = nullptr;
        }
        if (parent->auraEmitter) parent->auraEmitter->Play();
        for (Ref<ParticleEffect>* effect : {&chargeEffect, &blobChargeEffect}) {
            if (*effect) {
                (*effect)->Stop();
                (*effect)->ClearAll();
            }
            *effect = nullptr;
        }
    }

    std::string attackAnimName = "Attack";
    // Eight slots make steps of 45 degrees. CreateLasers moves two slots per beam, so four shots
    // go round exactly once; change these numbers together with that step.
    int maxDirections = 8;
    static constexpr int numberOfShots = 4;
    int initDirection = 0;
    std::array<Ref<LaserBeam>, numberOfShots> lbArray;
    Ref<ParticleEffect> chargeEffect, blobChargeEffect;

private:
    // Falls back on the orb's own position when the "AttackOrigin" child was not found.
    Vec2 Origin() const {
        return parent->attackOriginTrans ? parent->attackOriginTrans->Position() : parent->Position();
    }

    // Four beams a quarter turn apart: straight from an even first slot, diagonal from an odd one.
    void CreateLasers() {
        // A first slot of 3 gives slots 3, 5, 7 and 1, the diagonals; the modulo wraps the 9 back
        // to 1.
        initDirection = parent->Draws().Range(0, maxDirections);
        const Vec2 origin = Origin();
        for (int k = 0; k < numberOfShots; ++k) {
            const Vec2 direction =
                Geometry::GetCirclePositionVector(maxDirections, (initDirection + 2 * k) % maxDirections);
            targetVector = direction;
            const Ref<LaserBeam> beam = MakeOwnHazard<LaserBeam>(
                LaserBeam::Template(), origin, Geometry::GetRotationQuaternion(direction), &parent->Object());
            lbArray[static_cast<size_t>(k)] = beam;
            if (!beam) continue;
            if (beam->attack) beam->attack->SetAttackInfo(parent->skillCategory, "NeutralLaserOrbAttack", 1);
            beam->parentTrans = parent->attackOriginTrans;
        }
    }
    // What each run of it begins without.
    struct Run {
        bool firstFrame = true;
        bool lasersCreated = false;
    };
    Fresh<Run> run{*this};
};

void LaserOrb::Bind(Fields& f) {
    Enemy::Bind(f);
    // attackCD is read once, in InitFSM, so changing it afterwards does not alter the cooldown.
    // The other three are read while the orb runs.
    f("attackTime", attackTime)("attackCD", attackCD)("allowRoam", allowRoam)("queueDead", queueDead);
}

void LaserOrb::Awake() {
    // Set ahead of the base Awake, so that the flag is already in place while that runs.
    disablePreventFallCollider = true;
    Enemy::Awake();
}

void LaserOrb::InitComponents() {
    Enemy::InitComponents();
    attackOriginTrans = Find("AttackOrigin");
    auraEmitter = Find<ParticleSystem>("AuraEmitter");
    // Knockback hangs on the damage event because no "Hurt" state is registered that could apply
    // it.
    if (health) health->takeDamageEventHandlers.Add(this, &LaserOrb::IndependentApplyKnockback);
}

void LaserOrb::Start() {
    Enemy::Start();
    Sounds::PlayAudioWithDistance("ChaosFormLong", Position());
}

void LaserOrb::InitFSM() {
    AddState<LaserOrbRoamState>("Idle");
    // The cooldown is drawn once for each orb: with the default attackCD of 5 it lies between 4
    // and 6, so orbs that appear together do not keep firing in step.
    AddSkill<LaserOrbAttackState>("Attack", {.difficulty = 0,
                                             .priority = 5,
                                             .minRadius = 0,
                                             .maxRadius = 16,
                                             .cooldown = attackCD + Draws().Range(-1.0f, 1.0f)});
    // Both ExitTransition methods switch to this state by its name when queueDead is set.
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyFrozenState>("Frozen");
}
