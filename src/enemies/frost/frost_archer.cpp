/*
 * Builds a bow-carrying enemy on a state machine: InitFSM registers shared states for moving and
 * being hit, then three skill states that do the fighting. The attack state forms shards on the
 * bow, holds them and looses them on a timer, while the other two place hazards, one about the
 * target and one in a fan ahead. All three call CountVolley when a volley has gone and ask
 * VolleysOwed in OnExit, so that a state cut short can still discharge what it owes before its
 * base OnExit runs.
 */
#include "areaeffects/ice/arrow_shower.h"
#include "areaeffects/ice/ice_trap.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/target_line.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/util/random_vector.h"
#include "enemies/archetypes/archer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/drawn_shot_state.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/light.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// Forms five shards of ice on its bow, one by one, and looses them in turn; calls a shower of ice arrows down on its
// target; and throws three traps of ice in a fan before it.
class FrostArcher : public Archer {
    class FrostArcherAttackState : public ArcherAttackSkillState {
    public:
        using ArcherAttackSkillState::ArcherAttackSkillState;

        void SetVars() override { projectileTemplate = Template::Find("Projectiles/IceArrow"); }
        void OnEnter() override {
            ArcherAttackSkillState::OnEnter();
            // The charge is split evenly over the shards: a StdWindupTime() of 1 gives a
            // chargeTime of 0.875 and a shard each 0.175. chargeTimer spans the same time as a
            // whole and serves only to place the windup sound.
            chargeTime = 0.75f * StdWindupTime() + 0.125f;
            spawnTimer.BeginTicks(projectileCount, chargeTime / projectileCount);
            chargeTimer.Begin(chargeTime);
        }
        // Runs three phases in a fixed order, form, release and exit. Both flags only ever go from
        // false to true within a run, so a phase that is over isn't entered again.
        void Update() override {
            if (!run->created) return Form();
            if (!run->released) return Release();
            HandleAttackExit();
        }
        // Keeps the unreleased shards in place. The target line starts from the front of the list,
        // which is the first shard formed and the last to be loosed, so the line keeps its start
        // while the others leave.
        void HoldProjectile() override {
            if (projectileList.empty()) return;
            if (const Projectile* first = projectileList.front()) parent->targetLine->SetPosition(first->Position());
            for (const auto& [offset, shard] : projectilePositionDict) {
                if (shard) shard->Object().SetLocalPosition(offset);
            }
            for (Projectile* shard : projectileList) {
                if (shard) shard->RefreshFlightTime();
            }
        }
        void OnExit() override {
            draw->arrow = nullptr;
            // Cut off after all shards were formed but before the last release tick, the rest of
            // the volley goes at once. This must come before the cleanup below, which destroys
            // whatever is still in projectileList; shards of a half-formed volley take that path.
            if (run->created && !run->released && VolleysOwed() > 0) {
                while (!projectileList.empty()) LooseLast();
            }
            ArcherAttackSkillState::OnExit();
            if (!run->released) {
                EmitEffect("IcicleBreakEffect", {5, parent->arrowSpawn->Position()});
                for (Projectile* shard : projectileList) {
                    if (shard) shard->DestroyObject();
                }
            }
            // These two lists are not part of Run, so they are emptied by hand; otherwise the next
            // run would begin with shards of this one.
            projectileList.clear();
            projectilePositionDict.clear();
        }

    private:
        void Form() {
            // A new target is sought only when the present one is no longer alive; if that fails
            // too, the state gives up before making more shards.
            if (!parent->HasLiveTarget() && !parent->UpdateTargetInfo(parent->attackRadius * attackRangeModifier))
                return ExitTransition();
            AimTowardsTarget();
            // The draw follows the shards made, not the clock: with two of five formed the windup
            // animation stands at 0.4.
            PlayDirectional(parent->anim, "AttackWindup",
                            static_cast<float>(run->projectileCounter) / static_cast<float>(projectileCount));
            // When another skill takes over, nothing more may be done here, so the timers are left
            // alone and OnExit clears up the shards.
            if (parent->HandleExtraSkills(true, true, true)) return;
            if (!run->windupHeard && chargeTimer.Share() > 0.25f) {
                run->windupHeard = true;
                Sounds::PlayAudioWithDistance("ArcherAttackWindup", parent->Position());
            }
            // Ready and Done are separate results of a tick. Ready makes a shard, and Done, which
            // makes none, closes the forming phase and starts the timers for the next.
            const StopwatchState tick = spawnTimer.Tick();
            if (tick == StopwatchState::Ready) CreateShard();
            if (tick != StopwatchState::Done) return;
            run->created = true;
            chargeDelayTimer.Begin(chargeDelay);
            // Both timers start in this same update, so the last argument counts the hold of
            // chargeDelay as well as one releaseDelay.
            releaseTimer.BeginTicks(projectileCount, releaseDelay, chargeDelay + releaseDelay);
        }
        void CreateShard() {
            const Ref<Projectile> shard = CreateProjectile();
            if (!shard) return;
            // The template may yield another kind of projectile, so the settings for ice are
            // applied only after the cast. LooseLast has the matching fork.
            if (auto* ice = dynamic_cast<IceShard*>(shard.Get())) {
                ice->attackWhileSpinning = false;
                ice->flashDuration = 0;
                ice->playFormSound = false;
                ice->rotation = false;
            }
            if (const auto light = shard->GetInChildren<Light>()) light->SetEnabled(false);
            shard->Object().SetParent(parent->arrowSpawn.Get());
            // Shards line up along the local x axis of arrowSpawn, a quarter unit apart, from
            // front to back. With projectileCounter 0 the offset is (5 - 0 - 3) * 0.25 = 0.5, with
            // 2 it is 0, and with 4 it is -0.5. The parent must be set first, since the offset is
            // local to it.
            const Vec2 offset = Vec2(1, 0) * (static_cast<float>(projectileCount - run->projectileCounter - 3) * 0.25f);
            shard->Object().SetLocalPosition(offset);
            // The offset is stored beside the shard because HoldProjectile sets the shard back to
            // it until it is loosed.
            projectilePositionDict.emplace_back(offset, shard);
            projectileList.push_back(shard);
            ++run->projectileCounter;
        }
        void Release() {
            // Aim still follows the target during the hold. Once the hold ends this method no
            // longer turns it, so the shards leave along the aim last taken.
            if (chargeDelayTimer.Running()) {
                AimTowardsTarget();
                return;
            }
            const StopwatchState tick = releaseTimer.Tick();
            if (tick == StopwatchState::Ready) {
                parent->targetLine->IsVisible(false);
                PlayDirectional(parent->anim, "AttackRelease", 0.4f);
                LooseLast();
                // Five shards make one volley, counted when the last has left the list. An exit
                // between two shards can therefore still find the volley owed and loose the
                // remainder.
                if (projectileList.empty()) CountVolley();
            }
            if (tick != StopwatchState::Done) return;
            // Two records of the same event: run->released steers this state's own Update and
            // OnExit, and projectileReleased tells the shared shot data.
            run->released = shot->projectileReleased = true;
            attackDelayTimer.Begin(attackDelay);
        }
        // Takes the shard from the back of the list, the one formed last and standing rearmost,
        // and sends it off along aimVector. It is dropped from both lists before it flies, or
        // HoldProjectile would go on pulling it back to its place on the bow.
        void LooseLast() {
            // Held by value: a reference into the list would dangle after pop_back.
            const Ref<Projectile> shard = projectileList.back();
            projectileList.pop_back();
            std::erase_if(projectilePositionDict, [&](const auto& entry) { return entry.second == shard; });
            if (!shard) return;
            // Moved from the bow to the archer's own parent, so that the shard no longer travels
            // with the bow. Its scale is set anew because it now counts against a different
            // parent.
            shard->Object().SetParent(parent->Object().Parent().Get());
            shard->Object().SetLocalScale(Vec2::One);
            shard->attackBox->knockbackOverwriteVector = aimVector;
            // At speed 40 for 0.4 the shard covers about 16 units.
            shard->moveSpeed = 40;
            shard->flyTime = 0.4f;
            if (auto* ice = dynamic_cast<IceShard*>(shard.Get())) {
                ice->PointIceShard(Vec3(aimVector, 0), true);
                ice->ReleaseIceShard(aimVector);
            } else {
                shard->Aim(aimVector);
                shard->SetArmed(true);
            }
            // Renewed after flyTime has its new value, so the time spent waiting on the bow is not
            // held against the flight.
            shard->RefreshFlightTime();
            Sounds::PlayAt("FrostArcherIceArrow", parent->Position());
        }

        static constexpr int projectileCount = 5;
        static constexpr float releaseDelay = 0.2f;
        // Despite its name this is a plain list of pairs, each a local offset and its shard.
        // CreateShard adds to it and to projectileList together, and LooseLast removes from both.
        std::vector<std::pair<Vec2, Ref<Projectile>>> projectilePositionDict;
        std::vector<Ref<Projectile>> projectileList;  // Made and not yet loosed, in order.
        StateTimer spawnTimer{*this}, releaseTimer{*this};
        // What each run of it begins without.
        struct Run {
            int projectileCounter = 0;
            bool created = false;
            bool released = false;
            bool windupHeard = false;
        };
        Fresh<Run> run{*this};
    };

    class FrostArcherArrowShowerState : public State<FrostArcher, SkillState> {
    public:
        FrostArcherArrowShowerState(std::string stateName, FSM* parentFSM, FrostArcher* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            // The arrows are set down about the target rather than flown from the bow, so a wall
            // between them does not matter.
            requireLineOfSight = false;
        }

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            PlayDirSimple(parent->anim, "ArrowShowerWindup");
            if (parent->bowArm) parent->bowArm->SetLocalAngle(90);
            // The target's warning lies in the fall, not in a windup begun here: the arrows start
            // on the timer, and each shower is given this time as its fallTime. A StdWindupTime()
            // of 1 gives 1.5.
            arrowFallTime = 1.5f * StdWindupTime();
            arrowTimer.BeginTicks(arrowCount, arrowInterval, arrowInterval);
        }
        void Update() override {
            if (run->arrowsFired) {
                if (exitTimer.Done()) ExitTransition();
                return;
            }
            const StopwatchState tick = arrowTimer.Tick();
            if (tick == StopwatchState::Ready) {
                // The target is looked up anew for each arrow, so the shower follows it as it
                // moves. If none is found the remaining ticks are dropped and the state goes
                // straight to its closing wait.
                if (parent->UpdateTargetInfo()) {
                    FireArrow(parent->closestTargetInfo().position);
                } else {
                    Finish();
                }
            }
            if (tick == StopwatchState::Done) Finish();
        }
        void OnExit() override {
            // Owed arrows all go in one step. The count is read once into owed, so the CountVolley
            // calls inside FireArrow don't change how often the loop runs, and a missing target
            // ends it.
            for (int owed = VolleysOwed(); owed > 0 && parent->closestTargetInfo(); --owed)
                FireArrow(parent->closestTargetInfo().position);
            SkillState::OnExit();
        }

    private:
        // Makes two separate things: an arrow effect at the bow, for show, and the shower itself
        // at a scattered spot by the target. Only the shower is armed, and the volley is counted
        // even when it could not be made.
        void FireArrow(Vec2 target) {
            PlayDirSimple(parent->anim, "ArrowShowerRelease");
            Sounds::PlayAudioWithDistance("FrostArcherIceArrowShower", parent->Position());
            MakeOwnHazard(Template::Find("Effects/Ice/IceArrowMed"), parent->arrowSpawn->Position());
            const Vec2 spot = Randomize(target, 1, randomOffset, 0, parent->Draws());
            if (const auto shower = MakeOwnHazard<ArrowShower>(ArrowShower::Template(), spot)) {
                shower->fallTime = arrowFallTime;
                Arm(shower->attackBox.Get());
            }
            CountVolley();
        }
        void Finish() {
            run->arrowsFired = true;
            // A negative exitTime counts as none, so the state leaves as soon as the timer reports
            // done.
            exitTimer.Begin(std::max(exitTime, 0.0f));
            parent->anim->Play("Idle", 0);
            DeactivatePowerUpEffect();
        }

        static constexpr int arrowCount = 5;
        static constexpr float arrowInterval = 0.2f, randomOffset = 0.75f;
        float arrowFallTime = 1;
        StateTimer arrowTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool arrowsFired = false;
        };
        Fresh<Run> run{*this};
    };

    class FrostArcherIceTrapState : public State<FrostArcher, SkillState> {
    public:
        FrostArcherIceTrapState(std::string stateName, FSM* parentFSM, FrostArcher* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            useTargetHurtBox = requireLineOfSight = false;
        }

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Throw", 0);
            windupTime = StdWindupTime();
            BeginWindup();
        }
        // Starting the clip at 0 again on each windup update holds the pose until ExecuteSkill
        // moves on to 0.5.
        void WindupUpdate() override { parent->anim->Play("Throw", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            parent->anim->Play("Throw", 0.5f);
            ThrowTraps();
        }
        void OnExit() override {
            // Cut off before the throw, the state still throws. After a normal ExecuteSkill the
            // volley has been counted, which keeps the traps from being thrown twice.
            if (VolleysOwed() > 0) ThrowTraps();
            SkillState::OnExit();
        }

        // The directions in ThrowTraps cover three traps; a fourth would go straight ahead along
        // with the first.
        int trapCount = 3;
        float castRange = 3, duration = 3, armTime = 1, trapThrowSpeed = 5;

    private:
        void ThrowTraps() {
            currentPosition = parent->Position();
            const float d = currentDiffValue;
            // Higher difficulty lobs the traps higher: a value below 0 gives 1.75, 0.5 gives
            // 2.125, and 1 or more gives 2.5.
            trapThrowHeight = d < 0 ? 1.75f : Math::Lerp(1.75f, 2.5f, Math::Clamp01(d));
            trapThrowTime = 1.5f * StdWindupTime();
            for (int i = 0; i < trapCount; ++i) {
                const auto trap = MakeOwnHazard<IceTrap>(IceTrap::Template());
                if (!trap) continue;
                Arm(trap->attack.Get());
                trap->attackAllies = true;
                trap->armTime = armTime;
                trap->duration = duration;
                // The first trap goes straight ahead, the other two 45 degrees to either side,
                // made by adding a perpendicular of equal length. For a targetVector of (1, 0)
                // they go along (0.71, 0.71) and (0.71, -0.71). With castRange 3 they land 3 units
                // from the archer, however far off the target is.
                Vec2 direction = targetVector;
                if (i == 1) direction = (targetVector + Vec2(-targetVector.y, targetVector.x)).Normalized();
                if (i == 2) direction = (targetVector + Vec2(targetVector.y, -targetVector.x)).Normalized();
                throwPosition = currentPosition + direction * castRange;
                // The flight settings are written before ThrowToTargetVector starts the throw.
                if (ThrownItem* thrower = trap->throwScript.Get()) {
                    thrower->throwHeight = trapThrowHeight;
                    thrower->moveSpeed = trapThrowSpeed;
                    thrower->baseFlightTime = trapThrowTime;
                    thrower->layerMask = ChaosCollisions::layerAll;
                    thrower->ThrowToTargetVector(throwPosition);
                }
            }
            Sounds::PlayAt("StandardThrow", parent->Position());
            CountVolley();
        }

        float trapThrowHeight = 1.75f, trapThrowTime = 1;
        Vec2 currentPosition, throwPosition;
    };

    void InitFSM() override {
        attackSkillID = "FrostArcherAttack";
        // Unlike other archers it has no "Frozen": ice does not hold it.
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<EnemyDeadState>("Dead");
        AddState<EnemyHurtState>("Hurt");
        AddState<EnemyFallState>("Fall");
        AddRetreatDash(3);
        AddSkill<FrostArcherAttackState>("Attack");
        // The shower may be used 2 units beyond attackRadius, while the traps, which land close
        // by, keep to attackRadius itself.
        AddSkill<FrostArcherArrowShowerState>(
            "FrostArcherArrowShower", {.difficulty = 1, .priority = 5, .maxRadius = attackRadius + 2, .cooldown = 7});
        AddSkill<FrostArcherIceTrapState>("FrostArcherIceTrap",
                                          {.difficulty = 2, .priority = 7, .maxRadius = attackRadius, .cooldown = 8});
    }
};

REGISTER_ENEMY(FrostArcher);
