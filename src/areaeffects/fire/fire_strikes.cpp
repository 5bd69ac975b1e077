/*
 * Holds the short fire effects that go with single blows, and a group of pooled vortices. The leap
 * and the punch do their showing in Start, so their creator has to set the public fields before
 * that. The leap also times its own hit box and removal in Update, while the punch and the wolf
 * leave their end to others. FireVortices is no component: its owner calls Play and later Stop,
 * and the list between them remembers which vortices to stop.
 */
#include "areaeffects/fire/fire_strikes.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/vortex_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FlameLeap::Template() { return ::Template::Find("AreaEffects/FlameLeap"); }
const ::Template* FlamePunch::Template() { return ::Template::Find("AreaEffects/FlamePunch"); }
const ::Template* FlameWolfEffect::Template() { return ::Template::Find("AreaEffects/FlameWolfEffect"); }

// -- FlameLeap

REGISTER_COMPONENT(FlameLeap);

void FlameLeap::Bind(Fields& f) { f("attack", attack)("flamePartSys", flamePartSys)("isPrimary", isPrimary); }

void FlameLeap::Start() {
    // The added 4 lifts the flames: a leap along (1, 0) washes along (7, 4), about 30 degrees
    // above level, and one with no direction goes straight up.
    const Vec2 wash = atkVector * 7 + Vec2(0, 4);
    flamePartSys->Object().Translate(atkVector * -0.5f);
    flamePartSys->Object().SetAngle(Geometry::GetRotationAngle(wash));
    flamePartSys->Emit(60);
    if (isPrimary) {
        EmitEffect("BurnMarkLargeEmitter", {1, Position(), ParticleEffectOverrides::StartLifeTimeTwo});
        Sounds::PlayAudioWithDistance("FireBlast", Position());
    } else {
        PoolManager::GetPoolItem<FireExplosionEffect>()->EmitSingle({100, Position()});
        Sounds::PlayAt("MeteorExplosion", Position());
    }
    ShakeCamera(0.25f);
    atkStopwatch.SetIsRunning(true);
}

void FlameLeap::Update() {
    // While the stopwatch runs, the exchange is not reached and the flag stays false. The first
    // update after that sets it and goes on; later ones return here.
    if (atkStopwatch.IsRunning() || std::exchange(atkCompleted, true)) return;
    attack->collider->SetEnabled(false);
    DestroyObject(0.5f);
}

// -- FlamePunch

REGISTER_COMPONENT(FlamePunch);

void FlamePunch::Bind(Fields& f) { f("attack", attack)("pSys", pSys)("pSys2", pSys2); }

void FlamePunch::SetScale(float multiplier) const {
    attack->Get<CircleCollider>()->SetRadius(multiplier);
    // The first emitter's radius is multiplied and the result copied to the second. The factor is
    // 0.6 for a multiplier of 2 but 1.5 for 3. Unlike the collider's radius and the sprite's
    // scale, which are replaced, this builds on the last value, so a second call would scale the
    // flames again.
    pSys2->shape.radius = pSys->shape.radius *= multiplier * (multiplier > 2 ? 0.5f : 0.3f);
    Find("Sprite")->SetLocalScale(Vec2::One * multiplier / 1.75f);
}

void FlamePunch::Start() {
    pSys->Emit(14);
    if (isFinalHit) pSys2->Emit(50);
}

// -- FlameWolfEffect

REGISTER_COMPONENT(FlameWolfEffect);

void FlameWolfEffect::Start() {
    if (playHitEffect) Get<Animator>()->Play("Hit", 0);
}

// -- FireVortices

void FireVortices::Play(SceneObject& center, int countPerGroup, float radius, float rotationTime) {
    for (int i = 0; i < 2 * countPerGroup; ++i) {
        const auto vortex = PoolManager::GetPoolItem<VortexParticleEffect>("FireVortexEffect");
        if (!vortex) return;
        // Both ends of the range are the same, which fixes the angle. With 3 per group the first
        // stand at 0, 120 and 240, and the second at 360, 480 and 600: the same places, but half a
        // rotation time later.
        vortex->startAngleRange = Vec2::One * 360 * static_cast<float>(i) / static_cast<float>(countPerGroup);
        vortex->startRadius = radius;
        vortex->rotationTime = rotationTime;
        vortex->Play(&center, i < countPerGroup ? 0 : rotationTime / 2);
        vortices.push_back(vortex);
    }
}

void FireVortices::Stop() {
    // The list is emptied as it is taken, so a second Stop finds nothing and Play can fill it
    // afresh.
    for (const auto& vortex : std::exchange(vortices, {})) {
        if (vortex) vortex->Stop();
    }
}
