/*
 * Reads the text of a score into chords, melody, voices and form, and answers which keys fit a
 * chord or scale. ParseScore takes the statements from top to bottom: an indented line is a bar of
 * the section opened last, and the first word of another line decides which reader gets it. Later
 * lines build on earlier ones, so a 'play' line can name only sections and voices that stand above
 * it. Times within a section count from its own start.
 */
#include "bake/audio/music/score.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "bake/audio/common/statement.h"
#include "bake/audio/music/instruments.h"
#include "bake/kit/error.h"

namespace bake {
namespace {

using Words = std::span<const std::string>;

// Semitones above the tonic, as InScale compares them.
const std::map<std::string, std::vector<int>> scales = {
    {"major", {0, 2, 4, 5, 7, 9, 11}},    {"minor", {0, 2, 3, 5, 7, 8, 10}},  {"dorian", {0, 2, 3, 5, 7, 9, 10}},
    {"phrygian", {0, 1, 3, 5, 7, 8, 10}}, {"lydian", {0, 2, 4, 6, 7, 9, 11}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
};

// Semitones above the root. A "sus" chord keeps its fourth in the place of the third, and chords
// without a seventh leave it empty.
struct Quality {
    int third, fifth;
    std::optional<int> seventh;
};

const std::map<std::string, Quality> qualities = {
    {"", {4, 7, {}}},     {"m", {3, 7, {}}},   {"7", {4, 7, 10}},   {"m7", {3, 7, 10}},
    {"maj7", {4, 7, 11}}, {"dim", {3, 6, {}}}, {"sus", {5, 7, {}}},
};

const std::map<std::string, Voice::Role> roles = {
    {"melody", Voice::Role::Melody}, {"harmony", Voice::Role::Harmony}, {"pad", Voice::Role::Pad},
    {"steps", Voice::Role::Steps},   {"drum", Voice::Role::Drum},
};

const std::map<std::string, Voice::Bars> barChoices = {
    {"all", Voice::Bars::All}, {"first", Voice::Bars::First}, {"last", Voice::Bars::Last}};

template <class Value>
const Value& Lookup(const Statement& line, const std::map<std::string, Value>& table, std::string_view name,
                    std::string_view what) {
    const auto entry = table.find(std::string(name));
    // Fail must not return, since the next line reads the entry.
    if (entry == table.end()) line.Fail(fmt::format("unknown {} '{}'", what, name));
    return entry->second;
}

// Takes "C", "F#" or "Bb" off the front of the text.
int TakePitch(const Statement& line, std::string_view& text) {
    // The place of a letter in this string is its distance from C in semitones, so F is 5 and A is
    // 9. The underscores stand for the black keys and are not names themselves.
    const size_t natural = text.empty() ? text.npos : std::string_view("C_D_EF_G_A_B").find(text[0]);
    if (natural == text.npos || text[0] == '_') line.Fail(fmt::format("'{}' does not begin with a note", text));
    text.remove_prefix(1);
    const int accidental = text.starts_with('#') ? 1 : text.starts_with('b') ? -1 : 0;
    if (accidental != 0) text.remove_prefix(1);
    // The result is not wrapped: "Cb" gives -1 and "B#" gives 12. ReadKey needs it so, because
    // "Cb4" is then 59, just below middle C.
    return static_cast<int>(natural) + accidental;
}

// Brings the pitch back into 0 to 11, so "Cb" becomes 11 and "B#" becomes 0.
int TakePitchClass(const Statement& line, std::string_view& text) { return (TakePitch(line, text) + octave) % octave; }

// "C4" is middle C.
int ReadKey(const Statement& line, std::string_view text) {
    const int pitch = TakePitch(line, text);
    // "C4" is 0 + 12 * 5 = 60, and "Bb3" is 10 + 12 * 4 = 58.
    return pitch + octave * (1 + static_cast<int>(line.ToNumber(text, 0, 7)));
}

Chord ReadChord(const Statement& line, std::string_view text) {
    Chord chord;
    // Each reader takes its part off the front of the text. "Am7/G" gives root 9 and leaves
    // "m7/G", from which come the quality "m7" and the bass 7. Without a slash the bass stays on
    // the root.
    chord.root = chord.bass = TakePitchClass(line, text);
    const size_t slash = text.find('/');
    const Quality& quality = Lookup(line, qualities, text.substr(0, slash), "chord quality");
    chord.third = quality.third;
    chord.fifth = quality.fifth;
    chord.seventh = quality.seventh;
    if (slash != text.npos) {
        text.remove_prefix(slash + 1);
        chord.bass = TakePitchClass(line, text);
    }
    return chord;
}

// One line of a section is one bar: its chords, which share it evenly, then `|`, then notes counted in eighths.
void ReadBar(const Statement& line, int beatsPerBar, Section& section) {
    const Words words = line.Words();
    const auto divider = std::ranges::find(words, "|");
    const Words chords(words.begin(), divider);
    if (chords.empty()) line.Fail("a bar needs a chord");
    const auto barLength = static_cast<float>(beatsPerBar);
    // The count before this bar gives its start: in four beats, the third bar begins at beat 8.
    const float barStart = barLength * static_cast<float>(section.bars++);
    float beat = barStart;
    for (const std::string& word : chords) {
        Chord& chord = section.chords.emplace_back(ReadChord(line, word));
        chord.start = beat;
        // Two chords in a bar of four beats last two beats each and start at 0 and 2.
        beat += chord.length = barLength / static_cast<float>(chords.size());
    }
    if (divider == words.end()) return;

    beat = barStart;
    for (const std::string_view word : Words(divider + 1, words.end())) {
        const size_t colon = word.find(':');
        const std::string_view name = word.substr(0, colon);
        // Eighths become beats: "C5:3" lasts 1.5 beats and a plain "C5" half a beat.
        const float length = (colon == word.npos ? 1 : line.ToNumber(word.substr(colon + 1), 0.25f, 16)) / 2;
        // A tie lengthens the section's latest note, which may lie in the bar before, so a note
        // can be held across the bar line.
        if (name == "~") {
            if (section.melody.empty()) line.Fail("there is no note to tie");
            section.melody.back().length += length;
        } else if (name != "r") {
            section.melody.push_back({beat, length, ReadKey(line, name)});
        }
        beat += length;
    }
    // Rounded lengths need some room: three notes of 0.33 eighths in place of one eighth end 0.005
    // beats early and still pass.
    if (std::abs(beat - barStart - barLength) > 0.01f) {
        line.Fail(fmt::format("the bar holds {} eighths, not {}", (beat - barStart) * 2, beatsPerBar * 2));
    }
}

Voice ReadVoice(Statement& line) {
    Voice voice;
    // A keyword that ParseScore does not know ends up here too, and is refused as an unknown
    // statement.
    voice.role = Lookup(line, roles, line.Word(0), "statement");
    voice.name = line.Word(1);
    const bool drum = voice.role == Voice::Role::Drum;
    voice.instrument = Lookup(line, drum ? DrumKeys() : Programs(), line.Word(2), "instrument");
    voice.decibels = line.Number("db", 0, -30, 6);
    if (!drum) voice.pan = line.Number("pan", 0, -1, 1);
    if (voice.role == Voice::Role::Melody || voice.role == Voice::Role::Harmony) {
        // For these roles it is a shift, not a key: an octave of -1 gives -12.
        voice.low = octave * static_cast<int>(line.Number("octave", 0, -3, 2));
    } else if (!drum) {
        // Without "from" the lowest key is G3, which is 55.
        voice.low = ReadKey(line, line.Text("from").value_or("G3"));
    }
    if (drum || voice.role == Voice::Role::Steps) {
        voice.steps = line.Word(3);
        const char* signs = drum ? "Xxo." : "1235789tcb-.";
        if (voice.steps.find_first_not_of(signs) != voice.steps.npos) line.Fail(fmt::format("steps are of {}", signs));
        voice.bars = Lookup(line, barChoices, line.Text("bars").value_or("all"), "choice of bars");
    }
    return voice;
}

Passage ReadPassage(const Statement& line, const Score& score) {
    // A section with bars has chords too, since ReadBar demands one in each bar, and ChordAt
    // depends on that.
    if (Lookup(line, score.sections, line.Word(1), "section").bars == 0) line.Fail("the section has no bars");
    Passage passage{line.Word(1), {line.Words().begin() + 2, line.Words().end()}};
    for (const std::string& name : passage.voices) {
        if (std::ranges::count(score.voices, name, &Voice::name) == 0)
            line.Fail(fmt::format("unknown voice '{}'", name));
    }
    return passage;
}

// A score in three beats needs this line before its first bar, because ReadBar uses the beats
// known at that moment.
void ReadHeading(Statement& line, Score& score) {
    std::string_view tonic = line.Word(1);
    score.tonic = TakePitchClass(line, tonic);
    score.scale = Lookup(line, scales, line.Word(2), "scale");
    score.tempo = line.Number("tempo", score.tempo, 40, 240);
    score.beatsPerBar = static_cast<int>(line.Number("beats", 4, 3, 4));
}

}  // namespace

bool Chord::Holds(int key) const {
    // The added octave keeps the remainder positive for keys up to an octave below the root. An
    // empty seventh equals no interval.
    const int interval = (key - root + octave) % octave;
    return interval == 0 || interval == third || interval == fifth || interval == seventh;
}

const Chord& Section::ChordAt(float beat) const {
    // Takes the last chord that starts at or before the beat; with chords at 0 and 2, beat 1.5
    // gets the first and beat 2 the second. The small margin covers starts that were rounded, such
    // as thirds of a bar. Beats past the end get the last chord. The beat must not be negative.
    return *std::prev(std::ranges::upper_bound(chords, beat + 0.001f, {}, &Chord::start));
}

bool Score::InScale(int key) const { return std::ranges::count(scale, (key - tonic + octave) % octave) > 0; }

Score ParseScore(const std::string& file, std::string_view text) {
    Score score;
    // Points into a map, whose entries stay in place as more sections are added.
    Section* section = nullptr;
    for (Statement& line : Statement::ParseAll(file, text)) {
        const std::string& keyword = line.Word(0);
        if (line.Indented() && section) {
            ReadBar(line, score.beatsPerBar, *section);
        } else if (keyword == "key") {
            ReadHeading(line, score);
        } else if (keyword == "jazz") {
            for (const std::string& name : Words(line.Words()).subspan(1)) {
                score.jazzLeads.push_back(Lookup(line, Programs(), name, "instrument"));
            }
        } else if (keyword == "section") {
            // A name that is used again reopens its section, and further bars are added at its
            // end.
            section = &score.sections[line.Word(1)];
        } else if (keyword == "play") {
            score.form.push_back(ReadPassage(line, score));
        } else {
            score.voices.push_back(ReadVoice(line));
        }
        line.RequireNoOtherOptions();
    }
    if (score.scale.empty() || score.jazzLeads.empty() || score.form.empty()) {
        throw Error({file}, "a score needs a 'key', a 'jazz' and a 'play' line");
    }
    return score;
}

}  // namespace bake
