#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GameData;
struct GameLevelData;
struct GameSettings;
struct GameVars;

// Owns the four saved records and their files. The game changes the records in place and asks for a save.
//
// Loading never fails: a missing or unusable file gives a new record, and the answer is false. A save replaces its file
// whole or not at all, and a failed one is logged.
class GameDataManager {
public:
    static GameSettings gameSettings;
    static GameData gameData;
    static GameVars gameVars;
    static GameLevelData gameLevelData;

    static std::string SaveSettingsPathString();
    static std::string SaveDataPathString();
    static std::string SaveVarsPathString();
    static std::string SaveLevelDataPathString();

    static bool LoadSettings();
    static void SaveSettings();
    static void ResetGameSettings();

    // Also makes the game data this device's own again. An unusable file is set aside, never overwritten.
    static bool Load();
    // `updateCurrentData` first takes over play time, unlocks and platinum from the live game, `updatePlayerData` the
    // players' builds.
    static void Save(bool updateCurrentData = true, bool updatePlayerData = false);
    // The same, but the file is written on a thread of its own while the frames go on, as a scene change does behind
    // its loading screen. Every later load or save of the files waits for it.
    static void SaveBehind(bool updateCurrentData = true, bool updatePlayerData = false);

    static bool LoadGameVars();
    static void SaveGameVars();
    static void ResetGameVars();

    static bool LoadGameLevelData();
    static void SaveGameLevelData();
    static void ResetGameLevelData();

    // Erases all progress, on disk too. The settings stay.
    static void ResetAllData();

    // The game data file as stored; empty if there is none.
    static std::vector<uint8_t> GetLocalData();
    // A guest takes over the host's game data, and its outfits. Neither game data nor vars are written again until
    // the next Load.
    static void LoadOtherData(std::span<const uint8_t> bytes);
    // A guest that has left the host's game loads its own game data again and saves it with what the live game
    // unlocked, keeping every unlock of its own.
    static void TakeBackOwnData();
    // Reloads after a cloud save has been restored over the files.
    static void OnCloudArchivingLoaded();

    // False while the game data is another device's.
    static bool IsSelfData() { return isSelfData; }
    static void SetIsSelfData(bool value) { isSelfData = value; }
    // The final boss has been beaten at least once.
    static bool GameCleared();

private:
    static inline bool isSelfData = true;
};
