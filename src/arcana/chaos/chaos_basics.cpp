// The chaos school's basic arcana: a scythe that can be charged into spins, shots that draw in and strike again, and
// phantom rogues that dash out with each strike.

#include "allies/ally_draws.h"
#include "allies/phantoms/phantoms.h"
#include "arcana/bases/melee_states.h"
#include "attacks/melee/chaos_swings.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/chaos/chaos_basic.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/projectile.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"

class FSM;

// Two sweeps of a scythe. Holding the second spins it twice and then brings it round in a great last swing, which a
// dash may still cut short. Always empowered.
class UseChaosScytheBasic : public Player::NegMeleeState {
public:
    static constexpr std::string_view staticID = "UseChaosScytheBasic";
    SKILL_LEVELS(Level, swing, largeSwing, spin, finalSwing);

    UseChaosScytheBasic(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        empoweredStat.Initialize(true);
        maxComboCount = 2;
        attackTemplate = ChaosScytheObject::Template();
        // The scythe outlives the state, so whatever turns off its animation timing must give it
        // another way to end; the last swing and OnExit both see to that.
        destroyAttackObjectOnExit = false;
        // The levels are chosen by hand in ExecuteAttack and FixedUpdate, through
        // ChangeAttackLevel.
        updateSkillLevel = false;
        autoHoldStat.Initialize(true);
        animStartTime = 0.2f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.55f;
        finalCancelThreshold = 0.75f;
        baseRunThreshold = 0.8f;
        finalRunThreshold = 0.9f;
        attackMoveSpeedMod->modValue = 8;
        finalAttackMoveSpeedMod->modValue = 16;
        chargeTimeStat.Initialize(0.3f);
        chargeAtkMoveSpeed = 24;
    }

    // Deliberately empty: the stat is set to true in the constructor, and no modifier passed in
    // here can change it.
    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // Runs in two phases. Until the spins start, it makes the attack through the base and picks
    // the plain sweep, the large one or the spins. After that it makes nothing new and only
    // reports whether the last swing has begun, while FixedUpdate drives the sequence.
    void ExecuteAttack() override {
        if (!run->atkStarted) {
            NegMeleeState::ExecuteAttack();
            const auto scythe = Scythe();
            if (useBaseMAS || !scythe) {
                ShakeCamera(0.12f);
                return;
            }
            if (!charge->isCharged) {
                scythe->ChangeAttackLevel(Level::largeSwing);
                PlayAttackObjAnim("SwingLarge");
                ShakeCamera(0.18f);
                return;
            }
            // Picked once for the whole cast from the hand that played last, so that both spins
            // turn the same way.
            spinAnimStr = parent->forehandAnimPlayed ? "SpinReverse" : "Spin";
            scythe->ChangeAttackLevel(Level::spin);
            if (scythe->negateScript) {
                // The category goes in before the script is enabled, so it is in place from the
                // moment the script starts to work.
                scythe->negateScript->skillCategory = parent->skillCategory;
                scythe->negateScript->SetEnabled(true);
            }
            // The spins last longer than a single swing clip is meant to cover, so the scythe's
            // life is uncoupled from it here. The last swing sets a lifetime instead, and OnExit
            // restores this flag if that swing was never reached.
            scythe->useAnimTime = false;
            run->atkStarted = true;
            spinTimer.BeginTicks(2, spinInterval, spinInterval);
        }
        // The charged call falls through to here with atkCompleted still false, so the attack
        // counts as unfinished during the spins. It becomes true only on a call made after
        // FixedUpdate has begun the last swing.
        blow->attackExecuted = run->atkCompleted;
    }

    void FixedUpdate() override {
        NegMeleeState::FixedUpdate();
        // The sequence is live only between these two flags, so plain sweeps pass by and the last
        // swing cannot start twice.
        if (!run->atkStarted || run->atkCompleted) return;
        if (run->queueFinalSpin) {
            // Tested before the timer, so a dash can cut in at any step of the wait, including the
            // one in which the timer runs out.
            if (CancelToDash(true)) return;
            if (spinTimer.Running()) return;
            run->atkCompleted = true;
            parent->movement->MoveToMoveVector();
            PlayAnim(parent->LastHandAnimStr(), animExecTime);
            PlayAttackObjAnim("SwingLarge");
            if (const auto scythe = Scythe()) {
                // With animation timing off since the spins began, this half second is what ends
                // the scythe.
                scythe->useLifeTime = true;
                scythe->lifeStopwatchID = TimerService::Begin(0.5f);
                scythe->ChangeAttackLevel(Level::finalSwing);
                scythe->EmitRing();
            }
            // When the final hit may repeat, the swing can be cancelled from 0.55 and not only
            // from the later 0.75.
            if (repeatFinalHit) cancelThreshold = baseCancelThreshold;
            return;
        }
        switch (spinTimer.Tick()) {
            case StopwatchState::Ready:
                // Each tick sets the caster moving again and restarts both clips, the body's and
                // the scythe's, so that they stay together.
                parent->movement->MoveToMoveVector();
                PlayAnim(spinAnimStr, 0);
                PlayAttackObjAnim("SpinFront");
                break;
            case StopwatchState::Done:
                // The same timer is used again for one more 0.15 seconds. The branch above then
                // waits on it, which leaves a gap for a dash before the last swing.
                run->queueFinalSpin = true;
                spinTimer.Begin(spinInterval);
                break;
            case StopwatchState::Running: break;
        }
    }

    void OnExit() override {
        NegMeleeState::OnExit();
        // Covers leaving early, for instance by a dash between the spins and the last swing. The
        // scythe then has no lifetime set, so it goes back to ending with its animation.
        if (!blow->attackExecuted) {
            if (const auto scythe = Scythe()) scythe->useAnimTime = true;
        }
    }

private:
    static constexpr float spinInterval = 0.15f;

    // Null when there is no attack object or it is gone, so every caller tests the result.
    Ref<ChaosScytheObject> Scythe() const { return currentAttackObject.As<ChaosScytheObject>(); }
    void PlayAttackObjAnim(std::string_view clip) const {
        if (const auto scythe = Scythe()) scythe->anim->Play(clip, 0);
    }

    StateTimer spinTimer{*this};
    struct Run {
        bool atkStarted = false, atkCompleted = false, queueFinalSpin = false;
    };
    Fresh<Run> run{*this};
    std::string spinAnimStr;
};

REGISTER_ARCANA(UseChaosScytheBasic);

// Shots of chaos that burst out, draw themselves in and shoot off again as small, stronger bolts. Always empowered.
class UseChaosBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "UseChaosBasic";
    SKILL_LEVELS(Level, burst, bolt);

    UseChaosBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = isProjectileSkill = true;
        empoweredStat.Initialize(true);
        // No melee object is spawned; the shot made in ExecuteAttack is the whole attack.
        skipAtkObjSpawn = true;
        updateSkillLevel = false;
        autoHoldStat.Initialize(true);
        animStartTime = 0.15f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.45f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.7f;
        finalRunThreshold = 0.8f;
        attackMoveSpeedMod->modValue = 10;
        finalAttackMoveSpeedMod->modValue = 16;
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // Does not call the base, so the combo count, the self transition and the announcement that
    // the skill was executed have to be made here. Dropping one would leave the combo or the
    // listeners out of step.
    void ExecuteAttack() override {
        parent->movement->EndMovement();
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        CreateChaosBasic();
    }

private:
    void CreateChaosBasic() {
        // With an aim of length 1, the shot starts between 0.15 behind and 0.65 ahead of the
        // attack origin along the aim, and up to 0.4 to either side.
        const Vec2 spot = parent->AttackOrigin() + inputVector * 0.25f + CastDraws().InsideUnitCircle() * 0.4f;
        const auto shot = Projectile::CreateProjectile<ChaosBasic>(parent, ChaosBasic::Template(), spot, {},
                                                                   parent->Object().Parent().Get());
        shot->moveVector = inputVector;
        Arm(shot->attackBox, Level::burst);
        // Without an inventory this is simply false.
        shot->alwaysWinCollision = parent->inventory && parent->inventory->ContainsItem("MeleeBasicNegatesProjectiles");
    }
};

REGISTER_ARCANA(UseChaosBasic);

// Each of two strikes sends a phantom rogue dashing along the aim from beside the caster; one that touches a foe shoots
// past it, turns and strikes it twice. Always empowered.
class UsePhantomRoguesBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "UsePhantomRoguesBasic";
    SKILL_LEVELS(Level, dash, strike, lastStrike);

    // The strikes are the rogues', not the caster's: it is a basic, but no melee arcana.
    UsePhantomRoguesBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = true;
        empoweredStat.Initialize(true);
        skipAtkObjSpawn = true;
        maxComboCount = 2;
        autoHoldStat.Initialize(true);
        animStartTime = 0.12f;
        animExecTime = 0.3f;
        // Both strikes share the same thresholds, so the second gives way as early as the first.
        baseCancelThreshold = finalCancelThreshold = 0.5f;
        baseRunThreshold = finalRunThreshold = 0.6f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 1;
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    // Replaces the base attack in the same way as UseChaosBasic, with a rogue in place of the
    // shot.
    void ExecuteAttack() override {
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        const Vec2 from = parent->Position() + CastDraws().InsideUnitCircle() * 0.35f;
        // Create may return nothing, and the rest of the strike goes on regardless. A rogue that
        // is made gets its own draws, seeded from the cast's after the starting spot has been
        // drawn, so changing that order changes both results.
        if (const Ref<PhantomRogue> rogue =
                PhantomRogue::Create(from.x, from.y, inputVector.x, inputVector.y, parent->skillCategory, skillID))
            rogue->draws.SeedFrom(CastDraws());
        // The variation in the sound is drawn from Random::Looks and not from CastDraws, so it
        // uses up none of the draws that decide the cast.
        Sounds::PlayAudioWithDistance("ChaosBeamStart", parent->Position(), nullptr, Sounds::standardMaxDistance, 0.2f,
                                      Random::Looks().Range(1.1f, 1.2f));
    }
};

REGISTER_ARCANA(UsePhantomRoguesBasic);
