#pragma once

#include <unordered_map>

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "game/sound/sounds.h"

class AudioClip;
class AudioMixer;
class AudioSource;
class Fields;
class Routine;
class SceneObject;

NAMED_ENUM(BGMTrackType, None = -1, Original = 0, Jazz = 1, Piano = 2);

// One entry of the sound catalogue.
struct SoundClip {
    std::string audioID;
    std::string templatePath;
    std::string mixerGroupPath;
    float volume = 0.0f;
    const AudioClip* audioClip = nullptr;  // none if the file is missing
};

// Plays the game's sound effects, by their ids in the catalogue (each recipe under assets/Sounds/ is an entry), and
// its music.
//
// The Play functions return the pooled source that plays the sound, or none if nothing started: sound is muted, the id
// is unknown or was started a moment ago, or the origin is out of earshot. A volume of -1 means the catalogue's.
// All of them may be called while there is no manager, and then do nothing.
class SoundManager : public Component {
public:
    static constexpr float minTimeForReplay = 0.05f;
    static constexpr const char* gameMixerGroup = "Master/SFX/Game";
    static constexpr const char* uiMixerGroup = "Master/SFX/UI";
    static constexpr const char* bgmMixerGroup = "Master/BGM";

    // While set, no effect starts and the music does not change.
    static inline bool muteAudio = false;
    static inline bool isPaused = false;
    // The arrangement that the next PlayBGM uses.
    static inline BGMTrackType bgmTrack = BGMTrackType::None;

    static Ref<SoundManager> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // -- Effects

    static void StopAudio(std::string_view audioID);
    // Pauses the effects that are playing now. New ones, such as the menus', still start.
    static void TogglePause(bool givenStatus = true);

    // 1 at the camera, 0 from `maxDist` on. The world's origin stands for "everywhere", as does no object.
    static float GetPercentageVolume(Vec2 soundOrigin, float maxDist = Sounds::standardMaxDistance);
    static float GetPercentageVolume(const SceneObject* givenTrans, float maxDist = Sounds::standardMaxDistance);

    // -- Music

    // Cross-fades to a track in the chosen arrangement. A name that is no track, such as "", fades the music out.
    static void PlayBGM(std::string_view givenTrackName);
    // The credits in the chosen arrangement, which PlayBGM always plays in the original one.
    static void PlayEpilogueBGM() { HandleBGMTrack("Credits"); }
    static void HandleBGMTrack(std::string_view givenTrackName);
    // Also true when there is no music.
    static bool BGMPaused();
    static void SetBGMPaused(bool value);
    static bool BGMTransitionInProgress();
    static Ref<AudioSource> CurrentBGM();

    // -- Catalogue

    static const SoundClip* FindClip(std::string_view audioID);
    const auto& Catalogue() const { return soundClipDict; }
    // For trying out sounds: puts Sounds/<name>.wav of the data folder in the place of the sound with that id.
    void LoadExternal(const std::string& givenName);
    // The same for each name in externalSFXList, one a frame.
    void LoadFromExternalFolder();

    // The options menus set its parameters "bgmVolume" and "sfxVolume".
    Ref<AudioMixer> masterMixer;

private:
    friend Ref<AudioSource> Sounds::PlayAudio(std::string_view, float, bool, float, float);
    friend std::optional<float> Sounds::HeldBackSince(std::string_view);
    friend Ref<AudioSource> Sounds::PlayAudioWithDistance(std::string_view, std::optional<Vec2>, SceneObject*, float,
                                                          float, float, bool);

    // A playing sound whose volume follows its distance. It holds the pool source of the same index.
    struct AudioWithDistVar {
        Vec2 location;
        Ref<SceneObject> sourceTrans;
        float volume = 0.0f;
    };

    static constexpr size_t audioSourceCount = 50;
    static constexpr float globalClipVolumeModifier = 1.0f;
    static constexpr float standardVolume = 0.25f;

    void Initialize();
    void InitBGMSettings();
    void LoadSoundClipDict();
    void AddClipToDict(const std::string& newName, const std::string& path, float newVolume, const char* newMixerGroup);
    Routine LoadAllExternalSoundFiles();

    AudioSource& GetAudioSource();
    std::optional<size_t> FindAvailableSource(size_t from) const;
    void ResetSource(size_t index) { audioWithDistVars[index].reset(); }
    void FollowDistance(size_t index);
    void ResetAllAudioSources(const std::string& scene);

    void AutoPlayBGM(const std::string& scene);
    Routine BGMTransition(std::string givenTrackName, float givenVol);
    Routine ChangeTrack(std::string trackName, float volume);
    Routine FadeBGM(Ref<AudioSource> incoming, float volume);

    static inline Ref<SoundManager> instance;

    std::unordered_map<std::string, SoundClip, StringHash, std::equal_to<>> soundClipDict;
    std::unordered_map<const SoundClip*, float> soundPlayedTime;
    std::vector<std::string> externalSFXList;

    std::array<Ref<AudioSource>, audioSourceCount> audioSources;
    std::array<std::optional<AudioWithDistVar>, audioSourceCount> audioWithDistVars;
    size_t currentAudioSourceIndex = 0;
    bool inBossScene = false;

    std::array<Ref<AudioSource>, 2> bgmSourceArr;
    bool mainBgmAudio = false;  // which of the two is current
    Ref<AudioSource> currentBGM;
    bool bgmTransInProgress = false;
};

namespace Sounds {

// What the loops of one sound keep of the last start that held one of theirs back: a crowd's loops each tried to start
// in every frame, and all but one were held back.
struct HeldStart {
    float since = -1.0f;  // negative while none was held back
};
// As PlayIfNotPlaying at the standard pitch, but never trying a start that the sound's hold would keep back. A pitch is
// drawn for each try all the same, so the looks' draws are as they were.
Ref<AudioSource> PlayIfNotPlaying(std::string_view audioID, AudioSource* givenAudio, SceneObject* originTrans,
                                  HeldStart& held);

}  // namespace Sounds
