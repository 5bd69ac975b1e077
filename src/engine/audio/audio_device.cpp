/*
 * Plays clips through OpenAL. `current` holds the open device and each voice holds a share of it,
 * so it closes only after both Close and the last voice. An unstreamed clip is decoded whole into
 * one buffer that its voices share, while a streamed one passes through a ring of buffers per
 * voice. After Open a thread refills those rings; after OpenForCapture, Capture does so itself.
 * The mutex keeps that thread apart from voices that stop, pause or join the list.
 */
#include "engine/audio/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decoder.h"
#include "engine/base/log.h"

namespace {

// A sample here is one float of one channel, so for stereo at 48 kHz a buffer lasts 8192 / 2 /
// 48000 s, about 85 ms, and all six 512 ms. At speed 8, the fastest AudioSource asks for, that is
// still 64 ms, longer than the 40 ms between refills.
constexpr size_t streamBuffers = 6;
constexpr size_t streamBufferSamples = 8192;
constexpr auto refillPeriod = std::chrono::milliseconds(40);
// Mixer groups may boost. The device's own limiter keeps the sum from clipping.
constexpr float highestGain = 8.0f;

void Upload(ALuint buffer, const AudioDecoder& decoder, std::span<const float> samples) {
    alBufferData(buffer, decoder.Channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), decoder.SampleRate());
}

ALint SourceValue(ALuint source, ALenum name) {
    ALint value = 0;
    alGetSourcei(source, name, &value);
    return value;
}

class Voice;

// An open device. Streams are fed from a thread of their own, so that a long frame leaves no gap in the music.
class Output {
public:
    Output(ALCdevice* device, ALCcontext* context) : device(device), context(context) {
        alcMakeContextCurrent(context);
    }
    Output(const Output&) = delete;
    ~Output() {
        StopFeeder();
        for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    void StartFeeder() {
        feeder = std::jthread([this](std::stop_token stop) {
            // The wait gives up the mutex and takes it back before each refill. Nothing notifies
            // `wake`: the period or a stop request ends the wait.
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            while (!wake.wait_for(lock, stop, refillPeriod, [&] { return stop.stop_requested(); })) RefillStreams();
        });
    }
    // Assigning an empty thread asks the old one to stop and joins it. The caller must not hold
    // the mutex, which the feeder needs to leave its wait.
    void StopFeeder() { feeder = {}; }
    void RefillStreams();

    // An effect's samples, decoded on first use.
    ALuint BufferOf(const AudioClip& clip) {
        ALuint& buffer = buffers[&clip];
        if (buffer != 0) return buffer;
        alGenBuffers(1, &buffer);
        // A clip that does not open leaves its buffer empty but known, so it plays as nothing and
        // is not tried again.
        if (const auto decoder = clip.Open()) Upload(buffer, *decoder, decoder->ReadToEnd());
        return buffer;
    }

    ALCdevice* const device;
    std::mutex mutex;  // guards the list of streams and the voices in it
    std::vector<Voice*> streams;

private:
    ALCcontext* const context;
    std::unordered_map<const AudioClip*, ALuint> buffers;
    std::jthread feeder;
};

class Voice : public AudioVoice {
public:
    Voice(std::shared_ptr<Output> output, ALuint source) : output(std::move(output)), source(source) {
        // OpenAL caps a source's gain at 1 by default; 8 leaves room for about 18 dB of boost.
        alSourcef(source, AL_MAX_GAIN, highestGain);
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    ~Voice() override {
        Voice::Stop();
        alDeleteSources(1, &source);
        if (ring[0] != 0) alDeleteBuffers(ring.size(), ring.data());
    }

    void Start(const AudioClip& clip) override {
        Stop();
        if (clip.IsStreamed()) return StartStream(clip.Open());
        alSourcei(source, AL_BUFFER, static_cast<ALint>(output->BufferOf(clip)));
        alSourcei(source, AL_LOOPING, looping);
        alSourcePlay(source);
    }

    void Stop() override {
        if (stream) {
            // Leaving the list and freeing the decoder both need the lock, or the feeder could be
            // reading from it in Refill.
            const std::scoped_lock lock(output->mutex);
            std::erase(output->streams, this);
            stream.reset();
        }
        alSourceRewind(source);
        alSourcei(source, AL_BUFFER, 0);
        paused = false;
    }

    void SetPaused(bool value) override {
        const std::scoped_lock lock(output->mutex);
        paused = value;
        if (paused) return alSourcePause(source);
        // Playing a source that has ended would start it over, so only one that is really paused
        // goes on.
        if (SourceValue(source, AL_SOURCE_STATE) == AL_PAUSED) alSourcePlay(source);
    }

    void Adjust(float gain, float speed, bool loop) override {
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, speed);
        // On a stream AL_LOOPING would repeat the queue rather than the clip, so there the decoder
        // loops: Enqueue passes it the flag, on the feeder's thread too, hence the atomic.
        if (looping.exchange(loop) != loop && !stream) alSourcei(source, AL_LOOPING, loop);
    }

    // Puts the buffers that have been heard back in the queue, filled, and restarts a stream that ran dry.
    void Refill() {
        const bool ranDry = SourceValue(source, AL_SOURCE_STATE) == AL_STOPPED;
        for (int heard = SourceValue(source, AL_BUFFERS_PROCESSED); heard > 0; --heard) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            Enqueue(buffer);
        }
        // A stream at its end stops too, but Enqueue had nothing to put back, so its empty queue
        // tells it from one that was refilled too late.
        if (ranDry && !paused && SourceValue(source, AL_BUFFERS_QUEUED) > 0) alSourcePlay(source);
    }

private:
    void StartStream(std::unique_ptr<AudioDecoder> decoder) {
        if (!decoder) return;
        stream = std::move(decoder);
        if (ring[0] == 0) alGenBuffers(ring.size(), ring.data());
        alSourcei(source, AL_LOOPING, AL_FALSE);
        for (const ALuint buffer : ring) Enqueue(buffer);
        alSourcePlay(source);
        // Joins the list last, so that the feeder cannot touch the ring while it is filled above
        // without the lock.
        const std::scoped_lock lock(output->mutex);
        output->streams.push_back(this);
    }

    void Enqueue(ALuint buffer) {
        std::array<float, streamBufferSamples> samples;
        const size_t count = stream->Read(samples, looping);
        if (count == 0) return;
        Upload(buffer, *stream, std::span(samples).first(count));
        alSourceQueueBuffers(source, 1, &buffer);
    }

    std::shared_ptr<Output> output;
    ALuint source;
    std::unique_ptr<AudioDecoder> stream;
    std::array<ALuint, streamBuffers> ring{};
    std::atomic<bool> looping = false;
    bool paused = false;
};

void Output::RefillStreams() {
    for (Voice* voice : streams) voice->Refill();
}

std::shared_ptr<Output> current;

bool Adopt(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context) {
        if (device) alcCloseDevice(device);
        Log::Warning("There is no sound device; playing without sound.");
        return false;
    }
    current = std::make_shared<Output>(device, context);
    return true;
}

}  // namespace

bool AudioDevice::Open() {
    if (!current && Adopt(alcOpenDevice(nullptr), nullptr)) current->StartFeeder();
    return current != nullptr;
}

void AudioDevice::Close() {
    if (!current) return;
    current->StopFeeder();
    // Voices may keep the device open beyond the reset, so it is this pause that silences them.
    alcDevicePauseSOFT(current->device);
    current.reset();
}

bool AudioDevice::OpenForCapture(int sampleRate) {
    const ALCint attributes[] = {
        ALC_FREQUENCY, sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};
    return !current && Adopt(alcLoopbackOpenDeviceSOFT(nullptr), attributes);
}

std::vector<float> AudioDevice::Capture(int frames) {
    std::vector<float> mix(2 * static_cast<size_t>(frames));
    if (!current) return mix;
    current->RefillStreams();
    alcRenderSamplesSOFT(current->device, mix.data(), frames);
    return mix;
}

std::unique_ptr<AudioVoice> AudioDevice::MakeVoice() {
    ALuint source = 0;
    if (current) alGenSources(1, &source);
    return source != 0 ? std::make_unique<Voice>(current, source) : nullptr;
}
