/*
 * Turns the form of a score into passages placed in beats, and gives the arrangers their rules for
 * choosing keys from a chord and the force of a note.
 */
#include "bake/audio/music/performance.h"
#include "bake/audio/music/score.h"

#include <algorithm>
#include <cmath>

namespace bake {

std::vector<PlacedPassage> LayOut(const Score& score) {
    // Starts at 1 so that a form without voices does not divide by zero.
    size_t fullBand = 1;
    for (const Passage& passage : score.form) fullBand = std::max(fullBand, passage.voices.size());
    std::vector<PlacedPassage> placed;
    float start = 0;
    for (const Passage& passage : score.form) {
        const Section& section = score.sections.at(passage.section);
        const float energy = static_cast<float>(passage.voices.size()) / static_cast<float>(fullBand);
        // The placed passages refer into the score, so the score must outlive them.
        placed.push_back({passage, section, placed.size(), start, energy});
        start += static_cast<float>(section.bars * score.beatsPerBar);
    }
    return placed;
}

float TotalBeats(const Score& score) {
    int bars = 0;
    for (const Passage& passage : score.form) bars += score.sections.at(passage.section).bars;
    return static_cast<float>(bars * score.beatsPerBar);
}

// A C++ remainder keeps its sign, hence the second one: from 43 up, pitch class 0 gives -7, then
// 5, so key 48.
int KeyFrom(int low, int pitchClass) { return low + ((pitchClass - low) % octave + octave) % octave; }

std::vector<int> CloseVoicing(const Chord& chord, int low) {
    std::vector<int> keys;
    for (int key = low; key < low + octave; ++key) {
        if (chord.Holds(key)) keys.push_back(key);
    }
    return keys;
}

int HarmonyBelow(const Chord& chord, int key) {
    constexpr int tritone = 6;
    // Over a B dim chord, key 71 passes over 65, a tritone away, and takes 62.
    int below = key - 3;
    while (!chord.Holds(below) || key - below == tritone) --below;
    return below;
}

float PhrasedForce(const MelodyNote& note, float energy) {
    constexpr int middleOfTune = 74;
    const bool onBeat = note.start == std::floor(note.start);
    return 0.62f + 0.12f * energy + (onBeat ? 0.04f : 0) + 0.03f * std::min(note.length, 2.0f) +
           0.004f * static_cast<float>(note.key - middleOfTune);
}

}  // namespace bake
