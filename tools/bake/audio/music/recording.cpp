/*
 * Renders a performance through FluidSynth into a stereo loop. Record gives each player a channel,
 * turns the notes into key events, and plays every part alone to measure how loud its instrument
 * comes out. From those levels it sets the channel volumes, then plays all the events together,
 * folds the tail into the start and brings the mix to its level. One synthesizer serves the checks
 * and the final mix, so a player must be seated before its check and placed after the last one.
 */
#include "bake/audio/music/recording.h"
#include "bake/audio/common/dsp.h"
#include "bake/audio/music/performance.h"

#include <fluidsynth.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace bake {
namespace {

using Player = Performance::Player;

constexpr size_t channels = 2;
constexpr float ringingSeconds = 3;

// The order of the members is the playing order: by frame first, then by velocity, so at the same
// frame a release (0) comes before a new press.
struct KeyEvent {
    size_t frame;
    int velocity;  // 0 releases
    int channel, key;

    auto operator<=>(const KeyEvent&) const = default;
};

// A player's notes as key presses, never quite evenly struck. A key that is struck again is released first.
void AddKeyEvents(const Player& player, int channel, float tempo, Dice& dice, std::vector<KeyEvent>& events) {
    constexpr float looseness = 0.004f;
    auto notes = player.notes;
    // Players may list their notes in any order, but the releases below can only be corrected if
    // the notes are walked in time.
    std::ranges::stable_sort(notes, {}, &Performance::Note::start);
    std::map<int, size_t> releases;
    for (const Performance::Note& note : notes) {
        const size_t start = ToSamples(note.start * 60 / tempo + looseness * (1 + dice.Next()));
        const int velocity = std::clamp(static_cast<int>(note.force * 127 + 4 * dice.Next()), 1, 127);
        // If the key is still down, its release moves forward to the new press. At tempo 120, a
        // note of two beats struck again after one is released at about 0.5 s instead of 1 s.
        // Otherwise the old release would cut the new note short.
        if (const auto earlier = releases.find(note.key); earlier != releases.end()) {
            events[earlier->second].frame = std::min(events[earlier->second].frame, start);
        }
        events.push_back({start, velocity, channel, note.key});
        releases[note.key] = events.size();
        // Very short notes still sound for 30 ms. At tempo 120 that affects notes under 0.06
        // beats.
        events.push_back({start + ToSamples(std::max(0.03f, note.length * 60 / tempo)), 0, channel, note.key});
    }
}

class Synthesizer {
public:
    explicit Synthesizer(const std::string& soundFont) {
        const std::scoped_lock lock(library);
        settings.reset(new_fluid_settings());
        fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
        fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.68);
        fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.35);
        fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.9);
        fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.75);
        // Each player with notes takes a channel of its own, so at most 32 of them can play.
        fluid_settings_setint(settings.get(), "synth.midi-channels", 32);
        fluid_settings_setint(settings.get(), "synth.polyphony", 128);
        fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
        fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
        fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings.get());
        font = fluid_synth_sfload(synth, soundFont.c_str(), 0);
    }
    Synthesizer(const Synthesizer&) = delete;
    ~Synthesizer() {
        const std::scoped_lock lock(library);
        // The synth goes first, because it uses the settings, which are freed with the members
        // afterwards.
        delete_fluid_synth(synth);
    }

    void Seat(const Player& player, int channel) {
        constexpr int drumBank = 128;
        const std::scoped_lock lock(library);
        fluid_synth_set_channel_type(synth, channel, player.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        // A font that failed to load is reported here and not in the constructor. Selecting the
        // program also loads its samples, as loading is dynamic, so this runs under the lock.
        if (font == FLUID_FAILED ||
            fluid_synth_program_select(synth, channel, font, player.drums ? drumBank : 0, player.program) != FLUID_OK) {
            throw std::runtime_error("the General MIDI sound font is missing or incomplete");
        }
        SetVolume(channel, 1);
    }

    void Place(const Player& player, int channel, float gain) {
        constexpr int panControl = 10, reverbControl = 91;
        SetVolume(channel, gain);
        // A pan of -1 to 1 becomes 1 to 127, with 64 in the centre; 0.5 gives 95.
        fluid_synth_cc(synth, channel, panControl, 64 + static_cast<int>(player.pan * 63));
        fluid_synth_cc(synth, channel, reverbControl, static_cast<int>(player.reverb * 127));
    }

    Samples Play(std::vector<KeyEvent> events, size_t frames) {
        std::ranges::sort(events);
        Samples out(frames * channels);
        size_t done = 0;
        // Renders the sound between the last event and this one, so a key takes effect at its
        // exact frame. Left and right go to alternate places in the same buffer.
        const auto runTo = [&](size_t frame) {
            float* at = out.data() + done * channels;
            fluid_synth_write_float(synth, static_cast<int>(frame - done), at, 0, channels, at, 1, channels);
            done = frame;
        };
        for (const KeyEvent& event : events) {
            if (event.frame >= frames) break;
            runTo(event.frame);
            // A press with velocity 0 is a release in MIDI, so both kinds of event go through this
            // call.
            fluid_synth_noteon(synth, event.channel, event.key, event.velocity);
        }
        runTo(frames);
        // Cuts whatever still sounds, or the end of one sound check would be heard in the next.
        fluid_synth_all_sounds_off(synth, -1);
        return out;
    }

    void SetReverb(bool on) { fluid_synth_reverb_on(synth, -1, on); }

private:
    // The volume control goes by the square law.
    void SetVolume(int channel, float gain) {
        constexpr int volumeControl = 7;
        // The root undoes the square: a gain of 0.25 sets the control to 64, about half way.
        fluid_synth_cc(synth, channel, volumeControl, static_cast<int>(std::lround(127 * std::sqrt(gain))));
    }

    static inline std::mutex library;  // synthesizers share their samples
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings{nullptr, delete_fluid_settings};
    fluid_synth_t* synth = nullptr;
    int font = FLUID_FAILED;
};

// The sound font's instruments differ widely in level, so each player is first heard alone for a few seconds.
float SoundCheck(Synthesizer& synthesizer, std::vector<KeyEvent> events) {
    constexpr float seconds = 4;
    constexpr size_t window = channels * sampleRate * 3 / 10;
    // The part is moved to begin at once, so a player who enters late is not measured during the
    // silence. There must be at least one event; Record has dropped players without notes.
    const size_t first = std::ranges::min(events).frame;
    for (KeyEvent& event : events) event.frame -= first;
    const Samples heard = synthesizer.Play(std::move(events), ToSamples(seconds));
    Samples levels;
    for (size_t start = 0; start + window <= heard.size(); start += window) {
        levels.push_back(RootMeanSquare(std::span(heard).subspan(start, window)));
    }
    // The louder moments count, so that a sparse part is not turned up to make up for its rests.
    const float loudest = Peak(levels);
    // Windows at 0.4, 0.3 and 0.1 leave the first two, as the limit is 0.2, and the result is
    // about 0.35.
    std::erase_if(levels, [&](float level) { return level < loudest / 2; });
    if (loudest == 0) throw std::runtime_error("a voice plays outside its instrument's range");
    return RootMeanSquare(levels);
}

}  // namespace

Samples Record(const Performance& performance, const std::string& soundFont, float decibels) {
    std::vector<Player> players = performance.players;
    std::erase_if(players, [](const Player& player) { return player.notes.empty(); });

    Synthesizer synthesizer(soundFont);
    Dice dice("performance");
    std::vector<KeyEvent> events;
    Samples gains;
    // The checks are heard without reverb, so that only the instrument itself is measured.
    synthesizer.SetReverb(false);
    for (const Player& player : players) {
        // The channel is also the player's index, which Place relies on below.
        const int channel = static_cast<int>(gains.size());
        std::vector<KeyEvent> own;
        AddKeyEvents(player, channel, performance.tempo, dice, own);
        synthesizer.Seat(player, channel);
        // The wanted level over the heard one: two players at 0 dB, heard at 0.1 and 0.2, get
        // gains of 10 and 5. A volume control can only turn down, so Place receives them divided
        // by the largest, as 1 and 0.5.
        gains.push_back(FromDecibels(player.decibels) / SoundCheck(synthesizer, own));
        events.insert(events.end(), own.begin(), own.end());
    }
    synthesizer.SetReverb(true);
    for (size_t i = 0; i < players.size(); ++i)
        synthesizer.Place(players[i], static_cast<int>(i), gains[i] / Peak(gains));

    const size_t frames = ToSamples(performance.beats * 60 / performance.tempo);
    Samples mix = synthesizer.Play(std::move(events), frames + ToSamples(ringingSeconds));
    const size_t loop = frames * channels;
    const auto ringing = static_cast<float>(mix.size() - loop);
    // The tail fades from full strength to nothing as it is added to the start. The remainder lets
    // it go round more than once when the loop is shorter than the tail.
    for (size_t i = loop; i < mix.size(); ++i) mix[i % loop] += mix[i] * static_cast<float>(mix.size() - i) / ringing;
    mix.resize(loop);
    // The level is measured after the fold, so that it holds for the finished loop.
    Amplify(mix, FromDecibels(decibels) / RootMeanSquare(mix));
    Limit(mix);
    return mix;
}

}  // namespace bake
