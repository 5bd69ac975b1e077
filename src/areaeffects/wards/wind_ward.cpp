/*
 * Dresses the pulse cycle of Ward in wind: Start plays the full arrival, and each later pulse
 * repeats a smaller part of it while the base turns the hit box on. The size of the spinning
 * effect is chosen once in Start and kept in sizeOverride for the pulses.
 */
#include "areaeffects/wards/wind_ward.h"

#include "areaeffects/bursts/wind_burst.h"
#include "areaeffects/wards/ward.h"
#include "attacks/attack_tools.h"
#include "core/element_type.h"
#include "core/pools/pool_manager.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* WindWard::Template() { return ::Template::Find("AreaEffects/WindWard"); }

REGISTER_COMPONENT(WindWard);

void WindWard::Bind(Fields& f) {
    Ward::Bind(f);
    f("particleEffect", particleEffect);
}

void WindWard::Awake() {
    Ward::Awake();
    // A fallback for an attack without info, since Ward::Start prefers the attack's own element.
    element = ElementType::Air;
    windPartSys = Find<ParticleSystem>("LinePartSys");
}

void WindWard::Start() {
    Ward::Start();
    // Taken after Ward::Start, so an empowered ward gives 4 here and its streaks and gust match
    // the wider circle.
    const float radius = attackCollider->Radius();
    if (isEmpowered && windPartSys) windPartSys->shape.radius = radius;
    sizeOverride = isEmpowered ? ParticleEffectOverrides::StartSize10 : ParticleEffectOverrides::StartSize8;

    // Only to be seen: the ward's own hit box strikes.
    if (const auto gust = WindBurst::CreateBurst(spawnPosition, "", "", 1, radius)) gust->emitParticles = false;
    EmitEffect("WindTwirlEffect", {1, spawnPosition});
    EmitEffect("AirSpinnerBurst", {1, spawnPosition, sizeOverride});
    // Turned by a random angle about z, so that wards do not all show the same vortex.
    EmitEffect("AirVortex", {1, spawnPosition, {}, Vec3(0, 0, Random::Looks().Range(0.0f, 360.0f))});
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(150, 2, -8, -1, spawnPosition);
    Sounds::PlayAt("WindCircle", spawnPosition);
    Sounds::PlayAt("StandardHeavySwing", spawnPosition);
}

void WindWard::OnPulseActivate() {
    // Its arrival was the first pulse, and its hit box is on already.
    if (std::exchange(isFirstAtk, false)) return;
    Ward::OnPulseActivate();
    EmitEffect("AirSpinnerBurst", {1, spawnPosition, sizeOverride});
    Sounds::PlayAt("WindCircle", spawnPosition);
}

void WindWard::DestroyWard() {
    if (destroyQueued) return;
    // The object outlives this call by a second, so the effect is stopped now rather than with it.
    if (particleEffect) particleEffect->Stop();
    // The guard above must precede this call, which raises destroyQueued; tested afterwards, it
    // would skip the closing effects.
    Ward::DestroyWard();
    EmitEffect("SpinningAirBurst", {1, spawnPosition, ParticleEffectOverrides::FlipX});
    PlayAtPitch("TornadoEnd", spawnPosition, 0.8f, 0.9f);
}
