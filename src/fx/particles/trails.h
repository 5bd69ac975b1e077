#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "fx/particles/particle_effect.h"

class Template;

// How a sectioned trail differs from its template; -1 leaves a number alone.
struct SectionOptions {
    int particleCountOverride = -1;  // For each section.
    bool emitEveryOther = false;
    float roundUpValue = -1;  // No section lies nearer than this to the start.
    bool snapToFit = true;    // A last section closes the gap at the start.
    float startLifetime = -1;
    float delayTime = 0;
    std::optional<Color> startColor;
    bool useEndEmitter = true;
    std::optional<Vec3> boxThickness;
    std::string_view sortingLayer;
};

// A line of overlapping pieces, laid from its end back to its start: rifts, bolts, wires and streaks of wind.
//
//     EmitTrail("WindTrail", from, to, {.startLifetime = 0.33f});
class SectionedTrailEmitter : public ParticleEffect {
public:
    void Bind(Fields& f) override;

    using ParticleEffect::Emit;
    void Emit(Vec2 startPos, Vec2 endPos, SectionOptions options = {});

    std::string endEmitterName;  // A pool whose effect takes the place of the first piece.
    float unitLength = 1;        // Pieces lie half of this apart.
    int maxEmits = 50;
    float rotationOffset = 0;

private:
    std::vector<Vec2> SectionPositions(Vec2 startPos, Vec2 endPos, const SectionOptions& options) const;
};

// The next trail of a named pool, laid from one point to another. The result is empty if there is no such pool.
Ref<SectionedTrailEmitter> EmitTrail(std::string_view poolName, Vec2 startPos, Vec2 endPos,
                                     const SectionOptions& options = {});

// One burst spread along a segment.
class TrailEmitter : public ParticleEffect {
public:
    void Bind(Fields& f) override;

    using ParticleEffect::Emit;
    void Emit(Vec2 startPos, Vec2 endPos, int particleCountOverride = -1);

    float angleOffset = 0;
};

// A streak of snow, made for one use.
class SnowTrail : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override { f("destroyAfterEffect", destroyAfterEffect); }
    void EmitTrail(Vec2 startPos, Vec2 endPos, int givenParticleCount = 0);

    bool destroyAfterEffect = false;
};
