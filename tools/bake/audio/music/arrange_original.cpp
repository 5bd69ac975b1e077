/*
 * Plays the score as written: each voice gets its own player, which goes through the passages in
 * order and sounds only in those that list its name. The voice's role decides whether it takes the
 * tune, a harmony under it, held chords or a pattern of steps. Positions inside a section are
 * relative, and at.start moves them to their place in the piece.
 */
#include <algorithm>
#include <cmath>

#include "bake/audio/music/performance.h"
#include "bake/audio/music/score.h"

// The original arrangement: the score's own voices, doing what their lines say.
namespace bake {
namespace {

using Notes = std::vector<Performance::Note>;

constexpr float legato = 0.96f;

void PlayTune(const Voice& voice, const PlacedPassage& at, Notes& notes) {
    for (const MelodyNote& note : at.section.melody) {
        const bool harmony = voice.role == Voice::Role::Harmony;
        const int key = harmony ? HarmonyBelow(at.section.ChordAt(note.start), note.key) : note.key;
        // Here low is a shift added to the key, while pads and steps place their chords from it.
        notes.push_back({at.start + note.start, note.length * legato, key + voice.low, PhrasedForce(note, at.energy)});
    }
}

void PlayPad(const Voice& voice, const PlacedPassage& at, Notes& notes) {
    for (const Chord& chord : at.section.chords) {
        for (const int key : CloseVoicing(chord, voice.low)) {
            notes.push_back({at.start + chord.start, chord.length * 0.99f, key, 0.55f + 0.15f * at.energy});
        }
    }
}

std::vector<int> StepKeys(char sign, const Chord& chord, int low, const Score& score) {
    const int root = KeyFrom(low, chord.root);
    // A second outside the key gives way to the chord's third.
    const int second = score.InScale(root + 2) ? 2 : chord.third;
    switch (sign) {
        case 'b': return {KeyFrom(low, chord.bass)};
        case '1': return {root};
        case '2': return {root + second};
        case '3': return {root + chord.third};
        case '5': return {root + chord.fifth};
        // With no seventh in the chord, the minor one is used if the key has it, otherwise the
        // octave.
        case '7': return {root + chord.seventh.value_or(score.InScale(root + 10) ? 10 : octave)};
        case '8': return {root + octave};
        case '9': return {root + octave + second};
        case 't': return {root + octave + chord.third};
        case 'c': return CloseVoicing(chord, low);
        // Rests and the dashes that hold a note end up here and start nothing.
        default: return {};
    }
}

void PlayBarOfSteps(const Voice& voice, const PlacedPassage& at, float barStart, const Score& score, Notes& notes) {
    const std::string& steps = voice.steps;
    const float stepLength = static_cast<float>(score.beatsPerBar) / static_cast<float>(steps.size());
    for (size_t step = 0; step < steps.size(); ++step) {
        const char sign = steps[step];
        const float beat = barStart + stepLength * static_cast<float>(step);
        if (voice.role == Voice::Role::Drum) {
            // For drums a sign other than a dot strikes, even a dash, and voice.instrument is the
            // key to hit.
            const float force = sign == 'X' ? 0.92f : sign == 'x' ? 0.74f : 0.52f;
            if (sign != '.') notes.push_back({at.start + beat, stepLength * legato, voice.instrument, force});
            continue;
        }
        // Dashes lengthen the note before them, at most to the end of the bar. In 5--.1-3- the
        // first note is held for 3 steps, which in a bar of four beats makes 0.5 * 2.9 = 1.45
        // beats.
        const size_t held = std::min(steps.find_first_not_of('-', step + 1), steps.size()) - step;
        const float force = 0.58f + 0.1f * at.energy + (beat == std::floor(beat) ? 0.08f : 0);
        for (const int key : StepKeys(sign, at.section.ChordAt(beat), voice.low, score)) {
            notes.push_back({at.start + beat, stepLength * (static_cast<float>(held) - 0.1f), key, force});
        }
    }
}

void PlaySteps(const Voice& voice, const PlacedPassage& at, const Score& score, Notes& notes) {
    const int first = voice.bars == Voice::Bars::Last ? at.section.bars - 1 : 0;
    // First stops after bar 0, Last starts at the final bar, and otherwise the whole section is
    // played.
    const int end = voice.bars == Voice::Bars::First ? 1 : at.section.bars;
    for (int bar = first; bar < end; ++bar) {
        PlayBarOfSteps(voice, at, static_cast<float>(bar * score.beatsPerBar), score, notes);
    }
}

Performance::Player Seat(const Voice& voice) {
    if (voice.role == Voice::Role::Drum) return {.drums = true, .decibels = voice.decibels, .reverb = 0.3f};
    constexpr int bassRegister = 43;
    // Only step voices can count as bass and get the drier sound; a low pad keeps the full reverb.
    const bool bass = voice.role == Voice::Role::Steps && voice.low < bassRegister;
    return {.program = voice.instrument, .decibels = voice.decibels, .pan = voice.pan, .reverb = bass ? 0.12f : 0.55f};
}

}  // namespace

Performance ArrangeOriginal(const Score& score) {
    Performance performance{score.tempo, TotalBeats(score)};
    for (const Voice& voice : score.voices) {
        // The reference holds only until the next emplace_back, so it is taken afresh for each
        // voice.
        Notes& notes = performance.players.emplace_back(Seat(voice)).notes;
        for (const PlacedPassage& at : LayOut(score)) {
            if (std::ranges::count(at.passage.voices, voice.name) == 0) continue;
            switch (voice.role) {
                case Voice::Role::Melody:
                case Voice::Role::Harmony: PlayTune(voice, at, notes); break;
                case Voice::Role::Pad: PlayPad(voice, at, notes); break;
                case Voice::Role::Steps:
                case Voice::Role::Drum: PlaySteps(voice, at, score, notes); break;
            }
        }
    }
    return performance;
}

}  // namespace bake
