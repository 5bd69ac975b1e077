/*
 * Runs a reusable effect from the call to its rest. Emit and Play wake the object, wait if a delay
 * is asked for, put the main emitter back to the snapshot that Awake took, and lay the options
 * over it. Emit fires one burst, while Play starts a stream that Update ends when its timer runs
 * out or the emitter stops by itself. Update also switches the object off once no delay is pending
 * and no emitter plays. EmitEffect and PlayEffect fetch an effect from a named pool and start it.
 */
#include "fx/particles/particle_effect.h"

#include <utility>

#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(ParticleEffect);
REGISTER_COMPONENT(LocalSyncParticleEffect);
REGISTER_COMPONENT(ParticleAutoSeed);

static void Reseed(ParticleSystem& emitter) {
    constexpr int seedCount = 9'999'999;
    emitter.Stop();
    emitter.SetSeed(Random::Looks().Range(0, seedCount));
}

void AuxParticleEffect::Bind(Fields& f) {
    f("effectName", effectName)("particleCount", particleCount)("overrides", overrides);
    f("localEulerAngles", localEulerAngles)("delayTime", delayTime)("sortYOffset", sortYOffset);
    f("positionOffset", positionOffset)("followTransform", followTransform);
}

EmitOptions AuxParticleEffect::OptionsAt(std::optional<Vec2> ownerPosition) const {
    // The argument is a copy, so the owner's own position is untouched: (2, 3) with an offset of
    // (0, 1) becomes (2, 4). With no owner position the offset is not used.
    if (ownerPosition) *ownerPosition += positionOffset;
    return {particleCount, ownerPosition, overrides, localEulerAngles, delayTime, sortYOffset, followTransform};
}

void ParticleEffect::Bind(Fields& f) {
    f("defaultParticleCount", defaultParticleCount)("soundOnEmit", soundOnEmit)("soundEmitCount", soundEmitCount);
    f("auxParticleEffects", auxParticleEffects);
    f.Method("Stop", this, &ParticleEffect::Stop);
}

void ParticleEffect::Awake() {
    effectEmitter = GetInChildren<ParticleSystem>();
    subEmitters = GetAllInChildren<ParticleSystem>();
    // The snapshot must come before any use changes the emitter, since RestoreEmitter goes back to
    // it.
    initialSettings = GetSnapshot(*effectEmitter);
    SetRandomSeed();
    for (ParticleSystem* emitter : subEmitters) emitter->Stop();
    particleSorter = GetInChildren<SortParticleLayer>();
    if (particleSorter) initialSortYOffset = particleSorter->yValueOffset;
}

void ParticleEffect::SetRandomSeed() { Reseed(*effectEmitter); }

void ParticleEffect::ResetParticleSorter(std::optional<float> newYOffset) {
    if (particleSorter) particleSorter->yValueOffset = newYOffset.value_or(initialSortYOffset);
}

void ParticleEffect::RestoreEmitter() { LoadSnapshot(*effectEmitter, initialSettings); }

// A delayed call comes back to this class, since a subclass has adjusted the options already.
void ParticleEffect::Emit(EmitOptions options) {
    Object().SetActive(true);
    // The exchange sets the delay to 0 before the options are copied into the call, so the second
    // run goes ahead instead of waiting again.
    if (const float delay = std::exchange(options.delayTime, 0); delay > 0)
        return AfterDelay(delay, [=, this] { ParticleEffect::Emit(options); });
    const int count = options.particleCount.value_or(defaultParticleCount);
    // A count of 0 leaves before the sounds and the further effects too.
    if (count == 0) return;

    RestoreEmitter();
    ResetParticleSorter(options.sortYOffset);
    // The followed object's place replaces a position given here, and the overrides go on after
    // both.
    if (options.position) effectEmitter->SetPosition(*options.position);
    followTransform = options.followTransform;
    if (followTransform) effectEmitter->SetPosition(followTransform->Position());
    ApplyOverrides(*effectEmitter, options.overrides);
    if (options.localEulerAngles) Object().SetLocalRotation(Quat::Euler(*options.localEulerAngles));
    effectEmitter->Emit(count);

    PlayEmitSounds();
    for (const AuxParticleEffect& aux : auxParticleEffects) EmitEffect(aux.effectName, aux.OptionsAt(options.position));
}

void ParticleEffect::PlayEmitSounds() const {
    if (soundOnEmit.empty()) return;
    // Each round picks anew, so a sound may come twice. With the default soundEmitCount of 0
    // nothing is played, even if names are listed.
    for (int i = 0; i < soundEmitCount; ++i)
        Sounds::PlayAudioWithDistance(Random::Looks().Pick(soundOnEmit), Position());
}

void ParticleEffect::Play(PlayOptions options) {
    Object().SetActive(true);
    if (const float delay = std::exchange(options.delayTime, 0); delay > 0)
        return AfterDelay(delay, [=, this] { ParticleEffect::Play(options); });

    RestoreEmitter();
    ResetParticleSorter();
    if (options.emissionRate) effectEmitter->rate = *options.emissionRate;
    effectEmitter->loop = options.loop;
    if (options.position) effectEmitter->SetPosition(*options.position);
    if (options.localEulerAngles) Object().SetLocalRotation(Quat::Euler(*options.localEulerAngles));
    if (options.followTransform) followTransform = options.followTransform;
    if (followTransform) effectEmitter->SetPosition(followTransform->Position());
    ApplyOverrides(*effectEmitter, options.overrides);
    SetEmitting(*effectEmitter, true);

    // A play cut short lets go of its timer, which would run on unread to its end.
    TimerService::Stop(playTimerID);
    // noTimer marks a stream without a time limit, for which Update asks no timer.
    playTimerID = options.playTime ? TimerService::Begin(*options.playTime) : noTimer;
    playing = true;
}

void ParticleEffect::AfterDelay(float seconds, std::function<void()> call) {
    StartRoutine(Delay(seconds, std::move(call)));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned.
// While it waits, the count keeps Update from hiding an object that has nothing playing yet.
Routine ParticleEffect::Delay(float seconds, std::function<void()> call) {
    ++pendingDelays;
    co_await Seconds(seconds);
    --pendingDelays;
    call();
}

void ParticleEffect::Stop() {
    playing = reqFollowTrans = false;
    followTransform = nullptr;
    TimerService::Stop(std::exchange(playTimerID, noTimer));
    if (effectEmitter) SetEmitting(*effectEmitter, false);
}

void ParticleEffect::ClearAll() {
    for (ParticleSystem* emitter : subEmitters) emitter->Clear();
}

void ParticleEffect::SetSortLayer(std::string_view layerName) { effectEmitter->SetSortingLayer(layerName); }

bool ParticleEffect::AnyEmitterPlaying() const {
    return std::ranges::any_of(subEmitters, [](const ParticleSystem* each) { return each && each->IsPlaying(); });
}

void ParticleEffect::Update() {
    const bool timeIsUp = playTimerID != noTimer && TimerService::Check(playTimerID);
    // A stream that does not loop ends by itself, and must take its layers with it.
    if (playing && (timeIsUp || !effectEmitter->IsPlaying())) Stop();
    // A burst does not set `playing`, so this line alone puts it to rest.
    if (pendingDelays == 0 && !AnyEmitterPlaying()) Object().SetActive(false);
}

void ParticleEffect::LateUpdate() {
    if (followTransform) {
        effectEmitter->SetPosition(followTransform->Position() + followOffset);
    } else if (playing && reqFollowTrans) {
        Stop();
    }
}

void ParticleEffect::OnSceneLoaded(const std::string&) {
    StopAllRoutines();
    // A stopped routine does not reach its own decrement, and a count left above 0 would keep
    // Update from hiding the object.
    pendingDelays = 0;
    Stop();
    ClearAll();
}

Ref<ParticleEffect> EmitEffect(std::string_view poolName, const EmitOptions& options) {
    const auto effect = PoolManager::GetPoolItem<ParticleEffect>(poolName);
    // Emit is virtual, so a subclass's own Emit runs, but wrappers such as EmitSingle do not:
    // leaves fetched this way get no leaf colour.
    if (effect) effect->Emit(options);
    return effect;
}

Ref<ParticleEffect> PlayEffect(std::string_view poolName, const PlayOptions& options) {
    const auto effect = PoolManager::GetPoolItem<ParticleEffect>(poolName);
    if (effect) effect->Play(options);
    return effect;
}

void LocalSyncParticleEffect::InitPosition() {
    effectEmitter->Object().SetLocalPosition(initialSettings.localPosition);
}

void LocalSyncParticleEffect::RestoreEmitter() {
    // Both steps run before Emit and Play look at the position in the options, so a given one
    // still replaces the template's.
    ParticleEffect::RestoreEmitter();
    InitPosition();
}

void ParticleAutoSeed::Awake() {
    for (ParticleSystem* emitter : GetAllInChildren<ParticleSystem>()) {
        Reseed(*emitter);
        // Children are skipped because the loop reaches them itself; starting them here would run
        // them before they have their new seed.
        if (playOnAwake) emitter->Play(ParticleSystem::Children::Skip);
    }
}
