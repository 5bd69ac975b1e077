/*
 * Hands out sound clips that stay at one address for the whole process and opens a fresh decoder
 * for each use.
 */
#include "engine/audio/audio_clip.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/audio/audio_decoder.h"
#include "engine/base/log.h"

AudioClip::AudioClip(std::string_view path) : path(path), name(std::filesystem::path(path).stem().string()) {}

const AudioClip* AudioClip::Find(std::string_view path) {
    static std::map<std::string, AudioClip, std::less<>> clips;
    // Only hits are remembered, so a path that was missing can be found once its archive is
    // mounted. Map nodes do not move, which keeps the returned pointers good.
    if (const auto known = clips.find(path); known != clips.end()) return &known->second;
    if (!Assets::Exists(path)) return nullptr;
    return &clips.emplace(path, AudioClip(path)).first->second;
}

const AudioClip* AudioClip::LoadFile(const std::string& file) {
    static std::list<AudioClip> clips;
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    AudioClip clip(file);
    clip.looseBytes = std::move(bytes).str();
    // Opened only as a test, on a copy of the bytes. A missing file leaves them empty and fails
    // here too.
    if (!AudioDecoder::Open(clip.looseBytes)) return nullptr;
    return &clips.emplace_back(std::move(clip));
}

float AudioClip::Length() const {
    // Negative means not measured yet. 88200 frames at 44100 a second give 2 seconds; a failure is
    // kept as 0, so it is logged once.
    if (length < 0.0f) {
        const auto decoder = Open();
        length = decoder ? static_cast<float>(decoder->Frames()) / static_cast<float>(decoder->SampleRate()) : 0.0f;
        if (!decoder) Log::Error("{} is not a sound file that can be played", path);
    }
    return length;
}

std::unique_ptr<AudioDecoder> AudioClip::Open() const {
    return AudioDecoder::Open(looseBytes.empty() ? Assets::Read(path).value_or("") : looseBytes);
}
