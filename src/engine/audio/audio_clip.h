#pragma once

#include <memory>
#include <string>
#include <string_view>

class AudioDecoder;

// A WAV or MP3 file. Finding one costs next to nothing: it is read when it is first played.
class AudioClip {
public:
    // By its path in the archives; none if there is no such file. Clips last for the whole process.
    static const AudioClip* Find(std::string_view path);
    // From a file on disk, read afresh each time; none if it is missing or holds no sound.
    static const AudioClip* LoadFile(const std::string& file);

    // The file's name without folder or extension.
    const std::string& Name() const { return name; }
    // In seconds; 0 for a damaged file, which is logged.
    float Length() const;
    // Music is decoded bit by bit as it plays, and effects all at once.
    bool IsStreamed() const { return path.ends_with(".mp3"); }
    // A new reader at the start of the sound; none for a damaged file.
    std::unique_ptr<AudioDecoder> Open() const;

private:
    explicit AudioClip(std::string_view path);

    std::string path, name;
    std::string looseBytes;  // only for a clip from outside the archives
    mutable float length = -1.0f;
};
