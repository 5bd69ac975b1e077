#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class AudioClip;
class AudioMixerGroup;
class AudioVoice;
class Fields;

// Plays one clip at a time. It keeps its own playhead in real time, whatever the time scale, and the sound device only
// follows that: so it answers the same with no device. Disabling it stops it.
class AudioSource : public Component {
public:
    static constexpr bool wakesFirst = true;

    AudioSource();
    ~AudioSource() override;
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override { GiveUpVoice(); }
    void OnQuit() override { GiveUpVoice(); }

    // Starts the clip again, or carries on if it is paused. Without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    // Does nothing unless it is paused.
    void UnPause();
    // False while paused.
    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }
    // Seconds into the clip.
    float Playhead() const { return playhead; }

    const AudioClip* Clip() const { return clip; }
    // Stops what is playing.
    void SetClip(const AudioClip* value);
    float Volume() const { return volume; }
    // Clamped to 0..1.
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    // The speed of playback; a negative one plays as 1.
    void SetPitch(float value) { pitch = value; }
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    Ref<AudioMixerGroup> Group() const { return group; }
    void SetGroup(AudioMixerGroup* value);

    // The engine calls this once a frame.
    static void AdvanceAll();

private:
    enum class State { Stopped, Playing, Paused };

    float Speed() const;
    void Advance(float seconds);
    void UpdateVoice();
    void GiveUpVoice();

    const AudioClip* clip = nullptr;
    float volume = 1.0f, pitch = 1.0f;
    bool loop = false, playOnEnable = false;
    Ref<AudioMixerGroup> group;

    State state = State::Stopped;
    float playhead = 0.0f;
    bool listed = false;
    std::unique_ptr<AudioVoice> voice;  // none without a device
};
