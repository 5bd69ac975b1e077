#pragma once

#include <memory>
#include <vector>

class AudioClip;

// One sound on the device. Game code uses AudioSource instead.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    virtual void Start(const AudioClip& clip) = 0;
    virtual void Stop() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Adjust(float gain, float speed, bool loop) = 0;
};

// The way out to the speakers. While it is closed everything works as usual, unheard.
class AudioDevice {
public:
    // False, with a warning, if the machine has no sound device.
    static bool Open();
    // Falls silent at once. Voices that are still about keep the device open until they are gone.
    static void Close();

    // Opens a device that mixes only when Capture asks it to, for tests and tools.
    static bool OpenForCapture(int sampleRate);
    // The next frames of that device's mix, as interleaved stereo.
    static std::vector<float> Capture(int frames);

    // None while closed, or if the device has run out of voices.
    static std::unique_ptr<AudioVoice> MakeVoice();
};
