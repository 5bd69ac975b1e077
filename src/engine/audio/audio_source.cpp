/*
 * Runs each source's state and playhead and passes gain, speed and looping on to its voice, if it
 * has one. Play enters the source in `busySources`; AdvanceAll then moves it on each frame and
 * drops it once it has stopped or is gone. Setters of volume, pitch and group only store their
 * value, which reaches the voice with the next UpdateVoice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"

REGISTER_COMPONENT(AudioSource);
ENGINE_HOOK(Phase::Settle, 100, AudioSource::AdvanceAll);

namespace {

// The sources that are playing or paused, and for one frame those that were.
std::vector<Ref<AudioSource>> busySources;

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Bind(Fields& f) {
    f("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playOnEnable", playOnEnable).Copied(group);
    f.Method("Play", this, &AudioSource::Play).Method("Stop", this, &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::Play() {
    if (IsPaused()) return UnPause();
    if (!clip || clip->Length() == 0.0f || !IsActiveAndEnabled()) return;
    state = State::Playing;
    playhead = 0.0f;
    // After a Stop and Play within one frame the source is still in the list, and a second entry
    // would advance it twice.
    if (!std::exchange(listed, true)) busySources.push_back(this);
    if (!voice) voice = AudioDevice::MakeVoice();
    // Comes before Start, because a stream reads ahead at once and must know by then whether to
    // loop.
    UpdateVoice();
    if (voice) voice->Start(*clip);
}

void AudioSource::Stop() {
    state = State::Stopped;
    playhead = 0.0f;
    if (voice) voice->Stop();
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    state = State::Paused;
    if (voice) voice->SetPaused(true);
}

void AudioSource::UnPause() {
    if (!IsPaused()) return;
    state = State::Playing;
    UpdateVoice();
    if (voice) voice->SetPaused(false);
}

void AudioSource::SetClip(const AudioClip* value) {
    Stop();
    clip = value;
}

// Written so that NaN fails the comparison and becomes 0.
void AudioSource::SetVolume(float value) { volume = value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

void AudioSource::SetLoop(bool value) {
    loop = value;
    UpdateVoice();
}

void AudioSource::SetGroup(AudioMixerGroup* value) { group = value; }

float AudioSource::Speed() const {
    constexpr float slowest = 0.01f, fastest = 8.0f;
    // Pitch 0 creeps on at 0.01, as OpenAL takes no pitch of zero; -2 gives 1.
    return pitch >= 0.0f ? std::clamp(pitch, slowest, fastest) : 1.0f;
}

void AudioSource::AdvanceAll() {
    std::erase_if(busySources, [](const Ref<AudioSource>& source) {
        if (!source) return true;
        if (source->IsPlaying()) source->Advance(Time::UnscaledDelta());
        source->listed = source->state != State::Stopped;
        return !source->listed;
    });
}

// At the end the voice is left to finish by itself, as the device runs a little behind the playhead.
void AudioSource::Advance(float seconds) {
    UpdateVoice();
    playhead += seconds * Speed();
    if (playhead < clip->Length()) return;
    // The remainder keeps a loop in time: 2.2 s into a clip of 2 s becomes 0.2 s. Play turns away
    // clips of length 0, for which this would be NaN.
    playhead = loop ? std::fmod(playhead, clip->Length()) : 0.0f;
    if (!loop) state = State::Stopped;
}

void AudioSource::UpdateVoice() {
    if (voice) voice->Adjust(volume * (group ? group->Gain() : 1.0f), Speed(), loop);
}

void AudioSource::GiveUpVoice() {
    Stop();
    voice.reset();
}
