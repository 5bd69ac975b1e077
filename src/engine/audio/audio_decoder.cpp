/*
 * Decodes a sound file held in memory by giving libsndfile callbacks that read, seek and tell
 * within the decoder's own bytes.
 */
#include "engine/audio/audio_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <array>

std::unique_ptr<AudioDecoder> AudioDecoder::Open(std::string bytes) {
    static constexpr auto self = [](void* decoder) -> AudioDecoder& { return *static_cast<AudioDecoder*>(decoder); };
    static constexpr auto size = [](void* decoder) -> sf_count_t { return std::ssize(self(decoder).bytes); };
    static SF_VIRTUAL_IO memory = {
        .get_filelen = size,
        .seek = [](sf_count_t distance, int from, void* decoder) -> sf_count_t {
            const sf_count_t base = from == SEEK_SET ? 0 : from == SEEK_CUR ? self(decoder).offset : size(decoder);
            // Keeps the offset between 0 and the size, which the copy in read relies on. With 100
            // bytes and the offset at 90, moving on by 20 is cut to 10 and ends at 100.
            return self(decoder).offset = base + std::clamp(distance, -base, size(decoder) - base);
        },
        .read = [](void* to, sf_count_t wanted, void* decoder) -> sf_count_t {
            AudioDecoder& from = self(decoder);
            const auto count = static_cast<sf_count_t>(
                from.bytes.copy(static_cast<char*>(to), static_cast<size_t>(wanted), static_cast<size_t>(from.offset)));
            from.offset += count;
            return count;
        },
        .tell = [](void* decoder) -> sf_count_t { return self(decoder).offset; },
    };

    std::unique_ptr<AudioDecoder> decoder(new AudioDecoder);
    decoder->bytes = std::move(bytes);
    SF_INFO info{};
    // libsndfile keeps this pointer for its callbacks, so the decoder must stay at its address,
    // and its bytes must be in place before the call.
    decoder->file = sf_open_virtual(&memory, SFM_READ, &info, decoder.get());
    if (!decoder->file || info.channels > 2 || info.frames <= 0) return nullptr;
    decoder->channels = info.channels;
    decoder->sampleRate = info.samplerate;
    decoder->frames = info.frames;
    return decoder;
}

AudioDecoder::~AudioDecoder() {
    // Runs before the members are destroyed, so the bytes outlive the file that reads them.
    if (file) sf_close(file);
}

// The span must hold whole frames, an even number of samples for stereo. Looping a sound of 4
// samples into a span of 10 writes 4, 4 and 2.
size_t AudioDecoder::Read(std::span<float> samples, bool loop) {
    const auto readInto = [&](std::span<float> rest) {
        return static_cast<size_t>(sf_read_float(file, rest.data(), std::ssize(rest)));
    };
    size_t filled = readInto(samples);
    while (loop && filled < samples.size() && sf_seek(file, 0, SEEK_SET) == 0) {
        const size_t more = readInto(samples.subspan(filled));
        // Without this, a sound that gives nothing after rewinding would loop forever.
        if (more == 0) break;
        filled += more;
    }
    return filled;
}

std::vector<float> AudioDecoder::ReadToEnd() {
    std::vector<float> samples;
    // 4096 divides by one or two channels, so each block holds whole frames. Reading starts from
    // the current position.
    std::array<float, 4096> block;
    while (const size_t count = Read(block)) samples.insert(samples.end(), block.data(), block.data() + count);
    return samples;
}
