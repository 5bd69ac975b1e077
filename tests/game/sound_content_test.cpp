/*
 * Holds the game's audio to limits and checks some catalogue entries by value. Instantiating the
 * SoundManager template makes the catalogue available to the effect tests, while the music test
 * lists its files from the assets. Peak and LoudestStretch turn decoded samples into the figures
 * that the limits apply to.
 */
#include <set>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decoder.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/template.h"
#include "game/sound/sound_manager.h"

namespace {

// The larger swing on either side of zero: samples between -0.8 and 0.5 give 0.8. The vector must
// not be empty, as an empty range has no maximum.
float Peak(const std::vector<float>& samples) {
    return std::max(std::ranges::max(samples), -std::ranges::min(samples));
}

// In dB below full scale.
float LoudestStretch(const std::vector<float>& samples, size_t length) {
    // A sliding window: energy is the sum of squares of the last length samples, since each step
    // adds the newest and takes away the one that dropped out. The cost stays linear however long
    // the window is.
    double energy = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i] - (i < length ? 0 : samples[i - length] * samples[i - length]);
        loudest = std::max(loudest, energy);
    }
    // Mean square to dB: a steady 0.1 gives 10 * log10(0.01) = -20. Input shorter than the window
    // is still divided by the full length and so reads quieter.
    return static_cast<float>(10 * std::log10(loudest / static_cast<double>(length)));
}

// The catalogue is the recipes: each sound takes its folder, volume and mixer group from its own.
TEST(SoundContent, EachRecipeIsAnEntryOfTheCatalogue) {
    Instantiate<SoundManager>("SoundManager");
    struct Expected {
        const char* id;
        const char* file;
        float volume;
        const char* group;
    };
    for (const Expected& expected : {
             Expected{"Coin", "Assets/Sounds/Items/Coin.wav", 0.12f, SoundManager::gameMixerGroup},
             Expected{"BlobHurt", "Assets/Sounds/Enemies/Blob/BlobHurt.wav", 0.3f, SoundManager::gameMixerGroup},
             Expected{"ImpactFire", "Assets/Sounds/Impacts/ImpactFire.wav", 0.25f, SoundManager::gameMixerGroup},
             Expected{"MenuMove", "Assets/Sounds/UI/MenuMove.wav", 0.15f, SoundManager::uiMixerGroup},
             Expected{"WoodPickUp", "Assets/Sounds/UI/WoodPickUp.wav", 1.0f, SoundManager::uiMixerGroup},
         }) {
        SCOPED_TRACE(expected.id);
        const SoundClip* sound = SoundManager::FindClip(expected.id);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->templatePath, expected.file);
        EXPECT_FLOAT_EQ(sound->volume, expected.volume);
        EXPECT_EQ(sound->mixerGroupPath, expected.group);
        EXPECT_NE(sound->audioClip, nullptr);
    }
    EXPECT_EQ(SoundManager::FindClip("NoSuchSound"), nullptr);
}

TEST(SoundContent, EverySoundIsItsOwnAudibleUnclippedAndFreeOfClicks) {
    const auto& catalogue = Instantiate<SoundManager>("SoundManager")->Catalogue();
    std::set<std::vector<float>> seen;
    for (const auto& [id, sound] : catalogue) {
        SCOPED_TRACE(id);
        ASSERT_NE(sound.audioClip, nullptr);
        const auto decoder = sound.audioClip->Open();
        const std::vector<float> samples = decoder->ReadToEnd();
        EXPECT_LT(Peak(samples), 0.95f);
        EXPECT_NEAR(LoudestStretch(samples, static_cast<size_t>(decoder->SampleRate() / 10)), -16.5f, 8.5f);
        EXPECT_LT(std::abs(samples.front()) + std::abs(samples.back()), 0.03f);
        // The insertion reports false when an equal sample vector is already there, so two ids
        // with the same audio fail.
        EXPECT_TRUE(seen.insert(samples).second);
    }
}

TEST(SoundContent, EveryTrackRunsAMinuteAndArrangementsAreAsLoudAsEachOtherInTheGame) {
    const std::vector<std::string> files = Assets::List("Sounds/BGM/");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const AudioClip& clip = *AudioClip::Find(file);
        EXPECT_GE(clip.Length(), 60.0f);
        std::vector<float> opening(1'000'000);
        clip.Open()->Read(opening);
        const bool arranged = Contains(clip.Name(), "_");
        if (!arranged) {
            const std::string track = file.substr(0, file.size() - std::string_view(".mp3").size());
            EXPECT_TRUE(Assets::Exists(track + "_Jazz.mp3") && Assets::Exists(track + "_Piano.mp3"));
        }
        // The playing volume counts towards loudness: 0.25 is about -12 dB and 0.9 about -0.9 dB,
        // so a plain file itself must measure near -18 dB and an arranged one near -29 dB.
        const float volume = arranged ? 0.9f : 0.25f;
        EXPECT_NEAR(LoudestStretch(opening, 200'000) + 20 * std::log10(volume), -30.0f, 4.0f);
        EXPECT_LT(Peak(opening), 0.98f);
    }
}

}  // namespace
