#include "game/save/game_data_manager.h"

#include <system_error>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "game/save/record_codec.h"

GameSettings GameDataManager::gameSettings;
GameData GameDataManager::gameData;
GameVars GameDataManager::gameVars;
GameLevelData GameDataManager::gameLevelData;

namespace {

// One of the four files, with what is logged when it cannot be loaded.
template <class Record>
struct SavedFile {
    const char* name;
    const char* whenMissing;
    const char* readErrorPrefix;
    const char* whenUnusable;

    std::string Path() const { return Platform::PersistentDataPath() + name; }
    std::vector<uint8_t> Bytes() const { return Files::Read(Path(), NrbfGraph::maxStreamSize); }

    std::optional<Record> Read() const {
        if (!Files::Exists(Path())) {
            Log::Info("{}", whenMissing);
            return {};
        }
        try {
            if (Record record = ReadRecord<Record>(Bytes()); IsValid(record)) return record;
        } catch (const std::runtime_error& error) {
            Log::Warning("{}{}", readErrorPrefix, error.what());
        }
        Log::Warning("{}", whenUnusable);
        return {};
    }

    bool Load(Record& record) const {
        std::optional<Record> read = Read();
        record = read ? std::move(*read) : Record();
        return read.has_value();
    }

    void Write(Record& record) const {
        try {
            Files::Replace(Path(), WriteRecord(record));
        } catch (const std::system_error& error) {
            Log::Error("Could not save {}: {}", name, error.what());
        }
    }

    static bool IsValid(const Record& record) {
        if constexpr (std::is_same_v<Record, GameData>) return record.IsValid();
        return true;
    }
};

constexpr SavedFile<GameSettings> settingsFile{"/GameSettings.gs", "Game settings file not found",
                                               "Error in reading saved settings:\n",
                                               "Game settings file error. Resetting game settings"};
constexpr SavedFile<GameData> dataFile{"/GameData.gd", "Load failed. Save file not found.",
                                       "Error in reading saved data:\n", "Load failed. Data invalid."};
constexpr SavedFile<GameVars> varsFile{"/GameVars.gv", "Game Vars file not found", "Error in reading saved vars:\n",
                                       "Game vars file error. Creating new game vars"};
constexpr SavedFile<GameLevelData> levelDataFile{"/GameLevelData.gld", "Game Level Data file not found",
                                                 "Error in reading saved level data:\n",
                                                 "Game level data file error. Resetting the checkpoint"};

// The damage may be slight, and the file holds all of the player's progress.
void SetDamagedDataAside() {
    if (!Files::Exists(dataFile.Path())) return;
    try {
        Log::Warning("The unusable game data is kept as {}", Files::SetAside(dataFile.Path(), ".damaged"));
    } catch (const std::system_error& error) {
        Log::Error("Could not set the unusable game data aside: {}", error.what());
    }
}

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
        Log::Info("游戏加载");
        return true;
    }
    SetDamagedDataAside();
    gameData.ResetData();
    Save(true, false);
    return false;
}

void GameDataManager::Save(bool updateCurrentData, bool updatePlayerData) {
    Log::Info("游戏保存");
    if (updateCurrentData) gameData.UpdateData();
    if (updatePlayerData) gameData.SavePlayerData();
    if (isSelfData) dataFile.Write(gameData);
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
    gameData.UpdateData();
    Log::Info("成功加载内容");
}

void GameDataManager::OnCloudArchivingLoaded() {
    Load();
    LoadSettings();
    LoadGameVars();
    gameData.PullOutfitData();
}

bool GameDataManager::GameCleared() { return gameData.gameStats.GetEnemyDefeatedCount("FinalBoss") > 0; }
