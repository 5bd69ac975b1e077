#pragma once

#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class ParticleSystem;
class Routine;
class SceneObject;
class SortParticleLayer;

// One burst. What is left out is as the template has it.
struct EmitOptions {
    std::optional<int> particleCount;
    std::optional<Vec2> position;
    ParticleSystemOverride overrides;
    std::optional<Vec3> localEulerAngles;
    float delayTime = 0;
    std::optional<float> sortYOffset;
    Ref<SceneObject> followTransform;
};

// A steady stream, until `playTime` is over or the effect is stopped.
struct PlayOptions {
    std::optional<float> emissionRate;
    std::optional<Vec2> position;
    ParticleSystemOverride overrides;
    std::optional<float> playTime;
    Ref<SceneObject> followTransform;
    std::optional<Vec3> localEulerAngles;
    float delayTime = 0;
    bool loop = true;
};

// A further pooled effect that goes off with each burst of its owner.
struct AuxParticleEffect {
    void Bind(Fields& f);
    // The burst that goes with one at that position.
    EmitOptions OptionsAt(std::optional<Vec2> ownerPosition) const;

    std::string effectName;
    int particleCount = 10;
    ParticleSystemOverride overrides;
    Vec3 localEulerAngles;
    float delayTime = 0;
    float sortYOffset = 0;
    Vec2 positionOffset;
    Ref<SceneObject> followTransform;
};

// A reusable effect around an emitter and the layers under it. Each use starts from the template's settings, so nothing
// is left over from the last, and the effect hides itself when its last particle has died.
//
//     effect->Emit({12, Position(), ParticleEffectOverrides::Radius0p5});
//     effect->Play({.emissionRate = 30, .playTime = 2, .followTransform = Object()});
class ParticleEffect : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { pendingDelays = 0; }
    void OnSceneLoaded(const std::string& sceneName) override;

    virtual void Emit(EmitOptions options = {});
    // Without a target of its own it goes on following the last one, unless Stop or Emit came between.
    virtual void Play(PlayOptions options = {});
    // Living particles finish their lives.
    virtual void Stop();
    void ClearAll();
    void SetSortLayer(std::string_view layerName);
    void ResetParticleSorter(std::optional<float> newYOffset = {});
    void SetRandomSeed();

    // What the updates of every frame read lies first, on the lines that their walk asks for ahead: a crowd's
    // effects live on, one for each burst, until their last particles die.
    Ref<ParticleSystem> effectEmitter;
    Ref<SceneObject> followTransform;
    bool playing = false;
    // Stops playing once the followed object is gone. Set it before Play; Stop clears it.
    bool reqFollowTrans = false;

private:
    int playTimerID = noTimer;
    int pendingDelays = 0;
    std::vector<Ref<ParticleSystem>> subEmitters;  // The main one too.

public:
    Ref<SortParticleLayer> particleSorter;
    ParticleSystemSnapshot initialSettings;
    int defaultParticleCount = 30;
    std::vector<std::string> soundOnEmit;
    int soundEmitCount = 0;
    std::vector<AuxParticleEffect> auxParticleEffects;

    Vec2 followOffset;

protected:
    // Puts the emitter back as the template had it, at the start of each use.
    virtual void RestoreEmitter();
    // Keeps the effect awake for that long, and then makes the call.
    void AfterDelay(float seconds, std::function<void()> call);

private:
    Routine Delay(float seconds, std::function<void()> call);
    void PlayEmitSounds() const;
    bool AnyEmitterPlaying() const;

    float initialSortYOffset = 0;
};

// The next effect of a named pool, emitted or played. The result is empty if there is no such pool.
Ref<ParticleEffect> EmitEffect(std::string_view poolName, const EmitOptions& options = {});
Ref<ParticleEffect> PlayEffect(std::string_view poolName, const PlayOptions& options = {});

// An effect whose emitter, given no position, stays at its place under the effect's object, wherever that has gone.
class LocalSyncParticleEffect : public ParticleEffect {
public:
    void InitPosition();

protected:
    void RestoreEmitter() override;
};

// Gives the emitters of an object that is no pooled effect fresh seeds, and starts them or holds them back.
class ParticleAutoSeed : public Component {
public:
    void Bind(Fields& f) override { f("playOnAwake", playOnAwake); }
    void Awake() override;

    bool playOnAwake = true;
};
