#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct sf_private_tag;

// Reads a mono or stereo sound file that is held in memory, as interleaved samples. An MP3 comes without its encoder's
// delay and padding, so its end joins its start.
class AudioDecoder {
public:
    // None if the bytes are no such file.
    static std::unique_ptr<AudioDecoder> Open(std::string bytes);
    AudioDecoder(const AudioDecoder&) = delete;
    ~AudioDecoder();

    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    int64_t Frames() const { return frames; }

    // Returns how many samples it wrote: fewer than fit only at the end, which a loop never reaches.
    size_t Read(std::span<float> samples, bool loop = false);
    std::vector<float> ReadToEnd();

private:
    AudioDecoder() = default;

    std::string bytes;
    int64_t offset = 0;
    sf_private_tag* file = nullptr;
    int channels = 0, sampleRate = 0;
    int64_t frames = 0;
};
