/*
 * Builds an enemy on a stock knight by giving it three lightning skills, each a state that InitFSM
 * adds to the machine. A state sets up its pose and windup in OnEnter and does its work in
 * ExecuteSkill. The clap and the charge clear up after themselves in OnExit, so an effect they
 * start has to be stopped there as well. The shield instead hands its work to a routine run by the
 * knight, which carries on through later states and watches the machine's current state by name.
 */
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "areaeffects/lightning/thunder_boom.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/archetypes/knight.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/thunder/thunder_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class Entity;
class ParticleEffect;
struct SkillRules;

// The burst at the end of a charge that struck is its second level.
namespace {
SKILL_LEVELS(ChargeLevel, lunge, burst);
// The name is the one InitFSM gives the charge, so a rename has to touch both places.
READS_SKILL_LEVELS("ThunderKnightThunderCharge", ChargeLevel);
}  // namespace

// A knight charged with lightning: it claps thunder ahead of its blade, raises a crackling shield that answers a blow
// with a bolt from above, and charges along a flickering line, bursting on whoever it meets.
class ThunderKnight : public Knight {
public:
    // The states keep the returned effect in a field of their own and later hand it to
    // StopLightningField with the same point it was started on. A new caller has to keep that
    // pairing.
    Ref<ParticleEffect> CreateLightningField(const Ref<SceneObject>& point, float radius, float count) {
        return PlayLightningField(point, radius, count);
    }

private:
    // Sparks gather in the off hand, and a forehand sweep claps thunder ahead.
    class ThunderKnightThunderBoomState : public State<ThunderKnight, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Forehand", 0);
            BeginWindup(StdWindupTime());
        }
        // The first pass alone starts the sparks and the sound. Without the flag each pass would
        // start another field and overwrite the reference to the one before, leaving nothing to
        // stop it by.
        void WindupUpdate() override {
            if (run->firstFrame) {
                run->firstFrame = false;
                currentLightningField = parent->CreateLightningField(parent->leftHandTrans, 0.25f, 20);
                Sounds::PlayAt("BallLightningLoop", parent->Position());
                return;
            }
            parent->anim->Play("Forehand", 0);
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            StopLightningField(currentLightningField, parent->leftHandTrans);
            parent->anim->Play("Forehand", 0.8f);
            ShakeCamera(0.18f);
            DeactivatePowerUpEffect();
            // The step goes along the same vector as the clap, so body and thunder move together.
            parent->movement->moveVector = targetVector;
            parent->movement->MoveToMoveVector(8);
            Clap();
        }
        // A run that ends with a volley still owed claps here, before the base class's exit. The
        // field is stopped a second time because a run cut short in its windup never reached the
        // stop in ExecuteSkill.
        void OnExit() override {
            if (VolleysOwed() > 0) Clap();
            SkillState::OnExit();
            StopLightningField(currentLightningField, parent->leftHandTrans);
        }

    private:
        // The boom is placed 1.5 units from the hurt box along the aim and turned to face the same
        // way. With the hurt box at (2, 3) and an aim of (1, 0) it appears at (3.5, 3).
        void Clap() {
            if (const auto boom =
                    MakeOwnHazard<ThunderBoom>(ThunderBoom::Template(), parent->HurtBoxPosition() + targetVector * 1.5f,
                                               Geometry::GetRotationQuaternion(targetVector))) {
                Arm(boom->attack.Get());
                if (boom->attack) boom->attack->knockbackOverwriteVector = targetVector;
                boom->atkVector = targetVector;
            }
            // This stands outside the check, so the volley counts even when no boom was made, and
            // OnExit does not find it still owed on that account.
            CountVolley();
        }

        Ref<ParticleEffect> currentLightningField;
        // What each run of it begins without.
        struct Run {
            bool firstFrame = true;
        };
        Fresh<Run> run{*this};
    };

    // Lightning falls on it and stays about it as a shield: for four seconds blows hardly push it, and the first that
    // staggers it calls a bolt down round it.
    class ThunderKnightThunderShieldState : public State<ThunderKnight, SkillState> {
    public:
        ThunderKnightThunderShieldState(std::string stateName, FSM* parentFSM, ThunderKnight* owner,
                                        const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            // The shield is raised about the knight itself, so it needs no clear line to a target.
            requireLineOfSight = false;
        }

        // A shield that is still up, or whose bolt is still to fall, blocks the next one. Two at
        // once would share the same timers, field and knockback modifier.
        bool IsReady() override { return !shieldActive && SkillState::IsReady(); }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("ChargeAlt", 0);
            windupTime = StdWindupTime();
            BeginWindup();
            // The bolt falls twice the windup after the stagger: a windup of 0.6 gives 1.2
            // seconds. It is kept in a field because the routine reads it well after the windup
            // has ended.
            burstDelay = windupTime * 2;
        }
        void WindupUpdate() override { parent->anim->Play("ChargeAlt", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            if (const auto strike =
                    MakeOwnHazard<LightningStrike>(LightningStrike::Template(), parent->Position(), {}, nullptr)) {
                strike->spawnBurnMark = false;
            }
            ShakeCamera(0.25f);
            // Whatever field is still held is stopped before the reference is overwritten, since
            // afterwards nothing here could reach it.
            StopLightningField(currentLightningField, parent->hurtBoxTransform);
            currentLightningField = parent->CreateLightningField(parent->hurtBoxTransform, 1, 5);
            CountVolley();
            // The shield outlives the skill; the knight runs it.
            parent->StartRoutine(Shield(Ref<ThunderKnight>(parent)));
        }

        bool shieldActive = false;

    private:
        static constexpr float attackRadius = 3, shieldDuration = 4;

        // Runs in two phases. The first lasts until the shield's time is up or a stagger breaks
        // it; the second is entered only after a stagger and waits for the bolt. The cleanup after
        // both lifts the modifier and starts the cooldown.
        Routine Shield(Ref<ThunderKnight> knight) {
            shieldActive = true;
            if (knight->health) knight->health->knockbackModifierStat.Modify(kbMod, true);
            // The hum is the routine's own, which outlives the skill's run.
            Stopwatch soundStopwatch{0.5f};
            shieldTimer.Begin(shieldDuration);
            bool burst = false;
            while (shieldTimer.Running()) {
                // The knight may go away during a wait, so the reference is tested again after a
                // frame has passed and before it is used.
                if (!knight) co_return;
                // Death ends the routine with no bolt, and is looked for before the stagger.
                if (knight->fsm->CurrentStateName() == "Dead") {
                    StopLightningField(currentLightningField, knight->hurtBoxTransform);
                    co_return;
                }
                if (knight->fsm->CurrentStateName() == "Hurt") {
                    // The timer and the blast get the same delay, so the wait below lasts as long
                    // as the bolt takes to come. The spot is where the knight stood when
                    // staggered; it is not updated if the knight moves.
                    shieldTimer.Stop();
                    burstTimer.Begin(burstDelay);
                    CreateBlast(*knight, knight->Position(), burstDelay, attackRadius);
                    StopLightningField(currentLightningField, knight->hurtBoxTransform);
                    burst = true;
                    break;
                }
                Hum(*knight, soundStopwatch, 1);
                co_await NextFrame();
            }
            // The hum quickens from one every half second to one every eighth of a second, and
            // rises in pitch, as a warning that the bolt is near.
            soundStopwatch.SetDelay(0.125f, true);
            // A shield that simply ran out has burst false and skips this wait. During it
            // shieldActive and the modifier both stay on, so the knight is still hard to push
            // while the bolt is due.
            while (burst && burstTimer.Running()) {
                if (!knight) co_return;
                Hum(*knight, soundStopwatch, 1.15f);
                co_await NextFrame();
            }
            shieldActive = false;
            if (!knight) co_return;
            StopLightningField(currentLightningField, knight->hurtBoxTransform);
            // Takes off the same modifier that was put on at the start; the two calls have to stay
            // matched or the change would outlast the shield.
            if (knight->health) knight->health->knockbackModifierStat.Modify(kbMod, false);
            // Starting the cooldown here makes it count from the end of the shield and any bolt,
            // not from the cast.
            StartCooldown();
        }
        // Called each frame, but plays only when the stopwatch has run out, then sets it going
        // again. With a delay of 0.5 that is about eight hums over a full shield.
        static void Hum(ThunderKnight& knight, Stopwatch& soundStopwatch, float pitch) {
            if (soundStopwatch.IsRunning()) return;
            soundStopwatch.SetIsRunning(true);
            Sounds::PlayAt("BallLightningLoop", knight.Position(), pitch);
        }
        // The casting circle takes its cast time from the blast's delay, so the drawing is
        // complete when the bolt is due. It is parented to the blast and follows it.
        void CreateBlast(ThunderKnight& knight, Vec2 spot, float delay, float radius) {
            const auto blast = MakeOwnHazard<ThunderBlast>(ThunderBlast::Template(), spot, {}, &knight.Object());
            if (!blast) return;
            blast->SetSkillData(knight.skillCategory, skillID, 1, false);
            blast->delayTime = delay;
            blast->atkRadius = radius;
            if (const auto circle = CastingCirclePool::Spawn("Draw", spot,
                                                             {.parentObj = blast->Object(),
                                                              .trackParent = true,
                                                              .useCastTime = true,
                                                              .castTime = delay,
                                                              .unitSizeX = radius,
                                                              .color = CastingCircle::enemyColor}))
                circle->Object().SetRotation({});
        }

        NumVarStatMod kbMod{skillID, -0.75f, 10, VarStatModType::Multiplicative};
        // The shield and the bolt that a stagger calls down are timed by the routine, which outlives the skill's run.
        StateTimer shieldTimer{*this, StateTimer::AcrossRuns{}}, burstTimer{*this, StateTimer::AcrossRuns{}};
        float burstDelay = 1;
        Ref<ParticleEffect> currentLightningField;
    };

    // It crouches behind a flickering line and charges along it; whoever it meets is struck and, a moment later,
    // burst upon.
    class ThunderKnightThunderChargeState : public State<ThunderKnight, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->anim->Play("LungeWindup");
            parent->movement->EndMovement();
            // The direction is fixed as the crouch begins, and the dash and the later
            // follow-through both use it.
            parent->movement->dashVector = parent->movement->moveVector = targetVector;
            windupTime = StdWindupTime();
            BeginWindup();
            currentPosition = parent->HurtBoxPosition();
            // The line is as long as the dash, 55 units a second for 0.1 seconds, or 5.5 units. A
            // change to either dash constant needs the same change here.
            WarnLightning(*this, currentPosition, currentPosition + targetVector * 5.5f, windupTime);
            currentLightningField = parent->CreateLightningField(parent->hurtBoxTransform, 1, 40);
            Sounds::PlayAt("LightningBurst", currentPosition, 1.2f);
            // Floor contact stays off from the crouch through the whole charge; OnExit turns it
            // back on however the state ends.
            parent->ToggleFloorContact(false);
        }
        // Entered again and again until the dash is over. The first pass starts the dash and later
        // ones return early; the base call that carries the skill forward comes only once
        // dashCompleted is set. A charge that met no one then ends without a burst.
        void ExecuteSkill() override {
            if (!run->dashStarted) StartDash();
            if (!run->dashCompleted) return;
            SkillState::ExecuteSkill();
            StopLightningField(currentLightningField, parent->hurtBoxTransform);
            if (run->targetHit) {
                ElementalBurst::CreateBurst(LightningBurst::Template(), parent->HurtBoxPosition(),
                                            parent->skillCategory, skillID, ChargeLevel::burst, 2, false);
            }
        }
        // Moves the dash along in physics steps until DashToTarget reports it done. A hit also
        // sets dashCompleted, which stops this from driving the knight on past its target.
        void FixedUpdate() override {
            SkillState::FixedUpdate();
            if (!run->dashStarted || run->dashCompleted) return;
            if (!parent->movement->DashToTarget({}, false)) return;
            run->dashCompleted = true;
            parent->movement->moveVector = targetVector;
            parent->movement->MoveToMoveVector(0);
            RemoveCircle();
            PlayDirectional(parent->anim.Get(), "AttackRight", 1);
        }
        void LateUpdate() override {
            SkillState::LateUpdate();
            // The circle is moved after the base update so that it sits on the knight's hurt box
            // while the dash lasts.
            if (currentATK && !run->dashCompleted) currentATK->Object().SetPosition(parent->HurtBoxPosition());
        }
        void OnExit() override {
            SkillState::OnExit();
            parent->ToggleFloorContact(true);
            dash.End();
            RemoveCircle();
            StopLightningField(currentLightningField, parent->hurtBoxTransform);
        }

    private:
        struct Run {
            // targetHit implies dashCompleted, as OnTargetHit sets both, but a dash that runs its
            // full length sets dashCompleted alone.
            bool dashStarted = false, dashCompleted = false, targetHit = false;
        };

        void StartDash() {
            run->dashStarted = true;
            parent->anim->Play("Dash");
            DeactivatePowerUpEffect();
            ShakeCamera(0.14f);
            if ((currentATK = MakeOwnHazard<Attack>(Attack::CircleTemplate(), parent->HurtBoxPosition()))) {
                Arm(currentATK.Get(), ChargeLevel::lunge);
                currentATK->knockbackOverwriteVector = targetVector;
                currentATK->Object().SetLocalScale(currentATK->Object().LocalScale() * 2);
                // Removing the handler before adding it keeps it registered once, so one contact
                // does not call OnTargetHit twice.
                currentATK->entityCollisionEventHandlers.Remove(this, &ThunderKnightThunderChargeState::OnTargetHit);
                currentATK->entityCollisionEventHandlers.Add(this, &ThunderKnightThunderChargeState::OnTargetHit);
            }
            dash.Begin(targetVector, dashSpeed, dashDuration);
            parent->movement->dashTimer = 0.1f;
            Sounds::PlayAt("BallLightningEnd", parent->Position(), 1.2f);
            CountVolley();
        }
        // Only the first real target counts. Destructible things are passed over, so breaking one
        // neither halts the charge nor sets off the burst.
        void OnTargetHit(Entity* entity) {
            if (run->targetHit || !entity || IsDestructible(*entity)) return;
            run->dashCompleted = run->targetHit = true;
            RemoveCircle();
            parent->anim->Play("SwordPlant", 0);
            parent->movement->EndMovement();
            // Puts the skill back into its windup for a quarter of a second. When that is over
            // ExecuteSkill runs again, finds the dash completed and a target hit, and makes the
            // burst.
            progress->windupComplete = false;
            BeginWindup(0.25f);
        }
        // Reached from the hit, the end of the dash and OnExit. Clearing the reference makes a
        // later call return at once, and the handler comes off before the object is destroyed.
        void RemoveCircle() {
            if (!currentATK) return;
            currentATK->entityCollisionEventHandlers.Remove(this, &ThunderKnightThunderChargeState::OnTargetHit);
            currentATK->Object().Destroy();
            currentATK = nullptr;
        }

        static constexpr float dashSpeed = 55, dashDuration = 0.1f;
        DashOverride dash{*parent, skillID, skillID};
        Fresh<Run> run{*this};
        Ref<Attack> currentATK;
        Ref<ParticleEffect> currentLightningField;
        Vec2 currentPosition;
    };

    void InitFSM() override {
        attackSkillID = "ThunderKnightAttack";
        AddKnightStates();
        AddPitDash(0).castingAnimName = "Dash";
        AddSkill<ThunderKnightThunderBoomState>("ThunderKnightThunderBoom",
                                                {.priority = 7, .maxRadius = 3.5f, .cooldown = 7.5f});
        AddSkill<ThunderKnightThunderShieldState>(
            "ThunderKnightThunderShield", {.difficulty = 1, .priority = 5, .maxRadius = alertRadius, .cooldown = 8});
        // The charge is chosen from within 4.5 units but covers 5.5, so it carries about a unit
        // past a target at the edge of its range.
        AddSkill<ThunderKnightThunderChargeState>("ThunderKnightThunderCharge",
                                                  {.difficulty = 2, .priority = 9, .maxRadius = 4.5f, .cooldown = 7});
    }
};

REGISTER_ENEMY(ThunderKnight);
