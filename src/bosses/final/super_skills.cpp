// The super form's skills: fast blows of chaos, six to a cycle, each after a dash through a portal, and a wall of
// erasers to end it.

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/chaos/chaos_beam.h"
#include "areaeffects/chaos/mortal_coil.h"
#include "attacks/melee/chaos_swings.h"
#include "attacks/projectiles/chaos/chaos_eraser.h"
#include "attacks/projectiles/chaos/chaos_lunge.h"
#include "attacks/projectiles/chaos/chaos_sword.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/thrown/chaos_cluster.h"
#include "bosses/boss_skill.h"
#include "bosses/final/final_boss.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

namespace {
// A slash, a spin and a great swing.
SKILL_LEVELS(SuperScytheLevel, slash, spin, swing);
// The string is the name AddSuperSkills registers the scythe's state under, so the two have to
// change together.
READS_SKILL_LEVELS("FinalBossSuperScythe", SuperScytheLevel);
}  // namespace

// A super skill shows no glow of its own: its aura is the form's.
template <class Base>
class FinalBoss::SuperState : public TimedState<Base> {
public:
    // Passes its arguments on to TimedState, whose wind-up and exit times quicken with the boss's
    // health, so the multipliers the skills below put on StdWindupTime and StdExitTime scale with
    // the fight.
    SuperState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : TimedState<Base>(std::move(stateName), parentFSM, owner) {
        // The base class depends on the template parameter, so the field can be named only through
        // this.
        this->disablePowerUpEffect = true;
    }
};

// -- Scythe: a slash, a spin and a great swing

class FinalBoss::FinalBossSuperScytheState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    // Counts the calls to ExecuteSkill, not the scythes: the third blow reuses the scythe of the
    // second.
    static constexpr int maxComboCount = 3;
    static constexpr float comboInterval = 0.15f, lungeSpeed = 25;

    void OnEnter() override {
        BossSkillState::OnEnter();
        WindUpFor(StdWindupTime());
        PlayFacing(run->animName);
    }
    void WindupUpdate() override {
        // Past the first quarter of a wind-up the body takes the pose of the coming blow. Between
        // blows that leaves 0.25 * 0.15 = 0.0375 seconds for the swing just made to show. OnEnter
        // has already set the pose for the first.
        if (windupTimer.Share() > 0.25f) PlayFacing(run->animName);
    }
    // The held scythe is put back on the attack origin at each physics step while the body lunges.
    // A released one has left the field, so it is no longer pulled along.
    void FixedUpdate() override {
        if (currentChaosScytheObject) currentChaosScytheObject->SetPosition(AttackOrigin());
    }
    // Runs three times in a full combo, since only the third call reaches the base's ExecuteSkill.
    // Call 1 makes a scythe at the slash level, call 2 lets that one go and makes one that spins,
    // and call 3 turns the held one into the great swing. The body meanwhile plays Forehand,
    // Backhand, Forehand.
    void ExecuteSkill() override {
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(lungeSpeed);
        ShakeCamera(0.3f);
        // Incremented before the test, so comboCount reads 1, 2 and 3 during the three calls.
        // CreateScytheSlash chooses its level by that value.
        const bool finalHit = ++run->comboCount >= maxComboCount;
        PlayFacing(run->animName, 0.5f);
        run->animName = run->animName == "Forehand" ? "Backhand" : "Forehand";
        if (!finalHit) {
            CreateScytheSlash();
            // A new short wind-up brings ExecuteSkill round again, so the first and last blows are
            // about 2 * 0.15 = 0.3 seconds apart.
            BeginWindup(comboInterval);
            if (run->comboCount == 2 && currentChaosScytheObject) {
                currentChaosScytheObject->anim->Play("SpinFront", 0);
                currentChaosScytheObject->useAnimTime = false;
            }
            return;
        }
        if (currentChaosScytheObject) {
            currentChaosScytheObject->anim->Play("SwingLarge", 0);
            // The scythe is the one made for the spin, so its attack has to be moved on to the
            // swing's level.
            currentChaosScytheObject->ChangeAttackLevel(SuperScytheLevel::swing);
        }
        // The base learns of the execution only at the last blow; telling it sooner would end the
        // wind-ups that drive the combo.
        BossSkillState::ExecuteSkill();
    }
    // Also covers a combo broken off midway: a scythe still held is let go instead of staying
    // fixed to the attack origin.
    void OnExit() override {
        BossSkillState::OnExit();
        ResetScythe();
    }

    // Kept outside Run because it has to be released through ResetScythe, not merely forgotten
    // when a new run begins.
    Ref<ChaosScytheObject> currentChaosScytheObject;

private:
    // Lets go of the former scythe before making the next, so no more than one is held. It is
    // reached with comboCount at 1 or 2.
    void CreateScytheSlash() {
        ResetScythe();
        currentChaosScytheObject = MakeOwnHazard<ChaosScytheObject>(ChaosScytheObject::Template(), AttackOrigin(),
                                                                    Geometry::GetRotationQuaternion(targetVector));
        if (!currentChaosScytheObject) return;
        currentChaosScytheObject->Object().SetParent(parent->attackOriginTrans);
        Arm(currentChaosScytheObject->attack, run->comboCount == 1 ? SuperScytheLevel::slash : SuperScytheLevel::spin);
        currentChaosScytheObject->attack->knockbackOverwriteVector = targetVector;
        currentChaosScytheObject->attackVec = targetVector;
        if (currentChaosScytheObject->negateScript) {
            currentChaosScytheObject->negateScript->SetEnabled(true);
            currentChaosScytheObject->negateScript->skillCategory = parent->skillCategory;
        }
        CountVolley();
    }

    // The scythe it held flies free a moment and fades in a ring of chaos.
    void ResetScythe() {
        // The field is emptied first, so FixedUpdate stops moving the scythe and a second call
        // finds nothing to do.
        const Ref<ChaosScytheObject> held = std::exchange(currentChaosScytheObject, nullptr);
        if (!held) return;
        // Taken off the attack origin, or it would go on following the boss while it fades.
        if (parent->bossObjects) held->Object().SetParent(parent->bossObjects);
        held->useLifeTime = true;
        held->lifeStopwatchID = TimerService::Begin(0.5f);
        held->EmitRing();
        Sounds::PlayAudioWithDistance("ChaosLightningCrackle", held->Position());
        held->EndAttack();
    }

    // What each run of it begins without.
    struct Run {
        int comboCount = 0;
        std::string animName = "Forehand";  // The next slash's.
    };
    // Starting afresh matters after an interrupted combo: a leftover count of 1 would make the
    // next cast open with the spin.
    Fresh<Run> run{*this};
};

// -- Lunge: twice in a row, behind a lunge of chaos

class FinalBoss::FinalBossSuperLungeState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    // At these figures the dash covers about 50 * 0.15 = 7.5 units.
    static constexpr float dashSpeed = 50, dashDuration = 0.15f, endSpeed = 8;

    // Prepares the dash at once, but the body does not dash until FixedUpdate finds the wind-up
    // done.
    void OnEnter() override {
        // Coming from another state gives false; coming from this same state, as ExitTransition
        // arranges, gives true and marks the second lunge.
        isSecondLunge = fsm->PreviousStateName() == name;
        BossSkillState::OnEnter();
        WindUpFor((isSecondLunge ? 0.3f : 1.0f) * StdWindupTime());
        exitTime = 0.75f * StdExitTime();
        SetDashStats(dashSpeed, dashDuration);
        BeginDash(targetVector);
        // Off for the dash. FixedUpdate turns it on again when the dash ends, and OnExit does so
        // too in case the dash is cut short.
        parent->ToggleEnemyFloorContact(false);
        holdOffset = 0.75f * targetVector;
        ChaoticBurst::CreateBurst(AttackOrigin(), "", "", 1, 2);
        ShakeCamera(0.25f);
        PlayFacing("Forehand");
    }
    void Update() override {
        // FixedUpdate raises dashDelayed and the next Update makes the lunge; the exchange keeps
        // that to once a run.
        if (run->dashDelayed && !std::exchange(run->lungeCreated, true)) CreateChaosLunge();
        BossSkillState::Update();
    }
    // Goes through three phases: waiting for the wind-up, dashing with the lunge held ahead, and
    // done. The step that finds the wind-up over only raises dashDelayed, so the movement starts
    // on the step after.
    void FixedUpdate() override {
        if (run->dashCompleted) return;
        if (!run->dashDelayed) {
            run->dashDelayed = windupTimer.Done();
            return;
        }
        // False while the dash is under way, so what follows this block runs once, on the step
        // that ends it.
        if (!parent->movement->DashToTarget()) {
            if (run->currentChaosLunge) run->currentChaosLunge->SetPosition(AttackOrigin() + holdOffset);
            return;
        }
        run->dashCompleted = true;
        if (run->currentChaosLunge) {
            // The lunge leaves at endSpeed along the aim, and below the body drifts on at the same
            // speed.
            if (run->currentChaosLunge->rigidbody2D)
                run->currentChaosLunge->rigidbody2D->SetVelocity(endSpeed * targetVector);
            run->currentChaosLunge->StopMove();
        }
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorContact(true);
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(endSpeed);
    }
    // The wind-up is the wait before the dash; the skill is done once that has ended.
    void ExecuteSkill() override {
        // The call comes again until the base's ExecuteSkill is reached, so ignoring it here
        // simply waits for FixedUpdate to finish the dash.
        if (run->dashCompleted) BossSkillState::ExecuteSkill();
    }
    void OnExit() override {
        BossSkillState::OnExit();
        parent->ToggleEnemyFloorContact(true);
    }
    void ExitTransition() override {
        // Entering the same state again makes PreviousStateName its own name, so the next OnEnter
        // sets isSecondLunge. The second time through, the base chooses what follows, which stops
        // the chain at two.
        if (!isSecondLunge) return fsm->ChangeState(name, true);
        BossSkillState::ExitTransition();
    }

    // Needs no place in Run: OnEnter sets it on each entry, and ExitTransition reads it at the
    // end.
    bool isSecondLunge = false;

private:
    // Held before it through the dash; it flies on at the dash's end.
    void CreateChaosLunge() {
        run->currentChaosLunge = MakeOwnHazard<ChaosLunge>(ChaosLunge::Template(), AttackOrigin() + holdOffset);
        // Counted even when no lunge could be made. The dash then goes on alone, since FixedUpdate
        // tests the lunge before using it.
        CountVolley();
        if (!run->currentChaosLunge) return;
        run->currentChaosLunge->parentObject = parent->Object();
        run->currentChaosLunge->parentEntity = parent;
        run->currentChaosLunge->SetVars(parent->skillCategory, skillID, 1, false, targetVector);
        // The same length as the dash, so the lunge's own movement lasts as long as the body
        // carries it.
        run->currentChaosLunge->SetMoveTime(dashDuration);
        run->currentChaosLunge->ignoreProjectileCollisions = run->currentChaosLunge->alwaysWinCollision = true;
        run->currentChaosLunge->ignoreReflect = run->currentChaosLunge->ignoreNegate = true;
        run->currentChaosLunge->Object().SetLocalScale(run->currentChaosLunge->Object().LocalScale() * 1.25f);
    }

    Vec2 holdOffset;
    struct Run {
        Ref<ChaosLunge> currentChaosLunge;
        bool dashDelayed = false, dashCompleted = false, lungeCreated = false;
    };
    Fresh<Run> run{*this};
};

// -- Coil: a mortal coil that seizes its target

class FinalBoss::FinalBossSuperCoilState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    // Leads a running target by up to 3, whatever the arguments say; without a target the vector
    // is zero.
    Vec2 UpdateTargetVector(bool, bool) override { return targetVector = parent->GetTrackingVector(3); }
    void OnEnter() override {
        BossSkillState::OnEnter();
        PlayFacing("Forehand");
        WindUpFor(0.75f * StdWindupTime());
    }
    // Called again and again until it reaches the base's ExecuteSkill. The first call throws the
    // coil, later ones wait for it to complete, and the last sets the exit time and finishes.
    void ExecuteSkill() override {
        if (!std::exchange(run->coilCreated, true)) {
            PlayFacing("Forehand", 0.35f);
            const Vec2 from = AttackOrigin() + 0.5f * targetVector;
            run->currentMortalCoil = MakeOwnHazard<MortalCoil>(MortalCoil::Template(), from);
            if (run->currentMortalCoil) {
                run->currentMortalCoil->Initialize(from.x, from.y, 0, targetVector.x, targetVector.y,
                                                   parent->skillCategory, skillID, false, parent->attackOriginTrans,
                                                   14);
                run->currentMortalCoil->delayStopwatchTime = 0.1f;
                if (run->currentMortalCoil->attackBox) {
                    // Removing before adding leaves the handler registered once.
                    run->currentMortalCoil->attackBox->entityCollisionEventHandlers.Remove(
                        this, &FinalBossSuperCoilState::TargetHit);
                    run->currentMortalCoil->attackBox->entityCollisionEventHandlers.Add(
                        this, &FinalBossSuperCoilState::TargetHit);
                }
            }
            CountVolley();
            return;
        }
        // If no coil could be made the reference is empty, so the skill goes on to its end instead
        // of waiting.
        if (run->currentMortalCoil && !run->currentMortalCoil->attackComplete) return;
        PlayFacing("Backhand", 0.5f);
        // A hit doubles the exit: with a standard time of 0.4 seconds it would last 0.8, and after
        // a miss 0.4.
        exitTime = (run->targetHit ? 2 : 1) * StdExitTime();
        if (const Ref<MortalCoil> coil = std::exchange(run->currentMortalCoil, nullptr)) {
            if (coil->attackBox)
                coil->attackBox->entityCollisionEventHandlers.Remove(this, &FinalBossSuperCoilState::TargetHit);
            // Only a miss is ended from here; a coil that struck is left to its own course.
            if (!run->targetHit) coil->ProjectileReturned();
        }
        BossSkillState::ExecuteSkill();
    }

private:
    // Unhooks itself at the first hit, since one is enough to settle the exit time.
    void TargetHit(Entity* /*entity*/) {
        run->targetHit = true;
        if (run->currentMortalCoil && run->currentMortalCoil->attackBox)
            run->currentMortalCoil->attackBox->entityCollisionEventHandlers.Remove(this,
                                                                                   &FinalBossSuperCoilState::TargetHit);
    }

    // What each run of it begins without.
    struct Run {
        bool coilCreated = false;
        bool targetHit = false;
        Ref<MortalCoil> currentMortalCoil;
    };
    Fresh<Run> run{*this};
};

// -- Beam: two aimed beams of chaos while it backs off

class FinalBoss::FinalBossSuperBeamState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    Vec2 UpdateTargetVector(bool, bool) override { return targetVector = parent->GetTrackingVector(3); }
    void OnEnter() override {
        BossSkillState::OnEnter();
        parent->movement->moveVector = -targetVector;
        parent->movement->MoveToMoveVector(12);
        PlayFacing("Forehand");
        WindUpFor(1.5f * StdWindupTime());
        exitTime = 2 * StdExitTime();
        // The first orb starts together with the wind-up, the second when it ends.
        CreateChaosBeamOrb();
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        // An orb takes its direction from targetVector as it is made, so the aim is refreshed
        // first; otherwise the second beam could follow an old one.
        UpdateTargetVector(true, false);
        CreateChaosBeamOrb();
        PlayFacing("Backhand");
    }

private:
    // Before it along the aim, its line of aim shown, reaching across the arena.
    void CreateChaosBeamOrb() {
        const auto orb = MakeOwnHazard<ChaosBeamOrb>(ChaosBeamOrb::Template(), AttackOrigin() + targetVector);
        CountVolley();
        if (!orb) return;
        orb->hideTargetLine = false;
        orb->targetTime = 0.3125f;
        orb->SetSkillInfo(parent->skillCategory, skillID, 1, false);
        // Six hits 0.08 seconds apart need at most 0.48 seconds, which fits into the
        // attackDuration of 0.5.
        orb->maxHitCount = 6;
        orb->attackDuration = 0.5f;
        orb->hitInterval = 0.08f;
        orb->targetVector = targetVector;
        orb->beamRange = 30;
    }
};

// -- Spear: a fan of three swords of chaos

class FinalBoss::FinalBossSuperSpearState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    Vec2 UpdateTargetVector(bool, bool) override { return targetVector = parent->GetTrackingVector(2); }
    void OnEnter() override {
        BossSkillState::OnEnter();
        PlayFacing("Backhand");
        WindUpFor(StdWindupTime());
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        PlayFacing("Backhand", 0.5f);
        const Vec2 position = AttackOrigin();
        // Index 0 keeps the aim itself, while -1 and 1 turn it by the same step to either side.
        for (const int p : {-1, 0, 1})
            CreateChaosSword(position, Geometry::GetRotatedCircleVector(32, p, targetVector));
        // The three swords count as a single volley.
        CountVolley();
        Sounds::PlayAt("ChaosWarble", position, 1.1f);
        Sounds::PlayAt("QuickSwing", position, 1);
    }

private:
    // It sticks in what it strikes and bursts into a sword from the floor a second later.
    void CreateChaosSword(Vec2 position, Vec2 direction) {
        const auto sword =
            MakeOwnShot(ChaosSwordProjectile::Template(), position + direction, direction).As<ChaosSwordProjectile>();
        if (!sword) return;
        sword->moveVector = direction;
        sword->attackBox->knockbackOverwriteVector = direction;
        sword->detonateDelay = 1;
        if (sword->attackBox->atkInfo) AttackInfo::SetHurtTargets(*sword->attackBox->atkInfo->targetNames);
        // Shown last, once its direction, knockback and delay are in place.
        sword->Show();
    }
};

// -- Cluster: a cluster of chaos thrown ahead of where its target runs

class FinalBoss::FinalBossSuperClusterState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    // The throw happens here on entry, with no ExecuteSkill of its own, so the wind-up is time
    // that passes after the cluster has left the hand.
    void OnEnter() override {
        BossSkillState::OnEnter();
        parent->movement->EndMovement();
        WindUpFor(StdWindupTime());
        PlayFacing("Forehand", 0.4f);
        ShakeCamera(0.75f);
        const TargetInfo& target = parent->closestTargetInfo();
        // Stands when there is no target: the cluster is then thrown at the boss's own position.
        throwPos = parent->Position();
        if (target.gameObject && target.entity) {
            Vec2 run;
            // The threshold keeps the near-zero velocity of a standing target from being
            // normalized.
            if (target.entity->rigidbody2D && target.entity->rigidbody2D->Velocity().Length() > 0.00001f)
                run = target.entity->rigidbody2D->Velocity().Normalized();
            // With the target at (10, 0), the aim (1, 0) and a run along (0, 1), this gives (14,
            // 4); if the target stands still, (14, 0).
            throwPos = target.gameObject->Position() + 4 * targetVector + 4 * run;
        }
        const auto cluster =
            MakeOwnHazard<ChaosCluster>(ChaosCluster::Template(), AttackOrigin() + 0.5f * targetVector);
        if (cluster) {
            cluster->SetSkillInfo(parent->skillCategory, skillID, 1, false);
            cluster->baseFlightTime = 0.125f;
            cluster->ThrowToTargetVector(throwPos);
        }
        CountVolley();
    }

private:
    Vec2 throwPos;
};

// -- Eraser: the finisher, a wall of seven erasers across its aim; it cannot be hurt from wind-up to exit

class FinalBoss::FinalBossSuperEraserState : public SuperState<BossUltimateState> {
public:
    using SuperState::SuperState;

    float UltCDTime() const override { return 15; }
    Vec2 UpdateTargetVector(bool, bool) override { return targetVector = parent->GetTrackingVector(2); }
    void OnEnter() override {
        BossUltimateState::OnEnter();
        PlayFacing("Forehand");
        WindUpFor(StdWindupTime());
        parent->SetInvulnerable(true);
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        parent->movement->moveVector = -targetVector;
        parent->movement->MoveToMoveVector(20);
        const Vec2 spawnPos = AttackOrigin() + 0.5f * targetVector;
        CreateChaosEraser(spawnPos);
        // As an ultimate the wall has 1 + 2 * 3 = 7 erasers; otherwise the middle one flies alone.
        if (isUltimate) {
            // The pairs stand 1.25, 2.5 and 3.75 to either side, so the outermost centres are 7.5
            // apart. All share one direction, so the wall keeps that width as it flies.
            const Vec2 across = 1.25f * Geometry::GetPerpendicular(targetVector, true);
            for (int i = 1; i <= 3; ++i) {
                CreateChaosEraser(spawnPos + static_cast<float>(i) * across);
                CreateChaosEraser(spawnPos - static_cast<float>(i) * across);
            }
        }
        CountVolley();
    }
    void ExitTransition() override {
        BossUltimateState::ExitTransition();
        // Answers the call in OnEnter; without it the boss would stay invulnerable into the next
        // cycle.
        parent->SetInvulnerable(false);
    }

private:
    // A rift that catches and erases what it meets, flying along the aim.
    void CreateChaosEraser(Vec2 position) {
        const auto rift = MakeOwnShot(ChaosEraser::Template(), position, targetVector).As<ChaosEraser>();
        if (!rift) return;
        Arm(rift->attackBox);
        if (rift->attackBox) rift->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1, isUltimate);
        rift->moveVector = targetVector;
        rift->useAltStart = rift->useDmgOverride = true;
        rift->Show();
    }
};

void FinalBoss::AddSuperSkills() {
    // A braced list is evaluated left to right, so the states are added in the order written,
    // which has to match the order of their ids in the skill tables.
    superPatternList = {
        AddState<FinalBossSuperScytheState>("FinalBossSuperScythe"),
        AddState<FinalBossSuperLungeState>("FinalBossSuperLunge"),
        AddState<FinalBossSuperCoilState>("FinalBossSuperCoil"),
        AddState<FinalBossSuperBeamState>("FinalBossSuperBeam"),
        AddState<FinalBossSuperSpearState>("FinalBossSuperSpear"),
        AddState<FinalBossSuperClusterState>("FinalBossSuperCluster"),
    };
    // Held apart from the list above, because it closes a cycle instead of taking a turn in it.
    superEraserState = AddState<FinalBossSuperEraserState>("FinalBossSuperEraser");
}
