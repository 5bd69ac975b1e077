// The lightning school's basic arcana: a rail of lightning, a touch that sparks, and orbs that burst.

#include "arcana/bases/melee_states.h"
#include "attacks/melee/lightning_swings.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/lightning/thunder_orb.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

namespace {

// The burst of the last rail goes by this ID and not by BoltRailBasic's own. HandleComboCount
// passes it to the rail, and READS_SKILL_LEVELS below ties it to BurstLevel, so the three must
// change together.
constexpr std::string_view burstSkillID = "LightningBurstBasic";
SKILL_LEVELS(BurstLevel, plain, empowered);

}  // namespace

// Five rails of lightning thrown straight ahead. The fifth bursts where it first strikes, or, empowered, leaves a
// circle that arcs to all it touches.
class BoltRailBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "BoltRailBasic";

    BoltRailBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = true;
        maxComboCount = 5;
        attackTemplate = BoltRail::Template();
        destroyAttackObjectOnExit = false;
        updateSkillLevel = false;
        flipObjectForBackhand = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(5, "BoltRailBasic");
        animStartTime = 0.3f;
        animExecTime = 0.35f;
        baseCancelThreshold = 0.45f;
        finalCancelThreshold = 0.65f;
        baseRunThreshold = 0.85f;
        finalRunThreshold = 0.9f;
        finalExitThreshold = 1.1f;
        // Both modifiers get the same value, so the last rail slows or moves the caster no
        // differently from the others. They are reached through pointers, which the base
        // constructor must have set up before this body runs.
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 0.125f;
    }

    // The backhand only on the last rail; the scale is left as it is.
    void PlayAnimation(int hit) override {
        // With maxComboCount at 5, hits 1 to 4 set the flag and hit 5 clears it. It is set before
        // NextHandAnimStr is asked for a name, so that the choice is already in place.
        parent->playForehandAnim = hit != maxComboCount;
        PlayAnim(parent->NextHandAnimStr(), animStartTime);
    }

    void HandleComboCount(int hit) override {
        // The base goes first, since the tests below read calcComboCounter as it leaves it.
        MeleeAttackState::HandleComboCount(hit);
        if (calcComboCounter == maxComboCount - 1) ShakeCamera(0.2f);
        // The counter reads 0, not 5, on the rail that ends the combo, so only that rail is given
        // a burst. Without an attack object there is nothing to set up, but the start effect below
        // still plays.
        if (calcComboCounter == 0 && currentAttackObject) {
            // The cast is used without a check of its own, which relies on attackTemplate being a
            // BoltRail. A different template in the constructor means a change here too.
            const auto rail = currentAttackObject.As<BoltRail>();
            rail->addLightningBurst = true;
            rail->category = parent->skillCategory;
            rail->burstSkillID = burstSkillID;
            rail->isEmpowered = IsEmpowered();
        }
        EmitEffect("LightningStart",
                   {1, parent->AttackOrigin() + inputVector, {}, Geometry::GetRotationVector(inputVector)});
    }
};

REGISTER_ARCANA(BoltRailBasic);
// This is separate from REGISTER_ARCANA because burstSkillID names only a set of levels and no
// state the player can enter.
READS_SKILL_LEVELS(burstSkillID, BurstLevel);

// Four quick touches of a sparking hand, each a step ahead; the fourth bursts along the aim.
class ShockTouchBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "ShockTouchBasic";
    // One level for each of the four touches. Unlike BoltRailBasic, this state leaves
    // updateSkillLevel as the base has it and picks no level by hand, so adding a touch means
    // changing both this list and maxComboCount.
    SKILL_LEVELS(Level, first, second, third, fourth);

    ShockTouchBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        maxComboCount = 4;
        attackTemplate = ShockTouchObject::Template();
        setParent = false;
        destroyAttackObjectOnExit = false;
        flipObjectForBackhand = false;
        autoHoldStat.Initialize(true);
        animStartTime = 0.25f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.4f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.8f;
        finalRunThreshold = 0.9f;
        finalExitThreshold = 1.15f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 12;
    }

    void ExecuteAttack() override {
        // The base call must come first: currentAttackObject is used below without a null check,
        // so it has to exist by then.
        MeleeAttackState::ExecuteAttack();
        // The step is ended before AttackOrigin is read, so the hand and its trail are both placed
        // from where the caster stops.
        parent->movement->EndMovement();
        const Vec2 attackPos = parent->AttackOrigin();
        currentAttackObject->SetPosition(attackPos + inputVector);
        // The trail runs backwards from the origin while the touch lands ahead of it. With an
        // origin of (5, 2) and an aim of (1, 0), the touch sits at (6, 2) and the trail goes from
        // (5, 2) to (4.5, 2).
        EmitTrail("LightningCompactTrail", attackPos, attackPos - inputVector * 0.5f);
        const auto touch = currentAttackObject.As<ShockTouchObject>();
        // This is assigned on every touch, not just switched on for the last, so the first three
        // are explicitly set not to burst. As with the rails, a counter of 0 means the final hit.
        touch->useBurst = calcComboCounter == 0;
        touch->isEmpowered = IsEmpowered();
        touch->attackVec = inputVector;
    }
};

REGISTER_ARCANA(ShockTouchBasic);

// Three orbs of lightning thrown one a hit, each bursting stronger than the last. Empowered, they ricochet from foe to
// foe.
class ThunderOrbBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "ThunderOrbBasic";
    // The order matters. CreateThunderOrb works out the burst level as a number from the combo
    // counter and does not name it, so a level inserted before the bursts would shift all three.
    SKILL_LEVELS(Level, orb, firstBurst, secondBurst, thirdBurst);

    ThunderOrbBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        // CreateThunderOrb makes the projectile itself, so the state sets no attackTemplate and
        // asks the base to spawn nothing.
        skipAtkObjSpawn = true;
        alwaysStartForehand = true;
        animStartTime = 0.2f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.45f;
        finalCancelThreshold = 0.55f;
        baseRunThreshold = 0.65f;
        finalRunThreshold = 0.7f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 0.1f;
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        MeleeAttackState::SetEmpowered(givenStatus, givenMod);
        // The answer is kept for CreateThunderOrb, and asked for only after the base has taken in
        // the new status.
        useEmpowered = IsEmpowered();
    }

    // This replaces the base's attack and does not call it, so combo counting, the self transition
    // and the announcement are called by hand. A step added to MeleeAttackState::ExecuteAttack
    // will not reach this skill unless it is repeated here.
    void ExecuteAttack() override {
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        CreateThunderOrb(parent->AttackOrigin(), inputVector);
    }

private:
    void CreateThunderOrb(Vec2 origin, Vec2 direction) {
        currentThunderOrbProjectile = Projectile::CreateProjectile<ThunderOrbProjectile>(
            parent, ThunderOrbProjectile::Template(), origin + direction * 0.25f);
        currentThunderOrbProjectile->attackBox->SetAttackInfo(parent->skillCategory, skillID, Level::orb);
        // Foes are pushed along the orb's flight, whichever side of it they stand on.
        currentThunderOrbProjectile->attackBox->knockbackOverwriteVector = direction;
        currentThunderOrbProjectile->moveVector = direction;
        // Hits 1 to 3 burst at levels 2 to 4.
        currentThunderOrbProjectile->burstLevel = (comboCounter + 1) % 6;
        // Damage is worked out only once the attack info and the burst level are set.
        currentThunderOrbProjectile->UpdateCalculatedDamage(true);
        // The two settings belong together: an orb that was disabled by its first hit would have
        // no flight left in which to ricochet.
        if (useEmpowered) {
            currentThunderOrbProjectile->ricochet = true;
            currentThunderOrbProjectile->disableOnHit = false;
        }
    }

    // Just the latest orb. Each throw overwrites the reference, and leaving the state does nothing
    // to orbs already in flight.
    Ref<ThunderOrbProjectile> currentThunderOrbProjectile;
    bool useEmpowered = false;
};

REGISTER_ARCANA(ThunderOrbBasic);

// Three punches of lightning thrown a step ahead. Holding the third gathers a crackling charge in the hand, and the
// punch ends in a burst that strikes again and again where it lands.
class UseLightningFistBasic : public Player::NegMeleeState {
public:
    static constexpr std::string_view staticID = "UseLightningFistBasic";
    SKILL_LEVELS(Level, punch, last, lastEmpowered, burst);

    UseLightningFistBasic(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = LightningFistBasic::Template();
        setParent = false;
        destroyAttackObjectOnExit = false;
        // ExecuteAttack chooses the level itself, by the punch's place in the combo and by
        // empowerment.
        updateSkillLevel = false;
        autoHoldStat.Initialize(true);
        animStartTime = 0.2f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.55f;
        finalCancelThreshold = 0.7f;
        baseRunThreshold = 0.75f;
        finalRunThreshold = 0.8f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 4;
        chargeTimeStat.Initialize(0.3f);
        chargeAtkMoveSpeed = 6;
    }

    // The charge grows in the right hand while the button is held.
    void HandleHoldButton() override {
        // This may run many times in one hold, so each effect is made only while its reference is
        // empty and is reused after that.
        NegMeleeState::HandleHoldButton();
        SceneObject* hand = parent->rightHandTransform.Get();
        if (!auraEffect) {
            // The aura starts with an emission rate of 0 and so gives off nothing yet; OnCharged
            // plays it at 16.
            auraEffect = PlayEffect("LightningAuraEffect", {.emissionRate = 0,
                                                            .position = hand->Position(),
                                                            .overrides = LightningAuraEffect::EffectBGOverride,
                                                            .followTransform = hand});
        }
        if (!chargeEffect) {
            chargeEffect = PlayEffect("LightningChargeEffect",
                                      {.emissionRate = 12, .position = hand->Position(), .followTransform = hand});
        }
        if (chargeEffect && chargeEffect->effectEmitter)
            chargeEffect->effectEmitter->rate = 4 + 6 * std::clamp(ChargePercentage(), 0.0f, 1.0f);
    }

    void OnCharged() override {
        SceneObject* hand = parent->rightHandTransform.Get();
        EmitEffect("LightningHitEffect", {10, hand->Position(), ParticleEffectOverrides::Radius0p5});
        if (auraEffect) auraEffect->Play({.emissionRate = 16, .followTransform = hand});
        if (chargeEffect) {
            // The small particles of the build-up are cleared first, so that they don't mix with
            // the larger ones played from here on.
            chargeEffect->ClearAll();
            chargeEffect->Emit({2, hand->Position()});
            chargeEffect->Play({.emissionRate = 12,
                                .position = hand->Position(),
                                .overrides = ParticleEffectOverrides::StartSize3,
                                .followTransform = hand});
        }
    }

    void ExecuteAttack() override {
        StopEffects();
        const bool isFinal = HitsRemaining() == 0;
        // The offset and the level are set before the base call, which carries out the attack with
        // them. The last punch lands a quarter of the aim vector farther out, at 1.75 instead of
        // 1.5.
        spawnOffset = inputVector * (isFinal ? 1.75f : 1.5f);
        // Empowerment counts only on the last punch; the earlier ones use the punch level either
        // way.
        SetSkillLevel(!isFinal ? Level::punch : IsEmpowered() ? Level::lastEmpowered : Level::last);
        NegMeleeState::ExecuteAttack();
        // The fist can be told its level and whether it was charged only after the base call has
        // made it.
        if (const auto fist = currentAttackObject.As<LightningFistBasic>())
            fist->Initialize(currentLevel, charge->isCharged);
    }

    void OnExit() override {
        NegMeleeState::OnExit();
        // This covers a hold that is broken off before the punch. After a normal punch the
        // references are already empty and the call does nothing.
        StopEffects();
    }

private:
    void StopEffects() {
        if (auraEffect) auraEffect->Stop();
        if (chargeEffect) {
            // The charge effect is wiped at once, while the aura is only stopped. Emptying both
            // references afterwards lets the next hold make new effects.
            chargeEffect->Stop();
            chargeEffect->ClearAll();
        }
        auraEffect = chargeEffect = {};
    }

    Ref<ParticleEffect> auraEffect, chargeEffect;
};

REGISTER_ARCANA(UseLightningFistBasic);
