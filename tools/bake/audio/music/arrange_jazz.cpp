/*
 * Builds a swung performance from a score, passage by passage. The leads take the passages in
 * turn, while bass, piano and drums play through all of them. Notes are first written in straight
 * beats; then the leads are trimmed to one note at a time, the rhythm section joins them, and
 * swing is applied to everybody last. The score must name at least one lead, and each section
 * needs a chord.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "bake/audio/music/instruments.h"
#include "bake/audio/music/performance.h"
#include "bake/audio/music/score.h"

// The jazz arrangement: a swinging combo, whose leads take the tune in turn over a walking bass.
namespace bake {
namespace {

using Player = Performance::Player;

constexpr int jazzKit = 32;
constexpr int lowestBassKey = 31;
constexpr int lowestCompingKey = 52;

// Moves the half beat towards the last third of the beat.
float Swung(float beat) {
    constexpr float lateHalf = 0.64f;
    // Whole beats stay put and each half is stretched or squeezed evenly: 2.5 becomes 2.64, 2.25
    // becomes 2.32 and 2.75 becomes 2.82. The order of notes is kept.
    const float whole = std::floor(beat);
    const float part = (beat - whole) * 2;
    return whole + (part < 1 ? part * lateHalf : std::lerp(lateHalf, 1.0f, part - 1));
}

// Long notes on some strong beats come in an eighth early, and some others are slid into from below.
void PlayLead(const PlacedPassage& at, const Score& score, Player& lead) {
    constexpr int highestComfortableKey = 82;
    const auto& melody = at.section.melody;
    if (melody.empty()) return;
    // One note that is too high moves the whole tune down, so its intervals stay intact.
    const int shift = std::ranges::max(melody, {}, &MelodyNote::key).key > highestComfortableKey ? -octave : 0;
    for (size_t i = 0; i < melody.size(); ++i) {
        const MelodyNote& note = melody[i];
        Performance::Note played{at.start + note.start, note.length * 0.9f, note.key + shift,
                                 PhrasedForce(note, at.energy) - 0.05f};
        const bool roomBefore = i > 0 && note.start - melody[i - 1].start >= 1;
        const bool strong = std::fmod(note.start, static_cast<float>(score.beatsPerBar)) == 0;
        if (roomBefore && strong && note.length >= 1) {
            played.start -= 0.5f;
            played.length += 0.25f;
            played.force += 0.06f;
        } else if (roomBefore && note.length >= 1 && (i + at.index) % 3 == 0) {
            // Pushed before its main note and ending 0.01 ahead of it, because KeepToOneNote needs
            // the notes in order of start.
            lead.notes.push_back({played.start - 0.2f, 0.19f, played.key - 1, played.force - 0.2f});
        }
        lead.notes.push_back(played);
    }
}

// A lead is one breath: each note gives way to the next.
void KeepToOneNote(Player& lead) {
    for (size_t i = 1; i < lead.notes.size(); ++i) {
        Performance::Note& before = lead.notes[i - 1];
        // A note from 2 to 3.8 is cut to a length of 1.49 when the next one comes in early at 3.5.
        before.length = std::min(before.length, lead.notes[i].start - before.start - 0.01f);
    }
}

// Root first, chord tones on the way, and a semitone's step into the next root.
void Walk(const PlacedPassage& at, int rootAfter, Player& bass) {
    const auto& chords = at.section.chords;
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& chord = chords[i];
        const int root = KeyFrom(lowestBassKey, chord.root);
        // The last chord has no successor in its section, so it heads for the bass of the next
        // passage.
        const int target = KeyFrom(lowestBassKey, i + 1 < chords.size() ? chords[i + 1].bass : rootAfter);
        const bool climbing = (i + at.index) % 2 == 0;
        const int steps = std::max(1, static_cast<int>(chord.length));
        for (int step = 0; step < steps; ++step) {
            // Climbing, a four-beat chord goes bass, third, fifth, approach; otherwise the third
            // and fifth change places.
            int key = climbing == (step == 1) ? root + chord.third : root + chord.fifth;
            if (step == steps - 1) key = target + (target > root ? -1 : 1);
            // This comes last so that a one-beat chord, whose first step is also its last, still
            // sounds its own bass.
            if (step == 0) key = KeyFrom(lowestBassKey, chord.bass);
            bass.notes.push_back(
                {at.start + chord.start + static_cast<float>(step), 0.9f, key, step % 2 ? 0.8f : 0.74f});
        }
    }
}

// Third, fifth, seventh and ninth, as the key colours them; the root is left to the bass.
std::vector<int> Voicing(const Chord& chord, const Score& score) {
    const bool major = chord.third == 4;
    const bool dominant = (chord.root - score.tonic + octave) % octave == 7;
    // Where the score gives no seventh, a major chord takes the major one unless it is the
    // dominant or the key holds the minor one: in C major, C gets 11 and G gets 10.
    const int seventh = chord.seventh.value_or(major && !dominant && !score.InScale(chord.root + 10) ? 11 : 10);
    // If the ninth is outside the key, zero doubles the root instead, as for E in C major.
    const int ninth = score.InScale(chord.root + 2) ? 2 : 0;
    std::vector<int> keys;
    for (const int interval : {chord.third, chord.fifth, seventh, ninth}) {
        keys.push_back(KeyFrom(lowestCompingKey, chord.root + interval));
    }
    return keys;
}

void Comp(const PlacedPassage& at, const Score& score, Player& piano) {
    struct Stab {
        float start, length;
    };
    static constexpr std::array<std::array<Stab, 2>, 4> rhythms = {{
        {{{0, 0.9f}, {1.5f, 0.4f}}},
        {{{0.5f, 0.4f}, {2, 0.9f}}},
        {{{0, 1.8f}, {2.5f, 0.4f}}},
        {{{1, 0.4f}, {2.5f, 0.45f}}},
    }};
    size_t turn = at.index;
    for (const Chord& chord : at.section.chords) {
        for (const Stab& stab : rhythms[turn++ % rhythms.size()]) {
            // Stabs that start after the chord has ended are dropped, so a one-beat chord on the
            // fourth rhythm stays silent.
            if (stab.start >= chord.length) continue;
            const float length = std::min(stab.length, chord.length - stab.start);
            for (const int key : Voicing(chord, score)) {
                piano.notes.push_back({at.start + chord.start + stab.start, length, key, 0.46f + 0.1f * at.energy});
            }
        }
    }
}

void KeepTime(const PlacedPassage& at, int beatsPerBar, Player& drums) {
    const auto hit = [&](const char* drum, float beat, float force) {
        drums.notes.push_back({at.start + beat, 0.2f, DrumKeys().at(drum), force});
    };
    const int beats = at.section.bars * beatsPerBar;
    for (int count = 0; count < beats; ++count) {
        const auto beat = static_cast<float>(count);
        const int inBar = count % beatsPerBar;
        hit("ride", beat, inBar % 2 ? 0.7f : 0.6f);
        if (inBar == 0) hit("kick", beat, 0.42f);
        if (inBar % 2) {
            hit("ride", beat + 0.5f, 0.5f);
            hit("pedal-hat", beat, 0.62f);
        }
        // The fill in the last two beats comes first in this chain, so it replaces the stick and
        // the soft snare there.
        if (count >= beats - 2) {
            hit("snare", beat, 0.42f);
            hit(count == beats - 1 ? "low-tom" : "snare", beat + 0.5f, 0.52f);
        } else if (at.energy > 0.7f && inBar == beatsPerBar - 1) {
            hit("stick", beat, 0.55f);
        } else if (count % 7 == 2) {
            // Sevens drift against the bar: in four, counts 2, 9 and 16 fall on the third, second
            // and first beat.
            hit("snare", beat + 0.5f, 0.3f);
        }
    }
}

}  // namespace

Performance ArrangeJazz(const Score& score) {
    std::vector<Player> players;
    for (const int program : score.jazzLeads)
        players.push_back({.program = program, .pan = players.size() % 2 ? -0.15f : 0.15f});
    Player bass{.program = Programs().at("upright-bass"), .decibels = -3, .reverb = 0.08f};
    Player piano{.program = Programs().at("piano"), .decibels = -6, .pan = -0.3f, .reverb = 0.3f};
    Player drums{.program = jazzKit, .drums = true, .decibels = -13, .reverb = 0.25f};

    const auto passages = LayOut(score);
    for (const PlacedPassage& at : passages) {
        PlayLead(at, score, players[at.index % players.size()]);
        // The remainder brings the last passage back to the first, so the bass leads into a
        // repeat.
        Walk(at, passages[(at.index + 1) % passages.size()].section.chords.front().bass, bass);
        Comp(at, score, piano);
        KeepTime(at, score.beatsPerBar, drums);
    }
    // Only the leads are in the list at this point; trimming would cut the piano's chords apart.
    std::ranges::for_each(players, KeepToOneNote);
    players.insert(players.end(), {bass, piano, drums});
    for (Player& player : players) {
        for (Performance::Note& note : player.notes) {
            // The end is swung as well as the start: 1.5 with a length of 0.5 becomes 1.64 with
            // 0.36.
            note = {Swung(note.start), Swung(note.start + note.length) - Swung(note.start), note.key, note.force};
        }
    }
    // Ballads pick up a little, and the fights relax.
    return {std::lerp(score.tempo, 116.0f, 0.25f), TotalBeats(score), std::move(players)};
}

}  // namespace bake
