/*
 * Chooses the music for a scene and changes from one track to the next. Requests pass through
 * PlayBGM, which settles the arrangement, to BGMTransition, which lets one change run at a time
 * and skips a track that is already playing. Two looping sources take turns: ChangeTrack loads the
 * idle one and FadeBGM blends it with the current one. A name that is no track fades the music
 * out, which is how an empty name asks for silence.
 */
#include <algorithm>

#include "core/assets/asset_lookup.h"
#include "core/element_table.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/records/game_vars.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"

// The sound manager's music.
namespace {

// Beside those of the element tiers, which the element table names.
constexpr std::array<std::string_view, 8> otherTracks = {
    "PlayerRoom", "TitleScreen", "Tutorial", "Hub", "Boss", "FinalBoss", "Ending", "Credits",
};

struct Arrangement {
    std::string_view suffix;
    float volume;
};

// In the order of BGMTrackType.
constexpr std::array<Arrangement, 3> arrangements = {{{"", 0.25f}, {"_Jazz", 0.9f}, {"_Piano", 0.9f}}};

constexpr float fadeSeconds = 1.0f;

// Splits the name at its first underscore and checks both halves: "IceBoss_Jazz" gives "IceBoss"
// and "_Jazz". A name without an underscore is all base, with the empty suffix of the first
// arrangement.
bool IsTrack(std::string_view name) {
    const std::string_view base = name.substr(0, name.find('_'));
    // A tier's own track, or its boss's: "Ice" and "IceBoss".
    const bool tierTrack = std::ranges::any_of(ElementTable::Tiers(), [&](const ElementRow* e) {
        return base == e->music || (base.starts_with(e->music) && base.substr(e->music.size()) == "Boss");
    });
    return (tierTrack || std::ranges::count(otherTracks, base) > 0) &&
           std::ranges::count(arrangements, name.substr(base.size()), &Arrangement::suffix) > 0;
}

}  // namespace

void SoundManager::InitBGMSettings() {
    constexpr float startingVolume = 0.125f;
    bgmTrack = static_cast<BGMTrackType>(GameDataManager::gameVars.GetIntValue(GameVarsKey::BgmTrack));
    const Ref<SceneObject> player = SceneObject::Create("BgmPlayer", &Object());
    for (Ref<AudioSource>& source : bgmSourceArr) {
        source = player->Add<AudioSource>();
        source->SetVolume(startingVolume);
        source->SetGroup(masterMixer->FindGroup(bgmMixerGroup));
        source->SetLoop(true);
    }
}

// Boss rooms start their own music once the fight begins. The lobby's music goes on into the duels' arena until the
// first round is announced.
void SoundManager::AutoPlayBGM(const std::string& scene) {
    const ElementRow* tier = ElementTable::OfTier(Scenes::Active());
    // The order matters: a boss scene is silenced before its tier's music is considered. A scene
    // outside the tiers asks for a track of its own name, and if there is none the music fades
    // out.
    PlayBGM(Contains(scene, "Boss") ? "" : Contains(scene, "PvP") ? "Hub" : tier ? tier->music : Scenes::Active());
}

void SoundManager::PlayBGM(std::string_view givenTrackName) {
    if (givenTrackName != "Credits") return HandleBGMTrack(givenTrackName);
    // The credits have one recording, so they skip the player's chosen arrangement and play at the
    // first one's volume, 0.25.
    if (instance) instance->StartRoutine(instance->BGMTransition("Credits", arrangements[0].volume));
}

void SoundManager::HandleBGMTrack(std::string_view givenTrackName) {
    const auto index = static_cast<size_t>(bgmTrack);
    // The index comes from a saved number, so it is checked before use: 0 to 2 pass, while 3
    // leaves the music as it is.
    if (!instance || index >= arrangements.size()) return;
    const auto& [suffix, volume] = arrangements[index];
    // With index 1, "Hub" becomes "Hub_Jazz" at volume 0.9. An empty name becomes "_Jazz", which
    // is still no track and so still means silence.
    instance->StartRoutine(instance->BGMTransition(Format("{}{}", givenTrackName, suffix), volume));
}

Ref<AudioSource> SoundManager::CurrentBGM() { return instance ? instance->currentBGM : nullptr; }

bool SoundManager::BGMPaused() { return !CurrentBGM() || !CurrentBGM()->IsPlaying(); }

void SoundManager::SetBGMPaused(bool value) {
    if (AudioSource* music = CurrentBGM()) value ? music->Pause() : music->UnPause();
}

bool SoundManager::BGMTransitionInProgress() {
    return (instance && instance->bgmTransInProgress) || AssetLookup::bgmLoadInProgress;
}

Routine SoundManager::BGMTransition(std::string givenTrackName, float givenVol) {
    if (muteAudio) co_return;
    co_await Until([] { return !BGMTransitionInProgress(); });
    // Resumed before the comparison, because paused music counts as not playing and the same track
    // would then start over from its beginning.
    SetBGMPaused(false);
    if (!BGMPaused() && currentBGM->Clip()->Name() == givenTrackName) co_return;

    // Stays set across the waits below, so that later requests are held at the Until above and do
    // not touch currentBGM or the sources during a fade.
    bgmTransInProgress = true;
    if (IsTrack(givenTrackName)) {
        co_await ChangeTrack(givenTrackName, givenVol);
    } else if (currentBGM) {
        co_await FadeBGM(nullptr, 0.0f);
    }
    bgmTransInProgress = false;
}

Routine SoundManager::ChangeTrack(std::string trackName, float volume) {
    const std::string path = Format("Assets/Sounds/BGM/{}.mp3", trackName);
    // The source that is not in use. mainBgmAudio flips only at the end of a change, so the
    // playing source is never given the new clip.
    const Ref<AudioSource> nextBGM = bgmSourceArr[!mainBgmAudio];
    nextBGM->SetClip(AssetLookup::GetBGM(path));
    if (!nextBGM->Clip()) Log::Error("Missing sound file:  - {}", path);

    // Without music to fade out, as at the first track or after a silence, the new one starts at
    // its full volume at once.
    const bool crossFade = !BGMPaused();
    nextBGM->SetVolume(crossFade ? 0.0f : volume);
    nextBGM->Play();
    if (crossFade) co_await FadeBGM(nextBGM, volume);
    // Set only after the fade, since FadeBGM takes currentBGM to be the outgoing music.
    currentBGM = nextBGM;
    mainBgmAudio = !mainBgmAudio;
}

// Fades the current music out and any incoming music in, in game time.
Routine SoundManager::FadeBGM(Ref<AudioSource> incoming, float volume) {
    // Needs a current source. The fade starts from the volume it has now: from 0.25 towards 0.9,
    // halfway through gives 0.125 out and 0.45 in.
    const float outgoingVolume = currentBGM->Volume();
    for (float progress = 0.0f; progress < 1.0f;) {
        // Capped at 1 so that a long last frame ends exactly on silence and on the full new
        // volume. While the time step is zero, the fade stands still.
        progress = std::min(1.0f, progress + Time::Delta() / fadeSeconds);
        currentBGM->SetVolume(outgoingVolume * (1.0f - progress));
        if (incoming) incoming->SetVolume(volume * progress);
        co_await NextFrame();
    }
    currentBGM->Stop();
}
