#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class AudioSource;
class CircleCollider;
class Fields;
class ParticleEffect;
class SceneObject;
class SpriteRenderer;
class Template;

// A spinning ring of wind that goes with its caster for two seconds, striking all round again and again, and then
// blows apart. A new one from the same caster ends the old one at once.
//
//     ring = Spawning::MakeCopy<AeroRing>(AeroRing::Template(), nullptr, origin);
//     ring->Init(parent->attackOriginTrans.Get(), skillCategory, skillID, empowered);
class AeroRing : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void Init(SceneObject* followed, std::string_view category, std::string_view skillID, bool empowered);
    // Ends it, once.
    void Reset();

    Ref<SpriteRenderer> spriteRenderer;
    Ref<SceneObject> ringEmitterTrans, ringMainEmitterTrans;
    Ref<ParticleEffect> ringEmitterEffect;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCol;
    Ref<SceneObject> parentTrans;
    bool resetQueued = false;

private:
    void SustainLoop();

    Stopwatch lifeStopwatch{2}, atkStopwatch{0.3f}, audioStopwatch{1};
    Ref<AudioSource> loopAudio;
};
