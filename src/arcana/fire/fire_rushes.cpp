// The fire arcana that rush along the aim and strike on the way.

#include "arcana/bases/projectile_states.h"
#include "arcana/fire/rush_trail.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/fire/fire_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/fire/blazing_combo_projectile.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// A rush behind a ball that sweeps enemies along, and then a flurry of point-blank throws.
class UseBlazingCombo : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseBlazingCombo";
    SKILL_LEVELS(Level, ball, burst, lastBurst);

    UseBlazingCombo(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        isMovementSkill = true;
        SetAnimTimes(0.1f, 0.2f, 0.25f, 0.7f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    // Takes one step per call until it reaches the base ExecuteSkill. The rush lasts 0.08 with the
    // ball in hand, then the throws follow, each with a wait behind it: about 0.08 + 4 * 0.15 =
    // 0.68 for a plain cast, and 0.08 + 5 * 0.1 = 0.58 when empowered. A dash can break in here
    // from the first throw on, but not during the rush.
    void ExecuteSkill() override {
        if (!std::exchange(run->delayStarted, true)) Rush();
        if (delayStopwatch.IsRunning()) {
            if (run->comboCounter == 0) return PlayAnim(parent->ForehandAnimStr(), animExecTime);
            CancelToDash();
        } else if (run->comboCounter < ComboCountMax()) {
            run->comboCounter == 0 ? ThrowFirst() : ThrowNext();
            delayStopwatch.SetDelay(IsEmpowered() ? 0.1f : 0.15f, false, true);
        } else {
            PlayAnim(parent->LastHandAnimStr(), 0.3f);
            SkillState::ExecuteSkill();
        }
    }

    void FixedUpdate() override {
        // The ball in hand is carried along with the player; once ThrowCombo has let go of the
        // reference, it is no longer held back here.
        if (currentBlazingComboProjectile) currentBlazingComboProjectile->SetPosition(HoldPosition());
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorCollisions(true);
        // A ball still in hand goes with the state, while those already thrown are no longer
        // referenced and are left to fly.
        if (const auto held = std::exchange(currentBlazingComboProjectile, nullptr)) held->ResetProjectile();
    }

private:
    int ComboCountMax() const { return IsEmpowered() ? 5 : 4; }
    Vec2 HoldPosition() const { return parent->AttackOrigin() - inputVector * 0.25f; }

    void Rush() {
        delayStopwatch.SetDelay(0.08f, false, true);
        parent->ToggleEnemyFloorCollisions(false);
        Surge(inputVector, 60);
        CreateCombo(true);
    }

    void ThrowFirst() {
        ThrowCombo(false);
        Surge(inputVector, 10);
        run->comboCounter = 1;
        PlayAnim(parent->LastHandAnimStr(), 0.3f);
    }

    void ThrowNext() {
        PlayAnim(parent->NextHandAnimStr(), 0.3f);
        CreateCombo(false);
        ThrowCombo(++run->comboCounter == ComboCountMax());
    }

    void CreateCombo(bool primary) {
        currentBlazingComboProjectile = Create<BlazingComboProjectile>(HoldPosition(), inputVector);
        currentBlazingComboProjectile->targetVector = inputVector;
        currentBlazingComboProjectile->grabTargets = primary;
        // While it is pushed ahead, the rush ball hits at the burst level; ThrowCombo arms it
        // again at the ball level when it leaves the hand. Later balls have their trail stopped
        // and get no handler, as there is no rush left for them to end.
        Arm(currentBlazingComboProjectile->attackBox, primary ? Level::burst : Level::ball);
        if (!primary) return currentBlazingComboProjectile->trail->Stop();
        currentBlazingComboProjectile->attackBox->entityCollisionEventHandlers.Add(this, &UseBlazingCombo::OnTargetHit);
    }

    void ThrowCombo(bool final) {
        const auto ball = std::exchange(currentBlazingComboProjectile, nullptr);
        if (!ball) return;
        Arm(ball->attackBox, Level::ball);
        ball->attackBox->entityCollisionEventHandlers.Remove(this, &UseBlazingCombo::OnTargetHit);
        ball->SetBurstInfo(parent->skillCategory, skillID, final ? Level::lastBurst : Level::burst);
        ball->SetPosition(parent->AttackOrigin());
        ball->goThroughWalls = ball->grabTargets = false;
        ball->disableOnHit = true;
        ball->isFinal = final;
        // The last argument grows with the count. The first throw still has 0 and gives 0.08, as
        // ThrowFirst sets the count afterwards; ThrowNext raises it beforehand, so the next ones
        // give 0.1, 0.11 and 0.12. Once a heavy enemy has stopped the rush it is 0.01, whatever
        // the count.
        FireProjectile(ball, inputVector, true, 36,
                       run->targetStop ? 0.01f : 0.08f + 0.01f * static_cast<float>(run->comboCounter));
        if (final) ShakeCamera(0.25f);
    }

    void OnTargetHit(Entity* entity) {
        if (!entity || IsDestructible(*entity) || !entity->health->ignoreGrab) return;
        parent->movement->EndMovement();
        run->targetStop = true;
    }

    Ref<BlazingComboProjectile> currentBlazingComboProjectile;  // The one in hand.
    Stopwatch delayStopwatch;
    struct Run {
        int comboCounter = 0;  // The throws.
        bool delayStarted = false;
        bool targetStop = false;  // It has met an enemy that cannot be swept along.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseBlazingCombo);

// A pounce that ends in a bite of fire, or two when empowered.
class UseFlameWolf : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFlameWolf";
    SKILL_LEVELS(Level, pounce, firstBite, lastBite);

    UseFlameWolf(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void OnEnter() override {
        BaseOnEnter();
        // The skill counts as executed from the start, so this class runs the pounce and the bites
        // from its own FixedUpdate and Update.
        SkillState::ExecuteSkill();
        bitesLeft = IsEmpowered() ? 2 : 1;
        Movement& movement = *parent->movement;
        movement.dashSpeedStat.AddMod(speedMod);
        movement.dashDurationStat.AddMod(durationMod);
        movement.dashTimer = durationMod->modValue;
        movement.dashVector = movement.moveVector = inputVector = GetInputVector();
        PlayAnim(parent->SlideAnimStr());

        currentAtk = MakeCopy<Attack>(Attack::CircleTemplate());
        currentAtk->Object().SetLocalScale(Vec2::One * 1.5f);
        Arm(currentAtk, Level::pounce);
        currentAtk->entityCollisionEventHandlers.Add(this, &UseFlameWolf::OnTargetHit);
        trail.Begin(parent->Position(), 12);
        Sounds::PlayAt("FireWallStart", parent->Position());
    }

    void FixedUpdate() override {
        if (run->finishedDashing) return;
        // The circle is not tied to the player, so it is moved by hand on each step, one aim
        // vector ahead of the attack origin, and the trail is drawn through the same point.
        const Vec2 ahead = parent->AttackOrigin() + inputVector;
        if (currentAtk) currentAtk->SetPosition(ahead);
        trail.Step(ahead, inputVector);
        if (parent->movement->DashToTarget()) OnTargetHit(nullptr);
    }

    // After the pounce the timer first holds the wait that OnTargetHit set, then 0.2 after a bite.
    // The dash is offered before the timer is looked at, so an empowered cast can leave at any
    // moment between its two bites. With no bites left the skill concludes without waiting for the
    // timer.
    void Update() override {
        if (!run->finishedDashing) return;
        if (bitesLeft == 0) return ConcludeSkill();
        if (IsEmpowered() && bitesLeft == 1 && CancelToDash(true)) return;
        if (biteTimer.Running()) return;
        // The count is lowered before the test. Empowered it goes from 2 to 1, which is firstBite,
        // and then from 1 to 0, which is lastBite; a plain cast goes straight from 1 to 0, so its
        // one bite is lastBite.
        CreateAttackBurst(parent->AttackOrigin(), --bitesLeft > 0);
        PlayAnim(parent->ForehandAnimStr(), 0.25f);
        biteTimer.Begin(0.2f);
    }

    void OnExit() override {
        SkillState::OnExit();
        // If the flag is set, OnTargetHit has already ended the dash, and the surge that followed
        // it is left alone.
        if (!run->finishedDashing) parent->movement->EndMovement();
        parent->movement->dashSpeedStat.RemoveMod(speedMod);
        parent->movement->dashDurationStat.RemoveMod(durationMod);
        CleanUpObjects();
    }

private:
    // With no entity, the pounce has run out.
    void OnTargetHit(Entity* entity) {
        // The circle can meet several enemies, and the dash may run out as well; the first of
        // these to come ends the pounce, and the rest change nothing.
        if (std::exchange(run->finishedDashing, true)) return;
        parent->movement->EndMovement();
        Surge(inputVector, IsEmpowered() ? 20 : 10);
        Place<FlameWolfEffect>(parent->AttackOrigin(), AimRotation())->playHitEffect = true;
        CleanUpObjects();
        PlayAnim(parent->SlideAnimStr());
        biteTimer.Begin(entity ? 0.15f : 0.08f);
        FlameBurst::CreateBurst(parent->AttackOrigin(), "", "", 1, 0.5f);
        ShakeCamera(0.3f);
    }

    void CreateAttackBurst(Vec2 position, bool firstOfTwo) const {
        // The blast sits half a unit behind the given point and the effects one unit ahead of it:
        // with the point at x = 0 and an aim to the right, at -0.5 and 1.
        const auto blast = Place<FireBlast>(position - inputVector * 0.5f, AimRotation());
        Arm(blast->attack, firstOfTwo ? Level::firstBite : Level::lastBite);
        blast->anim->SetSpeed(2);
        blast->skipParticleEmission = true;

        const Vec2 jaws = position + inputVector;
        FireExplosion::SpawnExplosion(jaws, firstOfTwo ? 1 : 2, 1, firstOfTwo ? 25 : 40, firstOfTwo ? 15 : 25);
        Place<FlameWolfEffect>(jaws, AimRotation());
        FlameBurst::CreateBurst(jaws, "", "");
        Sounds::PlayAt("FireBlast", jaws, 1.2f);
        Sounds::PlayAt("FireWallStart", jaws);
        ShakeCamera(0.5f);
    }

    void CleanUpObjects() {
        trail.End();
        // This runs at the end of the pounce and again on exit; clearing the reference lets the
        // second call find no attack to destroy.
        if (const auto attack = std::exchange(currentAtk, nullptr)) attack->DestroyObject();
    }

    NumVarStatMod speedMod{staticID, 60, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod durationMod{staticID, 0.08f, 10, VarStatModType::OverrideWithMods};
    Ref<Attack> currentAtk;
    RushTrail trail;
    StateTimer biteTimer{*this};
    int bitesLeft = 0;
    struct Run {
        bool finishedDashing = false;  // The pounce is over.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlameWolf);

// A slide that sticks a bomb on all that it passes through.
class UseExplosiveCharge : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseExplosiveCharge";
    SKILL_LEVELS(Level, slide, bomb, bombEmpowered);

    UseExplosiveCharge(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMovementSkill = isMeleeSkill = allowSelfTransition = true;
        SetAnimTimes(0, 0.2f, 0.5f, 0.6f, 0.7f, 0.75f);
        InitChargeSkillSettings(3, 0);
    }

    std::string OnEnterAnimStr() override { return parent->SlideAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        SetGrounded(false);
        Surge(inputVector, 40);
        CreateAttack();
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        // The slide can hit until this moment. OnExit calls EndAttack too, for a slide that is cut
        // off earlier.
        EndAttack();
    }

    void OnExit() override {
        SkillState::OnExit();
        EndAttack();
        // On the way to the default state the slide is stopped dead; a skill that follows at once,
        // such as another slide, takes over with the movement still going.
        if (fsm->NextStateName() == fsm->defaultStateName) parent->movement->EndMovement();
    }

private:
    void SetGrounded(bool grounded) const {
        parent->TogglePreventFallCollider(grounded);
        parent->ToggleEnemyFloorCollisions(grounded);
    }

    void CreateAttack() {
        // Hung on the player's attack origin, the circle moves along by itself and needs no
        // FixedUpdate, unlike the one in UseFlameWolf.
        currentAtk = MakeCopy<Attack>(Attack::CircleTemplate(), {}, {}, parent->attackOriginTrans);
        currentAtk->Get<CircleCollider>()->SetRadius(0.75f);
        Arm(currentAtk, Level::slide);
        currentAtk->entityCollisionEventHandlers.Add(this, &UseExplosiveCharge::OnTargetHit);

        const Vec2 origin = parent->AttackOrigin();
        ShakeCamera(0.2f);
        EmitMuzzleBurst(3, origin + inputVector * 0.5f, inputVector);
        effectEmitter = PlayEffect("FlameCircleBurstEmitter",
                                   {100, origin, ParticleEffectOverrides::Radius0p25, {}, parent->attackOriginTrans});
        Sounds::PlayAt("FireWallStart", parent->Position());
    }

    void EndAttack() {
        // The attack marks whether there is anything to undo. When OnExit follows ExecuteSkill it
        // is already gone, so the emitter and the ground settings are not touched a second time.
        if (!currentAtk) return;
        std::exchange(currentAtk, nullptr)->DestroyObject();
        if (effectEmitter) effectEmitter->Stop();
        SetGrounded(true);
    }

    void OnTargetHit(Entity* entity) {
        if (!entity) return;
        // The slide may pass through several targets, and each hit spawns a bomb of its own. The
        // bomb is handed the skill's category and id, since it is not armed through this state as
        // the slide's circle is.
        FireBomb::SpawnFireBomb(entity->HurtBoxPosition(), parent->skillCategory, skillID, entity, 0.75f, IsEmpowered(),
                                inputVector);
    }

    Ref<Attack> currentAtk;
    Ref<ParticleEffect> effectEmitter;
};

REGISTER_ARCANA(UseExplosiveCharge);
