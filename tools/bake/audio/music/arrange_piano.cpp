#include <algorithm>
#include <cmath>

#include "bake/audio/music/instruments.h"
#include "bake/audio/music/performance.h"
#include "bake/audio/music/score.h"

// The piano arrangement: the tune in the right hand over pedalled broken chords in the left.
namespace bake {
namespace {

using Player = Performance::Player;

// Long notes get a second voice under them, and the fullest passages get octaves.
void PlayRightHand(const PlacedPassage& at, Player& hand) {
    constexpr int lowestDoubledKey = 72;
    for (const MelodyNote& note : at.section.melody) {
        const float force = PhrasedForce(note, at.energy) - 0.08f;
        const auto press = [&](int key, float softer) {
            hand.notes.push_back({at.start + note.start, note.length * 0.99f, key, force - softer});
        };
        press(note.key, 0);
        if (note.length >= 1 && at.index > 0) press(HarmonyBelow(at.section.ChordAt(note.start), note.key), 0.16f);
        if (at.energy == 1 && note.length >= 0.5f && note.key >= lowestDoubledKey) press(note.key - octave, 0.12f);
    }
}

// Quiet passages move in quarters; fuller ones flow in eighths, with a figure that changes from passage to passage.
void PlayLeftHand(const PlacedPassage& at, Player& hand) {
    constexpr int lowestKey = 36;
    const float step = at.energy < 0.6f ? 1 : 0.5f;
    for (const Chord& chord : at.section.chords) {
        const int root = KeyFrom(lowestKey, chord.root);
        const int bass = KeyFrom(lowestKey, chord.bass);
        const int fifth = root + chord.fifth;
        const int upper = root + chord.seventh.value_or(octave);
        const int tenth = root + octave + chord.third;
        const std::vector<int> figure =
            at.index % 2 ? std::vector{bass, fifth, tenth, upper, fifth, upper, tenth, upper}
                         : std::vector{bass, fifth, upper, tenth, fifth + octave, tenth, upper, fifth};
        for (size_t i = 0; static_cast<float>(i) * step < chord.length; ++i) {
            const float offset = static_cast<float>(i) * step;
            const float force = (i == 0 ? 0.52f : i % 2 ? 0.38f : 0.43f) + 0.1f * at.energy;
            hand.notes.push_back({at.start + chord.start + offset, chord.length - offset - 0.02f, figure[i], force});
        }
    }
}

// Each four-bar phrase presses on a little and then holds back, arriving on time.
float Rubato(float beat, int beatsPerBar) {
    constexpr float beatsAhead = 0.22f;
    const auto phrase = static_cast<float>(4 * beatsPerBar);
    const float progress = std::fmod(beat, phrase) / phrase;
    return beat - beatsAhead * 4 * progress * (1 - progress * progress * progress);
}

}  // namespace

Performance ArrangePiano(const Score& score) {
    Player right{.program = Programs().at("piano"), .reverb = 0.6f};
    Player left{.program = Programs().at("piano"), .decibels = -4, .reverb = 0.5f};
    for (const PlacedPassage& at : LayOut(score)) {
        PlayRightHand(at, right);
        PlayLeftHand(at, left);
    }
    for (Player* hand : {&right, &left}) {
        for (Performance::Note& note : hand->notes) {
            const float start = Rubato(note.start, score.beatsPerBar);
            note = {start, Rubato(note.start + note.length, score.beatsPerBar) - start, note.key, note.force};
        }
    }
    return {std::lerp(score.tempo, 76.0f, 0.25f), TotalBeats(score), {right, left}};
}

}  // namespace bake
