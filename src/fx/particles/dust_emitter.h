#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class ParticleSystem;
class SceneObject;
class Template;
struct Vec2;
struct Vec3;

// Kicked-up dust: a ring for landings and blasts, a spray for dashes and slides. A pooled one hides itself when the
// dust has settled; one with `parentTrans` stays with its owner. A speed, size or life of -1 is the template's.
class DustEmitter : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void LateUpdate() override;

    // `scale` is the ring's radius. The rotation stays until another call changes it.
    void EmitCircle(int particleCount = 40, float scale = 1, float startSpeed = -1, float startSize = -1,
                    std::optional<Vec2> emitPosition = {}, std::optional<Vec3> emitterRotation = {});
    // The angle is as Geometry::GetRotationAngle gives it: 0 is up.
    void EmitDirBurst(int particleCount = 10, float targetAngle = 0, float startSpeed = -1, float startSize = -1,
                      float startLife = -1, std::optional<Vec2> emitPosition = {});

    Ref<SceneObject> parentTrans;
    Ref<ParticleSystem> circPartSys, dirPartSys;

private:
    void ShowAt(std::optional<Vec2> position);

    ParticleSystemSnapshot circSettings, dirSettings;
};

// The value, unless it is -1.
inline FloatRange GivenOr(float value, FloatRange fallback) { return value == -1 ? fallback : value; }
