/*
 * Entering the dash with its cooldown ready places a decoy at the caster's position, and leaving
 * it while empowered starts a routine that places another one frame later. Both go through
 * CreateIceDecoy, which gives the decoy its owner, group, attack level and facing, then has Dress
 * put the caster's sprite and material on it. currentIceDecoy refers to the latest decoy alone, so
 * the second placement replaces the reference to the first.
 */
#include "arcana/bases/dash_states.h"
#include "core/game_numbers.h"
#include "core/skills/skill_levels.h"
#include "enemies/objects/ice_objects.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Leaves an ice statue of the caster where the dash began. Foes take it for the caster and strike it, and it bursts as
// it thaws. Empowered, a second statue stands where the dash ends.
class IceDashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "IceDash";
    SKILL_LEVELS(Level, burst);

    IceDashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(2, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        // The base entry has already run, so with the cooldown not ready the dash still happens,
        // without statue or sound.
        if (!cooldownReady) return;
        CreateIceDecoy(parent->Position());
        Sounds::PlayAudioWithDistance("IceDash", parent->Position());
    }

    void OnExit() override {
        // The position is read here and kept by value in the routine, so the second statue stands
        // where the dash ended even if the caster moves during the frame's wait.
        if (cooldownReady && IsEmpowered()) StartRoutine(DelayedClone(parent->Position()));
        BaseDashState::OnExit();
    }

private:
    Routine DelayedClone(Vec2 spot) {
        co_await NextFrame();
        CreateIceDecoy(spot);
    }

    void CreateIceDecoy(Vec2 spot) {
        currentIceDecoy = Place<IceDecoy>(spot);
        SceneObject& statue = currentIceDecoy->Object();
        statue.SetName(Format("{}{}", skillID, parent->skillCategory));
        currentIceDecoy->parentEnt = parent;
        currentIceDecoy->parentGroup = &Roster::allies;
        Arm(currentIceDecoy->attack, Level::burst);
        currentIceDecoy->duration = 1.5f;
        currentIceDecoy->facingDirection = parent->facingDirection;
        currentIceDecoy->isFacingRight = parent->isFacingRight;
        Dress(*currentIceDecoy->spriteRenderer);
        // Both sides may lack a shadow; the statue's is then left as it was.
        if (parent->shadowSprite && currentIceDecoy->shadowTrans) {
            currentIceDecoy->shadowTrans->SetLocalPosition(parent->shadowSprite->Object().LocalPosition3());
            currentIceDecoy->shadowTrans->SetLocalScale(parent->shadowSprite->Object().LocalScale3());
        }
        // Foes strike and stand against it as they would the caster.
        if (const auto hurtBox = statue.Find("EnemyHurtBox")) {
            // Name and layer change together, and a statue without this child is passed over.
            hurtBox->SetName("AllyHurtBox");
            hurtBox->SetLayer(Layer("Player"));
        }
        if (const auto floorContact = statue.Find("EnemyFloorContact")) {
            floorContact->SetName("AllyFloorContact");
            floorContact->SetLayer(Layer("AllyFloorContact"));
        }
        EmitEffect("IcicleFloorBreakEffect", {30, spot});
        EmitEffect("SnowEmitter", {5, spot + Vec2(0, 1.25f), ParticleEffectOverrides::RadiusOne});
        EmitEffect("IceFloorBurst", {30, spot});
    }

    // The caster's own look, in ice.
    void Dress(SpriteRenderer& statue) const {
        statue.sprite = parent->spriteRenderer->sprite;
        statue.flipX = parent->spriteRenderer->flipX;
        // Assignment runs right to left: the reference names the statue's material after the
        // caster's has been assigned to it, so the settings below are made through the statue's
        // side.
        Material& material = statue.GetMaterial() = parent->spriteRenderer->GetMaterial();
        if (material.HasProperty("_PaletteIndex")) material.SetFloat("_PaletteIndex", 19);
        material.SetColor("_OutlineColor", GameNumbers::transparentColor);
        material.SetColor("_FlashColor", Color::White);
        // The caster may be in mid-flash when its material is taken; zero keeps that flash from
        // staying on the statue.
        material.SetFloat("_FlashAmount", 0);
    }

    Ref<IceDecoy> currentIceDecoy;
};

REGISTER_ARCANA(IceDashState);
