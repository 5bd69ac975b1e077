// What the game plays: its music, the mixer's levels and the effects that sound now.

#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sound_manager.h"
#include "playtest/script.h"

PLAYTEST_STATE("9 audio") {
    const Ref<SoundManager> manager = SoundManager::Instance();
    // Without a manager none of the three keys is set, so the state lacks them instead of showing
    // zeros.
    if (!manager) return;
    const AudioSource* music = SoundManager::CurrentBGM();
    const bool fading = SoundManager::BGMTransitionInProgress();
    // There may be no music source, so each field has its own fallback: an empty track, false or a
    // volume of 0.
    state.Set("music", Data::Map({{"track", music && music->Clip() ? music->Clip()->Name() : std::string()},
                                  {"playing", music && music->IsPlaying()},
                                  {"paused", music && music->IsPaused()},
                                  {"volume", music ? music->Volume() : 0.0f},
                                  {"changing", fading}}));
    const AudioMixer& mixer = *manager->masterMixer;
    // A level that the mixer does not know reads as 0, just like one that is set to 0.
    state.Set("mixer", Data::Map({{"music", mixer.GetFloat("bgmVolume").value_or(0.0f)},
                                  {"sounds", mixer.GetFloat("sfxVolume").value_or(0.0f)}}));
    // Each effect that sounds, by its clip, and how many sources play it; loops apart.
    std::map<std::string, int> playing, loops;
    int paused = 0;
    for (const Ref<AudioSource>& source : manager->Object().GetAllInChildren<AudioSource>()) {
        // Counted ahead of the filters, so paused loops and streamed clips are included, though
        // streamed ones never reach the two maps.
        if (source->IsPaused()) ++paused;
        if (!source->IsPlaying() || !source->Clip() || source->Clip()->IsStreamed()) continue;
        // The choice yields the map itself, not a copy, and a clip's first source starts its count
        // from 0: three sources looping one clip give it 3 under loops.
        ++(source->Loop() ? loops : playing)[source->Clip()->Name()];
    }
    const auto counts = [](const std::map<std::string, int>& all) {
        Data list = Data::Map();
        for (const auto& [name, count] : all) list.Set(name, count);
        return list;
    };
    state.Set("sounds", Data::Map({{"playing", counts(playing)}, {"loops", counts(loops)}, {"paused", paused}}));
}
