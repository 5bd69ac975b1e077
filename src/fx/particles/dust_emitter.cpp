/*
 * Gives off dust from two child particle systems, one for circles and one for directed bursts.
 * Each emit call wakes and places the object through ShowAt, sets up its system and then emits.
 * LateUpdate keeps the object on its parent or, without one, switches it off once both systems are
 * empty.
 */
#include "fx/particles/dust_emitter.h"
#include "core/util/particle_settings.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* DustEmitter::Template() { return ::Template::Find("Effects/DustEmitter"); }

REGISTER_COMPONENT(DustEmitter);

void DustEmitter::Awake() {
    circPartSys = Find<ParticleSystem>("DustCircleEmitter");
    dirPartSys = Find<ParticleSystem>("DustDirectionalBurstEmitter");
    // Taken before any emit call overwrites these values, so that later calls can still fall back
    // on the originals.
    circSettings = GetSnapshot(*circPartSys);
    dirSettings = GetSnapshot(*dirPartSys);
}

void DustEmitter::LateUpdate() {
    // With a parent it stays active even when no particles are left.
    if (parentTrans) {
        SetPosition(parentTrans->Position());
    } else if (circPartSys->ParticleCount() + dirPartSys->ParticleCount() == 0) {
        Object().SetActive(false);
    }
}

void DustEmitter::ShowAt(std::optional<Vec2> position) {
    Object().SetActive(true);
    // A given position comes first, then the parent's, then the present one. With a parent, the
    // next LateUpdate replaces a given position.
    SetPosition(position.value_or(parentTrans ? parentTrans->Position() : Position()));
}

void DustEmitter::EmitCircle(int particleCount, float scale, float startSpeed, float startSize,
                             std::optional<Vec2> emitPosition, std::optional<Vec3> emitterRotation) {
    ShowAt(emitPosition);
    circPartSys->shape.radius = scale;
    circPartSys->speed = GivenOr(startSpeed, circSettings.startSpeed);
    circPartSys->size = GivenOr(startSize, circSettings.startSize);
    // Without a rotation, the circle keeps that of the last call.
    if (emitterRotation) circPartSys->Object().SetLocalRotation(Quat::Euler(*emitterRotation));
    circPartSys->Emit(particleCount);
}

void DustEmitter::EmitDirBurst(int particleCount, float targetAngle, float startSpeed, float startSize, float startLife,
                               std::optional<Vec2> emitPosition) {
    ShowAt(emitPosition);
    dirPartSys->Object().SetLocalRotation(Quat::Euler(targetAngle + 270, 270, 0));
    dirPartSys->speed = GivenOr(startSpeed, dirSettings.startSpeed);
    dirPartSys->size = GivenOr(startSize, dirSettings.startSize);
    dirPartSys->lifetime = GivenOr(startLife, dirSettings.startLifetime);
    dirPartSys->Emit(particleCount);
}
