// The air arcana that strengthen the caster instead of striking.

#include "areaeffects/air/babylon_scales.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"  // IWYU pragma: keep (REGISTER_ARCANA declares the levels)
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

// Sets a pair of scales at the caster's feet whose swelling ring of wind throws back and slows foes; its first strike
// hastens every player in its reach and takes seconds off all their cooldowns. Empowered, more seconds.
class UseBabylonScales : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseBabylonScales";

    UseBabylonScales(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isBuffSkill = applyStopElementStatus = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.75f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // The base call comes first because IsEmpowered() is read straight after it. The number is
    // chosen anew at each call, so losing the empowerment brings 4 back down to 2.75.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        cdrValue = IsEmpowered() ? 4 : 2.75f;
    }

    // The copy is set up as soon as it is made, with attack level 1 and the cooldown value as it
    // stands at this cast. A later SetEmpowered() changes the state's own cdrValue, not the scales
    // already set down.
    void OnEnter() override {
        SkillState::OnEnter();
        currentBabylonScales = MakeCopy<BabylonScales>(ScalesTemplate(), parent->Position());
        currentBabylonScales->attack->SetAttackInfo(parent->skillCategory, skillID, 1);
        currentBabylonScales->cdrValue = cdrValue;
        currentBabylonScales->buffDuration = 1.5f;
        currentBabylonScales->buffSpeed = 0.6f;
        Sounds::PlayAudioWithDistance("StandardSlam", parent->Position());
        Sounds::PlayAudioWithDistance("TornadoStart", parent->Position());
        ShakeCamera(1);
    }

protected:
    // What it sets down; a twin of it sets its own.
    virtual const Template* ScalesTemplate() const { return BabylonScales::Template(); }

private:
    Ref<BabylonScales> currentBabylonScales;
    // Starts at the plain value, so a cast made before SetEmpowered() was ever called already has
    // the right number.
    float cdrValue = 2.75f;
};

REGISTER_ARCANA(UseBabylonScales);

// The scales of the external set: a ring of its own look, and a cooldown of its own.
class ExternalOptionalBabylonScales : public UseBabylonScales {
public:
    static constexpr std::string_view staticID = "ExternalOptionalBabylonScales";

    ExternalOptionalBabylonScales(std::string id, FSM* fsm, Player* player)
        : UseBabylonScales(std::move(id), fsm, player) {
        // Set after the base constructor has run, so this state keeps the timings and flags of
        // UseBabylonScales and adds this one.
        isExternal = true;
    }

protected:
    // The template must yield a BabylonScales, since the inherited OnEnter() copies it as that
    // type and fills in its fields.
    const Template* ScalesTemplate() const override { return BabylonScales_Ext::Template(); }
};

REGISTER_ARCANA(ExternalOptionalBabylonScales);

// For as long as it lasts, every blow misses the caster and foes are passed through, but only while it keeps moving.
// Empowered, it also runs faster and over pits while the dodge is on.
class UseWindDefense : public Player::UseBuffSkill {
public:
    static constexpr std::string_view staticID = "UseWindDefense";

    UseWindDefense(std::string id, FSM* fsm, Player* player) : UseBuffSkill(std::move(id), fsm, player) {
        whileStopwatch.SetDelay(0.125f);
    }

    static const Template* EffectTemplate() { return Template::Find("Effects/Air/WindBallSmallEffect"); }

    // Running, sliding, dashing, a basic attack or an arcana that moves it.
    bool ParentIsMoving() const {
        const std::string& state = fsm->CurrentStateName();
        // The state's own name counts as movement, so the dodge can be on during the cast itself.
        if (state == skillID || state == "Run" || state == "PlayerSlide") return true;
        // The cast gives null for a state that is not a SkillState, and the answer is then false.
        const auto skill = dynamic_cast<Player::SkillState*>(fsm->currentState.Get());
        return skill && (skill->isBasic || skill->isMovementSkill);
    }

    void SetBuffStatus(bool status) override {
        UseBuffSkill::SetBuffStatus(status);
        // Cleared at both ends: a new buff starts with the dodge off, and the first
        // WhileBuffActive() that finds the caster moving turns it on.
        evadeStatus = false;
        if (status) {
            // Kept for the whole buff, so a change of empowerment halfway through does not switch
            // the set of mods in use.
            empStatus = IsEmpowered();
            if (parent->overheadPrompt) parent->overheadPrompt->PlayShakeAnalog(2);
            PlayAtPitch("WindArrowStart", currentPosition, 0.6f);
            PlayAtPitch("TornadoEnd", currentPosition, 0.75f, 0.85f);
            EmitDustCircle(100, 0.5f, currentPosition);
            EmitEffect("WindBurstEffect", {5, attackPosition, ParticleEffectOverrides::StartSpeed1p5});
            return;
        }
        // Called whether or not the dodge was on at that moment, so no evasion, speed or pit mod
        // outlives the buff.
        ToggleMods(false, true);
        if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt("ShakeAnalog");
        if (const Ref<ParticleEffect> effect = std::exchange(currentEffect, nullptr)) {
            effect->Stop();
            effect->DestroyObject(1);
        }
        EmitEffect("WindBurstEffect", {6, attackPosition});
        PlayAtPitch("TornadoEnd", currentPosition, 0.75f, 0.85f);
    }

    // Mods change only when the answer of ParentIsMoving() changes. Standing, then running, turns
    // them on; a second call while still running just plays the sound; the first call after a stop
    // plays it once more and turns them off.
    void WhileBuffActive() override {
        UseBuffSkill::WhileBuffActive();
        if (evadeStatus) {
            PlayAtPitch("WindCircle", parent->Position(), 0.9f, 1.1f);
            if (ParentIsMoving()) return;
            evadeStatus = false;
            ToggleMods(false, empStatus);
        } else if (ParentIsMoving()) {
            evadeStatus = true;
            ToggleMods(true, empStatus);
        }
    }

private:
    static inline const ParticleSystemOverride evadeEffectOverride{.startColor = Color::FromBytes(255, 255, 255, 84),
                                                                   .radius = 0.75f};

    // Turns the dodge on or off as a whole: evasion, collisions and effect, plus speed and pits if
    // empowered. The caller keeps evadeStatus in step, as this method does not touch it.
    void ToggleMods(bool status, bool empowered) {
        if (parent->health) parent->health->evadeStat.Modify(evadeMod, status);
        Movement& movement = *parent->movement;
        if (empowered) {
            movement.moveSpeedStat.Modify(moveMod, status);
            if (parent->fall) parent->fall->ignoreFall.Modify(fallMod, status);
            parent->TogglePreventFallCollider(!status);
        } else {
            // The plain dodge takes the empowered mods off instead of leaving them alone, so none
            // can linger from an earlier empowered buff. The fall collider stays on, so pits still
            // count.
            movement.moveSpeedStat.RemoveMod(moveMod);
            if (parent->fall) parent->fall->ignoreFall.RemoveMod(fallMod);
            parent->TogglePreventFallCollider(true);
        }
        parent->ToggleEnemyFloorCollisions(!status);
        if (!status) {
            if (currentEffect) currentEffect->Stop();
            return;
        }
        // One effect serves the whole buff: a pause in the movement merely stops it, and
        // SetBuffStatus() lets go of it at the end, so the next buff makes its own.
        if (!currentEffect)
            currentEffect = Spawning::MakeCopy<ParticleEffect>(EffectTemplate(), nullptr, parent->HurtBoxPosition());
        // Without an effect the dodge still works, because the mods and collisions were set above.
        if (!currentEffect) return;
        currentEffect->Emit({30, parent->HurtBoxPosition(), evadeEffectOverride});
        currentEffect->Play({.overrides = evadeEffectOverride, .followTransform = parent->hurtBoxTransform});
    }

    // The three mods are static, so all instances of this state share the same objects and the
    // same id.
    static inline NumVarStatMod evadeMod{staticID, 1, 0, VarStatModType::Override};
    static inline NumVarStatMod moveMod{staticID, 0.4f, 10, VarStatModType::Multiplicative};
    static inline BoolVarStatMod fallMod{staticID, true, 10};
    Ref<ParticleEffect> currentEffect;
    // evadeStatus tells whether the dodge is on right now; empStatus tells which kind the running
    // buff uses.
    bool evadeStatus = false, empStatus = false;
};

REGISTER_ARCANA(UseWindDefense);
