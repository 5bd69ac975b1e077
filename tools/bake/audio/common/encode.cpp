/*
 * Encodes samples through libsndfile into a temporary file and returns that file's bytes as a
 * string. Both public functions pass a format and a channel count to Encode, which opens, writes,
 * closes and reads back in that order. A failed open, write or read throws, and the owning
 * pointers then release the encoder and the file.
 */
#include "bake/audio/common/encode.h"
#include "bake/audio/common/dsp.h"

#include <sndfile.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace bake {
namespace {

using Encoder = std::unique_ptr<SNDFILE, decltype(&sf_close)>;

void Require(bool success) {
    if (!success) throw std::runtime_error("could not encode audio in a temporary file");
}

Encoder Open(std::FILE& file, int format, int channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    // SF_FALSE leaves the descriptor open when the encoder closes, because the file pointer owns
    // it and still has to read from it.
    Encoder encoder(sf_open_fd(fileno(&file), SFM_WRITE, &info, SF_FALSE), sf_close);
    Require(encoder != nullptr);
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        double compression = 0.45;
        sf_command(encoder.get(), SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
    }
    return encoder;
}

std::string Encode(const Samples& samples, int format, int channels) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    Require(file != nullptr);
    const auto write = [&](const Encoder& encoder, size_t first, size_t count) {
        const auto items = static_cast<sf_count_t>(count);
        Require(sf_write_float(encoder.get(), samples.data() + first, items) == items);
    };
    {
        // Opening and the first write fill tables that all encoders share.
        static std::mutex setUp;
        std::unique_lock lock(setUp);
        const Encoder encoder = Open(*file, format, channels);
        // One frame is written under the lock and the rest without it. The samples must hold at
        // least that frame, which is two floats for stereo.
        const auto firstFrame = static_cast<size_t>(channels);
        write(encoder, 0, firstFrame);
        lock.unlock();
        write(encoder, firstFrame, samples.size() - firstFrame);
    }
    // The encoder went out of scope above, so its closing writes are done before the length is
    // taken.
    Require(std::fseek(file.get(), 0, SEEK_END) == 0);
    std::string bytes(static_cast<size_t>(std::ftell(file.get())), '\0');
    std::rewind(file.get());
    Require(std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size());
    return bytes;
}

}  // namespace

std::string EncodeWav(const Samples& mono) { return Encode(mono, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1); }

std::string EncodeMp3(const Samples& interleavedStereo) {
    return Encode(interleavedStereo, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2);
}

}  // namespace bake
