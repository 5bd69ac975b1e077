/*
 * Turns a buff's on and off switch into a change of how the player's basic arcana behaves.
 * SetBuffStatus is the hub: it changes the clip speed, releases the arcana held from before, and
 * then hands over to Begin or End for effects, prompt and sound. Begin stores the basic arcana of
 * that moment in basicSkill, and SetFrenzied works on that stored one, so the arcana that was
 * changed is also the one changed back, even if another has taken its slot since.
 */
#include "arcana/bases/melee_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/animation/anim_speed_handler.h"
#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/skills/skill_levels.h"  // IWYU pragma: keep (REGISTER_ARCANA declares the levels)
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

// A frenzy: all clips run faster, and the basic arcana repeats for as long as its button is held. Empowered, it begins
// and ends with a burst that destroys shots.
class BerserkState : public Player::UseBuffSkill {
public:
    static constexpr std::string_view staticID = "Berserk";

    static const Template* EffectTemplate() { return Template::Find("Effects/Fire/BerserkEffect"); }

    using UseBuffSkill::UseBuffSkill;

    void SetBuffStatus(bool givenStatus) override {
        UseBuffSkill::SetBuffStatus(givenStatus);
        parent->animSpeedHandler->Modify(animSpeedMod, givenStatus);
        if (IsEmpowered()) Burst();
        // Runs before Begin replaces basicSkill. Switched on twice in a row, the buff would
        // otherwise leave the earlier arcana frenzied with nothing pointing to it.
        SetFrenzied(false);
        givenStatus ? Begin() : End();
    }

    void WhileBuffActive() override {
        UseBuffSkill::WhileBuffActive();
        berserkAudio.Sustain(parent->Object());
    }

private:
    // Handles two kinds of basic arcana: a melee one gets a modifier that is added and removed,
    // while a charging one has a plain flag flipped, so release sets allowCharge to true whatever
    // it was before.
    void SetFrenzied(bool status) const {
        if (const auto melee = basicSkill.As<Player::MeleeAttackState>())
            melee->fullAutoStat.Modify(fullAutoMod, status);
        if (const auto charging = basicSkill.As<Player::NegMeleeState>()) charging->allowCharge = !status;
    }

    void Burst() const {
        const auto burst = FlameBurst::CreateBurst(attackPosition, parent->skillCategory, skillID, 1, 2.5f);
        burst->attack->Object().Add<NegateProjectiles>()->skillCategory = parent->skillCategory;
        Sounds::PlayAudioWithDistance("ImpactFire", currentPosition);
    }

    void Begin() {
        currentEffect = MakeCopy<ParticleEffect>(EffectTemplate(), attackPosition);
        currentEffect->Emit({30});
        currentEffect->Play({.followTransform = parent->spriteRenderer->Object()});
        currentEffect->followOffset = GameNumbers::Vector2UpHalf;
        basicSkill = parent->GetBasicSkill();
        SetFrenzied(true);
        if (basicSkill) parent->overheadPrompt->DisplayPrompt(Format("Slot{}", basicSkill->skillSlot), true);
        Sounds::PlayAudioWithDistance("FireWallStart", currentPosition);
    }

    void End() {
        if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt();
        // The effect is stopped first and destroyed 1.5 later, so that particles already in the
        // air can fade out.
        if (currentEffect) {
            currentEffect->Stop();
            currentEffect->DestroyObject(1.5f);
        }
        EmitEffect("SmokeEmitter", {4, currentPosition + Vec2(0, 2), SmokeEmitter::SmokeSmallOverride});
        EmitEffect("SmokeEmitter", {6, currentPosition + Vec2::Up, SmokeEmitter::SmokeSmallOverride});
        berserkAudio.Stop();
    }

    NumVarStatMod animSpeedMod{staticID, 0.3f};
    BoolVarStatMod fullAutoMod{staticID, true};
    Ref<SkillState> basicSkill;  // As it was when the frenzy began.
    Ref<ParticleEffect> currentEffect;
    SoundLoop berserkAudio{"FireWallLoop"};
};

REGISTER_ARCANA(BerserkState);
