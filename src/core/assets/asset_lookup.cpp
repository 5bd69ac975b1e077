#include "core/assets/asset_lookup.h"

#include "core/world_hooks.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"

namespace {

std::string_view WithoutPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

std::string_view ArchivePath(std::string_view assetPath) { return WithoutPrefix(assetPath, "Assets/"); }

}  // namespace

std::string DororEruzer::BundlePath() { return Assets::Folder() + "/"; }

void DororEruzer::LoadBundle() {
    if (const auto missing = Assets::MountAll()) Log::Error("Cannot open the archive {}", *missing);
}

std::string_view DororEruzer::IdOf(std::string_view assetPath) {
    const std::string_view path = ArchivePath(assetPath);
    if (path.size() == assetPath.size()) return assetPath;
    const std::string_view file = path.substr(path.find('/') + 1);
    return file.substr(0, file.rfind('.'));
}

std::vector<const Sprite*> DororEruzer::GetWithSubAssets(std::string_view assetPath) {
    return Sprite::FindAllUnder(IdOf(assetPath));
}

std::optional<std::string> DororEruzer::GetText(std::string_view assetPath) {
    return Assets::Read(ArchivePath(assetPath));
}

Data DororEruzer::GetData(std::string_view assetPath) { return Assets::ReadData(ArchivePath(assetPath)); }

const AudioClip* DororEruzer::GetSFX(std::string_view assetPath) { return AudioClip::Find(ArchivePath(assetPath)); }

const AudioClip* DororEruzer::GetBGM(std::string_view assetPath) {
    return bgmLoadInProgress ? nullptr : GetSFX(assetPath);
}

void DororEruzer::LoadBGM(std::string_view givenName) {
    static std::string lastBGM;
    if (givenName.empty() || givenName == lastBGM) return;
    lastBGM = givenName;
    if (Component* host = WorldHooks::routineHost ? WorldHooks::routineHost() : nullptr)
        host->StartRoutine(LoadBGMAsync(lastBGM));
}

Routine DororEruzer::LoadBGMAsync(std::string givenName) {
    while (bgmLoadInProgress) co_await NextFrame();
    bgmLoadInProgress = true;
    Assets::Unmount("bgm");
    co_await NextFrame();
    Assets::Mount("bgm");
    co_await NextFrame();
    bgmLoadInProgress = false;
}
