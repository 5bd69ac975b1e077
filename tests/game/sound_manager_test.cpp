/*
 * Plays effects, loops and music through the static calls of Sounds and SoundManager and reads the
 * outcome off the AudioSource that comes back or off the current music. A camera at a fixed point
 * is the listener, and distances are laid out from it. Time moves by RunFrames and RunSeconds, so
 * what the sound code does frame by frame, such as following an origin or fading, is checked after
 * one of them. Setting the time scale to zero tells game time from real time.
 */
#include "game/sound/sound_manager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "attacks/attack_tools.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"
#include "support/engine_fixture.h"

namespace {

class Sound : public testing::Test {
protected:
    void SetUp() override {
        Instantiate("SoundManager");
        // The camera has to outlive scene loads, because the empty scenes that the tests load
        // bring no listener of their own.
        MakeObjectWith<Camera>(listener)->Object().SurviveLoads();
    }

    // The scene has no content, so its name is all that can steer the music and the volume rules
    // under test.
    static void LoadEmptyScene(const std::string& name) {
        Assets::Provide("Scenes/" + name + ".scene", R"({"children": []})");
        Scenes::Load(name);
        RunFrames(1);
    }
    static Ref<SceneObject> ObjectAt(float distance) {
        const Ref<SceneObject> object = SceneObject::Create("Origin");
        object->SetPosition(Away(distance));
        return object;
    }
    static Vec2 Away(float distance) { return listener + Vec2(distance, 0.0f); }
    // Paused music reads as an empty name, so one string comparison covers both which track plays
    // and that none does.
    static std::string Track() { return SoundManager::BGMPaused() ? "" : SoundManager::CurrentBGM()->Clip()->Name(); }

    static inline const Vec2 listener{100.0f, 100.0f};
};

TEST_F(Sound, AnEffectPlaysAtItsCatalogueVolumeOnItsGroup) {
    const Ref<AudioMixer> mixer = SoundManager::Instance()->masterMixer;
    const Ref<AudioSource> coin = Sounds::PlayAudio("Coin");
    EXPECT_FLOAT_EQ(coin->Volume(), 0.12f);
    EXPECT_EQ(coin->Group(), mixer->FindGroup("Master/SFX/Game"));
    // A fourth argument of -1 leaves the catalogue volume of 1.0 in place and the fifth scales it,
    // giving 0.5. With 0.8 as the fourth, the Gem below gets 0.8 * 0.5 = 0.4 whatever its
    // catalogue volume.
    const Ref<AudioSource> wood = Sounds::PlayAudio("WoodPickUp", 1.0f, false, -1.0f, 0.5f);
    EXPECT_FLOAT_EQ(wood->Volume(), 0.5f);
    EXPECT_EQ(wood->Group(), mixer->FindGroup("Master/SFX/UI"));
    EXPECT_FLOAT_EQ(Sounds::PlayAudio("Gem", 1.0f, false, 0.8f, 0.5f)->Volume(), 0.4f);

    mixer->SetFloat("sfxVolume", AudioMixer::Silence);
    // Silencing the parent group must reach both of its children, while the music group beside it
    // keeps its gain.
    EXPECT_EQ(coin->Group()->Gain() + wood->Group()->Gain(), 0.0f);
    EXPECT_GT(mixer->FindGroup("Master/BGM")->Gain(), 0.0f);
}

TEST_F(Sound, NothingStartsWhenUnknownMutedOrJustPlayed) {
    const std::string unknown = "EnemyHurt";
    EXPECT_FALSE(Sounds::PlayAudio(unknown));
    const Ref<AudioSource> first = Sounds::PlayAudio("Coin");
    // With game time stopped, the tenth of a second does not count towards the hold on repeats, so
    // a plain second start is refused and only the forced one gets through. The same wait at
    // normal scale lifts the hold.
    Time::SetScale(0.0f);
    RunSeconds(0.1f);
    EXPECT_FALSE(Sounds::PlayAudio("Coin"));
    const Ref<AudioSource> forced = Sounds::PlayAudio("Coin", 1.0f, true);
    EXPECT_TRUE(forced && forced != first);
    Time::SetScale(1.0f);
    RunSeconds(0.1f);
    EXPECT_TRUE(Sounds::PlayAudio("Coin"));

    SoundManager::muteAudio = true;
    EXPECT_FALSE(Sounds::PlayAudio("Gem"));
    SoundManager::PlayBGM("Hub");
    EXPECT_EQ(Track(), "");
    // The flag is static, so it is put back and does not stay set after this test.
    SoundManager::muteAudio = false;
}

TEST_F(Sound, VolumeFollowsTheOriginsDistanceFromTheCamera) {
    EXPECT_FALSE(Sounds::PlayAudioWithDistance("Chime"));
    EXPECT_FALSE(Sounds::PlayAudioWithDistance("Chime", Away(24.0f)));
    // A zero vector means no place at all: the point (0, 0) is about 141 units from the camera,
    // far beyond the 24 at which nothing starts, yet this plays at its full 0.25.
    const Ref<AudioSource> everywhere = Sounds::PlayAudioWithDistance("Chime", Vec2());
    const Ref<SceneObject> origin = ObjectAt(12.0f);
    // The origin wins over the position, which alone would put the sound right at the camera. The
    // volumes fit a linear fall to zero at 24 units: 0.25 * (1 - 12 / 24) = 0.125, and 0.0625 at
    // 18.
    const Ref<AudioSource> moving = Sounds::PlayAudioWithDistance("ColdWind", Away(0.0f), origin);
    EXPECT_FLOAT_EQ(moving->Volume(), 0.125f);
    origin->SetPosition(Away(18.0f));
    RunFrames(1);
    EXPECT_FLOAT_EQ(moving->Volume(), 0.0625f);
    EXPECT_FLOAT_EQ(everywhere->Volume(), 0.25f);
}

TEST_F(Sound, InABossLevelEffectsStartAtFullVolume) {
    LoadEmptyScene("FireBossLevel");
    // At 30 units this would not start in another scene. Only the start ignores distance here: the
    // next frame applies it again and the volume drops to zero.
    const Ref<AudioSource> source = Sounds::PlayAudioWithDistance("Chime", Away(30.0f));
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    RunFrames(1);
    EXPECT_EQ(source->Volume(), 0.0f);
}

TEST_F(Sound, ALoopKeepsItsSourceUntilItsOriginIsGone) {
    const Ref<SceneObject> origin = ObjectAt(1.0f);
    const Ref<AudioSource> loop = Sounds::PlayIfNotPlaying("WaterLoop", nullptr, origin);
    // Forced effects, one in each frame, press on the pool for many frames, and none of them may
    // be given the source of the running loop.
    for (int i = 0; i < 300; ++i) {
        EXPECT_NE(Sounds::PlayAudio("Coin", 1.0f, true), loop);
        RunFrames(1);
    }
    // Handing back a source that still plays returns that same source and starts nothing new,
    // which lets an owner make this call repeatedly.
    EXPECT_EQ(Sounds::PlayIfNotPlaying("WaterLoop", loop, origin), loop);
    origin->DestroyNow();
    RunFrames(1);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(Sound, StoppedLoopsOfALivingOriginDoNotUseUpThePool) {
    const Ref<SceneObject> origin = ObjectAt(1.0f);
    const Ref<AudioSource> kept = Sounds::PlayIfNotPlaying("EarthLoop", nullptr, origin);
    for (int i = 0; i < 120; ++i) {
        // The origin stays alive, so stopping alone has to free the source. The four frames let
        // the hold on repeated starts lapse, since a refused start would return no source to call
        // Stop on.
        Sounds::PlayIfNotPlaying("WaterLoop", nullptr, origin)->Stop();
        RunFrames(4);
    }
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(kept->Clip()->Name(), "EarthLoop");
}

// A crowd's loops of one sound wait out the hold on a start too soon after another, and each frame in which a start
// of the sound would not be held back starts the next of them.
TEST_F(Sound, LoopsHeldBackStartOneByOneAsTheHoldLapses) {
    std::array<SoundLoop, 4> loops{SoundLoop("TornadoLoop"), SoundLoop("TornadoLoop"), SoundLoop("TornadoLoop"),
                                   SoundLoop("TornadoLoop")};
    const auto playing = [&] {
        return std::ranges::count_if(loops, [](const SoundLoop& loop) { return loop.IsPlaying(); });
    };
    int frames = 0;
    for (long started = 0; started < std::ssize(loops); ++frames) {
        // Ends the test with a failure if some loop never starts, where the loop would otherwise
        // run on without end.
        ASSERT_LT(frames, 60);
        // Read before the Sustain calls, because a start among them begins a new hold and would
        // change the answer.
        const bool free = !Sounds::HeldBackSince("TornadoLoop");
        for (SoundLoop& loop : loops) loop.Sustain(Away(1.0f));
        EXPECT_EQ(playing(), started + (free ? 1 : 0)) << "frame " << frames;
        started = playing();
        RunFrames(1);
    }
    EXPECT_GT(frames, 6);
    for (SoundLoop& loop : loops) loop.Stop();
    EXPECT_EQ(playing(), 0);
}

// Loops that keep what held one of them back try no start until the hold lapses, yet start in the same frames as loops
// of another sound that try in every frame, and draw a pitch for each try as those do.
TEST_F(Sound, LoopsThatKeepTheirHoldStartAsThoseThatTryEachFrameWithTheSameDraws) {
    std::array<Ref<SceneObject>, 4> origins;
    for (Ref<SceneObject>& origin : origins) origin = ObjectAt(1.0f);
    // The two groups use different sounds, so that a start in one does not hold back the other.
    // The group that keeps its hold shares a single HeldStart among its four loops.
    std::array<Ref<AudioSource>, 4> tryingEachFrame, keepingHold;
    Sounds::HeldStart held;
    const auto playing = [](const Ref<AudioSource>& loop) { return loop && loop->IsPlaying(); };
    std::vector<int> startsEachFrame, startsKeepingHold;
    // A copy of the generator, advanced by one draw for each try. If the sound code draws exactly
    // as often, both give the same next value at the end of the test.
    Rng looks = Random::Looks();
    for (int frame = 0; frame < 20; ++frame) {
        for (size_t i = 0; i < origins.size(); ++i) {
            for (const bool keeping : {false, true}) {
                Ref<AudioSource>& loop = (keeping ? keepingHold : tryingEachFrame)[i];
                if (playing(loop)) continue;
                looks.Range(0.9f, 1.1f);
                loop = keeping ? Sounds::PlayIfNotPlaying("WaterLoop", loop, origins[i], held)
                               : Sounds::PlayIfNotPlaying("TornadoLoop", loop, origins[i]);
                if (playing(loop)) (keeping ? startsKeepingHold : startsEachFrame).push_back(frame);
            }
        }
        RunFrames(1);
    }
    EXPECT_EQ(startsKeepingHold, startsEachFrame);
    EXPECT_EQ(startsEachFrame.size(), 4u);
    EXPECT_GT(startsEachFrame.back(), 6);
    EXPECT_EQ(Random::Looks().Value(), looks.Value());
}

TEST_F(Sound, PauseHoldsEffectsButNotMenusOrMusic) {
    SoundManager::PlayBGM("Hub");
    const Ref<AudioSource> effect = Sounds::PlayAudioWithDistance("Chime", Away(1.0f));
    // Its owner sustains a loop in every frame, paused or not: it waits, and does not start over the pause.
    SoundLoop fire("FireWallLoop");
    fire.Sustain(Away(1.0f));
    SoundManager::TogglePause(true);
    EXPECT_FALSE(Sounds::PlayIfNotPlaying("WaterLoop", nullptr, ObjectAt(1.0f)));
    // Menu sounds keep starting during the pause and must not take over the source of the held
    // effect, which is why its clip is checked again after resuming.
    for (int i = 0; i < 120; ++i) {
        EXPECT_TRUE(Sounds::PlayAudio("MenuMove", 1.0f, true)->IsPlaying());
        fire.Sustain(Away(1.0f));
        EXPECT_FALSE(fire.IsPlaying());
        RunFrames(1);
    }
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(Track(), "Hub");
    SoundManager::TogglePause(false);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->Clip()->Name(), "Chime");
    EXPECT_TRUE(fire.IsPlaying());
    fire.Stop();

    SoundManager::TogglePause(true);
    // A scene load during the pause lets go of the held effect, so lifting the pause afterwards
    // does not bring it back.
    LoadEmptyScene("Hub");
    SoundManager::TogglePause(false);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(Sound, MusicCrossFadesInASecondOfGameTimeAndChangesWaitTheirTurn) {
    SoundManager::PlayBGM("Hub");
    const Ref<AudioSource> hub = SoundManager::CurrentBGM();
    RunSeconds(1.0f);
    // Asking for the track that already plays must not restart it: the playhead stays near one
    // second.
    SoundManager::PlayBGM("Hub");
    EXPECT_GT(hub->Playhead(), 0.9f);

    SoundManager::PlayBGM("Fire");
    // Boss arrives during the fade to Fire and waits for it to end. Half a second in, Hub is
    // halfway down from 0.25 to 0.125, and the two seconds at scale zero do not move it. The next
    // 0.6 s complete the first fade, and 1.1 s more complete the second.
    SoundManager::PlayBGM("Boss");
    RunSeconds(0.5f);
    Time::SetScale(0.0f);
    RunSeconds(2.0f);
    EXPECT_NEAR(hub->Volume(), 0.125f, 0.01f);
    Time::SetScale(1.0f);
    RunSeconds(0.6f);
    EXPECT_EQ(Track(), "Fire");
    RunSeconds(1.1f);
    EXPECT_EQ(Track(), "Boss");
    EXPECT_FLOAT_EQ(SoundManager::CurrentBGM()->Volume(), 0.25f);
    EXPECT_FALSE(SoundManager::BGMTransitionInProgress());
}

TEST_F(Sound, ScenesChooseTheirMusicInTheChosenArrangement) {
    SoundManager::bgmTrack = BGMTrackType::Jazz;
    // Both PvP scenes borrow the Hub track, two scenes have no music, and the Credits scene keeps
    // its plain track although Jazz is chosen. PlayEpilogueBGM does follow the choice and plays at
    // the arrangement volume of 0.9.
    const std::pair<std::string, std::string> cases[] = {{"Fire", "Fire_Jazz"},  {"FireBossLevel", ""},
                                                         {"PvP", "Hub_Jazz"},    {"PvPArena", "Hub_Jazz"},
                                                         {"Credits", "Credits"}, {"Epilogue", ""}};
    for (const auto& [scene, track] : cases) {
        LoadEmptyScene(scene);
        // Longer than the one-second cross-fade, so the change is over before the track is read.
        RunSeconds(1.2f);
        EXPECT_EQ(Track(), track) << scene;
    }
    SoundManager::PlayEpilogueBGM();
    EXPECT_EQ(Track(), "Credits_Jazz");
    EXPECT_FLOAT_EQ(SoundManager::CurrentBGM()->Volume(), 0.9f);
}

TEST_F(Sound, AFileInTheDataFolderCanStandInForASound) {
    const std::string folder = MakeTemporaryFolder();
    Platform::SetPersistentDataPath(folder);
    std::filesystem::create_directory(folder + "/Sounds");
    // Another sound is written under the Coin name, so the longer clip shows that the file was
    // taken. Gem has no file in the folder and keeps its catalogue volume.
    std::ofstream(folder + "/Sounds/Coin.wav") << *Assets::Read("Sounds/Other/Rumble.wav");
    SoundManager::Instance()->LoadExternal("Coin");
    SoundManager::Instance()->LoadExternal("Gem");
    EXPECT_GT(Sounds::PlayAudio("Coin")->Clip()->Length(), 1.5f);
    EXPECT_FLOAT_EQ(Sounds::PlayAudio("Gem")->Volume(), 0.12f);
}

}  // namespace
