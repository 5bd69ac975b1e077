#pragma once

#include "attacks/made_draws.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Entity;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;

// A fist of rock that a punch throws one pace ahead. It sticks to the first foe it strikes and rides on it until its
// caster bursts it into a blast of earth; one that strikes nobody crumbles at the end of its punch.
class EarthRebound : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void OnTargetHit(Entity* entity);
    void Crumble();
    void Detonate();

    Ref<SpriteRenderer> spriteRenderer;
    Ref<ParticleSystem> earthPartSys;
    Ref<Attack> attack;
    MadeDraws draws;  // Where on the foe it clings.
    bool targetHit = false;
    Ref<SceneObject> followTrans;
    Vec3 followOffset, followStart;
    Stopwatch lerpStopwatch{1}, lifeStopwatch{2.5f};
    bool destroyQueued = false;
};
