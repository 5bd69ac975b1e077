#pragma once

#include "core/fsm/state_owned.h"
#include "core/skills/cooldown.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class AudioSource;
class Beam;
class FSM;
class Projectile;
class SceneObject;
class Template;

// The base of the arcana that shoot.
//
//     FireProjectile(Create<Fireball>(parent->AttackOrigin(), inputVector), inputVector);
class Player::ProjectileAttackState : public SkillState {
public:
    ProjectileAttackState(std::string id, FSM* fsm, Player* player);

    static const Template* GetTemplateResource(std::string_view name);

    // At rest, by default at the attack origin.
    virtual Ref<Projectile> CreateProjectile(const Template* source, std::optional<Vec2> position = {},
                                             Quat rotation = {}, SceneObject* parentTrans = nullptr,
                                             bool setAtkInfo = true);
    // A speed or a fly time of 0 leaves the projectile's own.
    virtual void FireProjectile(Projectile* projectile, Vec2 moveVector, bool setKnockbackVector = true,
                                float newMoveSpeed = 0, float newFlyTime = 0, std::string_view audioString = {},
                                bool setAtkInfo = false);
    virtual void SetProjectileAtkInfo(Projectile* projectile);

    // An armed projectile of a class that names its template, turned along a direction.
    template <class Kind>
    Ref<Kind> Create(Vec2 position, Vec2 direction = Vec2::Up) {
        return CreateTurned(Kind::Template(), position, direction).template As<Kind>();
    }

    Ref<Projectile> newProjectile;

private:
    Ref<Projectile> CreateTurned(const Template* source, Vec2 position, Vec2 direction);
};

// Fires one shot for each of its charges, of which it has the row's "spawnCount". None come back meanwhile.
class Player::ProjectileChainAttackState : public ProjectileAttackState {
public:
    ProjectileChainAttackState(std::string id, FSM* fsm, Player* player);

    void OnEnter() override;
    void OnExit() override;
    void HandleHoldButton() override;

    // Holds the refill.
    virtual void UpdateCDCounter();
    // Starts the shots when the clip has got that far, and says whether they have started.
    virtual bool StartAttack();
    virtual void FireChainProjectile() {}

    float shotDelay = 0.125f;
    bool updateInput = true;  // Each shot aims afresh.

    StateTimer shotTimer{*this};
    // Put back as each cast begins: whether the shots have started, and whether the first is still to come.
    struct Volley {
        bool attackStarted = false, firstAnim = true;
    };
    Fresh<Volley> volley{*this};

private:
    void Shoot();
};

// Holds a beam that turns slowly towards the aim, and spends a charge with each of its hits.
class Player::UseBaseBeam : public ProjectileChainAttackState {
public:
    UseBaseBeam(std::string id, FSM* fsm, Player* player);

    void OnEnter() override;
    void FixedUpdate() override;
    void OnExit() override;
    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }
    bool IsReady() override { return SkillState::IsReady() && cooldownRef->chargeCount >= minReadyCount; }
    void HandleHoldButton() override;
    bool StartAttack() override;
    // For an arcana that makes its beams itself.
    bool BaseStartAttack() { return ProjectileChainAttackState::StartAttack(); }

    virtual void UpdateTargetVector();
    virtual void UpdateBeamVector();
    virtual Ref<Beam> CreateBeam(Vec2 givenPosition, Vec2 givenVector, int givenCount);
    virtual void PointBeam(Beam* givenBeam, Vec2 givenPosition, Vec2 givenVector);

    const Template* beamTemplate = nullptr;
    float beamThickness = 1, beamRange = 24;
    float beamOffset = 1;  // From the attack origin.
    float aimSpeed = 1.5f;
    int minReadyCount = 5;

    Ref<Beam> currentBeam;
    Vec2 currentPosition, targetVector;
};

// Holds one projectile behind the caster while the button is down, and throws it on release.
class Player::ProjectileHoldAttackState : public ProjectileAttackState {
public:
    ProjectileHoldAttackState(std::string id, FSM* fsm, Player* player);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    std::string OnEnterAnimStr() override { return parent->ChargeAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->ChargeAnimStr(); }
    void HandleHoldButton() override;
    void ExecuteSkill() override;

    virtual Vec2 HoldPosition() const;
    virtual Ref<Projectile> CreateHoldProjectile();

    const Template* projectileTemplate = nullptr;
    float holdRange = 1;
    std::string fireAudioID;
    bool updateRotation = false;    // It points along the aim while it is held.
    bool recenterOnRelease = true;  // It leaves from the attack origin.

    Ref<Projectile> currentProjectile;
};

// A held projectile that gains a level every `chargeTime`, from `minCharge` to `maxCharge`.
class Player::ProjectileChargeAttackState : public ProjectileHoldAttackState {
public:
    using ProjectileHoldAttackState::ProjectileHoldAttackState;

    void OnEnter() override;
    void OnExit() override;
    void HandleHoldButton() override;
    void ExecuteSkill() override;
    Ref<Projectile> CreateHoldProjectile() override;

    // At full charge the effects go on at the same pace.
    virtual void HandlePostStopwatch();
    virtual void PlayChargeEffects();
    virtual void AddProjectileCharge() {}
    void StopChargeAudio();

    int minCharge = 5, maxCharge = 10;
    float chargeTime = 0.2f;
    bool lowerChargeTimeOnEmpower = true;
    bool useCastBar = true;
    std::string chargeAudioID;
    bool ignoreAudioIsPlaying = false;  // The sound starts over at each level.

    float calcChargeTime = 0;
    bool fullyCharged = false;
    StateTimer chargeTimer{*this}, postTimer{*this};
    Ref<AudioSource> chargeAudioSource;

private:
    void EndCharge();
};
