/*
 * Drips while it flies and, on landing, swaps the drip for a splash and leaves a vortex behind.
 * SetSkillData only stores its values; OnLanding hands the category and ID to the vortex, so they
 * must be set before the bomb comes down. The drip starts in InitThrow and ends in OnLanding, and
 * both do without it when no emitter is bound.
 */
#include "attacks/thrown/thrown_water.h"

#include "areaeffects/water/aqua_vortex.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/water_bomb.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* AquaVortexBomb::Template() { return ::Template::Find("ThrownItems/AquaVortexBomb"); }

REGISTER_COMPONENT(AquaVortexBomb);

namespace {

// The spray of drops that it bursts in, as a water bomb does.
void SplashDrops(Vec2 bombPosition) {
    // With no emitter from the pool, the splash is skipped.
    if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
        drops->Emit({60, bombPosition + Vec2(0, 2), WaterBomb::pSysOverride});
}

void Drip(WaterDropEmitter* emitter) {
    if (emitter) emitter->Play({.emissionRate = 25, .playTime = 4});
}

}  // namespace

// -- AquaVortexBomb

void AquaVortexBomb::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("waterDropEmitter", waterDropEmitter);
}

void AquaVortexBomb::SetSkillData(std::string_view givenCategory, std::string_view givenID, int givenLevel) {
    skillCategory = givenCategory;
    skillID = givenID;
    skillLevel = givenLevel;
}

void AquaVortexBomb::Start() {
    ThrownItem::Start();
    EmitEffect("WaterExplosion", {1, Position()});
}

void AquaVortexBomb::InitThrow() {
    ThrownItem::InitThrow();
    Drip(waterDropEmitter);
}

void AquaVortexBomb::OnLanding() {
    ThrownItem::OnLanding();
    // On a short flight the drip still has play time left.
    if (waterDropEmitter) waterDropEmitter->Stop();
    SplashDrops(Position());
    Sounds::PlayAudioWithDistance("DelugeBomb", Position());
    ShakeCamera(1);
    // Made under the bomb's parent rather than under the bomb, so it is not tied to the bomb's own
    // removal.
    const auto vortex = Spawning::MakeCopy<AquaVortex>(AquaVortex::Template(), Object().Parent().Get(), Position());
    vortex->attack->SetAttackInfo(skillCategory, skillID, 1);
    vortex->hitCount = 3;
    vortex->hitInterval = 0.1f;
}
