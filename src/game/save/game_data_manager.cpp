#include "game/save/game_data_manager.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/scene/frame.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/save/checked_file.h"
#include "game/save/nrbf.h"
#include "game/save/record_codec.h"
#include "game/save/save_notices.h"
#include "game/save/save_writer.h"

GameSettings GameDataManager::gameSettings;
GameData GameDataManager::gameData;
GameVars GameDataManager::gameVars;
GameLevelData GameDataManager::gameLevelData;

namespace {

// One of the four files, with what is logged when it cannot be loaded.
//
// Nothing that a player saved is lost to a fault: an unusable file, or a folder in a file's place, is moved aside to
// "<file>.damaged" (then ".damaged2" and so on), as is a last copy that cannot take its place, and a file that cannot
// be read at all is left where it is and not written over until a later load reads it.
template <class Record>
struct SavedFile {
    const char* name;
    const char* whenMissing;
    const char* readErrorPrefix;
    const char* whenUnusable;
    // The file on the disk could not be read, or not moved aside: this session saves nothing over it.
    bool leftAlone = false;

    std::string Path() const { return Platform::PersistentDataPath() + name; }
    std::vector<uint8_t> Bytes() const {
        SaveWriter::Finish(Path());
        return Files::Read(Path(), NrbfGraph::maxStreamSize);
    }

    std::optional<Record> Read() {
        SaveWriter::Finish(Path());
        leftAlone = false;
        if (!FolderUsable()) {
            leftAlone = true;
            return {};
        }
        if (CheckedFile::Tidy(Path())) Log::Info("{} is taken from the whole draft that a save left", Path());
        if (!Files::Exists(Path())) {
            Log::Info("{}", whenMissing);
            // The game never deletes a saved file: a start that was stopped between setting a damaged one aside and
            // putting its last copy back left none, and the next saves would rotate that copy away.
            std::optional<Record> record = LastCopy();
            if (record && Files::Exists(Path() + ".damaged"))
                SaveNotices::Tell(Format("saves-restored-{}", RecordName()));
            return record;
        }
        if (Files::IsFolder(Path())) {
            return SetAsideForLastCopy("A folder stands where the file should be");
        }
        std::vector<uint8_t> bytes;
        try {
            bytes = Bytes();
        } catch (const std::system_error& error) {
            // Too large for the reader is damage; anything else is the device's, and the file may be whole.
            if (error.code() != std::errc::file_too_large) {
                leftAlone = true;
                Log::Warning(
                    "{} could not be read ({}). It is not damaged: it stays where it is, and nothing is saved "
                    "over it until it can be read",
                    Path(), error.code().message());
                const bool denied =
                    error.code() == std::errc::permission_denied || error.code() == std::errc::operation_not_permitted;
                SaveNotices::Tell(denied ? "saves-unreadable" : "saves-unreadableFault");
                return {};
            }
            Log::Warning("{}{}", readErrorPrefix, error.what());
            return SetAsideForLastCopy(whenUnusable);
        }
        if (CheckedFile::Check(Path(), bytes) == CheckedFile::Proof::damaged) {
            Log::Warning("{}its digest is not that of its last save", readErrorPrefix);
            return SetAsideForLastCopy(whenUnusable);
        }
        if (std::optional<Record> record = Decode(bytes)) return record;
        return SetAsideForLastCopy(whenUnusable);
    }

    std::optional<Record> Decode(std::span<const uint8_t> bytes) const {
        try {
            if (Record record = ReadRecord<Record>(bytes); IsValid(record)) return record;
            Log::Warning("{}essential members are missing", readErrorPrefix);
        } catch (const std::runtime_error& error) {
            Log::Warning("{}{}", readErrorPrefix, error.what());
        }
        return {};
    }

    // The player is told what came back, or that nothing could.
    std::optional<Record> SetAsideForLastCopy(const char* why) {
        SetAside(why);
        if (leftAlone) return {};
        std::optional<Record> record = LastCopy();
        if (!record) SetAsideLastCopy();
        SaveNotices::Tell(Format("saves-{}-{}", record ? "restored" : "setAside", RecordName()));
        return record;
    }

    // "GameData" for "/GameData.gd".
    std::string_view RecordName() const {
        const std::string_view file = name + 1;
        return file.substr(0, file.find('.'));
    }

    // Once the file was set aside: the copy kept before its last save, when that is whole, in its place.
    std::optional<Record> LastCopy() {
        if (leftAlone) return {};
        try {
            const auto bytes = CheckedFile::WholeLastCopy(Path(), NrbfGraph::maxStreamSize);
            std::optional<Record> record = bytes ? Decode(*bytes) : std::nullopt;
            if (!record) return {};
            Files::Replace(Path(), *bytes);
            Log::Warning("{} is restored from the copy kept before its last save, {}", Path(),
                         CheckedFile::LastCopyOf(Path()));
            return record;
        } catch (const std::system_error& error) {
            Log::Error("The last copy of {} could not be put back: {}", Path(), error.what());
            return {};
        }
    }

    // A last copy that did not come back is kept as the file is: the save after next would write over it.
    void SetAsideLastCopy() {
        const std::string last = CheckedFile::LastCopyOf(Path());
        if (!Files::Exists(last)) return;
        try {
            Log::Warning("{} could not take its place either: {}", last, MoveAside(last));
        } catch (const std::system_error& error) {
            leftAlone = true;
            Log::Error("{} could not take its place, and could not be set aside: {}. Nothing is saved over it", last,
                       error.what());
        }
    }

    bool Load(Record& record) {
        std::optional<Record> read = Read();
        record = read ? std::move(*read) : Record();
        return read.has_value();
    }

    // Behind, on the writer's thread; otherwise before it returns.
    void Write(Record& record, bool behind = false) {
        // Or an older file still waiting to be written would be written over this one. The writer keeps them in
        // order when it writes them only as it finishes.
        if (!behind && !SaveWriter::WritesWhenFinished()) SaveWriter::Finish();
        if (leftAlone) {
            Log::Warning("Not saved: {} could not be read, and is kept as it is", Path());
            return;
        }
        if (Platform::PersistentDataPath().empty()) return;
        try {
            // A folder that is in the way of any file that a save writes would fail every save.
            const std::string digests = CheckedFile::DigestsOf(Path()), last = CheckedFile::LastCopyOf(Path());
            for (const std::string& path : {Path(), digests, last}) {
                for (const std::string& place : {path, Files::DraftOf(path)}) {
                    if (Files::IsFolder(place)) {
                        Log::Warning("A folder stood in the place of {}: {}", place, MoveAside(place));
                    }
                }
            }
            if (behind || SaveWriter::WritesWhenFinished()) {
                // The record as it stands now, whatever the frames do to it meanwhile: a copy costs a fraction of
                // its encoding, which the writer's thread does.
                SaveWriter::Replace(Path(),
                                    [snapshot = std::make_shared<Record>(record)] { return WriteRecord(*snapshot); });
            } else {
                CheckedFile::Replace(Path(), WriteRecord(record));
            }
        } catch (const std::system_error& error) {
            Log::Error("Could not save {}: {}", name, error.what());
            SaveNotices::TellSaveFailed(error.code());
        }
    }

    static std::string MoveAside(const std::string& path) {
        return "it is kept as " + Files::SetAside(path, ".damaged");
    }

    // The damage may be slight, and the file may hold much of the player's progress.
    void SetAside(const char* why) {
        try {
            Log::Warning("{}: {} {}. To go back to it, close the game, delete {}.sum and rename it to {}", why, Path(),
                         MoveAside(Path()), name + 1, name + 1);
        } catch (const std::system_error& error) {
            leftAlone = true;
            Log::Error("{}, and could not be set aside: {}. Nothing is saved over it", why, error.what());
        }
    }

    // Told at the start of the session, before any play that could not be kept: there is no folder, or it cannot be
    // written. Only with no folder at all is nothing read.
    static bool FolderUsable() {
        const std::string& folder = Platform::PersistentDataPath();
        if (folder.empty()) {
            SaveNotices::Tell("saves-noFolder");
            return false;
        }
        if (access(folder.c_str(), W_OK) != 0) {
            const std::error_code error(errno, std::generic_category());
            Log::Error("The folder for saved files, {}, cannot be written: {}", folder, error.message());
            SaveNotices::TellSaveFailed(error);
        }
        return true;
    }

    static bool IsValid(const Record& record) {
        if constexpr (std::is_same_v<Record, GameData>) return record.IsValid();
        return true;
    }
};

constinit SavedFile<GameSettings> settingsFile{"/GameSettings.gs", "Game settings file not found",
                                               "Error in reading saved settings:\n",
                                               "Game settings file error. Resetting game settings"};
constinit SavedFile<GameData> dataFile{"/GameData.gd", "Load failed. Save file not found.",
                                       "Error in reading saved data:\n", "Load failed. Data invalid."};
constinit SavedFile<GameVars> varsFile{"/GameVars.gv", "Game Vars file not found", "Error in reading saved vars:\n",
                                       "Game vars file error. Creating new game vars"};
constinit SavedFile<GameLevelData> levelDataFile{"/GameLevelData.gld", "Game Level Data file not found",
                                                 "Error in reading saved level data:\n",
                                                 "Game level data file error. Resetting the checkpoint"};

// A file that could not be read is left alone until it is read again; a new session has read none.
void ForgetFilesLeftAlone() {
    settingsFile.leftAlone = dataFile.leftAlone = varsFile.leftAlone = levelDataFile.leftAlone = false;
}
ENGINE_HOOK(Phase::Reset, 0, ForgetFilesLeftAlone);

}  // namespace

std::string GameDataManager::SaveSettingsPathString() { return settingsFile.Path(); }
std::string GameDataManager::SaveDataPathString() { return dataFile.Path(); }
std::string GameDataManager::SaveVarsPathString() { return varsFile.Path(); }
std::string GameDataManager::SaveLevelDataPathString() { return levelDataFile.Path(); }

bool GameDataManager::LoadSettings() {
    if (settingsFile.Load(gameSettings)) return true;
    gameSettings.Reset();
    return false;
}

void GameDataManager::SaveSettings() { settingsFile.Write(gameSettings); }
void GameDataManager::ResetGameSettings() { gameSettings.Reset(); }

bool GameDataManager::Load() {
    isSelfData = true;
    if (dataFile.Load(gameData)) {
        Log::Info("the saved game is loaded");
        return true;
    }
    gameData.ResetData();
    Save(true, false);
    return false;
}

void GameDataManager::Save(bool updateCurrentData, bool updatePlayerData) {
    if (updateCurrentData) gameData.UpdateData();
    if (updatePlayerData) gameData.SavePlayerData();
    if (isSelfData) dataFile.Write(gameData);
}

void GameDataManager::SaveBehind(bool updateCurrentData, bool updatePlayerData) {
    if (updateCurrentData) gameData.UpdateData();
    if (updatePlayerData) gameData.SavePlayerData();
    if (isSelfData) dataFile.Write(gameData, true);
}

bool GameDataManager::LoadGameVars() { return varsFile.Load(gameVars); }

void GameDataManager::SaveGameVars() {
    if (isSelfData) varsFile.Write(gameVars);
}

void GameDataManager::ResetGameVars() { gameVars.Reset(); }

bool GameDataManager::LoadGameLevelData() { return levelDataFile.Load(gameLevelData); }
void GameDataManager::SaveGameLevelData() { levelDataFile.Write(gameLevelData); }
void GameDataManager::ResetGameLevelData() { gameLevelData.ResetData(); }

void GameDataManager::ResetAllData() {
    Log::Info("GAME DATA CLEARED! : {}", dataFile.Path());
    gameData.ResetData();
    ResetGameVars();
    ResetGameLevelData();
    Save(true, false);
    SaveGameVars();
    SaveGameLevelData();
}

std::vector<uint8_t> GameDataManager::GetLocalData() {
    if (Platform::PersistentDataPath().empty()) return {};
    try {
        return dataFile.Bytes();
    } catch (const std::system_error& error) {
        Log::Error("{}{}", dataFile.readErrorPrefix, error.what());
        return {};
    }
}

void GameDataManager::LoadOtherData(std::span<const uint8_t> bytes) {
    // First of all, because merging can unlock an achievement, and that saves.
    isSelfData = false;
    try {
        GameData other = ReadRecord<GameData>(bytes);
        if (!other.IsValid()) throw NrbfError("essential members are missing");
        gameData = std::move(other);
    } catch (const NrbfError& error) {
        Log::Warning("{}{}", dataFile.readErrorPrefix, error.what());
        return;
    }
    // The party wears the host's outfits, which the host checks a guest's choice against: the catalogue takes them,
    // so that the push below keeps them.
    gameData.PullOutfitData();
    gameData.UpdateData();
}

void GameDataManager::TakeBackOwnData() {
    if (isSelfData) return;
    Load();
    // The outfit catalogue may hold the host's outfits alone, and the save writes it over this device's.
    gameData.MergeOutfitData();
    Save(true, true);
}

void GameDataManager::OnCloudArchivingLoaded() {
    Load();
    LoadSettings();
    LoadGameVars();
    gameData.PullOutfitData();
}

bool GameDataManager::GameCleared() { return gameData.gameStats.GetEnemyDefeatedCount("FinalBoss") > 0; }
