#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class CastingCircle;
class CircleCollider;
class Fields;
class ParticleEffect;
class SceneObject;
class SpriteRenderer;
class Template;

// An eruption of the floor: a warning circle and a glow for `warmUpTime`, then a burst of rock that strikes its circle
// for a moment. Most who make one set no warm-up and use it as a slam.
//
//     const auto blast = Instantiate<EarthExplosion>(EarthExplosion::Template(), {.position = spot});
//     blast->attackBox->SetAttackInfo(skillCategory, skillID);
//     blast->warmUpTime = 0;
class EarthExplosion : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    Ref<Attack> attackBox;
    Ref<CircleCollider> attackCol;
    Ref<ParticleEffect> warmUpEmitter, explosionEmitter;
    Ref<SpriteRenderer> shadowSprite;
    Ref<SceneObject> followTransform;

    bool showCastingCircle = true;
    bool useWarmUpEmitter = false;
    int emitCountOverride = -1;
    float emitRadiusOverride = -1;
    int dustEmitCountOverride = -1;
    float dustEmitStartSizeOverride = 0;
    float warmUpTime = 1;
    float attackActiveTime = 0.125f;
    float destroyTime = 1;
    int waveCount = 1;
    float attackRadius = 1.5f;
    bool exploded = false;

private:
    void Explode();

    Ref<CastingCircle> castingCircle;
    int warmUpStopwatchID = noTimer, attackStopwatchID = noTimer;
};
