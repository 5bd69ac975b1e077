#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class AudioSource;
class BoxCollider;
class Collider;
class Fields;
class ParticleEffect;
class ParticleSystem;
class SceneObject;
class Template;

// A bar of lightning that slides forward as it widens from `startWidth` to `endWidth`, slowing to a stop, and then
// stands for the rest of its flight, striking again every `attackInterval`. Hits never end it; its flight does.
class ShockLine : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    // It stops where it is, as wide as it has grown.
    void StopLerp();

    float expandTime = 0.5f;
    float startWidth = 1, endWidth = 4;
    float attackInterval = 0.5f;
    int finalAtkLevel = 2;  // Once it is at its full width.
    bool playAudio = true;

    bool isMoving = true, isExpanding = true;
    float currentWidth = 0;

protected:
    bool CheckMaxLifeTime() override;

private:
    void Widen(float share);

    Ref<SceneObject> spriteTransLeft, spriteTransRight, bar;
    Ref<BoxCollider> wallCol, atkCol;
    Ref<ParticleSystem> partSys;
    float originalMoveSpeed = 10;
    int expandStopwatchID = noTimer, attackStopwatchID = noTimer;
    Ref<ParticleEffect> lightningAuraEffect0, lightningAuraEffect1;
    Ref<AudioSource> lineAudio;
};
