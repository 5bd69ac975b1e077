/*
 * Builds an enemy on a stock lancer with three lightning skills, which InitFSM adds as states. The
 * javelin skill reuses the lancer's leap and replaces its strike with a throw, steering the jump
 * through the parent's throwScript and the landing point. The other two run their own sequences:
 * ExecuteSkill is entered repeatedly, and flags or timers decide which step comes next. They call
 * the base ExecuteSkill only when the last step is done, so calling it sooner would cut the
 * sequence short. Aim points taken in OnEnter are kept, which lets a target move out from under a
 * warned attack.
 */
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/melee/piercing_shock.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/thunder_javelin.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "enemies/archetypes/lancer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/leap_state.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/thunder/thunder_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class Entity;
class FSM;
struct SkillRules;

// The javelin bursts where it lands at the first level, and again under its bolt at the second; the needle strikes at
// the first, and the stream that follows a hit at the second.
namespace {
SKILL_LEVELS(JavelinLevel, land, bolt);
READS_SKILL_LEVELS("ThunderLancerThunderJavelin", JavelinLevel);
SKILL_LEVELS(PiercingLevel, needle, stream);
READS_SKILL_LEVELS("ThunderLancerPiercingShock", PiercingLevel);
// The streams along the floor hit at the first level and the burst at the far end at the second.
SKILL_LEVELS(GroundShockLevel, stream, burst);
READS_SKILL_LEVELS("ThunderLancerGroundShock", GroundShockLevel);
}  // namespace

// A lancer that carries the storm: it leaps and hurls a javelin of lightning down ahead of its landing, darts behind
// a needle of lightning that looses a stream through whoever it pierces, and sends bolts crawling over the floor to
// its target.
class ThunderLancer : public Lancer {
    // Leaps back from its target and hurls a javelin of lightning down onto it from the height of the jump.
    class ThunderLancerThunderJavelinState : public LancerLeapAttackState {
    public:
        using LancerLeapAttackState::LancerLeapAttackState;

        // The stock circle and crater are turned off; OnEnter draws a circle of its own where the
        // javelin will come down.
        void SetVars() override { useCastingCircle = emitFloorCrater = false; }
        void OnEnter() override {
            LancerLeapAttackState::OnEnter();
            windupTime = StdWindupTime() * 0.75f;
            BeginWindup();
            currentPosition = parent->Position();
            const TargetInfo& target = parent->closestTargetInfo();
            // With no target the lancer's own position stands in, which also makes the distance
            // below zero and so gives a jump on the spot.
            targetLocation = target ? target.position : currentPosition;
            ThrownItem& carrier = *parent->throwScript;
            carrier.throwHeight = 4;
            carrier.baseFlightTime = 0.5f;
            // A target more than 2.5 units off is approached to 2.5 units; a nearer one is met
            // with a jump in place. From x = 0 with the target at x = 6, the jump goes to x = 3.5.
            Vec2 jump = (targetLocation - currentPosition).Length() > 2.5f ? targetLocation - targetVector * 2.5f
                                                                           : currentPosition;
            // A spot that fails the pit check is given up for the place where the lancer already
            // stands.
            if (!SpaceQueries::CheckCircle(jump, 0.25f, ChaosCollisions::layerPit)) jump = currentPosition;
            landing = jump;
            // The circle lies half a unit beyond the target, the same point the javelin is thrown
            // at. It lasts for the windup plus the 0.5 seconds of flight: a standard windup of 0.8
            // is cut to 0.6, so the circle runs for 1.1 seconds. It is not disabled with its
            // parent.
            castingCircle = CastingCirclePool::Spawn("Draw", targetLocation + targetVector * 0.5f,
                                                     {.disableWithParent = false,
                                                      .trackParent = true,
                                                      .useCastTime = true,
                                                      .castTime = windupTime + 0.5f,
                                                      .unitSizeX = 2.5f,
                                                      .color = CastingCircle::enemyColor,
                                                      .drawTime = windupTime + 0.5f});
        }
        void Update() override {
            LancerLeapAttackState::Update();
            // Holds the jumping pose only until the throw; after that it would override the attack
            // animation started in CreateLanceStrike.
            if (flight->jumped && !*thrown) parent->anim->Play("JumpAlt", 0);
        }
        // Takes the place of the lancer's usual strike. The javelin starts one unit ahead of the
        // lancer, which is itself thrown again to a point one unit behind. Thrown from x = 3
        // towards positive x, the javelin starts at x = 4 and the lancer comes down at x = 2.
        void CreateLanceStrike() override {
            *thrown = true;
            currentPosition = parent->Position();
            if ((currentThunderJavelin =
                     MakeOwnHazard<ThunderJavelin>(ThunderJavelin::Template(), currentPosition + targetVector))) {
                currentThunderJavelin->InitJavelin(parent->skillCategory, skillID, 1, false,
                                                   parent->throwScript->throwHeight, 0,
                                                   targetLocation + targetVector * 0.5f);
            }
            parent->anim->Play("JumpAttack", 0);
            ThrownItem& carrier = *parent->throwScript;
            carrier.throwHeight = 5;
            carrier.baseFlightTime = 0.5f;
            carrier.ThrowToTargetVector(currentPosition - targetVector);
            // The landing point has to be moved along with the new throw, or it would still name
            // the end of the first jump.
            landing = currentPosition - targetVector;
        }

    protected:
        void OnLanding() override {
            parent->anim->Play("CrouchLand", 0);
            LancerLeapAttackState::OnLanding();
        }

    private:
        Ref<ThunderJavelin> currentThunderJavelin;
        Vec2 currentPosition, targetLocation;
        // Starts false with each run, so a second leap shows its jumping pose again.
        Fresh<bool> thrown{*this};
    };

    // A needle of lightning forms at the lance's point, and the lancer darts through its target behind it; one that
    // it pierces is struck again by a stream along the line.
    class ThunderLancerPiercingShockState : public State<ThunderLancer, SkillState> {
    public:
        using State::State;

        // The needle is made at the start of the windup and held ahead of the lance, but it is
        // armed only when the dash begins. The hit handler is attached here, so it is in place
        // before the needle can strike in the dash.
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->movement->dashVector = targetVector;
            BeginWindup(StdWindupTime());
            exitTime = StdExitTime();
            parent->TurnAttackBox(targetVector);
            // Floor contact is off during the windup and the dash. FixedUpdate restores it when
            // the dash ends, and OnExit does so for a run that is cut short.
            parent->ToggleFloorContact(false);
            PlayDirectional(parent->anim.Get(), "AttackWindup");
            psHoldOffset = targetVector * 1.5f;
            if ((currentPiercingShock = MakeOwnHazard<PiercingShock>(PiercingShock::Template(), HoldPoint(),
                                                                     Geometry::GetRotationQuaternion(targetVector)))) {
                if (currentPiercingShock->anim) currentPiercingShock->anim->Play("IdleNeedle");
                if (currentPiercingShock->attack)
                    currentPiercingShock->attack->entityCollisionEventHandlers.Add(
                        this, &ThunderLancerPiercingShockState::OnTargetHit);
            }
        }
        void WindupUpdate() override {
            PlayDirectional(parent->anim.Get(), "AttackWindup");
            HoldNeedle();
        }
        // Works as a sequence over many passes. The first starts the dash, and passes return until
        // it is over; then the needle is removed. After a hit the stream is loosed and a
        // 0.6-second wait begins, and the pass after that wait reaches the base call. After a miss
        // the base call comes at once.
        void ExecuteSkill() override {
            if (!run->dashStarted) {
                run->dashStarted = true;
                PlayDirectional(parent->anim.Get(), "Attack", parent->facingDirection, 1);
                if (currentPiercingShock && currentPiercingShock->attack) {
                    Arm(currentPiercingShock->attack.Get(), PiercingLevel::needle);
                    currentPiercingShock->attack->knockbackOverwriteVector = targetVector;
                }
                dash.Begin(targetVector, dashSpeed, dashDuration);
                Sounds::PlayAt("BallLightningEnd", parent->Position(), 1.2f);
                CountVolley();
            }
            if (!run->dashCompleted || onHitTimer.Running()) return;
            if (currentPiercingShock) {
                CleanUpNeedle();
                DeactivatePowerUpEffect();
            }
            if (run->targetHit) {
                // Cleared so that the pass after the wait goes on to finish the skill; left set,
                // it would loose another stream every 0.6 seconds.
                run->targetHit = false;
                onHitTimer.Begin(onHitDelay);
                // A run that landed its hit has already spent time on the stream, so its exit is
                // shortened by a quarter.
                exitTime *= 0.75f;
                CreateLightStream(parent->attack ? parent->attack->Position() : parent->Position());
                return;
            }
            SkillState::ExecuteSkill();
        }
        // Drives the dash in physics steps and, when it ends, gives floor contact back and lets
        // the lancer carry on along the same line.
        void FixedUpdate() override {
            SkillState::FixedUpdate();
            if (run->dashStarted && !run->dashCompleted && parent->movement->DashToTarget()) {
                run->dashCompleted = true;
                parent->ToggleFloorContact(true);
                parent->movement->moveVector = targetVector;
                parent->movement->MoveToMoveVector(10);
            }
            if (currentPiercingShock) {
                HoldNeedle();
                // The needle's knockback follows the lancer's speed of the moment: at 40 units a
                // second the multiplier is 60, and it falls as the lancer slows.
                if (currentPiercingShock->attack)
                    currentPiercingShock->attack->knockbackMultiplierOverride =
                        parent->rigidbody2D->Velocity().Length() * 1.5f;
            }
        }
        // Covers a run stopped at any point. Floor contact may already be back and the needle
        // already gone, in which case CleanUpNeedle returns at once.
        void OnExit() override {
            SkillState::OnExit();
            dash.End();
            parent->ToggleFloorContact(true);
            CleanUpNeedle();
        }

    private:
        struct Run {
            bool dashStarted = false, dashCompleted = false, targetHit = false;
        };

        // The dash covers 40 times 0.15, or 6 units. With the needle held 1.5 units ahead, its
        // reach is about 7.5, a little over the skill's radius of 7.
        static constexpr float dashSpeed = 40, dashDuration = 0.15f, onHitDelay = 0.6f;

        // Measured from the attack box when there is one and from the hurt box otherwise, so the
        // needle has a place either way.
        Vec2 HoldPoint() const {
            return (parent->attack ? parent->attack->Position() : parent->HurtBoxPosition()) + psHoldOffset;
        }
        void HoldNeedle() {
            if (currentPiercingShock) currentPiercingShock->Object().SetPosition(HoldPoint());
        }
        // The handler takes itself off at the first hit, so piercing several targets still leads
        // to a single stream.
        void OnTargetHit(Entity* /*entity*/) {
            run->targetHit = true;
            if (currentPiercingShock && currentPiercingShock->attack)
                currentPiercingShock->attack->entityCollisionEventHandlers.Remove(
                    this, &ThunderLancerPiercingShockState::OnTargetHit);
        }
        // The handler is removed before the reset, so the needle does not keep a callback into
        // this state, and the cleared reference stops the later updates from touching it.
        void CleanUpNeedle() {
            if (!currentPiercingShock) return;
            if (currentPiercingShock->attack)
                currentPiercingShock->attack->entityCollisionEventHandlers.Remove(
                    this, &ThunderLancerPiercingShockState::OnTargetHit);
            currentPiercingShock->Reset();
            currentPiercingShock = nullptr;
        }
        // The stream runs up to 8 units along the aim, with the linecast testing that line against
        // upper walls. Its five hits at intervals of 0.1 seconds fit inside the 0.6-second wait
        // that ExecuteSkill has just begun.
        void CreateLightStream(Vec2 from) {
            const Quat facing = Geometry::GetRotationQuaternion(targetVector);
            if (const auto stream = MakeOwnHazard<LightningStream>(LightningStream::Template(), from, facing)) {
                stream->targetLocation =
                    SpaceQueries::GetLinecastVector(from, from + targetVector * 8, ChaosCollisions::layerUpperWall);
                stream->hitCount = 5;
                stream->hitInterval = 0.1f;
                if (stream->attack) {
                    Arm(stream->attack.Get(), PiercingLevel::stream);
                    stream->attack->knockbackOverwriteVector = targetVector;
                }
            }
            if (const auto strike = MakeOwnHazard<LightningStrike>(LightningStrike::Template(), from, facing)) {
                if (strike->spriteRenderer) strike->spriteRenderer->SetSortingLayer("TargetLineAir");
                // The flash at the lance is removed after the same delay, so it is gone as the
                // skill moves on.
                strike->Object().Destroy(onHitDelay);
            }
        }

        DashOverride dash{*parent, "dashOverride", skillID};
        Fresh<Run> run{*this};
        StateTimer onHitTimer{*this};
        Vec2 psHoldOffset;
        Ref<PiercingShock> currentPiercingShock;
    };

    // It plants its lance, and three bolts crawl along the floor from its point to about its target.
    class ThunderLancerGroundShockState : public State<ThunderLancer, SkillState> {
    public:
        ThunderLancerGroundShockState(std::string stateName, FSM* parentFSM, ThunderLancer* owner,
                                      const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            // The bolts go along the floor to a chosen point, so the skill may be used without a
            // clear line to the target.
            requireLineOfSight = false;
        }

        void OnEnter() override {
            SkillState::OnEnter();
            parent->anim->Play("CrouchLand");
            parent->movement->EndMovement();
            windupTime = StdWindupTime() * 1.25f;
            BeginWindup();
            atkTimer.BeginTicks(strikeCount, 0.175f, windupTime);
            // Only the horizontal offset is mirrored, and each facing other than left uses the
            // right-hand one. It is set anew on each entry because the field keeps its value from
            // the run before.
            lanceOffset.x = parent->facingDirection == FacingDirection::Left ? -0.7f : 0.7f;
            currentPosition = parent->Position();
            const TargetInfo& target = parent->closestTargetInfo();
            // The target's place is fixed here and all the shocks are aimed about it, so a target
            // that keeps moving can leave them behind. With no target, a point 4 units ahead is
            // used.
            targetPosition = target ? target.position : currentPosition + targetVector * 4;
            EmitEffect("LightningField", {5, targetPosition, {.radius = 2}});
            WarnLightning(*this, currentPosition, targetPosition, windupTime);
            Sounds::PlayAudioWithDistance("BallLightningLoop", currentPosition, nullptr, 24, 0.5f);
        }
        // Each tick that comes ready sends one shock, and the passes between do nothing. The end
        // point is shifted by a fresh random offset of at most one unit, so the shocks spread
        // about the target instead of falling on one spot.
        void ExecuteSkill() override {
            switch (atkTimer.Tick()) {
                case StopwatchState::Ready:
                    GroundShock(parent->Position() + lanceOffset, targetPosition + parent->Draws().InsideUnitCircle());
                    CountVolley();
                    break;
                case StopwatchState::Running: break;
                case StopwatchState::Done:
                    DeactivatePowerUpEffect();
                    SkillState::ExecuteSkill();
                    break;
            }
        }

    private:
        static constexpr int strikeCount = 3;

        // Bends the path into a crooked line of three streams, leaning to a side picked at random.
        // From (0, 0) to (10, 0) the distance is 4; leaning up, the middle points are about (3.92,
        // 0.78) and (6.08, -0.78), so the path swings to one side, crosses over and comes back to
        // the end.
        void GroundShock(Vec2 start, Vec2 end) {
            const float strikeDist = (end - start).Length() * 0.4f;
            const Vec2 strikeVector = (end - start).Normalized();
            const Vec2 side = Geometry::GetPerpendicular(strikeVector, parent->Draws().Value() < 0.5f);
            const Vec2 offsetVector = (strikeVector + side * 0.2f).Normalized();
            const Vec2 points[] = {start, start + offsetVector * strikeDist, end - offsetVector * strikeDist, end};
            // Four points give three segments. A stream that could not be made is skipped and the
            // others are still laid.
            for (int i = 0; i + 1 < 4; ++i) {
                if (const auto stream = LightningStream::Create(points[i], points[i + 1], parent->skillCategory,
                                                                skillID, GroundShockLevel::stream, nullptr, 1))
                    KeepMade(stream->Object());
            }
            // A strike marks both ends of the path, but the burst comes only at the far one.
            for (const Vec2 spot : {start, end}) MakeOwnHazard(LightningStrike::Template(), spot);
            ElementalBurst::CreateBurst(LightningBurst::Template(), end, parent->skillCategory, skillID,
                                        GroundShockLevel::burst, 1.5f, false);
        }

        StateTimer atkTimer{*this};
        // The sign of x is replaced in OnEnter, while y stays as given here and sets the start a
        // little below the lancer's position.
        Vec2 lanceOffset{0.7f, -0.25f};
        Vec2 currentPosition, targetPosition;
    };

    void InitFSM() override {
        attackSkillID = "ThunderLancerAttack";
        AddLancerStates();
        AddPitDash(0).castingAnimName = "Dash";
        AddSkill<ThunderLancerThunderJavelinState>("ThunderLancerThunderJavelin",
                                                   {.priority = 9, .maxRadius = 7, .cooldown = 7.75f});
        AddSkill<ThunderLancerPiercingShockState>("ThunderLancerPiercingShock",
                                                  {.difficulty = 1, .priority = 5, .maxRadius = 7, .cooldown = 8});
        // The shock may be used from anywhere within the alert radius, while the other two skills
        // need the target within 7 units.
        AddSkill<ThunderLancerGroundShockState>(
            "ThunderLancerGroundShock", {.difficulty = 2, .priority = 5, .maxRadius = alertRadius, .cooldown = 7.5f});
    }
};

REGISTER_ENEMY(ThunderLancer);
