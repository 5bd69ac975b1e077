#pragma once

#include "areaeffects/beams/beam.h"
#include "attacks/attack_tools.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class ChaosBeam;
class Entity;
class Fields;
class ParticleEffect;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class TargetLine;
class Template;

// A small orb that opens a rift of chaos, shows where it aims, and after `targetTime` fires one chaos beam along
// `targetVector`; it goes once the beam is over. Its creator sets its numbers and skill before its first frame.
class ChaosBeamOrb : public Component {
public:
    using BeamHitEventHandler = Event<Entity*>;

    static const ::Template* Template();
    static const ::Template* RiftTemplate();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetSkillInfo(std::string_view category, std::string_view id, int level, bool ultimate);
    // An orb that has not fired never will; it goes once its beam, if any, is over.
    void StopBeam() { beamCreated = true; }

    Ref<SpriteRenderer> orbSprite, shadowSprite;
    Ref<SceneObject> spriteTrans;
    Ref<TargetLine> targetLine;
    float attackDuration = 0.75f;
    float hitInterval = 0.125f;
    int maxHitCount = 6;
    float beamWidth = 2;
    float beamRange = 16;
    Vec2 targetVector = Vec2::Up;
    float targetTime = 1;
    Ref<ChaosBeam> currentChaosBeam;
    bool beamCreated = false;
    std::string skillCategory, skillID;
    int skillLevel = 1;
    bool isUlt = false;
    bool hideTargetLine = false;
    Vec3 riftOffset;
    // Raised for the first creature that the beam strikes.
    BeamHitEventHandler BeamHitHandler;
    Ref<Animator> riftAnim;
    bool riftExpanded = false;

private:
    void CreateBeam();
    void OnBeamHit(Entity* entity);

    int targetStopwatchID = noTimer;
    bool destroyQueued = false;
};

// The ray of chaos that an orb fires. It thickens as it appears and strikes while it lasts; from its first hit on a
// creature it lasts `maxHitCount` ticks more, and the ticks after the last but one strike at `finalAttackLevel`.
class ChaosBeam : public Beam {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void StopBeam() override;

    float attackDuration = 10;
    int maxHitCount = 15;
    bool targetHit = false;
    int finalAttackLevel = 1;
    float expandedWidth = 1;
    float baseWidth = 0.125f;
    bool expandInProgress = false;
    Ref<ParticleEffect> afterEffectEmitter;
    Ref<ParticleSystem> lightningEmitter;

protected:
    void PlayOnReadyEffect() override;

private:
    void OnTargetHit(Entity* entity);
    void Hide();
    static void HandleAudio(bool status, Vec2 position = {});

    Stopwatch expandStopwatch{0.15f};
    // The one loop that every chaos beam keeps going.
    static inline SoundLoop beamAudio{"ChaosBeamLoop"};
};
