/*
 * Runs a lance-wielding mini boss whose skills leave hazards of their own in the scene. Each lance
 * skill empties lanceList on entry and then adds what it creates, and the dead state destroys
 * whatever the list holds at that point. Both skills set windupTime on entry and pass it on to
 * their lances as a delay, so the boss's moves and the lances keep time with each other.
 * AllowHurtState opens the boss near the end of an action, and ExitTransition closes it again.
 */
#include "areaeffects/lances/lance_wave.h"
#include "attacks/thrown/thrown_item.h"
#include "bosses/mini_boss.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/util/shared.h"
#include "enemies/archetypes/lancer.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/leap_state.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"

struct SkillRules;

// The lancers' champion: thrusts, a band of lances bursting from the ground before it, and a high leap that sends
// three lines of lances raining out from where it took off.
class SuperLancer : public MiniBoss, public Leaper, public Spearman {
public:
    class SuperLancerAttackState;
    class SuperLancerHundredLanceState;
    class SuperLancerRainLanceState;
    class SuperLancerDeadState;

    void Awake() override {
        bossDisplayName = TextManager::GetUIText("enemyName-minibossLancer");
        MiniBoss::Awake();
    }
    void InitComponents() override;
    void Start() override;
    // Dereferences throwScript, so the object must carry a ThrownItem and InitComponents must have
    // run before a leap asks for it.
    ThrownItem& LeapCarrier() override { return *throwScript; }
    SortSpriteLayer* LanceSorter() override { return lanceSorter.Get(); }

    Ref<SortSpriteLayer> lanceSorter;
    Ref<ThrownItem> throwScript;  // Carries it through its leap.
    Ref<SpriteRenderer> lanceSprite, attackSprite;
    // What its lance skills have made and that still belongs to it.
    std::vector<Ref<SceneObject>> lanceList;

protected:
    void InitAudio() override;
    void InitFSM() override;
};

REGISTER_ENEMY(SuperLancer);

void SuperLancer::InitComponents() {
    MiniBoss::InitComponents();
    attack = Find<Attack>("EnemyAttackBox");
    throwScript = Get<ThrownItem>();
    lanceSorter = Find<SortSpriteLayer>("EnemyAttackBox/LanceSprite");
    lanceSprite = Find<SpriteRenderer>("EnemyAttackBox/LanceSprite");
    attackSprite = Find<SpriteRenderer>("EnemyAttackBox/AttackSprite");
}

void SuperLancer::Start() {
    MiniBoss::Start();
    // Set after the base Start and used again by the lance skills, which copy paletteIndex to
    // their hazards, so weapon sprites and lances share one palette index.
    paletteIndex = miniBossPaletteIndex;
    for (const Ref<SpriteRenderer>& sprite : {lanceSprite, attackSprite}) {
        if (sprite) sprite->GetMaterial().paletteIndex = static_cast<float>(paletteIndex);
    }
}

void SuperLancer::InitAudio() {
    Enemy::InitAudio();
    attackAudioID = "StandardHeavySwing";
    attackAnimAudioPlayTime = 0.55f;
    minPitch = 0.85f;
    maxPitch = 0.95f;
}

// The thrust, after which it stands open for a moment.
class SuperLancer::SuperLancerAttackState : public State<SuperLancer, ThrustState> {
public:
    SuperLancerAttackState(std::string stateName, FSM* parentFSM, SuperLancer* owner)
        : State(std::move(stateName), parentFSM, owner) {
        atkAnimStartTime = 0.1f;
        multiAnimAttack = true;
    }

    void OnEnter() override {
        ThrustState::OnEnter();
        opening.Begin();
    }
    void Update() override {
        ThrustState::Update();
        if (opening.Reached(parent->anim, 0.6f)) parent->AllowHurtState(true);
    }
    // The boss stays open from the 0.6 mark in Update until the animation has played to 1.25;
    // earlier calls return and leave the state running.
    void ExitTransition() override {
        if (!AnimPlayed(parent->anim, 1.25f)) return;
        parent->AllowHurtState(false);
        AttackStateRotational::ExitTransition();
    }

    SwingOpening opening;
};

// Fifteen lances burst out of the ground in a band before it, one every twentieth of a second, and then it thrusts.
class SuperLancer::SuperLancerHundredLanceState : public State<SuperLancer, Enemy::SkillState> {
public:
    SuperLancerHundredLanceState(std::string stateName, FSM* parentFSM, SuperLancer* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        usePowerUpEffect = false;
        disablePowerUpEffect = true;
        castingAnimName = "Attack";
    }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->lanceList.clear();
        const TargetInfo& target = parent->closestTargetInfo();
        if (target) {
            parent->FaceTarget(target.hurtBoxPosition, 4, true);
            parent->TurnAttackBox((target.hurtBoxPosition - parent->HurtBoxPosition()).Normalized());
        }
        PlayDirectional(parent->anim, "Attack" + EnumName(parent->facingDirection));
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        windupTime = 1.25f * StdWindupTime();
        stabTimer.BeginTicks(stabCount, stabInterval, 0);
        perpendVector = Geometry::GetPerpendicular(targetVector);
        parent->movement->MoveToTarget(parent->Position() - targetVector * 0.15f);
        if (const Ref<DustEmitter> dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(180, 0.3f, 14, -1, parent->Position());
    }

    // Moves through its stages by the flags in run. Stab is called until the lances are all up,
    // then attackTimer is waited out and the thrust played. At 0.6 of that animation the boss
    // opens and the base ExecuteSkill runs, once, because hurtStateAllowed bars the way
    // afterwards.
    void ExecuteSkill() override {
        if (!run->stabComplete) return Stab();
        if (!run->attackCompleted) {
            if (attackTimer.Running()) return;
            run->attackCompleted = true;
            // The closing thrust goes under the ordinary attack's ID and not under this skill's
            // own.
            if (parent->attack) parent->attack->SetAttackInfo(parent->skillCategory, parent->attackSkillID, 1);
            PlayDirectional(parent->anim, "Attack" + EnumName(parent->facingDirection), 0.5f);
            ShakeCamera(0.4f);
            Sounds::PlayAudioWithDistance(parent->attackAudioID, spawnPosition);
            return;
        }
        if (run->hurtStateAllowed || !AnimPlayed(parent->anim, 0.6f)) return;
        run->hurtStateAllowed = true;
        parent->AllowHurtState(true);
        SkillState::ExecuteSkill();
    }

    void ExitTransition() override {
        SkillState::ExitTransition();
        parent->AllowHurtState(false);
    }
    // A guest's copy, a moment behind, raises as it leaves the lances that the host's raised and it has not yet, in the
    // same places, drawn in the same order.
    void OnExit() override {
        // Works with the aim and windupTime of the run that is ending. The stabCount limit holds
        // however many are owed: once volleys reaches 15, no more are raised.
        for (int owed = VolleysOwed(); owed > 0 && volleys < stabCount; --owed) StabOnce();
        SkillState::OnExit();
    }

    float spreadValue = 1.25f;
    Vec2 perpendVector, spawnPosition;
    int stabCount = 15;
    float stabInterval = 0.05f;
    StateTimer stabTimer{*this};
    Ref<LanceStab> currentLanceStab;
    StateTimer attackTimer{*this};
    StateTimer initialAttackTimer{*this};

private:
    void Stab() {
        // The first lance and this timer are given the same windupTime at the same moment, so the
        // boss thrusts and moves 4 forward just as that lance is due. The flag keeps the timer
        // from being asked before it has begun. ExecuteSkill stops calling Stab once stabComplete
        // is set, so this is looked at only while lances are still being raised.
        if (run->initialAttackStarted && initialAttackTimer.Done()) {
            PlayDirectional(parent->anim, "Attack" + EnumName(parent->facingDirection), 1);
            ShakeCamera(0.3f);
            parent->movement->MoveToTarget(parent->Position() + targetVector * 4);
        }
        const StopwatchState tick = stabTimer.Tick();
        if (tick == StopwatchState::Ready) {
            StabOnce();
            if (!std::exchange(run->initialAttackStarted, true)) {
                initialAttackTimer.Begin(windupTime);
            }
        } else if (tick == StopwatchState::Done) {
            run->stabComplete = true;
            // Outlasts the delay of the last lance: with a windupTime of 1, that lance is due
            // within 1 from now and the thrust follows at 1.05.
            attackTimer.Begin(windupTime + 0.05f);
        }
    }

    void StabOnce() {
        // One draw for each lance puts it up to 1.25 to either side of the aim, a band 2.5 wide if
        // perpendVector has length 1. The boss's position is read anew each time, so lances raised
        // after its step start from farther on.
        spawnPosition = parent->HurtBoxPosition() + perpendVector * parent->Draws().Range(-spreadValue, spreadValue);
        CreateLanceStab(spawnPosition, targetVector, windupTime);
        CountVolley();
    }

    void CreateLanceStab(Vec2 position, Vec2 direction, float delay) {
        currentLanceStab =
            MakeOwnHazard<LanceStab>(LanceStab::Template(), position, Geometry::GetRotationQuaternion(direction));
        Arm(currentLanceStab->attack);
        // Replaces the knockback direction with the aim, so the lances of one run all push the
        // same way.
        if (currentLanceStab->attack) currentLanceStab->attack->knockbackOverwriteVector = targetVector;
        currentLanceStab->attackDelay = delay;
        currentLanceStab->paletteIndex = parent->paletteIndex;
        parent->lanceList.push_back(currentLanceStab->Object());
    }
    // What each run of it begins without.
    struct Run {
        bool stabComplete = false;
        bool attackCompleted = false;
        bool initialAttackStarted = false;
        bool hurtStateAllowed = false;
    };
    // No flag is set back to false during a run, so the stages cannot go backwards; a new run
    // relies on Fresh to start them over.
    Fresh<Run> run{*this};
};

// It leaps far along its aim while three lines of lances run out from where it took off.
class SuperLancer::SuperLancerRainLanceState : public State<SuperLancer, LeapState> {
public:
    SuperLancerRainLanceState(std::string stateName, FSM* parentFSM, SuperLancer* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        usePowerUpEffect = false;
        disablePowerUpEffect = true;
        jumpClip = "JumpAttack";
        landingPause = 0.75f;
    }

    void OnEnter() override {
        parent->lanceList.clear();
        LeapState::OnEnter();
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        const Vec2 start = parent->Position();
        // Set after the base entry, and at a fixed distance along the aim, not at the target: with
        // an aim of length 1, a target 5 away is overshot by 7.5.
        landing = start + targetVector * leapLength;
        windupTime = 1.25f * StdWindupTime();
        const Vec2 side = Geometry::GetPerpendicular(targetVector);
        // windupTime must be set by now, since each wave builds its first delay from it. The waves
        // start one step ahead and one to each side, and all move along targetVector, so the lines
        // run parallel.
        CreateLanceWave(start + targetVector, true);
        CreateLanceWave(start + side, false);
        CreateLanceWave(start - side, false);
    }

    void ExitTransition() override {
        SkillState::ExitTransition();
        parent->AllowHurtState(false);
    }

    static constexpr float leapLength = 12.5f;

protected:
    void TakeOff() override {
        ShakeCamera(0.4f);
        LeapState::TakeOff();
    }
    void OnLanding() override {
        LeapState::OnLanding();
        // The boss is open from its landing until ExitTransition, so the pause after the leap is
        // the time to hit it.
        parent->AllowHurtState(true);
        ShakeCamera(0.5f);
    }

private:
    void CreateLanceWave(Vec2 position, bool delayed) {
        const auto wave = MakeOwnHazard<LanceWave>(LanceWave::Template(), position);
        wave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
        wave->moveVector = targetVector;
        wave->paletteIndex = parent->paletteIndex;
        // The middle line lags half a spawn interval behind the outer two: with a windupTime of 1
        // and a spawnRate of 0.2, the sides begin at 1 and the middle at 1.1.
        wave->initSpawnRate = windupTime + (delayed ? wave->spawnRate / 2 : 0);
        parent->lanceList.push_back(wave->Object());
    }
};

// Takes its lances along.
class SuperLancer::SuperLancerDeadState : public State<SuperLancer, MiniBoss::MiniBossDeadState> {
public:
    using State::State;

    void OnEnter() override {
        if (isDead) return;
        MiniBossDeadState::OnEnter();
        for (const Ref<SceneObject>& lance : parent->lanceList) {
            // A listed lance may be gone before the boss dies, so empty references are passed
            // over.
            if (lance) lance->Destroy();
        }
        parent->lanceList.clear();
    }
};

void SuperLancer::InitFSM() {
    attackSkillID = "SuperLancerAttack";
    AddState<IdleState>("Idle").multiAnimIdle = true;
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    AddState<SuperLancerAttackState>("Attack");
    AddSkill<SuperLancerHundredLanceState>(
        "SuperLancerHundredLance", {.difficulty = 0, .priority = 7, .maxRadius = attackRadius + 1, .cooldown = 6});
    AddSkill<SuperLancerRainLanceState>("SuperLancerRainLance",
                                        {.difficulty = 1, .priority = 5, .maxRadius = 12, .cooldown = 8});
    const EliteFrame frame{
        .summonKey = "Lancer", .summonAnim = "PointUp", .laserSummonAnim = "Charging", .readyAnim = "Charging"};
    AddSummonStates(frame);
    // Allowed from half of attackRadius outwards, so its range overlaps those of both lance
    // skills, and the choice between them falls to the other rules given here.
    auto& dash = AddSkill<DashState>(
        "Dash", {.difficulty = 1, .priority = 3, .minRadius = attackRadius * 0.5f, .maxRadius = 12, .cooldown = 2.5f});
    dash.usePowerUpEffect = false;
    dash.disablePowerUpEffect = true;
    dash.dashSpeed = 28;
    dash.castingAnimName = "Dash";
    dash.dashRange = 8;
    AddClosingStates(frame);
    AddState<MiniBossHurtState>("Hurt");
    AddState<SuperLancerDeadState>("Dead");
    // Comes last, when the states and skills have all been added.
    fsm->ChangeState(fsm->defaultStateName);
}
