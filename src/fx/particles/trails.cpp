/*
 * Lays particles along the line between two points. SectionedTrailEmitter sets separate sections
 * at even steps back from the end and writes to its emitter directly. TrailEmitter turns the line
 * into overrides for one ordinary burst, so the base class restores the emitter first. SnowTrail
 * moves and turns its own object and stretches the shape inside it. The free EmitTrail fetches a
 * sectioned trail from a pool and fires it.
 */
#include "fx/particles/trails.h"

#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/util/particle_settings.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* SnowTrail::Template() { return ::Template::Find("Effects/SnowTrail"); }

REGISTER_COMPONENT(SectionedTrailEmitter);
REGISTER_COMPONENT(TrailEmitter);
REGISTER_COMPONENT(SnowTrail);

// Bounds only the counts worked out from a length; a count given by the caller is used as it is.
static constexpr int mostParticlesOnSegment = 50;

void SectionedTrailEmitter::Bind(Fields& f) {
    ParticleEffect::Bind(f);
    f("endEmitterName", endEmitterName)("unitLength", unitLength)("maxEmits", maxEmits);
    f("rotationOffset", rotationOffset);
}

// Steps are half a unitLength and run from the end to the start. With unitLength 2, length 3.5 and
// roundUpValue 0, sections lie 2.5 and 1.5 from the start; the 0.5 left is shorter than a step, so
// snapToFit puts one more at 1, and otherwise none follows.
std::vector<Vec2> SectionedTrailEmitter::SectionPositions(Vec2 startPos, Vec2 endPos,
                                                          const SectionOptions& options) const {
    const float spacing = unitLength * 0.5f, length = Distance(startPos, endPos);
    const Vec2 direction = (endPos - startPos).Normalized();
    std::vector<Vec2> positions;
    // maxEmits bounds the steps and not the sections: with emitEveryOther, 10 gives at most 5.
    for (int i = 0; i < maxEmits; i += options.emitEveryOther ? 2 : 1) {
        const float fromStart = length - spacing * static_cast<float>(i + 1);
        if (fromStart < std::max(options.roundUpValue, 0.0f)) break;
        if (fromStart < spacing) {
            if (options.snapToFit) positions.push_back(startPos + direction * spacing);
            break;
        }
        positions.push_back(startPos + direction * fromStart);
    }
    return positions;
}

void SectionedTrailEmitter::Emit(Vec2 startPos, Vec2 endPos, SectionOptions options) {
    Object().SetActive(true);
    if (const float delay = std::exchange(options.delayTime, 0); delay > 0)
        return AfterDelay(delay, [=, this] { Emit(startPos, endPos, options); });

    // RestoreEmitter is not called on this path, so the last trail's shape and layer are replaced
    // here.
    effectEmitter->shape.scale = options.boxThickness.value_or(initialSettings.shape.scale);
    if (options.sortingLayer.empty()) {
        effectEmitter->SetSortingLayer(initialSettings.sortingLayer);
    } else {
        SetSortLayer(options.sortingLayer);
    }
    // A local emitter counts from itself: at (10, 0) it needs (2, 0) for a section at (12, 0).
    const Vec2 emitOffset = effectEmitter->space == SimulationSpace::World ? Vec2::Zero : effectEmitter->Position();
    const float rotation = rotationOffset - Geometry::GetRotationAngle(startPos - endPos);
    EmitParams section{.rotation = rotation, .color = options.startColor};
    if (options.startLifetime >= 0) section.lifetime = options.startLifetime;

    bool capIsDue = options.useEndEmitter && !endEmitterName.empty();
    for (const Vec2 position : SectionPositions(startPos, endPos, options)) {
        // The first position is the one nearest the end; the cap takes it in place of a section,
        // and only once.
        if (std::exchange(capIsDue, false)) {
            const ParticleSystemOverride look{.startColor = section.color, .startLifetime = section.lifetime};
            EmitEffect(endEmitterName, {1, position, look, Vec3(0, 0, -(rotation + rotationOffset))});
        } else {
            section.position = position - emitOffset;
            effectEmitter->Emit(options.particleCountOverride == -1 ? 1 : options.particleCountOverride, section);
        }
    }
}

Ref<SectionedTrailEmitter> EmitTrail(std::string_view poolName, Vec2 startPos, Vec2 endPos,
                                     const SectionOptions& options) {
    const auto trail = PoolManager::GetPoolItem<SectionedTrailEmitter>(poolName);
    if (trail) trail->Emit(startPos, endPos, options);
    return trail;
}

void TrailEmitter::Bind(Fields& f) {
    ParticleEffect::Bind(f);
    f("angleOffset", angleOffset);
}

void TrailEmitter::Emit(Vec2 startPos, Vec2 endPos, int particleCountOverride) {
    const float length = Distance(startPos, endPos), angle = (endPos - startPos).Angle() + angleOffset;
    // Three for each unit: length 4 gives 12, length 1 is raised to 5 and length 20 is cut to 50.
    const int count = Math::Clamp(Math::ToInt(3 * length), 5, mostParticlesOnSegment);
    Emit({.particleCount = particleCountOverride == -1 ? count : particleCountOverride,
          .overrides = {.position = (startPos + endPos) / 2,
                        .localEulerAngles = Vec3(0, 0, angle),
                        .startRotation = -angle,
                        .radius = length / 2}});
}

void SnowTrail::EmitTrail(Vec2 startPos, Vec2 endPos, int givenParticleCount) {
    const float length = Distance(startPos, endPos), angle = (endPos - startPos).Angle();
    SetPosition((startPos + endPos) / 2);
    Object().SetAngle(angle);

    // The shape is stretched and not the object, whose scale would swell the flakes as well.
    const auto trailEmitter = Find<ParticleSystem>("SnowEmitter");
    trailEmitter->shape.scale.x = length;
    trailEmitter->rotation = -angle;
    // Two for each unit, from 3 to 50; a given count below 1 asks for this one.
    const int count = Math::Clamp(Math::ToInt(2 * length), 3, mostParticlesOnSegment);
    trailEmitter->Emit(givenParticleCount >= 1 ? givenParticleCount : count);
    if (destroyAfterEffect) DestroyObject(trailEmitter->duration);
}
