/*
 * Builds a wind-wielding lancer from the Lancer archetype and three skill states, which InitFSM
 * registers with their priorities, reaches and cooldowns. A state takes its aim or target spot on
 * entry and begins a windup. The lance and the flurry then attack from ExecuteSkill, while the
 * slam attacks through the leap hooks TakeOff, Airborne and OnLanding. Attacks are tallied with
 * CountVolley, and OnExit clears up whatever an interrupted run left behind. The states work
 * through the lancer's own movement, throwScript and attack, so what one writes there is still
 * there for the next.
 */
#include "areaeffects/air/tornado.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/wind_lance.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/lancer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/travel_states.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

SKILL_LEVELS(WindLanceLevel, lance, burst);
// The string has to match the name given to AddSkill in InitFSM; rename the two together.
READS_SKILL_LEVELS("WindLancerWindLance", WindLanceLevel);
SKILL_LEVELS(WindSlamLevel, tick, last);
READS_SKILL_LEVELS("WindLancerWindSlam", WindSlamLevel);

// Dashes behind a lance of wind that carries off whom it takes, looses a flurry of gusts in a narrow cone, and rises
// on a pillar of wind to drop onto its target, where a tornado bursts up.
class WindLancer : public Lancer {
    // Turns the lance that way, whichever way the lancer is mirrored.
    void PointLance(Vec2 direction) { TurnAttackBox(direction); }
    // Falls back to the lancer's own object when it has no attack, so callers can use the result
    // without a null check. The cast is there because this const method hands out a mutable
    // object.
    SceneObject* LanceTip() const { return attack ? &attack->Object() : &const_cast<WindLancer*>(this)->Object(); }

    class WindLancerWindLanceState : public State<WindLancer, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            // Whatever movement was under way is ended before the dash's own vector, stats and
            // timer are written.
            parent->movement->EndMovement();
            parent->movement->dashVector = targetVector;
            dashSpeedMod->modValue = dashSpeed;
            dashDurationMod->modValue = dashDuration;
            parent->movement->dashSpeedStat.AddMod(dashSpeedMod);
            parent->movement->dashDurationStat.AddMod(dashDurationMod);
            parent->movement->dashTimer = dashDuration;
            windupTime = 1.25f * StdWindupTime();
            BeginWindup();
            // The spear is turned before the lance and the drill effect are made, since both are
            // placed at LanceTip().
            parent->PointLance(targetVector);
            CreateWindLance();
            // Floor contact stays off through windup and dash. FixedUpdate turns it back on when
            // the dash ends, and OnExit does so again for a run that is cut short before that.
            parent->ToggleFloorContact(false);
            if ((drillEffect = PoolManager::GetPoolItem<ParticleEffect>("WindDrillEffect"))) {
                drillEffect->followOffset = targetVector * 1.5f;
                drillEffect->Play({.followTransform = parent->LanceTip(),
                                   .localEulerAngles = Geometry::GetRotationVector(targetVector)});
            }
            Sounds::PlayAudioWithDistance("WindWindup", parent->Position());
        }
        void WindupUpdate() override {
            PlayDirectional(parent->anim, "AttackWindup");
            HoldLance();
        }
        void ExecuteSkill() override {
            // Runs on repeated ticks, with std::exchange letting the opening block through once:
            // it returns the old false the first time and true from then on. The dash itself is
            // driven by FixedUpdate; this method starts it and later notices that it is over.
            if (!std::exchange(run->dashStarted, true)) {
                DashAirBurst::Spawn(parent->LanceTip()->Position(), targetVector);
                EmitTrail("WindTrail", parent->HurtBoxPosition(), parent->HurtBoxPosition() + targetVector * 5);
                PlayDirectional(parent->anim, "Attack", 1);
                if (currentWindLance) currentWindLance->Activate();
                Sounds::PlayAudioWithDistance("WindBlastDeep", parent->Position());
                CountVolley();
            }
            // Once FixedUpdate has let the lance go it must not be held any more, or it would be
            // pulled back to the spear on each tick.
            if (!run->lanceReleased) HoldLance();
            // The base ExecuteSkill is put off until the dash has ended, and the windupComplete
            // check keeps later ticks from going through it again.
            if (!run->dashCompleted || progress->windupComplete) return;
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            StopDrill();
        }
        void FixedUpdate() override {
            // Works only between the first ExecuteSkill and the end of the dash. DashToTarget is
            // called once per fixed step, and its true result is taken as the end of the dash.
            if (!run->dashStarted || run->dashCompleted) return;
            if (!parent->movement->DashToTarget()) return;
            // Both flags change together, so the next ExecuteSkill stops holding the lance and
            // finishes the skill.
            run->dashCompleted = run->lanceReleased = true;
            parent->ToggleFloorContact(true);
            parent->movement->moveVector = targetVector;
            parent->movement->MoveToMoveVector(10);
            // The lance hung at speed 0 until now. It takes over the dash's speed and duration, so
            // at a steady 40 for 0.15 it flies about 6 units beyond the lancer. RefreshFlightTime
            // comes last because flyTime has just dropped from 3 to 0.15.
            if (currentWindLance) {
                currentWindLance->moveVector = targetVector;
                currentWindLance->moveSpeed = dashSpeed;
                currentWindLance->flyTime = dashDuration;
                currentWindLance->SetArmed(true);
                currentWindLance->RefreshFlightTime();
            }
        }
        void OnExit() override {
            if (!run->dashStarted && VolleysOwed() > 0 && currentWindLance) currentWindLance->Activate();
            SkillState::OnExit();
            parent->ToggleFloorContact(true);
            // A lance still held at the spear is cancelled, while one already released is left to
            // fly on. The reference is dropped in both cases, so the next run cannot touch an old
            // lance.
            if (!run->lanceReleased && currentWindLance) currentWindLance->CancelLance();
            currentWindLance = nullptr;
            StopDrill();
        }

    private:
        // Shared by the stat overrides, the dash timer and the released lance; changing either
        // number alters the lancer's dash and the lance's flight together.
        static constexpr float dashSpeed = 40, dashDuration = 0.15f;

        void CreateWindLance() {
            const Ref<Projectile> shot =
                MakeOwnShot(WindLance::Template(), parent->LanceTip()->Position(), targetVector);
            currentWindLance = shot.As<WindLance>();
            if (!currentWindLance) return;
            // A held lance does not move but still has a flight time, so this value has to outlast
            // the windup and the dash.
            currentWindLance->flyTime = 3;
            // Knockback and drag both follow the line of the dash.
            currentWindLance->attackBox->knockbackOverwriteVector = targetVector;
            currentWindLance->dragVector = targetVector;
            currentWindLance->moveVector = targetVector;
            currentWindLance->moveSpeed = 0;
            currentWindLance->RefreshFlightTime();
        }
        // Until it is let go the lance rides at the lancer's spear.
        void HoldLance() const {
            if (currentWindLance) currentWindLance->Object().SetPosition(parent->LanceTip()->Position());
        }
        // Called from ExecuteSkill and again from OnExit; clearing the reference makes the second
        // call do nothing.
        void StopDrill() {
            if (drillEffect) drillEffect->Stop();
            drillEffect = nullptr;
        }

        // They stay after the skill: the next framework dash, under the same id, takes their place.
        NumVarStatMod dashSpeedMod{"dashOverride", dashSpeed, 10, VarStatModType::OverrideWithMods};
        NumVarStatMod dashDurationMod{"dashOverride", dashDuration, 10, VarStatModType::OverrideWithMods};
        Ref<WindLance> currentWindLance;
        Ref<ParticleEffect> drillEffect;
        // What each run of it begins without.
        struct Run {
            // ExecuteSkill sets dashStarted; FixedUpdate sets the other two, which ExecuteSkill
            // then reads.
            bool dashStarted = false;
            bool dashCompleted = false;
            bool lanceReleased = false;
        };
        Fresh<Run> run{*this};
    };

    // Seven quick gusts fly in a narrow cone along its aim.
    class WindLancerWindFlurryState : public State<WindLancer, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->PointLance(targetVector);
            windupTime = 1.125f * StdWindupTime();
            BeginWindup();
            // The perpendicular is scaled to an eighth of the aim, which gives the cone's two
            // edges. An aim of (1, 0) gives edges (1, 0.125) and (1, -0.125), about 7 degrees to
            // either side.
            const Vec2 perpendVec = Vec2(-targetVector.y, targetVector.x) * 0.125f;
            leftVec = targetVector + perpendVec;
            rightVec = targetVector - perpendVec;
            if ((flurryEffect = PoolManager::GetPoolItem<ParticleEffect>("WindCuttingBallEffect"))) {
                flurryEffect->followOffset = targetVector * 1.25f;
                flurryEffect->Play({.followTransform = parent->LanceTip(),
                                    .localEulerAngles = Geometry::GetRotationVector(targetVector)});
            }
            Sounds::PlayAudioWithDistance("WindWindup", parent->Position());
        }
        void WindupUpdate() override { PlayDirectional(parent->anim, "AttackWindup"); }
        void ExecuteSkill() override {
            if (!std::exchange(run->attackStarted, true)) {
                // Seven ticks 0.08 apart put about 6 × 0.08 = 0.48 between the first gust and the
                // last.
                attackTimer.BeginTicks(attackCount, attackInterval, 0);
                PlayDirectional(parent->anim, "Attack", 1);
                DeactivatePowerUpEffect();
                if (flurryEffect) flurryEffect->followOffset = targetVector * 1.75f;
            }
            // One Ready tick looses one gust. The base ExecuteSkill waits for Done, so the skill
            // is not finished while gusts are still to come.
            const StopwatchState tick = attackTimer.Tick();
            if (tick == StopwatchState::Ready) CreateWindFlurry(Aim(parent->Draws().Value()));
            if (tick != StopwatchState::Done) return;
            StopFlurry();
            SkillState::ExecuteSkill();
        }
        void OnExit() override {
            // Gusts still owed when the state is left are loosed at once, before the base exit
            // runs. The count is read once up front because CreateWindFlurry itself counts a
            // volley.
            for (int owed = VolleysOwed(); owed > 0; --owed) CreateWindFlurry(Aim(parent->Draws().Value()));
            SkillState::OnExit();
            StopFlurry();
        }

        // InitFSM writes both of these again with the same numbers, so changing the defaults here
        // alone has no effect on this lancer.
        int attackCount = 7;
        float attackInterval = 0.08f;

    private:
        // A share of 0 gives the left edge, 0.5 the aim itself and 1 the right edge. With an aim
        // of (1, 0), a share of 0.25 gives (1, 0.0625) before normalizing. The edges are slightly
        // longer than the aim, hence the normalizing.
        Vec2 Aim(float share) const { return (leftVec + (rightVec - leftVec) * Math::Clamp01(share)).Normalized(); }
        void CreateWindFlurry(Vec2 direction) {
            // The spot lies 0.8 ahead of the tip with up to 0.5 of scatter, so 0.3 to 1.3 away
            // from it. The scatter comes from Random::Looks, while the direction was drawn from
            // the lancer's own Draws.
            const Vec2 spot =
                parent->LanceTip()->Position() + direction * 0.8f + Random::Looks().InsideUnitCircle() * 0.5f;
            if (const auto gust = MakeOwnShot(Template::Find("Projectiles/GustArrow"), spot, direction)) {
                gust->Aim(direction);
                gust->SetArmed(true);
                Sounds::PlayAt("WindSnap", spot);
                Sounds::PlayAt("WindCircle", spot);
            }
            // Counted even when no gust could be made, so a failed shot is not left owing.
            CountVolley();
        }
        void StopFlurry() {
            if (flurryEffect) flurryEffect->Stop();
            flurryEffect = nullptr;
        }

        Vec2 leftVec, rightVec;
        StateTimer attackTimer{*this};
        Ref<ParticleEffect> flurryEffect;
        // What each run of it begins without.
        struct Run {
            bool attackStarted = false;
        };
        Fresh<Run> run{*this};
    };

    // Rises straight up on a pillar of wind and drops onto where its target stood, where a tornado bursts up.
    class WindLancerWindSlamState : public State<WindLancer, LancerLeapAttackState> {
    public:
        using State::State;

        // The base's circle is turned off because OnEnter draws one of its own over the target
        // instead of at the landing spot the base is given.
        void SetVars() override { useCastingCircle = false; }
        void OnEnter() override {
            const float windup = StdWindupTime();
            // The throw values go in before the base enters. The windup on the ground is a quarter
            // of the standard time and the flight 1.25 times it, so a standard time of 0.8 gives
            // 0.2 on the ground and a throw of 1.0.
            SetThrowVars(1.25f * windup, 4);
            LancerLeapAttackState::OnEnter();
            BeginWindup(0.25f * windup);
            // The leap is given the lancer's own position to land on, which is what makes it rise
            // straight up. The real goal waits in targetLocation until Airborne.
            landing = parent->Position();
            const TargetInfo& target = parent->closestTargetInfo();
            // The position is taken once. The circle and the drop both use it, so a target that
            // moves away afterwards is not followed. Without a target the lancer comes down where
            // it stands.
            targetLocation = target ? target.position : parent->Position();
            // Its owner is only named, so that the landing can close it: it neither follows the lancer nor closes
            // when the lancer is gone.
            currentCastingCircle = CastingCirclePool::Spawn("Spin", targetLocation,
                                                            {.disableWithParent = false,
                                                             .parentObj = parent->Object(),
                                                             .trackParent = false,
                                                             .unitSizeX = 2.5f,
                                                             .color = CastingCircle::enemyColorDim});
            PlayDirectional(parent->anim, "JumpWindup");
            PlayAtPitch("WindWindup", landing, 0.75f);
        }
        void OnExit() override {
            LancerLeapAttackState::OnExit();
            CastingCirclePool::Release(currentCastingCircle, parent->Object());
        }

    protected:
        void TakeOff() override {
            LancerLeapAttackState::TakeOff();
            if (const auto pillar =
                    MakeOwnHazard<Animator>(Template::Find("AreaEffects/WindPillar"), parent->Position())) {
                pillar->SetSpeed(0.7f);
                pillar->Play("Swirl", 0.33f);
            }
        }
        void Airborne() override {
            // Waits for the top of the rise, when the throw begins to fall, and then throws the
            // lancer anew at targetLocation. The flag keeps this to once per run; without it the
            // second throw's own fall would start yet another.
            if (run->slamStarted || !parent->throwScript->isFalling) return;
            run->slamStarted = true;
            PlayDirectional(parent->anim, "Dash");
            // Replaces the long, high leap with a quick drop. OnEnter writes the leap's values
            // again on the next run.
            SetThrowVars(0.1f, 2);
            parent->throwScript->ThrowToTargetVector(targetLocation);
        }
        void OnLanding() override {
            LancerLeapAttackState::OnLanding();
            PlayDirectional(parent->anim, "CrouchLand");
            // The tornado bursts at the lance's tip, not at targetLocation, and is limited to a
            // single hit. The volley is counted whether or not a tornado could be made.
            if (const auto tornado = MakeOwnHazard<Tornado>(Tornado::Template(), parent->LanceTip()->Position())) {
                Arm(tornado->attackBox.Get());
                tornado->maxHitCount = 1;
            }
            CountVolley();
            CastingCirclePool::Release(currentCastingCircle, parent->Object());
        }

    private:
        // These values live on the lancer's throwScript and are not put back when the state ends.
        void SetThrowVars(float flightTime, float height) const {
            parent->throwScript->baseFlightTime = flightTime;
            parent->throwScript->throwHeight = height;
        }

        Vec2 targetLocation;
        Ref<CastingCircle> currentCastingCircle;
        // What each run of it begins without.
        struct Run {
            bool slamStarted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        attackSkillID = "WindLancerAttack";
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<ThrustState>("Attack").multiAnimAttack = true;
        AddReactionStates();
        AddPitDash(0);
        // The reach grows with the lancer's attackRadius, so a radius of 2 lets this skill start
        // from 3 away; the other two skills have fixed reaches.
        AddSkill<WindLancerWindLanceState>("WindLancerWindLance",
                                           {.priority = 5, .maxRadius = 1.5f * attackRadius, .cooldown = 7});
        auto& flurry = AddSkill<WindLancerWindFlurryState>(
            "WindLancerWindFlurry", {.difficulty = 1, .priority = 7, .maxRadius = 8, .cooldown = 8});
        flurry.attackCount = 7;
        flurry.attackInterval = 0.08f;
        AddSkill<WindLancerWindSlamState>("WindLancerWindSlam",
                                          {.difficulty = 2, .priority = 6, .maxRadius = 6, .cooldown = 8});
    }
};

REGISTER_ENEMY(WindLancer);
