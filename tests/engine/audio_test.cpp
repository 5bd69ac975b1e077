/*
 * Checks sound playback from clip to speaker: a generated tone is provided as an asset, found as a
 * clip, played by a source and, in some tests, routed through a mixer group. The playhead tests
 * simply run engine time, while the last two open the device for capture and measure the samples
 * it gives out. Those two close the device when they finish, since it is shared by the whole
 * process.
 */
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace {

// Serves both as the tone's sample rate and as the capture rate, so one second of tone is 32000
// samples in either.
constexpr int rate = 32000;

// One second of a steady tone, in the plainest sound file there is: big-endian 16-bit samples after six words.
const AudioClip* Tone() {
    std::string bytes;
    // Writes the highest byte first: put(0x1234, 2) shifts by 8 for 0x12, then by 0 for 0x34.
    const auto put = [&](int value, int size) {
        while (size-- > 0) bytes += static_cast<char>(value >> (8 * size));
    };
    // The 24 is the length of these six four-byte words, and 2 * rate is the 64000 bytes that the
    // samples below take.
    for (const int word : {0x2e736e64, 24, 2 * rate, 3, rate, 1}) put(word, 4);
    for (int i = 0; i < rate; ++i) put(static_cast<int>(8000 * std::sin(i * 0.1)), 2);
    Assets::Provide("Test/Tone.au", bytes);
    return AudioClip::Find("Test/Tone.au");
}

Ref<AudioSource> Playing(const AudioClip* clip, bool loop = false) {
    const Ref<AudioSource> source = MakeObjectWith<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(loop);
    source->Play();
    return source;
}

Ref<AudioMixer> MakeMixer() {
    Assets::Provide("Templates/Mixer.template", R"({"name": "Mixer", "components": [{"type": "AudioMixer", "fields": {
        "groups": {"All": {}, "All/Music": {"parameter": "music"}},
        "snapshots": {"Muffled": {"All": -20, "All/Music": -40}}}}]})");
    return Instantiate<AudioMixer>("Mixer");
}

// The peak of what the device plays next, once any change of level has settled.
float HeardPeak() {
    // The tone repeats about every 63 samples, so the block that is measured spans several periods
    // and is sure to hold a crest.
    RunFrames(1);
    AudioDevice::Capture(2048);
    return std::ranges::max(AudioDevice::Capture(1024));
}

TEST(Audio, APlayheadFollowsRealTimeAndPitchWithoutADevice) {
    // With scaled time standing still, only real time can move the playhead.
    Time::SetScale(0.0f);
    // Each pair holds a pitch and how long the one-second tone then lasts. It is checked 0.05
    // seconds before and after that end: at pitch 2, at 0.45 and 0.55 seconds.
    for (const auto& [pitch, seconds] : {std::pair{1.0f, 1.0f}, {2.0f, 0.5f}, {-1.0f, 1.0f}}) {
        const Ref<AudioSource> source = Playing(Tone());
        source->SetPitch(pitch);
        RunSeconds(seconds - 0.05f);
        EXPECT_TRUE(source->IsPlaying()) << pitch;
        RunSeconds(0.1f);
        EXPECT_FALSE(source->IsPlaying()) << pitch;
    }
}

TEST(Audio, PausingHoldsThePlaceAndPlayingTwiceRestarts) {
    const Ref<AudioSource> source = Playing(Tone());
    RunSeconds(0.5f);
    source->Pause();
    // Longer than the rest of the clip, so a playhead that kept moving would have reached the end.
    RunSeconds(2.0f);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_NEAR(source->Playhead(), 0.5f, 0.02f);
    // Playing while already playing starts over: without that, the playhead would be near 0.75
    // below.
    source->Play();
    RunSeconds(0.25f);
    EXPECT_NEAR(source->Playhead(), 0.25f, 0.02f);
    source->Stop();
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
}

TEST(Audio, ALoopRunsUntilItsObjectIsHidden) {
    const Ref<AudioSource> source = Playing(Tone(), true);
    RunSeconds(3.5f);
    EXPECT_TRUE(source->IsPlaying());
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(Audio, ADamagedFileIsReportedAndPlaysNothing) {
    Assets::Provide("Test/Damaged.wav", "RIFF....WAVEfmt ");
    ExpectError("Test/Damaged.wav");
    EXPECT_FALSE(Playing(AudioClip::Find("Test/Damaged.wav"))->IsPlaying());
    EXPECT_EQ(AudioClip::Find("Test/Absent.wav"), nullptr);
}

TEST(Audio, SnapshotsGlideButLeaveAParameterThatWasSet) {
    const Ref<AudioMixer> mixer = MakeMixer();
    const Ref<AudioMixerGroup> music = mixer->FindGroup("All/Music");
    ASSERT_TRUE(mixer->SetFloat("music", 20.0f));
    ASSERT_TRUE(mixer->TransitionTo("Muffled", 1.0f));
    RunSeconds(0.5f);
    // Halfway through the glide All is at -10 dB while the music keeps its own +20, and +10 dB is
    // a gain of 3.16. At the end -20 and +20 cancel to 1.
    EXPECT_NEAR(music->Gain(), 3.16f, 0.15f);
    RunSeconds(1.0f);
    EXPECT_NEAR(music->Gain(), 1.0f, 0.001f);
}

TEST(Audio, TheDeviceHearsVolumeMixerPauseAndLoop) {
    ASSERT_TRUE(AudioDevice::OpenForCapture(rate));
    const Ref<AudioMixer> mixer = MakeMixer();
    const Ref<AudioSource> source = Playing(Tone());
    source->SetLoop(true);
    source->SetGroup(mixer->FindGroup("All/Music"));
    AudioDevice::Capture(2 * rate);
    const float full = HeardPeak();
    EXPECT_GT(full, 0.05f);

    source->SetVolume(0.25f);
    EXPECT_NEAR(HeardPeak() / full, 0.25f, 0.02f);
    mixer->SetFloat("music", 18.0f);
    // 18 dB is a gain of about 7.94, and the volume is still 0.25, so the product is about 2.
    EXPECT_NEAR(HeardPeak() / full, 2.0f, 0.1f);
    source->Pause();
    EXPECT_LT(HeardPeak(), 0.001f);
    source->UnPause();
    EXPECT_GT(HeardPeak(), full);
    source->DestroyObject();
    EXPECT_LT(HeardPeak(), 0.001f);
    AudioDevice::Close();
}

TEST(Audio, StreamedMusicComesRoundWithoutLosingAFrame) {
    const AudioClip* music = AudioClip::Find("Sounds/BGM/Boss.mp3");
    ASSERT_NE(music, nullptr);
    const std::vector<float> once = music->Open()->ReadToEnd();
    // Capturing at the clip's own rate lets captured samples be compared one for one with decoded
    // ones.
    ASSERT_TRUE(AudioDevice::OpenForCapture(music->Open()->SampleRate()));
    Playing(music, true);

    // Leaves room past the seam: the comparison reads at most 4096 + 510 samples beyond it.
    constexpr size_t afterSeam = 8192;
    std::vector<float> heard;
    while (heard.size() < once.size() + afterSeam) {
        const std::vector<float> block = AudioDevice::Capture(2048);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    // The device's limiter delays everything by a fixed few frames.
    float smallestError = 1.0f;
    // A frame lost or added at the seam would shift all that follows, so no single offset could
    // fit both sides. The worst error is taken for each offset, and the best offset must be nearly
    // exact.
    for (size_t latency = 0; latency < 512; latency += 2) {
        float error = 0.0f;
        for (size_t i = once.size() - afterSeam; i < once.size() + afterSeam / 2; ++i) {
            error = std::max(error, std::abs(heard[i + latency] - once[i % once.size()]));
        }
        smallestError = std::min(smallestError, error);
    }
    EXPECT_LT(smallestError, 0.01f);
    AudioDevice::Close();
}

}  // namespace
