#include "areaeffects/water/shark.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "enemies/objects/ice_objects.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/light.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"

const ::Template* Shark::Template() { return ::Template::Find("AreaEffects/Shark"); }
const ::Template* SharkBait::Template() { return ::Template::Find("AreaEffects/SharkBait"); }

REGISTER_COMPONENT(Shark);
REGISTER_COMPONENT(SharkBait);

// -- Shark

void Shark::Bind(Fields& f) {
    Entity::Bind(f);
    f("useDuration", useDuration)("duration", duration)("biteAtkLevel", biteAtkLevel);
    f.Method("ChompBiteEffect", this, &Shark::ChompBiteEffect);
    f.Method("ChompEndEffect", this, &Shark::ChompEndEffect);
}

void Shark::Start() {
    Entity::Start();
    anim->Play("Circle", 0);
    if (useDuration) durationStopwatch.SetDelay(duration, false, true);
}

void Shark::Update() {
    Entity::Update();
    if (iceDecoy && iceDecoy->IsInState("Fall")) return DestroyObject();
    if (attackStarted) return;
    if (useDuration ? durationStopwatch.IsRunning() : !AnimPlayed(anim)) return;
    Chomp();
}

void Shark::Chomp() {
    attackStarted = true;
    anim->Play("Chomp", 0);
    ShakeCamera(1);
    PlayAnimEffect("WaterBombExplosion", Position() + Vec2::Up);
    Sounds::PlayAudioWithDistance("AquaBeamStart", Position());
    if (const Ref<IceDecoy> decoy = std::exchange(iceDecoy, nullptr)) decoy->DestroyObject();
}

void Shark::ChompBiteEffect() {
    if (attack) attack->ChangeAttackInfoLevel(biteAtkLevel);
    Sounds::PlayAudioWithDistance("SummonSharkExplosion", Position());
    for (const float height : {1.0f, 1.5f, -1.5f}) {
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({3, Position() + Vec2(0, height)});
    }
    ShakeCamera(1);
    PlayAnimEffect("WaterBombExplosion", Position() + Vec2::Up);
}

void Shark::EmitWaterDropCircle(int pointCount, float radius, int particleCount) const {
    for (int i = 0; i < pointCount; ++i) {
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({particleCount, Position() + Geometry::GetCirclePositionVector(pointCount, i) * radius});
    }
}

// -- SharkBait

void SharkBait::OnLanding() {
    ThrownItem::OnLanding();
    if (!player) return;
    const Vec2 spot = Position();
    RaiseDecoy(spot);
    Sounds::PlayAudioWithDistance("SummonShark", spot);
    EmitEffect("IcicleBreakEffect", {25, spot});
    WaterDropEmitter::EmitCircle(spot, 2, 10, 2);

    currentShark = Spawning::MakeCopy<Shark>(Shark::Template(), Object().Parent().Get(), spot);
    if (currentShark->attack) currentShark->attack->SetAttackInfo(skillCategory, skillID, 1);
    currentShark->iceDecoy = currentIceDecoy;
    currentShark->Object().SetName(currentShark->Name() + namePostfix);
    if (isEmpowered) currentShark->Object().SetLocalScale(currentShark->Object().LocalScale() * 1.5f);
    currentShark->biteAtkLevel = isEmpowered ? 3 : 2;
    IceBurst::CreateBurst(spot, skillCategory, skillID, 4, isEmpowered ? 2.75f : 1.75f);
    ShakeCamera(0.5f);
    DestroyObject();
}

// A fish of ice that foes take for the caster's ally; it fades when its time is up.
void SharkBait::RaiseDecoy(Vec2 spot) {
    constexpr int lookCount = 3;
    currentIceDecoy = Spawning::MakeCopy<IceDecoy>(IceDecoy::Template(), nullptr, spot);
    currentIceDecoy->parentGroup = &Roster::allies;
    if (currentIceDecoy->attack) currentIceDecoy->attack->SetAttackInfo(skillCategory, skillID, 1);
    currentIceDecoy->duration = 3;
    currentIceDecoy->facingDirection = player->facingDirection;
    currentIceDecoy->isFacingRight = player->isFacingRight;
    if (currentIceDecoy->spriteRenderer) {
        currentIceDecoy->spriteRenderer->sprite =
            Sprite::Find(Format("AreaEffects/SharkBait/{}", Random::Looks().Range(0, lookCount)));
        currentIceDecoy->spriteRenderer->color = Color::White;
    }
    if (player->shadowSprite && currentIceDecoy->shadowTrans) {
        currentIceDecoy->shadowTrans->SetLocalPosition(player->shadowSprite->Object().LocalPosition3());
        currentIceDecoy->shadowTrans->SetLocalScale(player->shadowSprite->Object().LocalScale3());
    }
    SceneObject& decoy = currentIceDecoy->Object();
    if (const auto hurtBox = decoy.Find("EnemyHurtBox")) {
        hurtBox->SetName("AllyHurtBox");
        hurtBox->SetActive(true);
    }
    if (const auto floorContact = decoy.Find("EnemyFloorContact")) {
        floorContact->SetName("AllyFloorContact");
        floorContact->SetLayer(Layer("AllyFloorContact"));
    }
    if (currentIceDecoy->health) currentIceDecoy->health->healthStat.SetInitialBaseValue(9999);
    decoy.SetName(decoy.Name() + namePostfix);
    if (currentIceDecoy->light) currentIceDecoy->light->intensity = 1.5f;
}
