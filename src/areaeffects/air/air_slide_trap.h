#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class AudioSource;
class CircleCollider;
class Entity;
class Fields;
class SceneObject;
class Template;

// A snare of wind left where a dash ended. It primes in half a second, and the first to step on it sets it off: a
// blast that hurls a vacuum shot back along the dash through whoever triggered it. Untouched, it goes off harmlessly at
// the end of its life.
class AirSlideTrap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(std::string_view category, std::string_view id, Vec2 direction, bool empowered, Entity* owner);
    void Detonate(Entity* entity);

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<CircleCollider> atkCollider;
    Ref<SceneObject> circleSprite, trapSprite;
    float lifeTime = 2.5f, primeTime = 0.5f, blastRadius = 1.25f;
    bool primed = false, detonated = false;

private:
    void FireVacuumShot(Vec2 at) const;

    // One sound of wind for all the traps that are primed.
    static inline Ref<AudioSource> windAudio;
    static inline int audioStopwatchID = noTimer;

    int lifeStopwatchID = noTimer, primeStopwatchID = noTimer;
    Vec2 atkVec{0, 1};
    Vec3 atkRotationVec;
    std::string skillCat, skillID;
    bool skillEmp = false;
    Ref<Entity> parentEnt;
};
