// Copying the saved files to the platform's game-save records, and back.

#include <chrono>

#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/net/web_request.h"
#include "engine/platform/files.h"
#include "engine/scene/routine.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/save/checked_file.h"
#include "game/save/game_data_manager.h"
#include "game/save/record_codec.h"
#include "game/save/save_writer.h"
#include "game/text/text_manager.h"
#include "services/manager/sdk_manager.h"
#include "services/platform/provider.h"

namespace {

// Throws unless the bytes are a usable record of that kind.
template <class Record>
void Check(std::span<const uint8_t> bytes) {
    [[maybe_unused]] const Record record = ReadRecord<Record>(bytes);
    if constexpr (std::is_same_v<Record, GameData>) {
        if (!record.IsValid()) throw std::runtime_error("the game data is invalid");
    }
}

struct Slot {
    const char* summaryKey;  // the text that the platform's list of saves shows beside the record
    std::string (*path)();
    void (*save)();
    void (*check)(std::span<const uint8_t>);
};

// By GamedataName.
constexpr std::array<Slot, 3> slots{{
    {"cloudSave-gameData", GameDataManager::SaveDataPathString, [] { GameDataManager::Save(); }, Check<GameData>},
    {"cloudSave-settings", GameDataManager::SaveSettingsPathString, GameDataManager::SaveSettings, Check<GameSettings>},
    {"cloudSave-gameVars", GameDataManager::SaveVarsPathString, GameDataManager::SaveGameVars, Check<GameVars>},
}};

bool Restore(GamedataName name, const std::string& download) {
    const Slot& slot = slots.at(static_cast<size_t>(name));
    const std::vector<uint8_t> bytes(download.begin(), download.end());
    // A save still being written would land over the restored copy.
    SaveWriter::Finish();
    try {
        slot.check(bytes);
        CheckedFile::Replace(slot.path(), bytes);
    } catch (const std::runtime_error& failure) {
        Log::Error("The cloud copy of {} was not restored: {}", name, failure.what());
        return false;
    }
    Log::Info("the cloud copy of {} is restored", name);
    return true;
}

}  // namespace

void SDKManager::UseCloudArchivingAll(UploadCallback callback) {
    if (!callback) callback = [](bool) {};
    isUseCloud&& isLogin ? UploadFrom(0, true, callback) : callback(false);
}

void SDKManager::UseCloudArchiving(GamedataName slot) {
    if (isUseCloud && isLogin) CreateGameSaveAsync(slot, [](bool) {});
}

void SDKManager::UploadFrom(size_t slotIndex, bool succeeded, UploadCallback done) {
    // After a logout the files are blank, and must not become the newest copies.
    if (!isLogin) return done(false);
    if (slotIndex == slots.size()) return done(succeeded);
    CreateGameSaveAsync(static_cast<GamedataName>(slotIndex),
                        WhileAlive([=, this](bool saved) { UploadFrom(slotIndex + 1, succeeded && saved, done); }));
}

void SDKManager::CreateGameSaveAsync(GamedataName name, UploadCallback done) {
    using namespace std::chrono;
    const Slot& slot = slots.at(static_cast<size_t>(name));
    SaveWriter::Finish();
    // The settings, say, have no file until the player changes one.
    if (!Files::Exists(slot.path())) slot.save();
    const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The record's name finds it again, so it stays as it was; what the platform shows of it speaks the chosen
    // language.
    ServiceProvider::Current().SaveGameRecord(
        {EnumName(name), TextManager::GetUIText(slot.summaryKey), now, slot.path()}, [=](const auto& failure) {
            if (failure) Log::Error("{} could not be sent to the cloud", name);
            done(!failure);
        });
}

void SDKManager::GetCloudData() {
    if (isDownloading) return;
    if (!isUseCloud || !isLogin || !cloudUser) return EndDownload(false);
    isDownloading = true;
    CloudLoadedCount = restoredCount = 0;
    QueryGameData(0);
}

void SDKManager::QueryGameData(size_t slotIndex) {
    if (slotIndex == slots.size()) {
        isCloudArchivingLoaded = true;
        return;
    }
    const auto name = static_cast<GamedataName>(slotIndex);
    const auto onFound = [=, this, number = downloadNumber](const auto& url, const PlatformFailure& failure) {
        if (number != downloadNumber) return;
        if (failure) {
            Log::Error("The cloud copy of {} could not be looked up: {}", name, failure->description);
            return EndDownload(false);
        }
        Log::Info("the cloud holds {} copy of {}", url ? 1 : 0, name);
        if (url) cloudArchivingMap[name] = *url;
        if (!url) Log::Info("the cloud holds no copy of {}", name);
        QueryGameData(slotIndex + 1);
    };
    ServiceProvider::Current().FindNewestGameRecord(*cloudUser, EnumName(name), WhileAlive(onFound));
}

void SDKManager::Update() {
    if (!std::exchange(isCloudArchivingLoaded, false)) return;
    if (cloudArchivingMap.empty()) return EndDownload(false);
    // A copy, as the last file may end the download at once.
    for (const auto& [name, url] : OrderedMap(cloudArchivingMap)) StartRoutine(GetFileByWebRequest(name, url));
}

Routine SDKManager::GetFileByWebRequest(GamedataName slot, std::string url) {
    const int number = downloadNumber;
    // The query of a download address may grant access.
    Log::Info("{}    {}", slot, url.substr(0, url.find('?')));
    WebRequest request({.url = url, .allowsFiles = ServiceProvider::Current().Settings().servesLocalFiles});
    while (!request.IsDone()) co_await NextFrame();
    if (number != downloadNumber) co_return;
    if (!request.Error().empty()) Log::Error("{}", request.Error());
    OnCloudArchivingLoading(request.Error().empty() && Restore(slot, request.Response()));
}

void SDKManager::OnCloudArchivingLoading(bool restored) {
    if (restored) ++restoredCount;
    if (++CloudLoadedCount < cloudArchivingMap.size()) return;
    if (restoredCount > 0) OnCloudArchivingLoaded();
    EndDownload(restoredCount == CloudLoadedCount);
}

void SDKManager::AbandonDownload() {
    if (isDownloading) EndDownload(false);
}

void SDKManager::EndDownload(bool succeeded) {
    ++downloadNumber;
    isDownloading = isCloudArchivingLoaded = false;
    cloudArchivingMap.clear();
    if (succeeded) Log::Info("the cloud copies are fetched; the saved game is loaded again");
    OnCloudArchivingLoadedAll(succeeded);
}
