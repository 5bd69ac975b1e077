/*
 * Builds a caster enemy out of three skill states and registers it for spawning. Each state stops
 * movement on entry and begins a wind-up, then the skill framework calls ExecuteSkill to release
 * it and OnExit to tidy up. The aim is read from targetVector, and hazards are made through
 * MakeOwnHazard, whose result is tested before use because it can be empty. CountVolley is called
 * as volleys are made, and the wave state asks VolleysOwed on exit whether its strike is still
 * due. InitFSM ties the states to their names, ranges and cooldowns.
 */
#include "areaeffects/lightning/ion_spike.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "areaeffects/waves/thunder_wave.h"
#include "core/animation/animation_tools.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "enemies/archetypes/mage.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"

class FSM;
struct SkillRules;

// A mage of the storm: three orbs of lightning charge before it and fire their lines down its aim, it drops a march
// of lightning strikes across the floor, and calls bolts down about its foe one after another.
class ThunderMage : public Mage {
    // Three ion spikes, side by side, charge through the wind-up and fire along its aim; cut short, they are lost.
    class ThunderMageIonSpreadState : public State<ThunderMage, SkillState> {
    public:
        using State::State;

        // The spikes are made here and not at release: each carries its own delay equal to the
        // wind-up. That is why windupTime has to be set before BeginWindup and before MakeSpike,
        // which both depend on it.
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("CastAlt");
            windupTime = StdWindupTime() * 1.75f;
            BeginWindup();
            const Vec2 spawnPosition = parent->HurtBoxPosition();
            // With an aim of (1, 0) this is half a unit along the y axis, so the spikes start at
            // the centre and half a unit to either side. All three get the same direction and run
            // parallel instead of fanning out.
            const Vec2 targetOffset = Geometry::GetPerpendicular(targetVector, true) * 0.5f;
            for (const Vec2 from : {spawnPosition, spawnPosition + targetOffset, spawnPosition - targetOffset})
                ionArray.push_back(MakeSpike(from, targetVector));
            CountVolley();
        }
        // Nothing is launched here, as the spikes wait on their own stopwatches. Setting
        // ionReleased tells OnExit to leave them alone from now on.
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            parent->anim->Play("Cast");
            run->ionReleased = true;
        }
        // If the state ends before ExecuteSkill ran, the spikes are still charging and must be
        // aborted, or they would fire without their caster. Entries can be empty, hence the test
        // on each. The list is not part of Run, so it is cleared by hand; otherwise the next entry
        // would add to old references.
        void OnExit() override {
            SkillState::OnExit();
            if (!run->ionReleased)
                for (auto spike = ionArray.rbegin(); spike != ionArray.rend(); ++spike)
                    if (*spike) (*spike)->AbortSpike();
            ionArray.clear();
        }

    private:
        // Places a spike 0.75 ahead of its starting point along the aim and hands back an empty
        // reference if none could be made. The caller stores the result either way.
        Ref<IonSpike> MakeSpike(Vec2 from, Vec2 direction) {
            const auto spike = MakeOwnHazard<IonSpike>(IonSpike::Template(), from + direction * 0.75f);
            if (!spike) return spike;
            spike->SetSkillInfo(parent->skillCategory, skillID, false);
            spike->attackVector = direction;
            spike->delayStopwatchID = TimerService::Begin(windupTime);
            // Reaches one unit past attackRadius, so a foe that steps back a little from the edge
            // is still in the line.
            spike->maxRange = parent->attackRadius + 1;
            spike->intervalCount = 5;
            return spike;
        }

        std::vector<Ref<IonSpike>> ionArray;
        // What each run of it begins without.
        struct Run {
            bool ionReleased = false;
        };
        Fresh<Run> run{*this};
    };

    // It raises its staff and drops it, and a line of strikes marches out along its aim.
    class ThunderMageThunderWaveState : public State<ThunderMage, SkillState> {
    public:
        ThunderMageThunderWaveState(std::string stateName, FSM* parentFSM, ThunderMage* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            useTargetHurtBox = false;
            castingAnimName = "Drop";
        }

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            PlayDirectional(parent->anim.Get(), "Drop");
            // The length is passed straight in because nothing else in this state needs it; the
            // blast state stores it in windupTime since its tick timer uses it too.
            BeginWindup(StdWindupTime() * 1.25f);
        }
        // Asks for the directional clip again through the wind-up, so the pose can follow a change
        // of facing.
        void WindupUpdate() override { PlayDirectional(parent->anim.Get(), "Drop"); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayDirectional(parent->anim.Get(), "Drop", 0.5f);
            Strike();
        }
        // A wave still owed when the state is left is sent on the way out. This comes before the
        // base exit, while the run's aim and volley count are still in use.
        void OnExit() override {
            if (VolleysOwed() > 0) Strike();
            SkillState::OnExit();
        }

    private:
        // The volley is counted even when no wave could be made, so a failed spawn is not tried
        // again on exit.
        void Strike() {
            if (const auto wave =
                    MakeOwnHazard<ThunderWave>(ThunderWave::Template(), parent->Position() + targetVector * 0.75f)) {
                wave->moveVector = targetVector;
                wave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
                // Seven columns at a spacing of 1.5 leave six gaps, so the march covers 9 units
                // from first column to last.
                wave->SetColumnCount(7);
                wave->burstScale = 1.25f;
                wave->spacing = 1.5f;
                wave->spawnRate = 0.125f;
            }
            CountVolley();
        }
    };

    // Three times, a drawn circle marks a spot about its foe and a bolt falls there.
    class ThunderMageThunderBlastState : public State<ThunderMage, SkillState> {
    public:
        ThunderMageThunderBlastState(std::string stateName, FSM* parentFSM, ThunderMage* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            useTargetHurtBox = false;
            castingAnimName = "Drop";
        }

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            PlayDirectional(parent->anim.Get(), "Drop");
            windupTime = StdWindupTime() * 1.25f;
            BeginWindup();
            // The ticks start together with the wind-up and share its length, so the first falls
            // due as the wind-up ends. If StdWindupTime gives 0.8, windupTime is 1 and the bolts
            // are called at about 1, 2 and 3 seconds.
            atkTimer.BeginTicks(atkCount, windupTime, windupTime);
        }
        // Runs repeatedly while the ticks last. The base ExecuteSkill is held back until Done,
        // because calling it earlier would end the cast before the later bolts.
        void ExecuteSkill() override {
            switch (atkTimer.Tick()) {
                case StopwatchState::Ready: {
                    PlayDirectional(parent->anim.Get(), "Drop", 0.5f);
                    // The target is looked up afresh for each bolt, so the bolts follow a moving
                    // foe. With no target they fall around the mage itself.
                    const TargetInfo& target = parent->UpdateTargetInfo();
                    const Vec2 targetPosition = target ? target.position : parent->Position();
                    // The random offset is at most 1 unit and burstRadius is 2, so a foe who stays
                    // put is inside the circle wherever it lands.
                    Blast(targetPosition + parent->Draws().InsideUnitCircle(), 0.5f);
                    CountVolley();
                    break;
                }
                case StopwatchState::Running: break;
                case StopwatchState::Done:
                    SkillState::ExecuteSkill();
                    DeactivatePowerUpEffect();
                    break;
            }
        }

    private:
        static constexpr int atkCount = 3;
        static constexpr float burstRadius = 2;

        // The circle and the bolt share the same spot, delay and radius; change them together, or
        // the warning no longer matches the hit. The circle does not track the mage, so it stays
        // where it was drawn.
        void Blast(Vec2 spot, float delay) {
            CastingCirclePool::Spawn("Draw", spot,
                                     {.parentObj = parent->Object(),
                                      .trackParent = false,
                                      .useCastTime = true,
                                      .castTime = delay,
                                      .unitSizeX = burstRadius,
                                      .color = CastingCircle::enemyColorDim});
            if (const auto blast = MakeOwnHazard<ThunderBlast>(ThunderBlast::Template(), spot, {}, nullptr)) {
                blast->SetSkillData(parent->skillCategory, skillID, 1, false);
                blast->delayTime = delay;
                blast->atkRadius = burstRadius;
            }
        }

        StateTimer atkTimer{*this};
    };

    void InitFSM() override {
        // This name must match the one given to AddSkill below. The spread gets its pace from
        // attackCD here, while the other two skills carry their own cooldowns.
        AddCasterStates("ThunderMageIonSpread").attackCD = 3.25f;
        AddSkill<ThunderMageIonSpreadState>("ThunderMageIonSpread");
        AddSkill<ThunderMageThunderWaveState>(
            "ThunderMageThunderWave", {.difficulty = 1, .priority = 5, .maxRadius = attackRadius, .cooldown = 7.5f});
        AddSkill<ThunderMageThunderBlastState>(
            "ThunderMageThunderBlast", {.difficulty = 2, .priority = 9, .maxRadius = attackRadius, .cooldown = 8});
    }
};

REGISTER_ENEMY(ThunderMage);
