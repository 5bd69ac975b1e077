#pragma once

#include "core/fsm/state.h"
#include "enemies/enemy.h"
#include "enemies/skills/drawn_shot_state.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct Color;
class FSM;
class Projectile;
class SceneObject;
struct SkillRules;
class TargetLine;
class Template;

// The marksman: it draws along an aim line, locks it and shoots. At higher difficulties it backs off and shoots twice.
class Archer : public Enemy, public Bowman {
public:
    class ArcherAttackSkillState;
    class NeutralArcherAttackState;
    class NeutralArcherDoubleState;

    void Start() override;
    void InitComponents() override;
    using Enemy::InitElement;
    void InitElement() override;
    void AimBow(Vec2& aim) override;

    Ref<SceneObject> bowArm;  // Turns with the aim.
    Ref<SceneObject> arrowSpawn;
    Ref<TargetLine> targetLine;
    Ref<NeutralArcherDoubleState> doubleState;
    std::string doubleSkillID = "NeutralArcherDouble";

protected:
    void InitFSM() override;
    void InitAudio() override;
    // "Dash", away from a target that has come close, from the difficulty given.
    DashState& AddRetreatDash(float cooldown = 4, int difficulty = 1);
};

// One aimed shot: the line fades in and flashes during the draw, and then holds still for a moment before the
// release. A kind sets the arrow's template in SetVars and its flight in SetReleaseVars.
class Archer::ArcherAttackSkillState : public State<Archer, DrawnShotState> {
public:
    ArcherAttackSkillState(std::string stateName, FSM* parentFSM, Archer* owner, const SkillRules& rules);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    virtual Vec2 AimTowardsTarget(bool updateAimVector = true, bool updateTargetLine = true);
    // Shows the line as it is that far, from 0 to 1, through a phase.
    virtual void FlashTargetLine(float givenValue);
    // The arrow, harmless until it is released.
    virtual Ref<Projectile> CreateProjectile();
    virtual void HoldProjectile();
    virtual void ReleaseProjectile();
    virtual void SetReleaseVars() {}

    const Template* projectileTemplate = nullptr;
    std::string shootAudioID;
    float attackRangeModifier = 2;  // On the attack radius, for replacing a lost target.
    float targetLineRange;

protected:
    void NockShot() override { CreateProjectile(); }
    void HoldShot() override { HoldProjectile(); }
    void LooseShot() override { ReleaseProjectile(); }
    void ShowLine(Color color);

private:
    void DrawBow();
};

class Archer::NeutralArcherAttackState : public ArcherAttackSkillState {
public:
    using ArcherAttackSkillState::ArcherAttackSkillState;

    void SetVars() override;
    void SetReleaseVars() override;
    void OnEnter() override;
    void ExitTransition() override;

    bool useDouble = false;
};

// The quick second shot. It has no draw, and its line flashes from the start.
class Archer::NeutralArcherDoubleState : public ArcherAttackSkillState {
public:
    using ArcherAttackSkillState::ArcherAttackSkillState;

    void SetVars() override;
    void SetReleaseVars() override;
    void OnEnter() override;
    Ref<Projectile> CreateProjectile() override;
    void HoldProjectile() override;
};
