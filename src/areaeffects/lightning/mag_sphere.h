#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class Collider;
class Fields;
class ParticleSystem;
struct ParticleSystemOverride;
class Player;
class Projectile;
class SceneObject;
class Template;

// A field of magnetism that rides with its caster and takes over the shots of others that enter it: each is bent into
// a circle round the caster, sped up, turned against the caster's foes and kept flying while it stays inside. When its
// time is up it lets go where it stands and crumbles away.
//
//     const auto sphere = Instantiate<MagSphere>(MagSphere::Template(), {.position = origin});
//     sphere->parentObject = caster;
//     sphere->followTrans = caster;
//     sphere->skillCategory = casterCategory;
class MagSphere : public Component {
public:
    static const ::Template* Template();
    // The shards of its crumbling: pale brass, half seen.
    static const ParticleSystemOverride& PSysOverride();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Steers one shot inside the field for one physics step.
    void HandleBiasMoveVector(Collider& other);
    static bool OtherColIsNull(const Collider* other);
    // Called by its clip as it crumbles.
    void BreakEffect();

    float duration = 5;
    std::string skillCategory;
    float damageModifier = 1;
    float invertedRadius = 0.2f;  // Distances are measured in field radii.
    bool isEmpowered = false;     // Every shot it takes over shocks.
    Ref<SceneObject> parentObject;
    Ref<Player> parentPlayer;
    Ref<SceneObject> followTrans;
    Ref<Animator> anim;
    Ref<Collider> mainCollider;
    Ref<ParticleSystem> lightningEmit, sparkSystem;
    bool destroyQueued = false;

    // What the last step worked on, for a reader that wants to see it.
    Ref<Projectile> otherScript;
    Vec2 otherPosition, currentPosition;
    float otherDistance = 0, calcBiasValue = 0;
    Vec2 directVector;

private:
    // Whether the sphere takes the shot that this collider belongs to, and the shot if so.
    Projectile* Capturable(Collider& other) const;

    int durationStopwatchID = noTimer;
    Stopwatch sparkTimer{1};
    Ref<AudioSource> magAudio;
};
