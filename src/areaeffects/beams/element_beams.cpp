/*
 * Dresses the plain ray in water, fire, ice and wind. The overrides call Beam's version first,
 * because it sets the range, ends and parts that the particles are then fitted to. Water, fire and
 * ice add a last burst of particles in StopBeam; WindBeam adds no behaviour of its own. IceBeam
 * stays idle until StartBeam is called.
 */
#include "areaeffects/beams/element_beams.h"

#include "areaeffects/beams/beam.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "core/pools/pool_manager.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* AquaBeam::Template() { return ::Template::Find("AreaEffects/AquaBeam"); }
const ::Template* FireBeam::Template() { return ::Template::Find("AreaEffects/FireBeam"); }
const ::Template* IceBeam::Template() { return ::Template::Find("AreaEffects/IceBeam"); }
const ::Template* WindBeam::Template() { return ::Template::Find("AreaEffects/WindBeam"); }

// -- AquaBeam

REGISTER_COMPONENT(AquaBeam);

void AquaBeam::Awake() {
    Beam::Awake();
    pSys = Find<ParticleSystem>("WaterDropEmitter");
    for (int i = 0; i < waterStreakCount; ++i) {
        waterStreakEffects.push_back(
            Instantiate<WaterStreakEffect>(WaterStreakEffect::Template(), {.parent = &Object()}));
        // Taken from travelSpeed at Awake, 36 for a speed of 48; a travelSpeed changed later does
        // not reach the streaks.
        waterStreakEffects.back()->moveSpeed = travelSpeed * 0.75f;
    }
}

void AquaBeam::Start() {
    Beam::Start();
    anim->Play("Active");
    Sounds::PlayAudioWithDistance("AquaBeamStart", {}, &Object());
    ogBeamThickness = beamThickness;
    pSys->Play();
    for (const auto& streak : waterStreakEffects) {
        streak->Initialize(beamTipTrans);
        streak->Object().SetLocalScale(WidthScale());
    }

    waterDropEffect = PoolManager::GetPoolItem<WaterDropEmitter>();
    // Everything after this uses the pooled emitter, so with none to be had the beam simply runs
    // without its splash.
    if (!waterDropEffect) return;
    constexpr ParticleSystemOverride waterDropOverride{.startSpeed = 18, .radius = 0.5f};
    waterDropEffect->Emit({14, Position(), WaterDropEmitter::LargeWaterExplosionOverride});
    waterDropEffect->Play({40.0f, Position(), waterDropOverride});
}

void AquaBeam::Update() {
    if (beamActive) beamAudioSource.Sustain(Object());
}

void AquaBeam::PlayOnReadyEffect() {
    waterStreakEffects.at(waterStreakIndex)->Initialize(beamTipTrans);
    // Each hit tick restarts one streak, and the index wraps from 9 to 0, so a streak comes round
    // again every tenth tick.
    waterStreakIndex = (waterStreakIndex + 1) % waterStreakCount;
    // Drawn around the stored starting width, not the last one, so the changes never add up: a
    // beam of 1 stays between 0.875 and 1.125. The collider takes the new width at the next
    // UpdateRangeVars.
    beamThickness = ogBeamThickness + draws(attack).Range(-0.125f, 0.125f);
}

void AquaBeam::LateUpdate() {
    if (!beamActive) return;
    // The rate follows the length to keep the drops equally dense: 192 for a range of 16, 96 for
    // 8.
    pSys->rate = currentRange * 12;
    pSys->shape.scale = {beamThickness, currentRange, 0};
    pSys->Object().SetLocalPosition(Vec2(0, currentRange * 0.5f));
}

void AquaBeam::StopBeam() {
    Beam::StopBeam();
    beamAudioSource.Stop();
    for (const auto& streak : waterStreakEffects) streak->Disable();
    // Clearing the reference first keeps OnDestroy from stopping the same pooled emitter again.
    if (const auto splash = std::exchange(waterDropEffect, nullptr)) splash->Stop();
    LeaveToFade(pSys);
    pSys->Emit(Math::ToInt(currentRange * 5));
}

void AquaBeam::OnDestroy() {
    // Covers a beam that is destroyed without passing through StopBeam.
    if (waterDropEffect) waterDropEffect->Stop();
}

// -- FireBeam

REGISTER_COMPONENT(FireBeam);

void FireBeam::Bind(Fields& f) {
    Beam::Bind(f);
    f("leftPSys", leftPSys)("rightPSys", rightPSys);
}

void FireBeam::Start() {
    Beam::Start();
    anim->Play("Active");
    Sounds::PlayAudioWithDistance("VacuumExplosion", {}, &Object(), Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(0.85f, 0.95f));
    // Must follow Beam::Start, which stretches both ends in width alone. Here they grow evenly: a
    // thickness of 2 gives 1 at the start and 1.25 at the tip.
    beamStartObj->SetLocalScale(Vec2::One * WidthScale().x);
    beamTipTrans->SetLocalScale(Vec2::One * (WidthScale().x * 1.25f));
    leftPSys->Object().SetLocalPosition(Vec2(-0.1f * beamThickness, 0));
    rightPSys->Object().SetLocalPosition(Vec2(0.1f * beamThickness, 0));
    // Beam::StopBeam reads this, so it leaves time for the "Disable" animation and the last
    // flames. It replaces a bound value.
    destroyDelay = 1;
    EmitEffect("FlameCircleBurstEmitter", {6, Position()});
}

void FireBeam::Update() {
    if (beamActive) beamAudio.Sustain(Position());
}

void FireBeam::UpdateRangeVars() {
    Beam::UpdateRangeVars();
    // Beam::Start calls this before the beam is active, so the flames begin with the first
    // FixedUpdate after it.
    if (!beamActive) return;
    for (ParticleSystem* flames : {leftPSys, rightPSys}) {
        flames->Object().SetLocalPosition(Vec2(flames->Object().LocalPosition().x, currentRange * 0.5f));
        // With a range of 10, a centre at 5 and a radius of 5 reach from 0 to 10, the whole ray.
        flames->shape.radius = currentRange * 0.5f;
        flames->emission = true;
    }
}

void FireBeam::StopBeam() {
    Beam::StopBeam();
    beamAudio.Stop();
    anim->Play("Disable");
    for (ParticleSystem* flames : {leftPSys, rightPSys}) {
        flames->Stop();
        // Brings both emitters in from the edges to the ray's middle line before the final burst.
        flames->Object().SetLocalPosition(Vec2(0, flames->Object().LocalPosition().y));
        flames->Emit(Math::ToInt(currentRange * 0.7f));
    }
}

// -- IceBeam

REGISTER_COMPONENT(IceBeam);

void IceBeam::Bind(Fields& f) {
    Beam::Bind(f);
    f("snowPartSys", snowPartSys)("icePartSys", icePartSys);
}

void IceBeam::StartBeam() {
    // Start is empty, which leaves beamActive false and FixedUpdate idle until this call.
    Beam::Start();
    icePartSys->Play();
    icePartSys->Emit(25);
    snowPartSys->Play();
    Sounds::PlayAudioWithDistance("IceBeam", Position());
}

// The ice flies from the tip, and the snow falls all along the ray.
void IceBeam::UpdateRangeVars() {
    Beam::UpdateRangeVars();
    icePartSys->SetPosition(targetPosition);
    snowPartSys->SetPosition(Lerp(currentPosition, targetPosition, 0.5f));
    snowPartSys->shape.scale = {beamThickness, currentRange, 0};
}

void IceBeam::StopBeam() {
    // Read before Beam::StopBeam clears it. A ray that never started, or has already stopped,
    // still has its collider switched off and its end asked for, but throws no last burst.
    const bool wasActive = beamActive;
    Beam::StopBeam();
    if (!wasActive) return;
    for (ParticleSystem* particles : {snowPartSys, icePartSys}) {
        LeaveToFade(particles);
        particles->Emit(25);
    }
}

// -- WindBeam

REGISTER_COMPONENT(WindBeam);
