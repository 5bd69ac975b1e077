#pragma once

#include "bosses/boss.h"
#include "core/element_type.h"
#include "core/fsm/state.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"

class ChaosBarrier;
class Collider;
class Fields;
class NumVarStatMod;
class ParticleSystem;
class SceneObject;
struct TargetInfo;

// Orrun, the Last Wick: the hooded caster who waits at the end of every run. It fights in up to three forms with one
// health bar. Hoodless, behind a barrier of chaos, it alternates chaos skills with pauses; once that form falls it puts
// its hood on and fights in cycles of element attacks, each ending in the signature of an element boss and a chaos
// finisher; and when the players broke every lamp of its hall, it rises a last time in a super form of fast chaos
// blows. Its room stages the changes of form (rooms/boss/final_boss_room.h).
class FinalBoss : public Boss {
public:
    // final_boss.cpp
    class FinalBossIntroState;
    class FinalBossOutroState;
    class FinalBossIdleState;
    class FinalBossReadyState;
    class FinalBossHurtState;
    class FinalBossDeadState;
    class FinalBossDashState;
    // element attacks and signatures: element_skills.cpp
    class FinalBossFireAttackState;
    class FinalBossAirAttackState;
    class FinalBossEarthAttackState;
    class FinalBossLightningAttackState;
    class FinalBossWaterAttackState;
    class FinalBossFireBossState;
    class FinalBossAirBossState;
    class FinalBossEarthBossState;
    class FinalBossLightningBossState;
    class FinalBossWaterBossState;
    // chaos_skills.cpp
    class FinalBossChaosSkill;
    class FinalBossIdleShieldState;
    class FinalBossChaosShieldState;
    class FinalBossChaosWaveState;
    class FinalBossChaosBeamState;
    class FinalBossChaosGrabState;
    class FinalBossChaosSummonState;
    class FinalBossChaosBallState;
    // super_skills.cpp
    template <class Base>
    class SuperState;
    class FinalBossSuperScytheState;
    class FinalBossSuperLungeState;
    class FinalBossSuperCoilState;
    class FinalBossSuperBeamState;
    class FinalBossSuperSpearState;
    class FinalBossSuperClusterState;
    class FinalBossSuperEraserState;

    // Every skill of it keeps its own timing, which quickens as its health falls.
    template <class Base>
    class TimedState : public State<FinalBoss, Base> {
    public:
        using State<FinalBoss, Base>::State;

        float StdWindupTime() const override { return this->parent->SpellStartTime(); }
        float StdExitTime() const override { return this->parent->SpellExitTime(); }
    };

    // The outline while it cannot be hurt in its super form.
    static constexpr Color invulColor{0.6f, 0, 1, 0.6f}, invulColor2{0.8f, 0, 1, 0.1f};
    static constexpr float defaultSkillRange = 8;

    void Bind(Fields& f) override;
    void Awake() override;
    void InitComponents() override;
    void Start() override;
    const TargetInfo& UpdateTargetInfo(float rangeOverride = 0, bool reqLOS = false) override;
    void TransitionToNextState() override;
    void AllowHurtState(bool status) override;

    // Every skill's wind-up and exit: quicker as its health falls, quickest in the super form.
    float SpellStartTime() const;
    float SpellExitTime() const;
    void SetInvulOutlineColor();
    // Aims at the target's hurt box, led along its run by up to `trackVal`; zero without a target.
    Vec2 GetTrackingVector(float trackVal);
    // The round colliders that fit the barrier, or the body's own.
    void ToggleShieldHurtBox(bool enable);
    // A burst of the element's colour from its hands, as an element attack begins.
    void EmitElement(ElementType givenElement);
    float SkillRange(const std::string& skillID) const;
    // In a cycle's order, its form's: the element attack, or the signature that replaces the last.
    const std::string& NextAttackName() const { return nextAttackName; }

    // Chaos skills: the laser orbs of its summons go, as a form falls.
    void CleanChaosMinions();
    // What the barrier holds: the given modifier, or without one its own.
    void SetChaosShieldMod(const NumVarStatMod* mod);

    // Set in its template: the material of its super form, and the aura about it.
    std::string superMaterial;
    Ref<SceneObject> superAuraObj;

    Ref<Collider> normalHurtBoxCollider, shieldHurtBoxCollider;
    Ref<Collider> normalFloorContactCollider, shieldFloorContactCollider;

    bool chaosMode = true;
    bool superMode = false;
    bool superModeAvailable = false;  // The room's word: whether the element form's death is final.
    bool evadeMode = false;
    Stopwatch evadeStopwatch{1};

    Ref<BossSkillState> bossDashState;
    std::vector<Ref<BossSkillState>> standardPatternList, superPatternList;
    std::vector<Ref<BossUltimateState>> chaosPatternList;
    Ref<BossSkillState> idleShieldState, chaosShieldState;
    Ref<BossUltimateState> chaosSummonState, superEraserState;

    int chaosIndex = 0;
    static constexpr int chaosCount = 5;
    bool chaosFinisherUsed = false;
    // The shared timing of its chaos objects.
    static constexpr float chaosAtkDuration = 0.75f, chaosAtkInterval = 0.125f;
    static constexpr int chaosAtkHitCount = 5;
    float nextSkillRange = 10;
    int nextAttackIndex = 0;

    Ref<ChaosBarrier> chaosBarrier;

protected:
    void InitAudio() override;
    void InitFSM() override;

private:
    // Each adds its skills in the order of their ids in the skill tables.
    void AddElementSkills();
    void AddChaosSkills();
    void AddSuperSkills();
    void InitAttackPatterns();
    // The next chaos skill: never the one before.
    Ref<BossUltimateState> NextChaosSkill();
    Routine EmitElementParticles(ElementType givenElement);

    OrderedMap<std::string, float> skillRangeDict;
    OrderedMap<std::string, ElementType> skillEleDict;
    OrderedMap<std::string, std::string> bossSkillDict;
    std::string nextAttackName;
    Ref<ParticleSystem> elementEmitter;
    RoutineHandle emitRoutine;
};
