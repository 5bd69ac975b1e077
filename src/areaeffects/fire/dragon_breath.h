#pragma once

#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class AudioSource;
class Entity;
class Fields;
class ParticleSystem;
class SpriteRenderer;
class Template;

// A dragon's breath in one direction. A vortex first draws foes in over a few ticks, the harder the farther they
// stand; then a blast of fire throws them back, the harder the nearer they are. Its creator turns it along
// `attackVector` and calls Reset when it is cut short.
class DragonBreath : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Ends it: the wind goes, and it is removed a moment later.
    void Reset();

    // The push of a hit at that distance from the origin: a pull while the vortex draws, a throw at the blast.
    float KnockbackStrength(float distance) const;

    Ref<Attack> attack;
    Vec3 attackVector;
    FacingDirection facingDirection = FacingDirection::Right;
    bool hideDragon = false;
    int hitCount = 5;
    float hitDelay = 0.1f;
    float blastDelay = 0.15f;

    bool reverseKBMod = false;  // While it draws foes in.
    bool blastQueued = false, blastCompleted = false, destroyQueued = false;
    AttackInfo onHitInfo;  // The first record, whose push this sets.

private:
    void SetVacuumStatus(bool status);
    void Blast();
    void TurnSprite();
    void OnTargetHit(Entity* entity);

    Ref<Animator> anim;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<ParticleSystem> vacPartSys, blastPartSys;
    Stopwatch lifeStopwatch{4};
    Stopwatch blastStopwatch{0.15f};
    int hitStopwatchID = noTimer;
    Vec2 startPosition;
    Ref<AudioSource> currentAudio;
};
