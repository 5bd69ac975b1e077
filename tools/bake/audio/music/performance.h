#pragma once

#include <string>
#include <vector>

namespace bake {

struct Chord;
struct MelodyNote;
struct Passage;
struct Score;
struct Section;

// What an arranger makes of a score: every note that every player plays, once round the loop.
struct Performance {
    struct Note {
        float start, length;  // beats
        int key;
        float force;  // 0 to 1
    };

    struct Player {
        int program = 0;  // for drums, the kit
        bool drums = false;
        float decibels = 0;  // how loud the player is while playing, against the others
        float pan = 0;
        float reverb = 0.45f;
        std::vector<Note> notes{};
    };

    float tempo = 120;
    float beats = 0;
    std::vector<Player> players{};
};

Performance ArrangeOriginal(const Score& score);
Performance ArrangeJazz(const Score& score);
Performance ArrangePiano(const Score& score);

// What the arrangers share.

// A passage of the form at its place in time.
struct PlacedPassage {
    const Passage& passage;
    const Section& section;
    size_t index;
    float start;
    float energy;  // 0 to 1, from how much of the original band plays
};

std::vector<PlacedPassage> LayOut(const Score& score);
float TotalBeats(const Score& score);
// The lowest key of that pitch class from `low` up.
int KeyFrom(int low, int pitchClass);
// The chord's tones within the octave from `low` up.
std::vector<int> CloseVoicing(const Chord& chord, int low);
// The nearest chord tone at least a third below.
int HarmonyBelow(const Chord& chord, int key);
// Long notes, high notes and notes on the beat are played a little stronger, as a musician would.
float PhrasedForce(const MelodyNote& note, float energy);

}  // namespace bake
