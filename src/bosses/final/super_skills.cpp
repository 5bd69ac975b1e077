// The super form's skills: fast blows of chaos, six to a cycle, each after a dash through a portal, and a wall of
// erasers to end it.

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/melee/chaos_swings.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "bosses/final/final_boss.h"
#include "core/skills/skill_levels.h"
#include "enemies/enemies.h"

namespace {
// A slash, a spin and a great swing.
SKILL_LEVELS(SuperScytheLevel, slash, spin, swing);
READS_SKILL_LEVELS("FinalBossSuperScythe", SuperScytheLevel);
}  // namespace

// A super skill shows no glow of its own: its aura is the form's.
template <class Base>
class FinalBoss::SuperState : public TimedState<Base> {
public:
    SuperState(std::string stateName, FSM* parentFSM, FinalBoss* owner)
        : TimedState<Base>(std::move(stateName), parentFSM, owner) {
        this->disablePowerUpEffect = true;
    }
};

// -- Scythe: a slash, a spin and a great swing

class FinalBoss::FinalBossSuperScytheState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    static constexpr int maxComboCount = 3;
    static constexpr float comboInterval = 0.15f, lungeSpeed = 25;

    void OnEnter() override {
        BossSkillState::OnEnter();
        WindUpFor(StdWindupTime());
        comboCount = 0;
        animName = "Forehand";
        PlayFacing(animName);
    }
    void WindupUpdate() override {
        if (windupTimer.Share() > 0.25f) PlayFacing(animName);
    }
    void FixedUpdate() override {
        if (currentCS) currentCS->SetPosition(AttackOrigin());
    }
    void ExecuteSkill() override {
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(lungeSpeed);
        CameraController::ShakeCamera(0.3f);
        const bool finalHit = ++comboCount >= maxComboCount;
        PlayFacing(animName, 0.5f);
        animName = animName == "Forehand" ? "Backhand" : "Forehand";
        if (!finalHit) {
            CreateScytheSlash();
            BeginWindup(comboInterval);
            if (comboCount == 2 && currentCS) {
                currentCS->anim->Play("SpinFront", 0);
                currentCS->useAnimTime = false;
            }
            return;
        }
        if (currentCS) {
            currentCS->anim->Play("SwingLarge", 0);
            currentCS->ChangeAttackLevel(SuperScytheLevel::swing);
        }
        BossSkillState::ExecuteSkill();
    }
    void OnExit() override {
        BossSkillState::OnExit();
        ResetScythe();
    }

    int comboCount = 0;
    Ref<ChaosScytheObject> currentCS;

private:
    void CreateScytheSlash() {
        ResetScythe();
        currentCS = ChaosInst<ChaosScytheObject>(ChaosScytheObject::Template(), AttackOrigin(),
                                                 Globals::GetRotationQuaternion(targetVector));
        if (!currentCS) return;
        currentCS->Object().SetParent(parent->attackOriginTrans);
        Arm(currentCS->attack, comboCount == 1 ? SuperScytheLevel::slash : SuperScytheLevel::spin);
        currentCS->attack->knockbackOverwriteVector = targetVector;
        currentCS->attackVec = targetVector;
        if (currentCS->negateScript) {
            currentCS->negateScript->SetEnabled(true);
            currentCS->negateScript->skillCategory = parent->skillCategory;
        }
        CountVolley();
    }

    // The scythe it held flies free a moment and fades in a ring of chaos.
    void ResetScythe() {
        const Ref<ChaosScytheObject> held = std::exchange(currentCS, nullptr);
        if (!held) return;
        if (parent->bossObjects) held->Object().SetParent(parent->bossObjects);
        held->useLifeTime = true;
        held->lifeStopwatchID = VodezUzavaduzu::Begin(0.5f);
        held->EmitRing();
        SoundManager::PlayAudioWithDistance("ChaosLightningCrackle", held->Position());
        held->EndAttack();
    }

    std::string animName = "Forehand";
};

// -- Lunge: twice in a row, behind a lunge of chaos

class FinalBoss::FinalBossSuperLungeState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    static constexpr float dashSpeed = 50, dashDuration = 0.15f, endSpeed = 8;

    void OnEnter() override {
        isSecondLunge = fsm->PreviousStateName() == name;
        BossSkillState::OnEnter();
        WindUpFor((isSecondLunge ? 0.3f : 1.0f) * StdWindupTime());
        exitTime = 0.75f * StdExitTime();
        SetDashStats(dashSpeed, dashDuration);
        BeginDash(targetVector);
        parent->ToggleEnemyFloorContact(false);
        run->dashDelayed = run->dashCompleted = run->lungeCreated = false;
        holdOffset = 0.75f * targetVector;
        ChaoticBurst::CreateBurst(AttackOrigin(), "", "", 1, 2);
        CameraController::ShakeCamera(0.25f);
        PlayFacing("Forehand");
    }
    void Update() override {
        if (run->dashDelayed && !std::exchange(run->lungeCreated, true)) CreateChaosLunge();
        BossSkillState::Update();
    }
    void FixedUpdate() override {
        if (run->dashCompleted) return;
        if (!run->dashDelayed) {
            run->dashDelayed = windupTimer.Done();
            return;
        }
        if (!parent->movement->DashToTarget()) return;
        run->dashCompleted = true;
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorContact(true);
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(endSpeed);
    }
    // The wind-up is the wait before the dash; the skill is done once that has ended.
    void ExecuteSkill() override {
        if (run->dashCompleted) BossSkillState::ExecuteSkill();
    }
    void OnExit() override {
        BossSkillState::OnExit();
        parent->ToggleEnemyFloorContact(true);
    }
    void ExitTransition() override {
        if (!isSecondLunge) return fsm->ChangeState(name, true);
        BossSkillState::ExitTransition();
    }

    bool isSecondLunge = false;

private:
    void CreateChaosLunge() {
        // A ChaosLunge held before it through the dash, at the attack origin plus `holdOffset`, that flies on at 8.
        NotBuiltYet("ChaosLunge");
        CountVolley();
    }

    Vec2 holdOffset;
    struct Run {
        bool dashDelayed = false, dashCompleted = false, lungeCreated = false;
    };
    Fresh<Run> run{*this};
};

// -- Coil: a mortal coil that seizes its target

class FinalBoss::FinalBossSuperCoilState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    Vec2 UpdateTargetVector(bool, bool) override { return targetVector = parent->GetTrackingVector(3); }
    void OnEnter() override {
        BossSkillState::OnEnter();
        PlayFacing("Forehand");
        WindUpFor(0.75f * StdWindupTime());
        coilCreated = targetHit = false;
    }
    void ExecuteSkill() override {
        if (!std::exchange(coilCreated, true)) {
            PlayFacing("Forehand", 0.35f);
            // A MortalCoil from the attack origin along the aim, reaching 14, that seizes whom it strikes.
            NotBuiltYet("MortalCoil");
            CountVolley();
            return;
        }
        PlayFacing("Backhand", 0.5f);
        exitTime = (targetHit ? 2 : 1) * StdExitTime();
        BossSkillState::ExecuteSkill();
    }

private:
    bool coilCreated = false, targetHit = false;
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
        CreateChaosBeamOrb();
    }
    void ExecuteSkill() override {
        BossSkillState::ExecuteSkill();
        UpdateTargetVector(true, false);
        CreateChaosBeamOrb();
        PlayFacing("Backhand");
    }

private:
    void CreateChaosBeamOrb() {
        // A ChaosBeamOrb before it along the aim, its line shown, reaching 30.
        NotBuiltYet("ChaosBeamOrb");
        CountVolley();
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
        for (const int p : {-1, 0, 1}) CreateChaosSword(position, Globals::GetRotatedCircleVector(32, p, targetVector));
        CountVolley();
        SoundManager::PlayWithDistAndSPR("ChaosWarble", position, 1.1f);
        SoundManager::PlayWithDistAndSPR("QuickSwing", position, 1);
    }

private:
    void CreateChaosSword(Vec2 /*position*/, Vec2 /*direction*/) {
        // A ChaosSwordProjectile from there along the direction, bursting after 1 s.
        NotBuiltYet("ChaosSwordProjectile");
    }
};

// -- Cluster: a cluster of chaos thrown ahead of where its target runs

class FinalBoss::FinalBossSuperClusterState : public SuperState<BossSkillState> {
public:
    using SuperState::SuperState;

    void OnEnter() override {
        BossSkillState::OnEnter();
        parent->movement->EndMovement();
        WindUpFor(StdWindupTime());
        PlayFacing("Forehand", 0.4f);
        CameraController::ShakeCamera(0.75f);
        const TargetInfo& target = parent->closestTargetInfo();
        throwPos = parent->Position();
        if (target.gameObject && target.entity) {
            Vec2 run;
            if (target.entity->rigidbody2D && target.entity->rigidbody2D->Velocity().Length() > 0.00001f)
                run = target.entity->rigidbody2D->Velocity().Normalized();
            throwPos = target.gameObject->Position() + 4 * targetVector + 4 * run;
        }
        // A ChaosCluster from before its hand, thrown at `throwPos` in 0.125 s.
        NotBuiltYet("ChaosCluster");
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
        if (isUltimate) {
            const Vec2 across = 1.25f * Globals::GetPerpendicular(targetVector, true);
            for (int i = 1; i <= 3; ++i) {
                CreateChaosEraser(spawnPos + static_cast<float>(i) * across);
                CreateChaosEraser(spawnPos - static_cast<float>(i) * across);
            }
        }
        CountVolley();
    }
    void ExitTransition() override {
        BossUltimateState::ExitTransition();
        parent->SetInvulnerable(false);
    }

private:
    void CreateChaosEraser(Vec2 /*position*/) {
        // A ChaosEraser there, flying along the aim.
        NotBuiltYet("ChaosEraser");
    }
};

void FinalBoss::AddSuperSkills() {
    superPatternList = {
        AddState<FinalBossSuperScytheState>("FinalBossSuperScythe"),
        AddState<FinalBossSuperLungeState>("FinalBossSuperLunge"),
        AddState<FinalBossSuperCoilState>("FinalBossSuperCoil"),
        AddState<FinalBossSuperBeamState>("FinalBossSuperBeam"),
        AddState<FinalBossSuperSpearState>("FinalBossSuperSpear"),
        AddState<FinalBossSuperClusterState>("FinalBossSuperCluster"),
    };
    superEraserState = AddState<FinalBossSuperEraserState>("FinalBossSuperEraser");
}
