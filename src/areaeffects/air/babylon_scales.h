#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CircleCollider;
class Entity;
class Template;

// A ring of wind that swells out from a pair of scales at the caster's feet, throwing back and slowing the foes it
// strikes. Its first strike hastens every player within its reach and takes seconds off all their cooldowns.
class BabylonScales : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCollider;
    float attackRadius = 5;
    bool attackCompleted = false;
    bool targetHit = false;
    float cdrValue = 2;
    float buffDuration = 2.25f;
    float buffSpeed = 0.75f;

private:
    void OnTargetHit(Entity* entity);
    void ApplyDoT(Entity& entity, bool speedUp) const;

    Stopwatch attackStopwatch{0.25f};
};

// The scales of the external set: the same ring, with its own look.
class BabylonScales_Ext : public BabylonScales {
public:
    static const ::Template* Template();
};
