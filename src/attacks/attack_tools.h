#pragma once

// What the kinds of attack objects and area effects do alike.

#include "core/combat/effect_kinds.h"
#include "core/element_type.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class AudioClip;
class AudioSource;
class Collider;
class Entity;
class ParticleEffect;
class ParticleSystem;
struct ParticleSystemOverride;
class SceneObject;
struct Vec2;

// -- Repeated hits. Poll one of these once a physics step with an interval timer. Each returns what the timer said, and
// leaves the hit box off when it is done.

// On only in the step of a tick: whoever walks in waits for the next.
StopwatchState PulseRearm(int stopwatchID, Collider& hitBox);
// Off only in the step of a tick: whoever walks in is struck at once.
StopwatchState GapRearm(int stopwatchID, Collider& hitBox);

// -- Looks

// The pooled effects that are wanted most. Like EmitEffect, they do nothing without their pool.
void EmitHitSpark(HitSparkType type, Vec2 attackerPosition, Vec2 victimPosition);
void EmitDustCircle(int count, float radius, Vec2 position);
void EmitFireBurst(int count, Vec2 position);
void EmitDoubleFireBurst(int count, Vec2 position);
void EmitSmallExplosion(Vec2 position, ElementType element, std::optional<int> count = {});
// A spray of flames along a direction, as from a caster's hand.
void EmitMuzzleBurst(int count, Vec2 position, Vec2 direction);

// Stops a particle system, if there is one, and moves it out of its owner so that its particles can finish their lives.
void LeaveToFade(ParticleSystem* particles, float seconds = 1, SceneObject* newParent = nullptr);

// A pooled plume of smoke that follows an object. It lets go when it is destroyed.
class SmokeTrail {
public:
    SmokeTrail() = default;
    SmokeTrail(const SmokeTrail&) = delete;
    ~SmokeTrail() { Stop(); }

    // Takes an emitter from the pool, without starting it.
    void Follow(SceneObject& object);
    // Does nothing unless it follows an object.
    void Play(float rate);
    void Play(float rate, ParticleSystemOverride overrides);
    void Stop();

private:
    bool HoldsEmitter() const;

    Ref<ParticleEffect> emitter;
    Ref<SceneObject> followed;
};

// -- Sounds

// Like Sounds::PlayAudioWithDistance, at a given pitch or at one drawn from a range.
void PlayAtPitch(std::string_view audioID, Vec2 position, float pitch);
void PlayAtPitch(std::string_view audioID, Vec2 position, float lowest, float highest);

// A sound that its owner starts again whenever it has run out. Make it static where all of a kind share one. A start
// held back as too soon after another of the same sound is not tried again until that hold has lapsed: a crowd's
// loops of one sound would each try in every frame, and all but one fail.
class SoundLoop {
public:
    constexpr explicit SoundLoop(std::string_view audioID) : audioID(audioID) {}

    // Call either every frame: at a place, or following an object.
    void Sustain(Vec2 position);
    void Sustain(SceneObject& origin);
    void Stop();
    bool IsPlaying() const;

private:
    bool HeldBack() const;
    void Start(std::optional<Vec2> position, SceneObject* origin);

    std::string_view audioID;
    Ref<AudioSource> source;
    const AudioClip* clip = nullptr;  // What the source was given to play.
    // When the sound last started, as its last start here was held back; negative while none was.
    float heldSince = -1.0f;
};

// A barrel or a pot, as against a creature.
bool IsDestructible(const Entity& entity);
