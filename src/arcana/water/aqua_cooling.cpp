/*
 * Runs a buff that turns finished basic combos into shorter cooldowns. SetBuffStatus is the hub:
 * on each change it detaches the skill listener, then either Begin attaches it again and starts
 * the mist, or End hides the prompt and stops the mist. While attached, OnSkillUse watches the
 * skills the caster executes and answers a closing melee blow with LowerEquippedCDs, which trims
 * the assigned skills and the stock skill alike. The mist object is shared by successive casts.
 */
#include "arcana/bases/melee_states.h"
#include "core/combat/attack_generic.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown.h"
#include "core/skills/skill_levels.h"  // IWYU pragma: keep (REGISTER_ARCANA declares the levels)
#include "core/spawning.h"
#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

// A cooling mist about the caster: while it lasts, each last blow of the basic combo takes time off every cooldown.
// Empowered, it does so once at the start too, with a burst of water.
class UseAquaCooling : public Player::UseBuffSkill {
public:
    static constexpr std::string_view staticID = "UseAquaCooling";

    static const Template* EffectTemplate() { return Template::Find("Effects/Water/WaterAuraEffect"); }

    using UseBuffSkill::UseBuffSkill;

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void SetBuffStatus(bool givenStatus) override {
        UseBuffSkill::SetBuffStatus(givenStatus);
        // Removed before the branch in both cases, so a recast while the buff still runs leaves
        // one handler, not two. With two, a single closing blow would cut 3.5 instead of 1.75.
        parent->skillExecEventHandlers.Remove(this, &UseAquaCooling::OnSkillUse);
        givenStatus ? Begin() : End();
        // Switching off when no mist was made skips the ring of drops; any other change, on or
        // off, emits it.
        if (!givenStatus && !currentEffect) return;
        WaterDropEmitter::EmitCircle(parent->HurtBoxPosition(), 2, 18, 1);
    }

private:
    static constexpr float cooldownCut = 1.75f;

    void Begin() {
        parent->skillExecEventHandlers.Add(this, &UseAquaCooling::OnSkillUse);
        if (const Ref<SkillState> basic = parent->GetBasicSkill(); basic && parent->overheadPrompt)
            parent->overheadPrompt->DisplayPrompt(Format("Slot{}", basic->skillSlot), true);
        if (!currentEffect)
            currentEffect = Spawning::MakeCopy<ParticleEffect>(EffectTemplate(), &parent->Object(), parent->Position());
        const bool empowered = IsEmpowered();
        currentEffect->Play({.emissionRate = empowered ? 18.0f : 10.0f,
                             .overrides = empowered ? ParticleEffectOverrides::Radius0p75 : ParticleSystemOverride{},
                             .followTransform = parent->spriteRenderer->Object()});
        // An empowered start takes its 1.75 off before any blow is struck. LowerEquippedCDs plays
        // the splash itself, so only the other branch calls PlayVisual directly.
        if (empowered) {
            LowerEquippedCDs();
            CreateWaterBurst(parent->Position());
        } else {
            PlayVisual(parent->Position());
        }
    }

    void End() {
        // Hidden before the effect is checked, so the prompt goes away even when there is no mist
        // to stop.
        if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt();
        if (!currentEffect) return;
        currentEffect->Stop();
        currentEffect->ClearAll();
    }

    void OnSkillUse(SkillState* skill) {
        if (!skill || !skill->isBasic) return;
        // A basic skill that is not a melee state fails this cast and lowers nothing. For a melee
        // one, only the blow that leaves no hits remaining counts, so a four-blow combo pays out
        // once.
        const auto* melee = dynamic_cast<Player::MeleeAttackState*>(skill);
        if (melee && melee->HitsRemaining() == 0) LowerEquippedCDs();
    }

    void LowerEquippedCDs() const {
        // No skill is left out, so this arcana's own cooldown is cut too if it sits in a slot.
        // Empty slots and skills without a cooldown are passed over in LowerSkillCD.
        for (auto slot = parent->assignedSkills.rbegin(); slot != parent->assignedSkills.rend(); ++slot)
            LowerSkillCD(*slot);
        LowerSkillCD(parent->stockSkill);
        PlayVisual(parent->Position());
    }

    static void LowerSkillCD(const Ref<SkillState>& skill) {
        if (skill && skill->cooldownRef) skill->cooldownRef->ReduceRemainingTime(cooldownCut);
    }

    static void PlayVisual(Vec2 position) {
        for (const float height : {1.0f, 2.0f}) {
            if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
                splash->EmitSingle({1, position + Vec2(0, height), {}, Geometry::GetRotationVector(Vec2::Down)});
        }
        Sounds::PlayAt("WaterArcBasic", position, 0.8f);
    }

    void CreateWaterBurst(Vec2 position) const {
        // Only the damage depends on getting an item from the pool; the explosion and its sound
        // play either way.
        if (const auto circle = PoolManager::GetPoolItem<AttackGeneric>())
            circle->CircleAttack(position, parent->skillCategory, skillID, 1, false, 2, 0.25f);
        PlayAnimEffect("WaterBombExplosion", position + Vec2::Up, {.givenScale = 0.75f});
        Sounds::PlayAt("AquaVortex", position, 0.8f);
    }

    Ref<ParticleEffect> currentEffect;  // Made once, and kept on the caster.
};

REGISTER_ARCANA(UseAquaCooling);
