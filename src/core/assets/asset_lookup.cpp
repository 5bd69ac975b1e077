/*
 * Turns project paths into the two forms the engine is asked with: the path without "Assets/" for
 * text, data and sound, and the short id for sprites and the templated Get. It also reopens the
 * music archive in a routine, during which GetBGM gives nothing.
 */
#include "core/assets/asset_lookup.h"

#include "core/world_hooks.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace {

std::string_view WithoutPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

std::string_view ArchivePath(std::string_view assetPath) { return WithoutPrefix(assetPath, "Assets/"); }

}  // namespace

std::string AssetLookup::BundlePath() { return Assets::Folder() + "/"; }

void AssetLookup::LoadBundle() {
    if (const auto missing = Assets::MountAll()) Log::Error("Cannot open the archive {}", *missing);
}

// "Assets/Templates/Effects/DustEmitter.template" loses "Assets/", then "Templates/", then the
// extension, and leaves "Effects/DustEmitter". The result is a view into the argument and must not
// outlive it.
std::string_view AssetLookup::IdOf(std::string_view assetPath) {
    const std::string_view path = ArchivePath(assetPath);
    // Equal lengths mean that no prefix was cut, so the text is taken for a short id and returned
    // whole.
    if (path.size() == assetPath.size()) return assetPath;
    const std::string_view file = path.substr(path.find('/') + 1);
    return file.substr(0, file.rfind('.'));
}

std::vector<const Sprite*> AssetLookup::GetWithSubAssets(std::string_view assetPath) {
    return Sprite::FindAllUnder(IdOf(assetPath));
}

std::optional<std::string> AssetLookup::GetText(std::string_view assetPath) {
    return Assets::Read(ArchivePath(assetPath));
}

Data AssetLookup::GetData(std::string_view assetPath) { return Assets::ReadData(ArchivePath(assetPath)); }

const AudioClip* AssetLookup::GetSFX(std::string_view assetPath) { return AudioClip::Find(ArchivePath(assetPath)); }

const AudioClip* AssetLookup::GetBGM(std::string_view assetPath) {
    return bgmLoadInProgress ? nullptr : GetSFX(assetPath);
}

void AssetLookup::LoadBGM(std::string_view givenName) {
    static std::string lastBGM;
    if (givenName.empty() || givenName == lastBGM) return;
    lastBGM = givenName;
    if (Component* host = WorldHooks::routineHost ? WorldHooks::routineHost() : nullptr)
        host->StartRoutine(LoadBGMAsync(lastBGM));
}

Routine AssetLookup::LoadBGMAsync(std::string givenName) {
    while (bgmLoadInProgress) co_await NextFrame();
    // Set before the unmount and cleared a frame after the mount, so GetBGM does not look into the
    // archive in between.
    bgmLoadInProgress = true;
    Assets::Unmount("bgm");
    co_await NextFrame();
    Assets::Mount("bgm");
    co_await NextFrame();
    bgmLoadInProgress = false;
}
