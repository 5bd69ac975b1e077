#include <set>

#include "core/assets/asset_lookup.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/platform/platform.h"
#include "engine/scene/routine.h"
#include "game/sound/sound_manager.h"

// The sound manager's catalogue: every id that the game can play. The baker writes it from the recipes under
// assets/Sounds/, one file of entries to a file of recipes, so a recipe is all that a sound needs.
namespace {

constexpr std::string_view catalogueFolder = "Data/Sounds/";
// Its sounds play through the interface's mixer group, the rest through the game's.
constexpr std::string_view interfaceFolder = "Sounds/UI/";

// Every sound of the catalogue is made by one recipe, and has its file.
CONTENT_CHECK(SoundsHaveOneRecipeEach) {
    std::set<std::string> ids;
    for (const std::string& file : Assets::List(catalogueFolder)) {
        const Data entries = Assets::ReadData(file);
        for (const Data& entry : entries["sounds"].Items()) {
            const std::string& id = entry["id"].String();
            check.Require(ids.insert(id).second, id, "is made by two recipes");
            check.RequireFile(entry["file"].String());
        }
    }
}

std::string ExternalFolder() { return Platform::PersistentDataPath() + "/Sounds/"; }

}  // namespace

void SoundManager::LoadSoundClipDict() {
    for (const std::string& file : Assets::List(catalogueFolder)) {
        const Data entries = Assets::ReadData(file);
        for (const Data& entry : entries["sounds"].Items()) {
            const std::string& path = entry["file"].String();
            const char* group = path.starts_with(interfaceFolder) ? uiMixerGroup : gameMixerGroup;
            AddClipToDict(entry["id"].String(), "Assets/" + path, entry["volume"].Float(standardVolume), group);
        }
    }
}

void SoundManager::AddClipToDict(const std::string& newName, const std::string& path, float newVolume,
                                 const char* newMixerGroup) {
    const AudioClip* clip = AssetLookup::GetSFX(path);
    if (!clip) Log::Error("Missing sound file: {} - {}", newName, path);
    const auto [entry, isNew] = soundClipDict.try_emplace(
        newName, SoundClip{newName, path, newMixerGroup, Math::Clamp(newVolume, 0.0f, 1.0f), clip});
    if (!isNew) Log::Error("Two recipes make the sound {}: {} and {}", newName, entry->second.templatePath, path);
}

const SoundClip* SoundManager::FindClip(std::string_view audioID) {
    if (!instance) return nullptr;
    const auto entry = instance->soundClipDict.find(audioID);
    return entry == instance->soundClipDict.end() ? nullptr : &entry->second;
}

void SoundManager::LoadExternal(const std::string& givenName) {
    if (Platform::PersistentDataPath().empty()) return;
    const std::string file = ExternalFolder() + givenName + ".wav";
    if (const AudioClip* clip = AudioClip::LoadFile(file)) {
        soundClipDict[givenName] = {givenName, file, gameMixerGroup, standardVolume, clip};
    }
}

void SoundManager::LoadFromExternalFolder() { StartRoutine(LoadAllExternalSoundFiles()); }

Routine SoundManager::LoadAllExternalSoundFiles() {
    Log::Warning("STARTING: Current sound directory: file://{}", ExternalFolder());
    for (const std::string& name : externalSFXList) {
        LoadExternal(name);
        co_await NextFrame();
    }
    Log::Warning("FINISHED loading sound files");
}
