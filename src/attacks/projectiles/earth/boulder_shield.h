#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Entity;
class Fields;
class Health;
class Movement;
class NegateProjectiles;
class Routine;
class SceneObject;
class SortSpriteLayer;
class Sprite;
class SpriteRenderer;
class Template;

// One boulder of a ring that circles its caster: a small ally that foes can strike and break, that shoves outward
// whoever it rolls into, bulging out a little each time, and stops the foes' shots. Near its end the ring slows; then
// the boulder stops and crumbles.
class BoulderShield : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Ends it, once.
    void Reset();
    void OnAttack(Collider& col);
    void UpdateShieldSprite(Vec2 givenVector, bool autoFlipX, bool forcePositiveX);

    Ref<Animator> anim;
    Ref<Health> health;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<Movement> movement;
    Ref<Attack> attack;
    Ref<Collider> hurtBoxCollider;
    Ref<NegateProjectiles> negateProjectiles;
    Ref<SortSpriteLayer> spriteSorter;
    std::vector<const Sprite*> spriteVars;  // From pointing down to pointing up on the right, then the left side.
    Ref<Entity> parentEntity;
    Ref<SceneObject> parentTrans;
    Vec2 knockbackVector;
    int curSpriteIndex = 0, calcSpriteIndex = 0;
    float maxOrbitTime = 10, initOrbitSpeed = 4, minOrbitSpeed = 1.5f;
    bool disableOrbit = false;
    float destroyDelay = 0.5f;
    bool playFXOnDestroy = true;
    float spawnAngle = 0;
    bool destroyQueued = false;

private:
    Routine BashAnim();
    Routine EndShield();

    int orbitStopwatchID = noTimer, audioStopwatchID = noTimer;
    bool audioPlayed = false;
    float initOrbitRadius = 0, extOrbitRadius = 0;
    Stopwatch bashStopwatch{0.5f};
};
