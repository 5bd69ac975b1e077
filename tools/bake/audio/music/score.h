#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A piece of music as it is written down. Times are in beats, pitches are MIDI keys.
namespace bake {

constexpr int octave = 12;

struct Chord {
    float start = 0, length = 0;
    int root = 0, bass = 0;  // pitch classes, C being 0
    int third = 4, fifth = 7;
    std::optional<int> seventh;

    bool Holds(int key) const;
};

struct MelodyNote {
    float start = 0, length = 0;
    int key = 0;
};

struct Section {
    std::vector<Chord> chords;
    std::vector<MelodyNote> melody;
    int bars = 0;

    const Chord& ChordAt(float beat) const;
};

// One line of the original arrangement.
struct Voice {
    enum class Role { Melody, Harmony, Pad, Steps, Drum };
    enum class Bars { All, First, Last };

    std::string name;
    Role role = Role::Melody;
    int instrument = 0;  // a General MIDI program, or a drum's key
    int low = 0;         // melody: semitones to move it by; accompaniment: the lowest key for a chord's root
    float decibels = 0;
    float pan = 0;
    std::string steps;
    Bars bars = Bars::All;
};

// A section as it comes round in the form, and who plays it that time.
struct Passage {
    std::string section;
    std::vector<std::string> voices;
};

struct Score {
    float tempo = 120;
    int beatsPerBar = 4;
    int tonic = 0;
    std::vector<int> scale;
    std::vector<int> jazzLeads;  // programs that take the tune in turn
    std::vector<Voice> voices;
    std::map<std::string, Section> sections;
    std::vector<Passage> form;

    bool InScale(int key) const;
};

Score ParseScore(const std::string& file, std::string_view text);

}  // namespace bake
