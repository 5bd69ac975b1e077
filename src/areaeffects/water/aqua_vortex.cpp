#include "areaeffects/water/aqua_vortex.h"

#include "areaeffects/ice/frost_nova.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/timers/timer_service.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* AquaVortex::Template() { return ::Template::Find("AreaEffects/CircleStrike"); }

REGISTER_COMPONENT(AquaVortex);

void AquaVortex::Bind(Fields& f) {
    f("hitCount", hitCount)("hitInterval", hitInterval)("isEmpowered", isEmpowered);
    f.Method("ChangeSortingLayer", this, &AquaVortex::ChangeSortingLayer);
}

void AquaVortex::Awake() {
    attack = Find<Attack>("AttackBox");
    if (attack) attackCol = attack->Get<CircleCollider>();
    spriteRenderer = Find<SpriteRenderer>("CircleSprite");
}

void AquaVortex::Start() {
    hitStopwatchID = TimerService::Begin(hitInterval, true, hitInterval, hitCount);
    WaterDropEmitter::EmitCircle(Position(), 1, 18, 3);
    Sounds::PlayAt("AquaVortex", Position());
}

void AquaVortex::FixedUpdate() {
    if (hitComplete || !attackCol) return;
    if (GapRearm(hitStopwatchID, *attackCol) != StopwatchState::Done) return;
    hitComplete = true;
    attackCol->SetEnabled(false);
    if (isEmpowered) Freeze();
}

void AquaVortex::Freeze() {
    if (attack && attack->atkInfo)
        FrostNova::CreateFrostNova(Position(), 3, attack->atkInfo->skillCategory, attack->atkInfo->skillID, 2);
    EmitEffect("IcicleFloorBreakEffect", {30, Position(), ParticleEffectOverrides::RadiusTwo});
    EmitEffect("IcicleBreakEffect", {30, Position(), ParticleEffectOverrides::RadiusTwo});
    Sounds::PlayAt("IceSolidify", Position());
    ShakeCamera(0.3f);
}

void AquaVortex::ChangeSortingLayer() {
    if (!spriteRenderer) return;
    if (isEmpowered) return spriteRenderer->SetEnabled(false);
    spriteRenderer->SetSortingLayer("TargetLineGround");
}
