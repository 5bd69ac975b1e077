/*
 * Feeds small recipes and scores, written as text, through parsing, rendering, arranging and
 * encoding, and checks the result by measurable traits such as length, zero crossings, note keys
 * and start times. Recipes and Tune supply the fixed text around each case, which also settles the
 * line numbers that the expected faults name.
 */
#include <gmock/gmock.h>

#include "bake/audio/common/dsp.h"
#include "bake/audio/common/encode.h"
#include "bake/audio/music/performance.h"
#include "bake/audio/music/score.h"
#include "bake/audio/sounds/sound_recipe.h"
#include "bake/audio/sounds/sound_synth.h"
#include "bake/kit/error.h"
#include "engine/audio/audio_decoder.h"

namespace bake {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The loader gives the same family for any include, so a recipe that wants beep must include
// something first.
std::vector<SoundRecipe> Recipes(const std::string& text) {
    return ParseSoundRecipes("a.sounds", text, [](const std::string&) { return "family beep\n  sine hz=500 decay=0"; });
}

Score Tune(const std::string& bars) {
    return ParseScore("a.score",
                      "key C major tempo=120\njazz flute\nmelody lead oboe\nsection A\n" + bars + "\nplay A lead");
}

TEST(BakeAudio, AFamilyTakesThePitchAndLengthOfItsUse) {
    const Samples samples = RenderSound(Recipes("include kit\nsound Beep\n  beep pitch=12 len=1").front());
    int rises = 0;
    // A sine crosses zero upwards once a cycle. Twelve semitones double the family's 500 Hz, so
    // one second holds about 1000 rises.
    for (size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
    EXPECT_NEAR(static_cast<double>(samples.size()), sampleRate, 100);
    EXPECT_NEAR(rises, 1000, 5);
}

TEST(BakeAudio, FaultsNameTheirLineAndCause) {
    const std::pair<const char*, const char*> recipes[] = {
        {"sound A\n  beep", "a.sounds:2: unknown wave or family 'beep'"},
        {"sound A\n\n  white lenght=1", "a.sounds:3: unknown option 'lenght'"},
        {"sound A\n  sine hz=0", "a.sounds:2: '0' is not a number"},
        {"sound A\n  white\nsound A\n  pink", "a.sounds:3: the name 'A' is taken"},
    };
    for (const auto& fault : recipes) {
        EXPECT_THAT([&] { Recipes(fault.first); }, ThrowsMessage<Error>(HasSubstr(fault.second)));
    }
    const std::pair<const char*, const char*> bars[] = {
        {"  C | C5:4 D5:3", "a.score:5: the bar holds 7 eighths"},
        {"  C | H5:8", "a.score:5: 'H5' does not begin with a note"},
        {"  Cfoo", "a.score:5: unknown chord quality"},
    };
    for (const auto& fault : bars) {
        EXPECT_THAT([&] { Tune(fault.first); }, ThrowsMessage<Error>(HasSubstr(fault.second)));
    }
}

TEST(BakeAudio, EveryArrangerKeepsTheTuneAndJazzSwingsIt) {
    // Four single eighths, a hold of two and a rest of two fill the bar: 8 eighths, or 4 beats.
    // The notes are keys 76, 78, 79 and 70.
    const Score score = Tune("  C | E5 F#5 G5 Bb4 ~:2 r:2");
    for (const auto arrange : {ArrangeOriginal, ArrangeJazz, ArrangePiano}) {
        const Performance performance = arrange(score);
        const auto& notes = performance.players.front().notes;
        for (const int key : {76, 78, 79, 70}) EXPECT_EQ(std::ranges::count(notes, key, &Performance::Note::key), 1);
        EXPECT_EQ(performance.beats, 4);
    }
    // Played straight, the second eighth starts at beat 0.5; swing pushes it later.
    EXPECT_EQ(ArrangeOriginal(score).players[0].notes[1].start, 0.5f);
    EXPECT_GT(ArrangeJazz(score).players[0].notes[1].start, 0.6f);
}

TEST(BakeAudio, AnMp3DecodesWithoutDelayOrPadding) {
    Samples stereo;
    // Each value goes in twice, for left and right. The frame count is no multiple of an MP3
    // frame's 1152 samples, so padding is unavoidable in the encoding, and Pointwise also fails on
    // a difference in length.
    for (int i = 0; i < 20'001; ++i) stereo.insert(stereo.end(), 2, 0.4f * std::sin(static_cast<float>(i) * 0.05f));
    const std::vector<float> decoded = AudioDecoder::Open(EncodeMp3(stereo))->ReadToEnd();
    EXPECT_THAT(decoded, testing::Pointwise(testing::FloatNear(0.05f), stereo));
}

}  // namespace
}  // namespace bake
