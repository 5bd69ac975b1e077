/*
 * Makes a minion that walks into range, winds up, and sends a lightning stream along a fixed line.
 * The attack state moves in FixedUpdate and then steps through strike, recoil and exit in Update,
 * with a single timer for the waits. FireLightningStream hands the stream it makes back to that
 * state, so leaving the state can stop it. Enemies also show a warning along the line during the
 * wind-up.
 */
#include "allies/minions/lightning_minion.h"

#include "allies/minions/basic_minion.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* LightningMinion::Template() { return ::Template::Find("Allies/LightningMinion"); }

class LightningMinion::LightningMinionAttackState : public State<LightningMinion> {
public:
    using State::State;

    // Target point and direction are taken once. The minion walks to where the foe stood, and the
    // strike keeps the direction measured here even if either has moved since.
    void OnEnter() override {
        const TargetInfo& target = parent->closestTargetInfo;
        targetPosition = target.position;
        targetVector = (target.hurtBoxPosition - parent->CorePosition()).Normalized();
    }
    void FixedUpdate() override {
        if (run->moveCompleted) return;
        // Called on each physics step until it reports arrival within the attack radius; from then
        // on the check above ends the method early.
        run->moveCompleted = parent->MoveToTargetOrFollowPath(parent->Position(), targetPosition, parent->attackRadius,
                                                              parent->attackRadius, "Run");
        if (!run->moveCompleted) return;
        parent->movement->EndMovement();
        delayTimer.Begin(parent->atkWindTime);
        atkPosition = parent->CorePosition();
        // From here targetPosition is the far end of the strike and no longer the place to walk
        // to. The line runs attackRadius from the core, with walls and obstacles taken into
        // account: from (0, 0) heading (1, 0) with radius 4, it is cast to (4, 0).
        targetPosition = SpaceQueries::GetLinecastVector(atkPosition, atkPosition + targetVector * parent->attackRadius,
                                                         ChaosCollisions::layerUpperWallAndObst);
        // Given the same two points the stream will use, so the warning shows the true line.
        if (parent->isEnemy) parent->CreateLightningWarning(atkPosition, targetPosition);
    }
    void Update() override {
        // The timer means nothing until the walk is over, so moveCompleted is tested first.
        if (!run->moveCompleted || !delayTimer.Done()) return;
        if (!std::exchange(run->attackCompleted, true)) {
            // Waits as long as the stream needs for its hits; 8 hits at an interval of 0.1 would
            // hold the state for 0.8.
            delayTimer.Begin(parent->atkInterval * static_cast<float>(parent->atkCount));
            parent->FireLightningStream(atkPosition, targetPosition);
            parent->anim->Play("Attack", 0);
            ShakeCamera(0.5f);
        } else if (!std::exchange(run->delayCompleted, true)) {
            // The recoil begins only after the stream's time is up, and this last wait gives foes
            // an opening before the minion acts again.
            delayTimer.Begin(parent->atkExitTime);
            parent->movement->moveVector = -targetVector;
            parent->movement->MoveToMoveVector(parent->movement->dashSpeedStat.CurrentValue());
            EmitEffect("LightningHitEffect", {8, parent->CorePosition()});
            parent->anim->Play("Idle", 0);
            ShakeCamera(0.25f);
        } else {
            fsm->ChangeState(fsm->defaultStateName);
        }
    }
    void OnExit() override {
        // Cuts the stream short if the attack is broken off, for instance by being frozen, hurt or
        // killed.
        if (currentLightningStream) currentLightningStream->StopAttack();
        currentLightningStream = nullptr;
    }

    Ref<LightningStream> currentLightningStream;

private:
    Vec2 atkPosition, targetPosition, targetVector;
    // What each run of it begins without.
    struct Run {
        bool moveCompleted = false, attackCompleted = false, delayCompleted = false;
    };
    Fresh<Run> run{*this};
    StateTimer delayTimer{*this};
};

class LightningMinion::LightningMinionDeadState : public State<LightningMinion, MinionDeadState> {
public:
    using State::State;

    void OnEnter() override {
        MinionDeadState::OnEnter();
        parent->anim->Play("Dead", 0);
        if (parent->lightningEmitter) parent->lightningEmitter->Stop();
        // Dropped after stopping, so nothing here can act on the effect again once the minion is
        // dead.
        parent->lightningEmitter = nullptr;
        EmitEffect("LightningHitEffect", {10, parent->CorePosition()});
        Sounds::PlayAudioWithDistance("LightningBurst", parent->CorePosition(), nullptr, Sounds::standardMaxDistance,
                                      -1, Random::Looks().Range(0.7f, 0.8f));
    }
};

REGISTER_COMPONENT(LightningMinion);

void LightningMinion::Bind(Fields& f) {
    BasicMinion::Bind(f);
    f("coreTrans", coreTrans);
}

// Sets up every state itself and does not call the base version. The attack state has to be under
// "Attack", where FireLightningStream looks it up by name and type.
void LightningMinion::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<MinionIdleState>("Idle", this);
    fsm->AddState<FollowParentState>("FollowParent", this);
    fsm->AddState<MoveToEnemyState>("MoveToEnemy", this);
    fsm->AddState<LightningMinionAttackState>("Attack", this);
    fsm->AddState<FrozenState>("Frozen", this);
    fsm->AddState<MinionHurtState>("Hurt", this);
    fsm->AddState<LightningMinionDeadState>("Dead", this);
}

void LightningMinion::Start() {
    BasicMinion::Start();
    if (isEnemy) {
        // Scales the radius left by the base Start, so 4 becomes 3. It shortens both the walking
        // range and the strike, as both use this value.
        attackRadius *= 0.75f;
        atkWindTime = 0.5f;
        atkExitTime = 2;
    } else if (isEmpowered) {
        // More hits also lengthen the attack, since the wait after firing is multiplied by this
        // count.
        atkCount = 8;
    }
    // Kept in a field so that the dead state can stop the aura, which follows the core until then.
    lightningEmitter = PlayEffect("LightningAuraEffect", {.emissionRate = 8,
                                                          .position = CorePosition(),
                                                          .overrides = LightningAuraEffect::SmallAuraOverride,
                                                          .followTransform = coreTrans});
}

void LightningMinion::PlaySpawnEffect(Vec2 /*position*/) {
    // Without a core there is neither effect nor sound; the position passed in is not used
    // instead.
    if (!coreTrans) return;
    EmitEffect("LightningHitEffect", {10, coreTrans->Position()});
    Sounds::PlayAudioWithDistance("TeleStrike", coreTrans->Position(), nullptr, Sounds::standardMaxDistance, -1, 1.25f);
}

// The enemies' sprite shows the line of its strike for the whole of its wind-up.
void LightningMinion::CreateLightningWarning(Vec2 start, Vec2 end) const {
    if (const auto warning = Spawning::MakeCopy<LightningWarning>(LightningWarning::Template(), nullptr, start))
        warning->Init(start, end, atkWindTime);
}

void LightningMinion::FireLightningStream(Vec2 start, Vec2 end) {
    const auto stream = Instantiate<LightningStream>(LightningStream::Template(), {.position = start});
    if (stream) {
        stream->targetLocation = end;
        stream->flipStartEndPos = true;
        if (stream->attack) stream->attack->SetAttackInfo(skillCategory, skillID, skillLevel, isUltimate);
        // Count and interval must be the ones the attack state multiplies for its wait, or the
        // stream and the state would fall out of step.
        stream->hitCount = atkCount;
        stream->hitInterval = atkInterval;
        // Lets OnExit find the stream. If no such state is found, the stream is still fired but
        // nothing here will stop it early.
        if (const auto attackState = fsm->GetState<LightningMinionAttackState>("Attack"))
            attackState->currentLightningStream = stream;
    }
    // The burst and sparks at the start point appear even if no stream could be made.
    ElementalBurst::CreateBurst(LightningBurst::Template(), start, "", "", 1, 0.5f, false);
    EmitEffect("LightningHitEffect", {8, start});
}
