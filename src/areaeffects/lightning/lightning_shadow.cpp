/*
 * Waits for a set time, dashes once to a fixed point and ends there. Initialize fills in the
 * skill, target and delay after Awake has found the components, and it has to run before Start,
 * which picks the spawn clip and starts dashStopwatch. Update turns the end of that wait into
 * StartDash, which fixes the target point; FixedUpdate moves there and calls Reset. The flags
 * dashStarted and dashCompleted keep the dash from starting or ending twice.
 */
#include "areaeffects/lightning/lightning_shadow.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* LightningShadow::Template() { return ::Template::Find("AreaEffects/LightningShadow"); }

REGISTER_COMPONENT(LightningShadow);

namespace {
// A shadow dashes no farther than this at its target; past it, it dashes on the spot.
constexpr float targetReach = 10;
}  // namespace

void LightningShadow::Bind(Fields& f) { f("sprite", sprite); }

void LightningShadow::Awake() {
    anim = Get<Animator>();
    movement = Get<Movement>();
    attack = GetInChildren<Attack>();
    if (!sprite) sprite = GetInChildren<SpriteRenderer>();
}

void LightningShadow::Initialize(bool empowered, std::string_view category, std::string_view id, SceneObject* target,
                                 Vec2 vector, float time, bool burst, bool reverseSpawn) {
    isEmpowered = empowered;
    skillCat = category;
    skillID = id;
    targetTrans = target;
    targetVector = vector;
    useBurst = burst;
    reverseSpawnAnim = reverseSpawn;
    // The extra 0.05 is part of the wait: a time of 0.1 gives 0.15 seconds before the dash, and
    // StartDash later takes a fifth of it, 0.03, as the delay of its trails.
    dashTime = time + 0.05f;
    burstLevRadius = empowered ? 3 : 2;
    if (attack) {
        attack->SetAttackInfo(skillCat, skillID, 1, false);
        attack->knockbackOverwriteVector = targetVector;
    }
    if (sprite) sprite->GetMaterial().SetFloat("_PaletteIndex", paletteIndex);
    dashStopwatch.SetDelay(dashTime);
}

void LightningShadow::Start() {
    PlayDirectional(anim.Get(), (reverseSpawnAnim ? "SpawnReverse" : "Spawn") + facingDirStr);
    dashStopwatch.SetIsRunning(true);
    PlayEffect("LightningAuraEffect", {.emissionRate = 10,
                                       .position = Position() + Vec2(0, 0.5f),
                                       .overrides = LightningAuraEffect::EffectBGOverride,
                                       .playTime = 0.12f});
    Sounds::PlayAt("BallLightningLoop", Position());
}

void LightningShadow::Update() {
    if (!dashStarted && !dashStopwatch.IsRunning()) StartDash();
}

void LightningShadow::StartDash() {
    dashStarted = true;
    // The facing comes first, since the clip's name is built from it.
    UpdateFacingDir();
    PlayDirectional(anim.Get(), "Attack" + facingDirStr);
    currentPosition = Position();
    const bool inReach = targetTrans && Distance(targetTrans->Position(), currentPosition) <= targetReach;
    // Worked out once, so a target that moves later is not chased. With the target in reach at (4,
    // 0) and a vector of (1, 0), the dash ends at (4.5, 0); with no target or one too far off, it
    // ends half the vector from where the shadow stands.
    targetPosition = (inReach ? targetTrans->Position() : currentPosition) + targetVector * 0.5f;
    EmitEffect("LightningHitEffect", {5, currentPosition, ParticleEffectOverrides::Radius0p75});
    const float delay = dashTime * 0.2f;
    EmitTrail("LightningLine", currentPosition, targetPosition, {.delayTime = delay});
    EmitTrail("LightningCompactTrail", currentPosition, targetPosition, {.emitEveryOther = true, .delayTime = delay});
    Sounds::PlayAudioWithDistance("TeleStrike", currentPosition);
}

void LightningShadow::FixedUpdate() {
    if (!dashStarted || dashCompleted || !movement) return;
    if (!movement->MoveToTarget(targetPosition, 0.5f)) return;
    dashCompleted = true;
    Reset();
}

void LightningShadow::UpdateFacingDir() {
    if (!targetTrans) {
        facingDirStr = "Down";
        return;
    }
    const FacingDirection facing = Geometry::GetPrimaryDirection(targetTrans->Position() - Position());
    facingDirStr = EnumName(facing);
    // Only a left facing mirrors the object; the other directions leave its scale alone.
    if (facing == FacingDirection::Left) Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
}

void LightningShadow::Reset() {
    currentPosition = Position();
    if (useBurst) {
        // One number serves as both the level and the scale of the burst, so an empowered shadow
        // raises the two together from 2 to 3.
        LightningBurst::CreateBurst(currentPosition, skillCat, skillID, burstLevRadius,
                                    static_cast<float>(burstLevRadius));
        EmitEffect("LightningHitEffect", {5, currentPosition, ParticleEffectOverrides::RadiusOne});
    }
    Sounds::PlayAt("IonSpike", currentPosition);
    DestroyObject();
}
