/*
 * Runs a companion that forms, follows its owner and throws one projectile for each attack asked
 * of it. QueueAttack stores where to stand and what to aim at, then queues the Attack state, which
 * walks there, spawns the ice ball, waits for its clip and releases it before going back to
 * Follow. Form comes first and leads to Follow by itself. InitParams has to be called before the
 * first update, because Update sends the familiar to Dead when either owner link is empty.
 */
#include "allies/familiars/projectile_familiar.h"

#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* ProjectileFamiliar::Template() { return ::Template::Find("Allies/ProjectileFamiliar"); }

REGISTER_COMPONENT(ProjectileFamiliar);

// Takes shape while splinters gather on it.
class ProjectileFamiliar::FormState : public State<ProjectileFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Form", 0);
        partSys = parent->Find<ParticleSystem>("ParticleEmitter");
    }
    void Update() override {
        if (!AnimPlayed(parent->anim)) return;
        // Stops the splinters once the clip has ended, before Follow takes over.
        if (partSys) SetEmitting(*partSys, false);
        fsm->ChangeState("Follow");
    }

private:
    Ref<ParticleSystem> partSys;
};

// Keeps within reach of its owner.
class ProjectileFamiliar::FollowState : public State<ProjectileFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Idle");
        if (parent->parentTransform) parent->FaceTarget(parent->parentTransform->Position());
    }
    void Update() override {
        const Vec2 owner = parent->parentTransform->Position();
        if (Distance(parent->Position(), owner) > parent->followRadius) {
            following = true;
            parent->movement->MoveToTarget(owner);
        } else if (std::exchange(following, false)) {
            parent->movement->EndMovement();
        }
    }

private:
    bool following = false;
};

// Goes to its spot, makes the projectile in front of itself, and lets it fly once it has formed.
class ProjectileFamiliar::AttackState : public State<ProjectileFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->anim->Play("Attack");
        targetPosition = TargetPosition();
        parent->FaceTarget(targetPosition);
    }
    void Update() override {
        // Arrival is remembered for the rest of the run, so the familiar does not walk again while
        // the projectile forms.
        if (!run->inPosition) run->inPosition = parent->movement->MoveToTarget(parent->attackPositionVector);
        if (!run->inPosition) return;
        parent->movement->EndMovement();
        if (FireProjectile()) fsm->ChangeState("Follow");
    }
    void OnExit() override {
        // Finds a projectile only if the state ends before the release, as when the familiar dies
        // during the throw. A released one has already been taken out of the reference, so it is
        // not broken in flight.
        if (const Ref<IceBall> held = std::exchange(currentProjectile, nullptr)) {
            EmitEffect("IcicleBreakEffect", {10, held->Position()});
            held->anim->Play("Break", 0);
        }
        parent->attackTargetTrans = nullptr;
    }

    // One step of the throw; true once it is over.
    virtual bool FireProjectile() {
        // An empty reference means one of two things: nothing has been made yet, so Spawn runs and
        // returns false, or the projectile was lost while forming, and then the throw is over
        // without a second one.
        if (!currentProjectile) return run->projectileSpawned || Spawn();
        if (!AnimPlayed(currentProjectile->anim)) return false;
        // Aims from the projectile's own place at the point taken in Spawn, so the target is not
        // followed while the ice ball forms.
        targetVector = (targetPosition - currentProjectile->Position()).Normalized();
        // The reference is emptied before the release, which keeps OnExit from breaking the
        // projectile.
        std::exchange(currentProjectile, nullptr)->ReleaseIceBall(targetVector);
        return true;
    }

private:
    Vec2 TargetPosition() const {
        return parent->attackTargetTrans ? parent->attackTargetTrans->Position() : parent->attackTargetVector;
    }
    bool Spawn() {
        // Taken again after the walk, since a target object may have moved since OnEnter.
        targetPosition = TargetPosition();
        const Vec2 origin = parent->HurtBoxPosition();
        const Vec2 direction = (targetPosition - origin).Normalized();
        currentProjectile =
            Projectile::CreateProjectile<IceBall>(parent, parent->projectileTemplate, origin + direction * 0.5f);
        currentProjectile->attackBox->SetAttackInfo(parent->projSkillCategory, parent->projSkillID, 1);
        run->projectileSpawned = true;
        parent->FaceTarget(targetPosition);
        return false;
    }

    // What each run of it begins without.
    struct Run {
        bool inPosition = false;
        bool projectileSpawned = false;
    };
    Fresh<Run> run{*this};
    Ref<IceBall> currentProjectile;  // Until it is let fly.
    Vec2 targetPosition, targetVector;
};

void ProjectileFamiliar::Bind(Fields& f) {
    Entity::Bind(f);
    f("projectileTemplate", projectileTemplate)("followRadius", followRadius);
}

void ProjectileFamiliar::InitParams(Entity* givenParent, SceneObject* givenTransform, const ::Template* givenProjectile,
                                    std::string_view skillCategory, std::string_view skillID) {
    parentEntity = givenParent;
    parentTransform = givenTransform;
    projectileTemplate = givenProjectile;
    projSkillCategory = skillCategory;
    projSkillID = skillID;
}

void ProjectileFamiliar::Start() {
    Entity::Start();
    InitFSM();
    // An attack asked for before there was a state machine is queued now. Its points must be kept,
    // so they are zeroed only when none was waiting.
    if (std::exchange(attackQueued, false)) {
        fsm->QueueChangeState("Attack");
    } else {
        attackPositionVector = attackTargetVector = Vec2::Zero;
    }
    // The other side's attacks look for their own targets' hurt boxes.
    if (hurtBoxTransform && parentEntity.As<Enemy>()) {
        hurtBoxTransform->SetName("EnemyHurtBox");
        hurtBoxTransform->SetLayer("Enemy");
    } else if (hurtBoxTransform) {
        hurtBoxTransform->SetName("AllyHurtBox");
    }
}

void ProjectileFamiliar::InitFSM() {
    fsm = Shared<FSM>::Make("Follow");
    fsm->AddState<FormState>("Form", this);
    fsm->AddState<FollowState>("Follow", this);
    fsm->AddState<AttackState>("Attack", this);
    fsm->AddState<Entity::DeadState>("Dead", this);
    // Form is entered by name, because the machine's default is Follow.
    fsm->ChangeState("Form");
}

void ProjectileFamiliar::Update() {
    // Follow reads parentTransform without a test, so Entity::Update must not be reached without
    // it. The state test keeps Dead from being entered again in each frame.
    if (!parentTransform || !parentEntity) {
        if (fsm && !IsInState("Dead")) fsm->ChangeState("Dead");
        return;
    }
    Entity::Update();
}

void ProjectileFamiliar::QueueAttack(Vec2 movePoint, Vec2 shootPoint, SceneObject* shootObject) {
    if (fsm && fsm->CurrentStateName() == "Dead") return;
    attackPositionVector = movePoint;
    attackTargetVector = shootPoint;
    attackTargetTrans = shootObject;
    // Before Start there is no machine to queue on, so the wish is kept in a flag that Start takes
    // up.
    fsm ? fsm->QueueChangeState("Attack") : void(attackQueued = true);
}
