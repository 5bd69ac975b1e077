#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"
#include "relics/loot/loot_manager.h"

class FSM;

// A treasure chest that is really an enemy. It sits shut and shakes now and then, lunges and bites at whoever comes
// near, and half of the time leaves a cursed relic when it breaks.
class MimicEnemy : public Enemy {
public:
    class MimicIdleState;
    class MimicAttackState;
    class MimicDeadState;

    void Bind(Fields& f) override;
    void Start() override;
    // Called by its bite's clip as the jaws shut.
    void PlayChompEffect();

    int shakeStopwatchID = noTimer;

protected:
    void InitFSM() override;
    void InitAudio() override;
};

// The same with a larger body.
class MimicEnemyLarge : public MimicEnemy {};

REGISTER_ENEMY(MimicEnemy);
REGISTER_ENEMY(MimicEnemyLarge);

// For a while after it appears it passes for a chest, and notices nobody.
class MimicEnemy::MimicIdleState : public State<MimicEnemy, IdleState> {
public:
    using State::State;

    void OnEnter() override {
        IdleState::OnEnter();
        if (!std::exchange(spawnDelayStarted, true)) spawnTimer.Begin(2.5f);
    }
    void Update() override {
        if (spawnTimer.Done()) IdleState::Update();
    }
    bool HandleTargetAcquisition() override {
        if (IdleState::HandleTargetAcquisition()) return true;
        if (TimerService::Check(parent->shakeStopwatchID)) {
            parent->shakeStopwatchID = TimerService::Begin(parent->Draws().Range(1.5f, 3.0f));
            PlayDirectional(parent->anim, "Shake");
        }
        return false;
    }

private:
    // Begun as it first appears, and run on through the runs that follow.
    StateTimer spawnTimer{*this, StateTimer::AcrossRuns{}};
    bool spawnDelayStarted = false;
};

// A lunge with open jaws. What it bites throws it back, and it gapes a moment longer.
class MimicEnemy::MimicAttackState : public State<MimicEnemy, AttackStateRotational> {
public:
    using State::State;

    void SetVars() { ignoreRotation = ignoreEndMovement = true; }
    void OnEnter() override {
        parent->alerted = true;
        parent->attack->attackCollisionEventHandlers.Remove(this, &MimicAttackState::CheckCollision);
        parent->attack->attackCollisionEventHandlers.Add(this, &MimicAttackState::CheckCollision);
        AttackStateRotational::OnEnter();
        jumpVector = (parent->closestTargetInfo().position - parent->Position()).Normalized();
        parent->movement->dashVector = jumpVector;
        parent->attack->knockbackOverwriteVector = jumpVector;
        parent->attack->Object().SetActive(true);
        strikeTimer.Begin(atkTime);
        parent->PlayOwnAudio(parent->attackAudioID);
    }
    void Update() override {}
    void FixedUpdate() override {
        if (!run->jumpCompleted)
            run->jumpCompleted = parent->movement->DashToTarget({}, false, false, !run->collisionOccurred);
        if (AnimPlayed(parent->anim) && strikeTimer.Done()) parent->HandleExitTransitions();
    }
    void OnExit() override {
        parent->attack->attackCollisionEventHandlers.Remove(this, &MimicAttackState::CheckCollision);
        parent->attack->Object().SetActive(false);
    }

private:
    static constexpr float atkTime = 0.2f, colDelayTime = 0.75f;

    void CheckCollision() {
        if (std::exchange(run->collisionOccurred, true)) return;
        parent->attack->Object().SetActive(false);
        parent->movement->dashVector = -jumpVector;
        strikeTimer.Begin(colDelayTime);
        PlayDirectional(parent->anim, "IdleAttack");
    }

    Vec2 jumpVector;
    StateTimer strikeTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool collisionOccurred = false;
        bool jumpCompleted = false;
    };
    Fresh<Run> run{*this};
};

// Breaks like wood, and may spill a cursed relic.
class MimicEnemy::MimicDeadState : public State<MimicEnemy, EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override {
        EnemyDeadState::OnEnter();
        if (parent->Draws().Value() < 0.5f) LootManager::DropItem(parent->Position(), 1, {}, true, 1);
        EmitEffect("WoodBreakEffect", {10, parent->Position()});
    }
};

void MimicEnemy::Bind(Fields& f) {
    Enemy::Bind(f);
    f.Method("PlayChompEffect", this, &MimicEnemy::PlayChompEffect);
}

void MimicEnemy::InitAudio() {
    hurtAudioIDs = {"MimicHurt"};
    deadAudioIDs = {"MimicDead"};
    attackAudioID = "MimicAttack";
}

void MimicEnemy::InitFSM() {
    AddState<MimicIdleState>("Idle");
    AddState<MimicAttackState>("Attack");
    AddState<EnemyHurtState>("Hurt");
    AddState<EnemyFallState>("Fall");
    AddState<EnemyFrozenState>("Frozen");
    AddState<MimicDeadState>("Dead");
}

void MimicEnemy::Start() {
    Enemy::Start();
    attack->Object().SetActive(false);
    EmitEffect("SparkleAura", {10, Position() - Vec2(0, 0.5f), ParticleEffectOverrides::Radius1p5});
    Sounds::PlayAudioWithDistance("StandardChestSpawn", Position());
}

void MimicEnemy::PlayChompEffect() {
    const Vec2 side(isFacingRight ? 0.75f : -0.75f, 0);
    EmitEffect("MetalSparkEmitter", {3, attack->Position() + side, ParticleEffectOverrides::StartSpeed5});
}
