/*
 * Plays sound effects through a fixed pool of 50 sources and keeps each placed sound's volume in
 * step with its distance from the camera. A start passes the catalogue lookup and the replay hold,
 * then GetAudioSource picks a pool index. PlayAudioWithDistance books that same index in
 * audioWithDistVars, and Update adjusts or frees the booking every frame. The two steps are joined
 * only by currentAudioSourceIndex, so no other sound may start between them. Awake has to build
 * the pool before anything plays, and a scene load clears every booking.
 */
#include "game/sound/sound_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scenes.h"
#include "game/flow/next_level_loader.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(SoundManager);
START_UP_OBJECT(Core, 20, "SoundManager", "Assets/Templates/SoundManager.template", GameScreens::soundManager);

void SoundManager::Bind(Fields& f) {
    f("masterMixer", masterMixer)("externalSFXList", externalSFXList);
    f.Method("LoadFromExternalFolder", this, &SoundManager::LoadFromExternalFolder);
}

void SoundManager::Awake() {
    // A second manager destroys itself before it builds a pool or subscribes. As it never became
    // the instance, its OnDestroy leaves the first one's handlers alone.
    if (instance) return DestroyObject();
    instance = this;
    Initialize();
    Scenes::Loaded().Add(this, &SoundManager::AutoPlayBGM);
    Scenes::Loaded().Add(this, &SoundManager::ResetAllAudioSources);
    Object().SurviveLoads();
}

void SoundManager::OnDestroy() {
    if (instance != this) return;
    Scenes::Loaded().Remove(this, &SoundManager::AutoPlayBGM);
    Scenes::Loaded().Remove(this, &SoundManager::ResetAllAudioSources);
    instance = nullptr;
}

void SoundManager::Initialize() {
    masterMixer->TransitionTo("Default", 0.0f);
    for (Ref<AudioSource>& source : audioSources) {
        source = Object().Add<AudioSource>();
        // Only a starting value: PlayAudio sets the group of the clip's entry at every start.
        source->SetGroup(masterMixer->FindGroup(uiMixerGroup));
    }
    LoadSoundClipDict();
    for (auto& [id, sound] : soundClipDict) sound.volume *= globalClipVolumeModifier;
    InitBGMSettings();
}

void Sounds::PlayMenuAudio(bool open) { PlayAudio(open ? "MenuOpen" : "MenuClose", 1.0f, true); }
void Sounds::PlayConfirmAudio() { PlayAudio("Equip", 1.0f, true); }
void Sounds::PlayErrorAudio() { PlayAudio("MenuError", 1.0f, true); }
float Sounds::StandardPitchRange() { return Random::Looks().Range(0.9f, 1.1f); }

Ref<AudioSource> Sounds::PlayAudio(std::string_view audioID, float pitch, bool ignoreTimeRestriction,
                                   float overrideVolume, float percentageVolume) {
    const SoundClip* sound = SoundManager::FindClip(audioID);
    if (SoundManager::muteAudio || !sound) return nullptr;
    // A new entry starts at time 0, so firstTime is needed: at 0.03 s on the clock, a sound never
    // played would otherwise seem to have started 0.03 s ago and be held back.
    const auto [lastStart, firstTime] = SoundManager::instance->soundPlayedTime.try_emplace(sound);
    if (!ignoreTimeRestriction && !firstTime && Time::Now() - lastStart->second < SoundManager::minTimeForReplay)
        return nullptr;
    // Starts that ignore the hold are recorded too, while refused ones are not. After a start at
    // 1.00, a try at 1.03 is refused and one at 1.06 plays.
    lastStart->second = Time::Now();

    AudioSource& source = SoundManager::instance->GetAudioSource();
    const float volume = overrideVolume == -1.0f ? sound->volume : overrideVolume;
    source.SetClip(sound->audioClip);
    source.SetGroup(SoundManager::instance->masterMixer->FindGroup(sound->mixerGroupPath));
    // The percentage scales whichever volume was chosen: 0.5 at 0.4 plays at 0.2.
    source.SetVolume(percentageVolume == -1.0f ? volume : volume * percentageVolume);
    source.SetPitch(pitch);
    // The pool source may still be set to loop from its last use. Callers that want a loop set it
    // after this returns.
    source.SetLoop(false);
    source.Play();
    return source;
}

std::optional<float> Sounds::HeldBackSince(std::string_view audioID) {
    const SoundClip* sound = SoundManager::FindClip(audioID);
    if (!sound) return {};
    const auto& played = SoundManager::instance->soundPlayedTime;
    // Looks up without inserting, so that asking does not count as a start. The comparison below
    // mirrors the one in PlayAudio and has to change with it.
    const auto lastStart = played.find(sound);
    if (lastStart == played.end() || Time::Now() - lastStart->second >= SoundManager::minTimeForReplay) return {};
    return lastStart->second;
}

Ref<AudioSource> Sounds::PlayAudioWithDistance(std::string_view audioID, std::optional<Vec2> soundOrigin,
                                               SceneObject* originTrans, float maxDistFromListener, float overrideVol,
                                               float overridePitch, bool ignoreTimeRestriction) {
    if (originTrans) soundOrigin = originTrans->Position();
    if (!SoundManager::instance || !soundOrigin) return nullptr;
    // In a boss scene the distance check is skipped, so a sound starts at full volume however far
    // off it is.
    const float factor = SoundManager::instance->inBossScene
                             ? 1.0f
                             : SoundManager::GetPercentageVolume(*soundOrigin, maxDistFromListener);
    // Leaving before PlayAudio means that a sound out of earshot takes no pool source and starts
    // no replay hold.
    if (factor <= 0.0f) return nullptr;
    const Ref<AudioSource> source = PlayAudio(audioID, overridePitch, ignoreTimeRestriction, overrideVol, factor);
    if (!source) return nullptr;
    // PlayAudio has just set the current index to the source it returned. The volume is stored
    // without the distance factor, because FollowDistance applies a fresh one every frame and
    // would otherwise fade the sound twice.
    SoundManager::instance->audioWithDistVars[SoundManager::instance->currentAudioSourceIndex] = {
        *soundOrigin, originTrans, overrideVol >= 0.0f ? overrideVol : SoundManager::FindClip(audioID)->volume};
    return source;
}

Ref<AudioSource> Sounds::PlayAt(std::string_view givenID, Vec2 givenPosition, float pitchMod) {
    // The pitch is drawn before any check, so a sound that does not start still uses up a random
    // draw.
    return PlayAudioWithDistance(givenID, givenPosition, nullptr, standardMaxDistance, -1.0f,
                                 StandardPitchRange() * pitchMod);
}

Ref<AudioSource> Sounds::PlayAt(std::string_view givenID, SceneObject& origin, float pitchMod) {
    return PlayAudioWithDistance(givenID, {}, &origin, standardMaxDistance, -1.0f, StandardPitchRange() * pitchMod);
}

Ref<AudioSource> Sounds::PlayIfNotPlaying(std::string_view audioID, AudioSource* givenAudio, SceneObject* originTrans,
                                          bool useStdPitchOverride, float overridePitch, float overrideVolume) {
    // While paused, the caller gets its own source back and keeps its loop, rather than starting a
    // second one beside it.
    if (SoundManager::isPaused || !originTrans || (givenAudio && givenAudio->IsPlaying())) return givenAudio;
    const float pitch = useStdPitchOverride ? StandardPitchRange() : overridePitch;
    const Ref<AudioSource> source =
        PlayAudioWithDistance(audioID, {}, originTrans, standardMaxDistance, overrideVolume, pitch);
    // Has to follow the start, which clears the loop flag. From here on FollowDistance ends the
    // sound by its origin's life, not by whether it is playing.
    if (source) source->SetLoop(true);
    return source;
}

Ref<AudioSource> Sounds::PlayIfNotPlaying(std::string_view audioID, AudioSource* givenAudio, SceneObject* originTrans,
                                          HeldStart& held) {
    if (SoundManager::isPaused || !originTrans || (givenAudio && givenAudio->IsPlaying())) return givenAudio;
    const float pitch = StandardPitchRange();
    // The sound's last start only moves on, so a start is held back at least until this hold lapses. A clock that has
    // started again asks anew.
    const float now = Time::Now();
    if (held.since >= 0.0f && now >= held.since && now - held.since < SoundManager::minTimeForReplay) return nullptr;
    const Ref<AudioSource> source = PlayAudioWithDistance(audioID, {}, originTrans, standardMaxDistance, -1.0f, pitch);
    // Only a refusal by the replay hold is remembered. A sound that was merely out of earshot
    // leaves -1, so the next call tries again.
    held.since = source ? -1.0f : HeldBackSince(audioID).value_or(-1.0f);
    if (source) source->SetLoop(true);
    return source;
}

void SoundManager::StopAudio(std::string_view audioID) {
    const SoundClip* sound = FindClip(audioID);
    if (!sound) return;
    for (AudioSource* source : instance->audioSources) {
        // Compares clips, so every pool source with this clip stops. Bookings stay: Update frees a
        // one-shot's on its next pass, and a loop's once its origin is gone.
        if (source->Clip() == sound->audioClip) source->Stop();
    }
}

void SoundManager::TogglePause(bool givenStatus) {
    // Set even without a manager, since PlayIfNotPlaying reads it.
    isPaused = givenStatus;
    if (!instance) return;
    for (AudioSource* source : instance->audioSources) isPaused ? source->Pause() : source->UnPause();
}

float SoundManager::GetPercentageVolume(Vec2 soundOrigin, float maxDist) {
    constexpr float nearOrigin = 1e-5f;
    const Camera* listener = Camera::Main();
    if (!listener || Distance(soundOrigin, Vec2()) < nearOrigin) return 1.0f;
    // Keeps the division below from a zero range.
    if (maxDist <= 0.0f) return 0.0f;
    // Falls off in a straight line: with a range of 24, a sound 6 away gets 0.75.
    return Math::Clamp(1.0f - Distance(soundOrigin, listener->Position()) / maxDist, 0.0f, 1.0f);
}

float SoundManager::GetPercentageVolume(const SceneObject* givenTrans, float maxDist) {
    return givenTrans ? GetPercentageVolume(givenTrans->Position(), maxDist) : 1.0f;
}

std::optional<size_t> SoundManager::FindAvailableSource(size_t from) const {
    for (size_t step = 0; step < audioSourceCount; ++step) {
        // Wraps around the pool: from 48 it tries 48, 49, 0 and so on up to 47. It looks only for
        // a missing booking, and the source found may still be playing.
        const size_t index = (from + step) % audioSourceCount;
        if (!audioWithDistVars[index]) return index;
    }
    return std::nullopt;
}

// A stopped loop holds its source for as long as its origin lives, since its owner may still use it. Those sources are
// taken back only when a sound would otherwise be cut off.
AudioSource& SoundManager::GetAudioSource() {
    const size_t next = (currentAudioSourceIndex + 1) % audioSourceCount;
    const std::optional<size_t> available = FindAvailableSource(next);
    if (!available || audioSources[*available]->IsPlaying()) {
        for (size_t index = 0; index < audioSourceCount; ++index) {
            // Paused sources keep their bookings, as they are to resume.
            if (!audioSources[index]->IsPlaying() && !audioSources[index]->IsPaused()) ResetSource(index);
        }
    }
    // Searches again because the sweep may have freed bookings. If all 50 remain booked, the next
    // source is taken and its sound gives way.
    currentAudioSourceIndex = FindAvailableSource(next).value_or(next);
    // An old booking left here would let Update set the new sound's volume by the old one's
    // distance.
    ResetSource(currentAudioSourceIndex);
    return *audioSources[currentAudioSourceIndex];
}

void SoundManager::Update() {
    for (size_t index = 0; index < audioSourceCount; ++index) {
        if (audioWithDistVars[index]) FollowDistance(index);
    }
}

void SoundManager::FollowDistance(size_t index) {
    const AudioWithDistVar& sound = *audioWithDistVars[index];
    AudioSource& source = *audioSources[index];
    // A loop is over when its origin is gone, a one-shot when it neither plays nor is paused. A
    // one-shot therefore outlives its origin.
    const bool over = source.Loop() ? !sound.sourceTrans : !source.IsPlaying() && !source.IsPaused();
    if (over) {
        if (source.Loop()) source.Stop();
        // Resetting destroys the booking that `sound` refers to, so nothing may use it afterwards.
        return ResetSource(index);
    }
    // Once the origin is gone, the place where the sound started counts.
    const Vec2 position = sound.sourceTrans ? sound.sourceTrans->Position() : sound.location;
    source.SetVolume(sound.volume * GetPercentageVolume(position));
}

void SoundManager::ResetAllAudioSources(const std::string&) {
    currentAudioSourceIndex = 0;
    audioWithDistVars = {};
    for (AudioSource* source : audioSources) source->Stop();
    // Kept for the whole scene, as PlayAudioWithDistance reads it at each start.
    inBossScene = NextLevelLoader::InBossScene();
}
