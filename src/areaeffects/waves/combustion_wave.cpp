/*
 * Looks one step ahead before placing a column, then gives it a small burst or the closing one.
 * ActivateWave does the looking, has Wave::ActivateWave place the column, and calls Pop while more
 * are to come or Finish for the last. Finish stops the wave, strengthens the current attack and,
 * for an empowered wave, hands over to RaisePillar.
 */
#include "areaeffects/waves/combustion_wave.h"

#include "areaeffects/fire/fire_pillar.h"
#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* CombustionWave::Template() { return ::Template::Find("AreaEffects/CombustionWave"); }

REGISTER_COMPONENT(CombustionWave);

void CombustionWave::Awake() {
    Wave::Awake();
    stopLayerMask = ChaosCollisions::layerAllWallAndObst;
}

void CombustionWave::ActivateWave() {
    if (!IsSpawning()) return;
    // CheckCircle is true when the spot is clear of the mask.
    if (!SpaceQueries::CheckCircle(lastWavePosition + moveVector * calculatedSpacing, 0.25f, stopLayerMask)) {
        // A zero moveVector keeps the last column at lastWavePosition instead of in the wall, and
        // a full wavesElapsed makes the choice below fall on Finish. Both have to be set before
        // the base call.
        moveVector = {};
        wavesElapsed = maxWaveCount;
    }
    Wave::ActivateWave();
    wavesElapsed < maxWaveCount ? Pop() : Finish();

    // Comes after Finish, so that the last column's box is armed with its new level and size
    // already in place.
    if (const Ref<Attack> attack = CurrentAttack(); attack && attack->collider) attack->collider->Rearm();
    EmitFireBurst(10, activationPosition);
    EmitEffect("SmokeEmitter", {4, activationPosition + Vec2::Up, SmokeEmitter::SmokeSmallOverride, {}, 0.15f});
}

void CombustionWave::Pop() const {
    FireExplosion::SpawnExplosion(activationPosition, 0.5f, 0.5f);
    EmitEffect("BurnMarkMedEmitter", {1, activationPosition, ParticleEffectOverrides::StartLifeTimeOne});
    if (playAudio)
        Sounds::PlayAudioWithDistance("CombustionWave", activationPosition, nullptr, Sounds::standardMaxDistance, -1, 1,
                                      true);
}

void CombustionWave::Finish() {
    StopWave();
    if (const Ref<Attack> attack = CurrentAttack()) {
        attack->SetAttackInfo(waveSkillCategory, waveSkillID, 2);
        attack->Object().SetLocalScale(attack->Object().LocalScale() * (isEmpowered ? 1.75f : 1.5f));
    }
    ShakeCamera(0.5f);
    FireExplosion::SpawnExplosion(activationPosition, 1.75f, 1, 50, 30);
    if (playAudio) Sounds::PlayAt("CombustionWaveEnd", activationPosition);
    // The pillar takes the place of the large burn mark.
    if (isEmpowered) return RaisePillar();
    EmitEffect("BurnMarkLargeEmitter", {1, activationPosition, ParticleEffectOverrides::StartLifeTimeOne});
}

void CombustionWave::RaisePillar() const {
    const auto pillar = Spawning::MakeCopy<FirePillar>(FirePillar::Template(), Object().Parent(), activationPosition);
    // Level 3 of the same skill, above the 2 of the closing burst. The attack is used at once, so
    // it must be set by the time MakeCopy returns.
    pillar->attack->SetAttackInfo(waveSkillCategory, waveSkillID, 3);
    pillar->delay = 0.125f;
    pillar->duration = 1.25f;
    pillar->attackRadius = 1.75f;
    pillar->castingCircleColor = CastingCircle::defaultColor;
}
