#pragma once

#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class AudioSource;
class Body;
class Fields;
class RockDebrisEmitter;
class SceneObject;
class SortSpriteLayer;
class Template;

// A rock drill that forms before a charging fighter and rides along with it. Its creator spins it up (Activate), sets
// it grinding what the charge has caught (StartInterval: `hitCount` hits, `hitInterval` apart) and crumbles it (Reset).
//
//     drill = Instantiate<EarthDrill>(EarthDrill::Template(), {.position = hand});
//     drill->attack->SetAttackInfo(skillCategory, skillID);
//     drill->followTransform = handObject;
class EarthDrill : public Component {
public:
    static const ::Template* Template();
    static constexpr ParticleSystemOverride DebrisEffectSettings{
        .startSpeed = 7, .emissionRate = 20, .radius = 1.5f, .startLifetime = 0.6f};
    static constexpr ParticleSystemOverride MegaDebrisEffectSettings{
        .startSpeed = 8, .emissionRate = 28, .radius = 2.25f, .startLifetime = 0.6f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void Activate() const;
    void Deactivate() const;
    void StartInterval();
    // Crumbles it and removes it; a grinding that is under way stops at once.
    void Reset();
    // Its forming clip calls this.
    void PlayFormAudio();

    Ref<Animator> anim;
    Ref<Body> rigidbody2D;
    Ref<Attack> attack;
    Ref<SortSpriteLayer> spriteSorter;
    Ref<SceneObject> followTransform;
    Vec3 followOffset;
    bool hitIntervalRunning = false;
    int hitCount = 5;
    float hitInterval = 0.125f;
    bool isMega = false;

private:
    Ref<RockDebrisEmitter> rockDebrisEffect;
    Ref<AudioSource> drillAudio;
    int hitStopwatchID = noTimer;
    bool crumbled = false;
};
