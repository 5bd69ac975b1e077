/*
 * Plays one effect of whatever class the pooled item turns out to be, so that a test can go
 * through many effect classes with one call. The item is cast to one class after another, and the
 * first cast that succeeds decides how the effect is started, at the owner's position or on the
 * owner itself. The result tells three things apart: no value for a class not listed here, a
 * function that does nothing, and a function that stops the effect just started.
 */
#pragma once

#include "core/combat/effect_kinds.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/elements/fire_effects.h"
#include "fx/elements/lightning_effects.h"
#include "fx/elements/poison.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "fx/particles/vortex_effects.h"
#include "fx/sprites/animated_effects.h"
#include "fx/status/auras.h"
#include "fx/status/status_visuals.h"
#include "fx/status/stun_effect.h"

class Component;

// Sets off a pool's item in the way of its class. What would last is tied to `owner`, or is ended by the result.
// None for a class that is no visual effect.
inline std::optional<std::function<void()>> PlayAny(Ref<Component>& item, SceneObject& owner) {
    const Vec2 at = owner.Position();
    // Starts as a function that does nothing rather than as an empty one, since calling an empty
    // std::function throws. A caller that got a value can therefore call it without asking which
    // effect was played.
    std::function<void()> end = [] {};
    // The order of the casts matters: the first that succeeds wins, so a class that derives from
    // another one in this chain has to be tried before its base.
    if (const auto trail = item.As<SectionedTrailEmitter>()) {
        trail->Emit(at - Vec2(2, 1), at + Vec2(2, 1));
    } else if (const auto drops = item.As<TrailEmitter>()) {
        drops->Emit(at - Vec2(2, 1), at + Vec2(2, 1));
    } else if (const auto blast = item.As<FireExplosionEffect>()) {
        blast->EmitSingle({.position = at});
    } else if (const auto spark = item.As<HitSparkEmitter>()) {
        spark->EmitSingle(HitSparkType::Medium, at, at);
    } else if (const auto leaves = item.As<LeafEmitter>()) {
        leaves->EmitSingle({.position = at});
    } else if (const auto effect = item.As<ParticleEffect>()) {
        effect->Emit({.position = at});
    } else if (const auto dust = item.As<DustEmitter>()) {
        dust->EmitCircle(40, 1, -1, -1, at);
    } else if (const auto glow = item.As<PowerUpEffect>()) {
        glow->Activate(&owner, Color::Rgb(0xff6040));
    } else if (const auto stars = item.As<StunEffect>()) {
        stars->Play(noTimer, &owner, {0, 1});
    } else if (const auto clip = item.As<AnimEffect>()) {
        clip->Play(at);
    } else if (const auto crack = item.As<FloorCrackEffect>()) {
        crack->Crack(at, 0.2f);
    } else if (const auto emotes = item.As<EmoteEmitter>()) {
        emotes->Emit(EmoteType::Hum, {.position = at});
    } else if (const auto crystals = item.As<IcicleFormEffect>()) {
        crystals->Play(30, -1, -1, -1, &owner);
        // The capture copies the local handle and not the reference `item`, so the function still
        // stops this very effect if the caller has pointed `item` elsewhere by then.
        end = [=] { crystals->Stop(); };
    } else if (const auto icicle = item.As<BlizzardIcicle>()) {
        icicle->Emit(at, 2);
    } else if (const auto ice = item.As<FrozenOverlay>()) {
        ice->Freeze(&owner);
    } else if (item.As<FireExplosion>()) {
        FireExplosion::SpawnExplosion(at);
        item = FireExplosion::currentExplosion;  // It takes the next for itself.
    } else if (const auto vortex = item.As<VortexParticleEffect>()) {
        vortex->rotationTime = 0.5f;
        vortex->Play(&owner);
    } else if (const auto gas = item.As<PoisonCircle>()) {
        gas->Play(at, 2);
        end = [=] { gas->Stop(); };
    } else if (const auto bolts = item.As<LightningBlastEffect>()) {
        bolts->Play(at, {0, 0, -60});
    } else if (const auto puff = item.As<DashAirBurst>()) {
        puff->Burst(at, Vec2::Right, false);
    } else if (const auto curse = item.As<CursedAura>()) {
        curse->Play(&owner);
    } else if (const auto aura = item.As<MiniBossAura>()) {
        aura->Play(2, at, &owner);
        end = [=] { aura->Stop(); };
    } else {
        // An empty optional, unlike the function that does nothing, says that nothing was played.
        // A new effect class ends up here until it gets a branch of its own.
        return {};
    }
    return end;
}
