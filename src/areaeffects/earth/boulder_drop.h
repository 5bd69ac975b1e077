#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class CircleCollider;
class Fields;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;

// A boulder that heaves out of the floor, hangs for a moment and slams back down. It strikes twice: a small, weak
// hit as it rises and a wide, strong one as it lands, at levels 1 and 2 of the hit record its creator gives it.
//
//     const auto boulder = Spawning::MakeCopy<BoulderDrop>(BoulderDrop::Template(), nullptr, spot);
//     boulder->attack->SetAttackInfo(skillCategory, skillID);
class BoulderDrop : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Switches the hit box on for a moment at that level: a radius of 1 at level 1, else 2.
    void ActivateAttack(int level);

    Ref<Attack> attack;
    Ref<CircleCollider> atkCollider;
    Ref<SceneObject> spriteTrans;
    Ref<SpriteRenderer> sprite;
    Ref<ParticleSystem> explosionEmitter;

    float riseHeight = 4;
    float waitTime = 0.15f;
    bool riseComplete = false, waitComplete = false, fallComplete = false, atkComplete = false;

private:
    void SetSpriteHeight(float height) const;
    void Rise();
    void Wait();
    void Fall();
    void Land();

    static constexpr float riseTime = 0.25f, fallTime = 0.0625f, atkTime = 0.1f;
    static constexpr float slamShake = 0.3f, lingerTime = 1;

    Vec2 currentPosition;
    float startHeight = 0;
    float lerpValue = 0;
    Stopwatch riseStopwatch{riseTime}, waitStopwatch, fallStopwatch{fallTime}, atkStopwatch{atkTime};
};
