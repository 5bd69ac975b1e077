/*
 * Puts the save files through what can go wrong with them: damage, kills in the middle of a save,
 * full disks, missing rights, hostile content and files of earlier builds. Four records are saved,
 * each in its own file, beside which lie digests, a copy from before the last save and, during a
 * save, a draft. A typical test plays a while to fill the files, harms some of them, loads again,
 * and compares bytes both in memory and on disk. Faults that need other rights or a sudden death
 * run in a forked child. Because the records are static, a test empties or changes them before a
 * load that has to prove something.
 */
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/element_type.h"
#include "core/language.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/input/key_code.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/scene/frame.h"
#include "engine/ui/text.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/records/run_history_entry.h"
#include "game/run/achievement.h"
#include "game/save/checked_file.h"
#include "game/save/game_data_manager.h"
#include "game/save/nrbf.h"
#include "game/save/record_codec.h"
#include "game/save/save_notices.h"
#include "game/save/save_writer.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "support/log_recorder.h"
#include "ui/menus/saved_files_notice.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Saves = GameDataManager;
// They read the files themselves, which are written as the game saves them.
class SavedFiles : public GameTest {
protected:
    // Makes a save reach the disk by itself instead of waiting until the game's own code reads the
    // file. Without this, the direct reads below could find no file or an old one.
    SavedFiles() { SaveWriter::WriteWhenFinished(false); }
};

// Spells a stream out by hand, from the published format.
struct Stream {
    // The stream's header: the root is object 1, so the first object that a test spells out has to
    // have the id 1.
    Stream() { Byte(0).Int(1).Int(-1).Int(1).Int(0); }
    // Keeps the low eight bits of each value, which is what lets Int pass shifted numbers without
    // masking them, and returns the stream so that calls can be chained.
    Stream& Byte(std::integral auto... values) {
        (bytes.push_back(static_cast<uint8_t>(values)), ...);
        return *this;
    }
    // Four bytes, lowest first: 258 becomes 2, 1, 0, 0, and -1 becomes four times 255.
    Stream& Int(int value) { return Byte(value, value >> 8, value >> 16, value >> 24); }
    Stream& Text(std::string_view text) {
        // The length goes into one byte, so a text must stay below 128 bytes; from there on the
        // format needs a second length byte, which this helper does not write.
        Byte(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // An object of the system library whose members are all declared as plain objects.
    Stream& Class(int id, std::string_view name, std::initializer_list<const char*> members) {
        // The record names the members first and then gives one type byte for each, so the values
        // have to follow in the same order, as links or boxed numbers. No library id is written,
        // as this kind of class record has none.
        Byte(4).Int(id).Text(name).Int(static_cast<int>(members.size()));
        for (const char* member : members) Text(member);
        bytes.insert(bytes.end(), members.size(), 2);
        return *this;
    }
    // Refers to an object by its id, which may well be written later in the stream; the tests
    // below mostly link forward.
    Stream& Link(int id) { return Byte(9).Int(id); }
    Stream& Boxed(int value) { return Byte(8, 8).Int(value); }
    // Adds the end mark and hands out a copy of the bytes. Calling it twice would add a second
    // mark.
    Bytes End() { return Byte(11).bytes; }

    Bytes bytes;
};

Bytes BytesOf(const std::string& path) { return Files::Read(path, NrbfGraph::maxStreamSize); }

// The game data as an editable graph: a test changes or empties a member and serializes it again,
// which gives a well-formed stream with a wrong content. The root has to be set by hand, as
// writing a record returns only the link to it.
NrbfGraph GraphOfGameData() {
    NrbfGraph graph;
    graph.root = std::get<NrbfLink>(RecordCodec<GameData>::Write(graph, Saves::gameData));
    return graph;
}

// The value of a member in the first object of a class.
NrbfValue& MemberOf(NrbfGraph& graph, std::string_view className, std::string_view member) {
    for (NrbfObject& object : graph.objects) {
        // Objects without a class are passed over, as they have no member names to look up.
        if (!object.type || object.type->name != className) continue;
        for (size_t i = 0; i < object.values.size(); ++i) {
            // The reference points into the graph, so it holds only while the graph's objects stay
            // where they are.
            if (object.type->members[i].name == member) return object.values[i];
        }
    }
    // A misspelt name fails the test loudly instead of letting it change nothing and pass.
    throw std::logic_error("no such member");
}

// One of the four files, with what loads and saves it, and the bytes of its record in memory.
struct SavedFile {
    std::string path;
    bool (*load)();
    void (*save)();
    Bytes (*held)();
};

std::vector<SavedFile> TheFourFiles() {
    // The order is fixed, since tests match these entries by index with the bytes kept in
    // SavedTwice. The functions that write a record return what a save would put in the file, so
    // memory and disk can be compared byte for byte.
    return {{Saves::SaveSettingsPathString(), Saves::LoadSettings, Saves::SaveSettings,
             [] { return WriteRecord(Saves::gameSettings); }},
            {Saves::SaveDataPathString(), Saves::Load, [] { Saves::Save(false); },
             [] { return WriteRecord(Saves::gameData); }},
            {Saves::SaveVarsPathString(), Saves::LoadGameVars, Saves::SaveGameVars,
             [] { return WriteRecord(Saves::gameVars); }},
            {Saves::SaveLevelDataPathString(), Saves::LoadGameLevelData, Saves::SaveGameLevelData,
             [] { return WriteRecord(Saves::gameLevelData); }}};
}

// Fills the four records with values that differ from a fresh game's and saves each of them. They
// cover the harder cases of the format: fractions, a negative number, text beyond ASCII, empty
// strings, absent entries and dictionaries.
void PlayAWhile() {
    Saves::Load();
    Saves::gameSettings.sfxVolume = 0.125f;
    Saves::gameSettings.language = Language::Korean;
    Saves::gameSettings.inputTouchTemp[2].skill[5].offsetY = -3.5f;
    Saves::gameSettings.inputSettings.inputKeyDict["Map"] = KeyCode::Mouse2;
    // Six bytes for the two characters and 200 more make 206, past the 127 that a single length
    // byte can tell, so the longer form of a text's length is written and read too.
    Saves::gameData.gameStats.EnemyDefeated("骑士" + std::string(200, 'x'));
    Saves::gameData.elementUsage[ElementType::Chaos] = 7;
    Saves::gameData.playerData[1].skills[5] = "UseFrostFan";
    Saves::gameData.GetAchievementData(Achievement::UnlockThreeChaos) = {"2031-04-05", true};
    RunHistoryEntry run;
    run.gameMode = GameMode::Endless;
    run.relicIDs[3] = "ArmorUp";
    run.arcanaTypes[6] = 1;
    // An endless run is stored at index 2 of the entries, and the others stay empty; the tests
    // below rely on both.
    Saves::gameVars.SetRunEntry(run);
    Saves::gameVars.SetLoadoutEntry({}, 4, 1);
    // Filled by position, so these values follow the order in which the record declares its
    // members.
    Saves::gameLevelData = {true,
                            2,
                            1,
                            0,
                            321,
                            {{"Air", "Fire", "Ice", "Lightning", "Earth"}},
                            {{"ArmorUp"}},
                            {{"Dash", "", "ShootFireArc"}},
                            "UseFrostFan",
                            77};
    Saves::SaveSettings();
    Saves::Save(false);
    Saves::SaveGameVars();
    Saves::SaveGameLevelData();
}

// The files as a run saved them twice leaves them, each with a copy of its first save kept beside it.
struct SavedTwice {
    std::vector<Bytes> first, second;
};

// Changes one value in each record and saves each file once more. That single save matters: it
// moves the first version into the last copy, where the tests look for it, and a further one would
// replace it with the second.
SavedTwice PlayAWhileAndSaveAgain() {
    PlayAWhile();
    SavedTwice saved;
    for (const SavedFile& file : TheFourFiles()) saved.first.push_back(BytesOf(file.path));
    Saves::gameSettings.sfxVolume = 0.25f;
    Saves::gameData.elementUsage[ElementType::Chaos] = 8;
    Saves::gameVars.SetValue(GameVarsKey::TitleBG, 2);
    Saves::gameLevelData.goldWallet = 78;
    for (const SavedFile& file : TheFourFiles()) {
        file.save();
        saved.second.push_back(BytesOf(file.path));
    }
    return saved;
}

// The boot saves the game data because it puts the starting unlocks in; the other three files must
// not appear before there is something to keep in them.
TEST_F(SavedFiles, AFirstStartWritesOnlyTheGameDataWithTheStartingUnlocks) {
    Boot();
    EXPECT_TRUE(Files::Exists(Saves::SaveDataPathString()));
    for (const auto& path :
         {Saves::SaveSettingsPathString(), Saves::SaveVarsPathString(), Saves::SaveLevelDataPathString()}) {
        EXPECT_FALSE(Files::Exists(path)) << path;
    }
    ASSERT_TRUE(Saves::Load());
    EXPECT_EQ(Saves::gameData.GetUnlockedOutfitCount(), 2);
    EXPECT_EQ(Saves::gameData.GetUnlockedSkillCount(), 6);
    EXPECT_EQ(Saves::gameData.GetUnlockedSkillCount(true), 2);
    EXPECT_TRUE(Saves::gameData.CheckItemDataEntry("PlayerStart"));
}

TEST_F(SavedFiles, AllFourRecordsComeBackAsTheyWereSaved) {
    PlayAWhile();
    // Emptied first, so that what is compared below can only have come from the files.
    Saves::gameSettings = {};
    Saves::gameData = {};
    Saves::gameVars = {};
    Saves::gameLevelData = {};
    ASSERT_TRUE(Saves::LoadSettings() && Saves::Load() && Saves::LoadGameVars() && Saves::LoadGameLevelData());

    // Encoding the loaded record again and comparing it with the file covers every member that is
    // saved, also those that a test would not think of naming. The single values after it guard
    // against a loss that both directions share.
    EXPECT_EQ(WriteRecord(Saves::gameSettings), BytesOf(Saves::SaveSettingsPathString()));
    EXPECT_EQ(WriteRecord(Saves::gameData), BytesOf(Saves::SaveDataPathString()));
    EXPECT_EQ(WriteRecord(Saves::gameVars), BytesOf(Saves::SaveVarsPathString()));
    EXPECT_EQ(WriteRecord(Saves::gameLevelData), BytesOf(Saves::SaveLevelDataPathString()));
    EXPECT_EQ(Saves::gameSettings.inputSettings.GetKeyStr("Map"), "Mouse2");
    EXPECT_EQ(Saves::gameSettings.inputTouchTemp[2].skill[5].offsetY, -3.5f);
    EXPECT_EQ(Saves::gameData.elementUsage.at(ElementType::Chaos), 7);
    EXPECT_EQ(Saves::gameVars.runEntries[2]->relicIDs[3], "ArmorUp");
    EXPECT_FALSE(Saves::gameVars.runEntries[0] || Saves::gameVars.p1Loadouts[4]);
    EXPECT_EQ(Saves::gameLevelData.skillList->at(2), "ShootFireArc");
}

// What the independent reader prints for the four files, and whether it accepted them all.
std::pair<std::string, int> ReadApart() {
    // The macro is a string literal that joins the text before it, so it has to name the script's
    // path. The files are given as quoted arguments, which allows spaces in the paths but no
    // single quotes.
    std::string command = "python3 " INDEPENDENT_READER;
    for (const std::string& path : {Saves::SaveSettingsPathString(), Saves::SaveDataPathString(),
                                    Saves::SaveVarsPathString(), Saves::SaveLevelDataPathString()}) {
        command += " '" + path + "'";
    }
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char chunk[4096];
    for (size_t got; pipe && (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
    // Without a pipe the status is -1, which does not count as a normal exit, so the caller sees
    // -1 and fails rather than taking the empty output for success.
    const int status = pipe ? pclose(pipe) : -1;
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(SavedFiles, AReaderWrittenApartFromTheGameParsesAllFour) {
    PlayAWhile();
    const auto [output, status] = ReadApart();
    EXPECT_EQ(status, 0) << output;
    for (const char* saved : {"\"sfxVolume\": 0.125", "\"UseFrostFan\"", "\"ArmorUp\"", "\"ShootFireArc\"", "骑士",
                              "\"Lightning\", \"Earth\"", "-3.5"}) {
        EXPECT_NE(output.find(saved), std::string::npos) << saved;
    }
}

// Written by the build before the language, the elements and other names in the code were renamed. The files keep the
// names that they always had, such as those of the settings' language and its class; read and written as they are.
TEST_F(SavedFiles, FilesSavedBeforeTheRenamesLoadAndAreWrittenByteForByteAsBefore) {
    const std::pair<std::string, std::string> files[] = {{"GameSettings.gs", Saves::SaveSettingsPathString()},
                                                         {"GameData.gd", Saves::SaveDataPathString()}};
    for (const auto& [name, path] : files) {
        std::filesystem::copy_file(std::string(SAVED_BEFORE) + "/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(Saves::LoadSettings() && Saves::Load());
    EXPECT_EQ(Saves::gameSettings.language, Language::French);
    EXPECT_EQ(Saves::gameSettings.sfxVolume, 0.25f);
    EXPECT_EQ(Saves::gameSettings.inputSettings.GetKeyStr("Map"), "Mouse2");
    EXPECT_EQ(Saves::gameData.elementUsage.at(ElementType::Chaos), 7);
    EXPECT_EQ(Saves::gameData.elementUsage.at(ElementType::Water), 3);
    // Compared with the stored originals and not with the files just loaded, so a load that
    // rewrote its file could not hide a difference.
    EXPECT_EQ(WriteRecord(Saves::gameSettings), BytesOf(std::string(SAVED_BEFORE) + "/GameSettings.gs"));
    EXPECT_EQ(WriteRecord(Saves::gameData), BytesOf(std::string(SAVED_BEFORE) + "/GameData.gd"));
}

TEST(SavedFormat, IsThePublishedOneByteForByte) {
    LoadoutEntry loadout;
    loadout.arcanaIDs = {"a", "b", "", "d"};
    Stream s;
    // The ids run through the whole stream: 1 is the record, 2 the library, 3 and 4 its two texts,
    // 5 the array and 6 to 9 the array's texts. The empty text gets a record and an id like the
    // others.
    s.Byte(12).Int(2).Text("Quorvane, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.Byte(5)
        .Int(1)
        .Text("LoadoutEntry")
        .Int(3)
        .Text("outfitID")
        .Text("relicID")
        .Text("arcanaIDs")
        .Byte(1, 1, 6)
        .Int(2);
    // Texts stand inside the object that holds them, whereas the array is only linked here and
    // follows after the object is complete.
    s.Byte(6).Int(3).Text("Hope").Byte(6).Int(4).Text("PlayerStart").Link(5);
    s.Byte(17).Int(5).Int(4);
    for (int id = 6; const std::string& arcana : loadout.arcanaIDs) s.Byte(6).Int(id++).Text(arcana);
    EXPECT_EQ(WriteRecord(loadout), s.End());
}

TEST(SavedFormat, ReadsSpareCapacitySharedStringsUnknownMembersAndAStaleTail) {
    // The list's array has eight places: one text, one link to that same text and six nulls in a
    // single record, with a size of 2 that says how many count. The skill links to the shared text
    // before it has appeared, and the member named later is unknown to the record and has to be
    // skipped.
    Stream s;
    s.Class(1, "GameLevelData", {"later", "itemList", "stockSkill"}).Boxed(9).Link(2).Link(4);
    s.Class(2, "System.Collections.Generic.List`1[[System.String, elsewhere]]", {"_items", "_size"}).Link(3).Boxed(2);
    s.Byte(17).Int(3).Int(8).Byte(6).Int(4).Text("Twin").Link(4).Byte(13, 6);
    // Bytes after the end mark are ignored.
    s.Byte(11).Text("what a longer file left behind");
    const auto checkpoint = ReadRecord<GameLevelData>(s.bytes);
    EXPECT_EQ(checkpoint.itemList, (std::vector<std::string>{"Twin", "Twin"}));
    EXPECT_EQ(checkpoint.stockSkill, "Twin");
    // The stream does not mention this member, so it keeps the value of a new record.
    EXPECT_EQ(checkpoint.currentHealthValue, 500);
}

TEST(SavedFormat, RefusesHostileStreams) {
    // Leaves the stream open right after a list that links to array 3, so that the caller can add
    // whatever array it likes, or one that does not fit the size.
    const auto checkpointWith = [](const char* list, int size) {
        Stream s;
        s.Class(1, "GameLevelData", {list}).Link(2);
        return s.Class(2, "System.Collections.Generic.List`1", {"_items", "_size"}).Link(3).Boxed(size);
    };
    Stream deep;
    // Every array has one element, which is the next array: 19999 levels from nine bytes each. A
    // reader that follows them by recursion without a limit could run out of stack.
    for (int id = 1; id < 20000; ++id) deep.Byte(16).Int(id).Int(1);
    // Five thousand links of five bytes each point to one text of 127 bytes. Some 25 KB of stream
    // would thus grow to 635,000 characters once each entry gets its own copy, so a limit on the
    // stream's size alone does not help.
    Stream amplifying = checkpointWith("itemList", 5000);
    amplifying.Byte(17).Int(3).Int(5000);
    for (int i = 0; i < 5000; ++i) amplifying.Link(4);
    amplifying.Byte(6).Int(4).Text(std::string(127, 'x'));

    // Each stream breaks one rule, and the name says which. Those with huge counts have to be
    // refused before memory is set aside for them, and the last is well formed but carries a level
    // name that is a path.
    const std::pair<const char*, Bytes> streams[] = {
        {"two billion nulls", Stream().Byte(16).Int(1).Int(INT_MAX).Byte(14).Int(INT_MAX).End()},
        {"a negative length", Stream().Byte(17).Int(1).Int(-1).End()},
        {"two billion members", Stream().Byte(4).Int(1).Text("A").Int(INT_MAX).End()},
        {"an endless text", Stream().Byte(6).Int(1).Byte(255, 255, 255, 255, 127).End()},
        {"nulls past the end", Stream().Byte(16).Int(1).Int(1).Byte(13, 2).End()},
        {"deep nesting", deep.End()},
        {"a dangling reference", Stream().Class(1, "GameLevelData", {"itemList"}).Link(7).End()},
        {"a cycle", Stream().Class(1, "GameLevelData", {"itemList"}).Link(1).End()},
        {"an undescribed class", Stream().Byte(1).Int(1).Int(5).End()},
        {"a mistyped member", Stream().Class(1, "GameLevelData", {"stockSkill"}).Boxed(1).End()},
        {"a list beyond its array", checkpointWith("itemList", 9).Byte(17).Int(3).Int(0).End()},
        {"one text many times over", amplifying.End()},
        {"a path for a tier",
         checkpointWith("levelNameList", 1).Byte(17).Int(3).Int(1).Byte(6).Int(4).Text("../x").End()},
    };
    for (const auto& [what, bytes] : streams) EXPECT_THROW(ReadRecord<GameLevelData>(bytes), NrbfError) << what;

    GameVars vars;
    const Bytes whole = WriteRecord(vars);
    // Cuts a good record at every length short of the whole, from nothing to all but the end mark.
    // Each has to be refused by the reader's own error and not by reading past the end.
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_THROW(ReadRecord<GameVars>({whole.data(), length}), NrbfError) << length;
    }
}

TEST_F(SavedFiles, ShortArraysArePaddedAndWildSettingsMended) {
    PlayAWhile();
    NrbfGraph graph = GraphOfGameData();
    const NrbfLink achievements = std::get<NrbfLink>(MemberOf(graph, "GameData", "achievementDatas"));  // as stored
    // Leaves two of the stored achievements, as a file from a build with fewer of them would. The
    // record has to fill up the rest, so that asking for a later one finds it locked instead of
    // reaching past the array.
    graph.objects[achievements.index].values.resize(2);
    Saves::LoadOtherData(graph.Serialize());
    EXPECT_FALSE(Saves::gameData.GetAchievementData(Achievement::UnlockThreeChaos).isUnlock);

    // Three values that the settings cannot use. After a save and a load the index falls back to
    // 0, the brightness to 0.5 and the language to Chinese.
    Saves::gameSettings.currentIndex = 3;
    Saves::gameSettings.brightness = NAN;
    Saves::gameSettings.language = Language::Untranslated;
    Saves::SaveSettings();
    ASSERT_TRUE(Saves::LoadSettings());
    EXPECT_EQ(Saves::gameSettings.currentIndex, 0);
    EXPECT_EQ(Saves::gameSettings.brightness, 0.5f);
    EXPECT_EQ(Saves::gameSettings.language, Language::Chinese);
}

TEST_F(SavedFiles, UnusableGameDataIsSetAsideAndNeverTakenFromAHost) {
    PlayAWhile();
    const std::string path = Saves::SaveDataPathString();
    NrbfGraph incomplete = GraphOfGameData();
    MemberOf(incomplete, "GameData+GameStats", "enemiesDefeatedDictionary") = {};
    // A good stream of the wrong record, the right record with a member emptied, and no bytes at
    // all. The suffixes count up because what an earlier round set aside must not be overwritten.
    const std::pair<const char*, Bytes> cases[] = {{".damaged", BytesOf(Saves::SaveSettingsPathString())},
                                                   {".damaged2", incomplete.Serialize()},
                                                   {".damaged3", {}}};
    for (const auto& [suffix, bytes] : cases) {
        Saves::gameData.tutorialCleared = true;
        // The same bytes as a host's data: they are refused, and the record in memory stays as it
        // was, which the flag shows.
        Saves::LoadOtherData(bytes);
        EXPECT_TRUE(Saves::gameData.tutorialCleared);

        // With no copy of it to go back to.
        std::filesystem::remove(CheckedFile::LastCopyOf(path));
        Files::Replace(path, bytes);
        // From the player's own file the same bytes give a fresh record instead, with the flag
        // cleared, and the unusable file is kept under its new name. The load after that finds
        // nothing wrong any more.
        EXPECT_FALSE(Saves::Load());
        EXPECT_FALSE(Saves::gameData.tutorialCleared);
        EXPECT_EQ(BytesOf(path + suffix), bytes);
        EXPECT_TRUE(Saves::Load());
    }
}

TEST_F(SavedFiles, AGuestNeverWritesTheHostsProgress) {
    Boot();
    const Bytes own = Saves::GetLocalData();
    GameData host = Saves::gameData;
    host.chaosSpellsAvailable = true;
    host.platinumWallet.balance = 999;  // Merging may unlock an achievement, and that saves.
    // From here the record in memory is the host's. Saves, whether asked for here or set off by an
    // unlock, must leave the guest's own files as they are.
    Saves::LoadOtherData(WriteRecord(host));
    Saves::Save();
    Saves::SaveGameVars();
    EXPECT_TRUE(Saves::gameData.chaosSpellsAvailable);
    EXPECT_EQ(Saves::GetLocalData(), own);
    EXPECT_FALSE(Files::Exists(Saves::SaveVarsPathString()));

    // Loading from disk is what ends the guest's state: the record is the player's own again and
    // the host's unlock is gone.
    Saves::Load();
    EXPECT_TRUE(Saves::IsSelfData());
    EXPECT_FALSE(Saves::gameData.chaosSpellsAvailable);
}

// The guest plays with the host's outfits, which the host checks its choice against, and keeps its own and those it
// played with as it takes its own game data back at the title.
TEST_F(SavedFiles, AGuestKeepsItsOwnOutfitsAndThoseItPlayedWith) {
    Boot();
    Outfit::UnlockOutfit("Grit");
    Saves::Save();
    GameData host = Saves::gameData;
    // The host lacks the outfit that the guest owns and has one that the guest lacks, so the
    // checks can tell whose list is in force.
    host.outfitDataDictionary["Grit"] = false;
    host.outfitDataDictionary["Pace"] = true;
    Saves::LoadOtherData(WriteRecord(host));
    EXPECT_FALSE(Outfit::OutfitIsAvailable("Grit"));
    EXPECT_TRUE(Outfit::OutfitIsAvailable("Pace"));

    Saves::TakeBackOwnData();
    EXPECT_TRUE(Saves::IsSelfData());
    // Loaded again, so both outfits have to be in the file and not just in memory.
    ASSERT_TRUE(Saves::Load());
    EXPECT_TRUE(Saves::gameData.outfitDataDictionary["Grit"]);
    EXPECT_TRUE(Saves::gameData.outfitDataDictionary["Pace"]);
}

TEST_F(SavedFiles, ErasedProgressStaysErasedAfterARestart) {
    PlayAWhile();
    Saves::ResetAllData();
    // The loads succeed because erasing writes empty records. If the files or their last copies
    // still held the old progress, a restart would bring it back.
    ASSERT_TRUE(Saves::Load() && Saves::LoadGameVars() && Saves::LoadGameLevelData());
    EXPECT_TRUE(Saves::gameData.gameStats.enemiesDefeatedDictionary.empty());
    EXPECT_FALSE(Saves::gameVars.runEntries[2] || Saves::gameVars.p2Loadouts[4] ||
                 Saves::gameLevelData.hasGameLevelData);
}

TEST_F(SavedFiles, AFullDiskLeavesTheOldFileAndIsReported) {
    PlayAWhile();
    const Bytes before = Saves::GetLocalData();
    rlimit unlimited;
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // Half the file's size lets the write begin and then fail in the middle, as on a disk that
    // fills up. Only the soft limit is lowered, so that the process may raise it again without
    // special rights.
    const rlimit full{before.size() / 2, unlimited.rlim_max};
    // By default this signal ends the process when a write goes over the limit; ignored, it leaves
    // the write to fail with an error that the game can report.
    signal(SIGXFSZ, SIG_IGN);
    ExpectError("/GameData.gd: ");

    // Saved in the frame, and behind the frames as a scene change saves.
    for (void (*save)(bool, bool) : {Saves::Save, Saves::SaveBehind}) {
        const LogRecorder log;
        setrlimit(RLIMIT_FSIZE, &full);
        Saves::gameData.tutorialCleared = true;
        save(true, false);
        // A save behind the frames has to run into the limit too, so it is waited for before the
        // limit is lifted.
        SaveWriter::Finish();
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_NE(log.text.find("Could not save"), std::string::npos);
        EXPECT_EQ(Saves::GetLocalData(), before);
        EXPECT_FALSE(Files::Exists(Saves::SaveDataPathString() + ".tmp"));
    }
}

TEST_F(SavedFiles, ASaveBehindTheFramesIsWholeTheNewestAndNeverOvertakesALaterOne) {
    PlayAWhile();
    for (const int uses : {8, 9}) {
        // Two saves are asked for without waiting for the first. The load has to see the second,
        // with 9 uses, whether or not the first was ever written.
        Saves::gameData.elementUsage[ElementType::Chaos] = uses;
        Saves::SaveBehind(false, false);
    }
    Saves::gameData = {};
    ASSERT_TRUE(Saves::Load());
    EXPECT_EQ(Saves::gameData.elementUsage.at(ElementType::Chaos), 9);
    EXPECT_EQ(BytesOf(Saves::SaveDataPathString()), WriteRecord(Saves::gameData));

    for (int round = 0; round < 20; ++round) {
        // The later save is made at once while the one before may still be under way. If the
        // earlier one landed last, the file would hold 100 and more instead of 200 and more.
        // Twenty rounds give the race a chance to show.
        Saves::gameData.elementUsage[ElementType::Chaos] = 100 + round;
        Saves::SaveBehind(false, false);
        Saves::gameData.elementUsage[ElementType::Chaos] = 200 + round;
        Saves::Save(false);
        ASSERT_EQ(BytesOf(Saves::SaveDataPathString()), WriteRecord(Saves::gameData)) << round;
    }
    EXPECT_FALSE(Files::Exists(Saves::SaveDataPathString() + ".tmp"));
}

TEST_F(SavedFiles, ASaveSurvivesAKillAtAnyInstantAndTheNextStartLeavesNoDraft) {
    PlayAWhile();
    const std::string path = Saves::SaveDataPathString();
    std::array<Bytes, 2> versions;
    // Two complete records that differ in one count, so that the file can be told to hold one or
    // the other and never a mixture.
    for (int uses = 0; Bytes & version : versions) {
        Saves::gameData.elementUsage[ElementType::Chaos] = ++uses;
        version = WriteRecord(Saves::gameData);
    }
    CheckedFile::Replace(path, versions[0]);
    // A fixed seed repeats the same waits on each run; the instant at which a kill hits the saver
    // still varies with the system's timing.
    std::minstd_rand random(66);
    int draftsLeft = 0, draftsTaken = 0;
    for (int round = 0; round < 300; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // The child does nothing but replace the file until it is killed, so the kill falls
            // somewhere within a save or just between two.
            for (size_t turn = 0;; ++turn) CheckedFile::Replace(path, versions[turn % 2]);
        }
        usleep(random() % 4000);
        kill(saver, SIGKILL);
        // Waits until the child is gone, as otherwise it might still be writing while the files
        // are examined.
        waitpid(saver, nullptr, 0);

        // Noted before the load, which takes or clears the draft. Afterwards it could no longer be
        // told whether the kill had left one.
        const bool drafted = Files::Exists(Files::DraftOf(path));
        const Bytes before = BytesOf(path);
        const LogRecorder log;
        ASSERT_TRUE(Saves::Load()) << round;
        draftsLeft += drafted;
        draftsTaken += drafted && BytesOf(path) != before;
        // Whatever the instant of the kill, the file is one of the two versions in full, the
        // record in memory agrees with it, and nothing was reported as damaged. No draft of the
        // file, its digests or its copy may be left.
        ASSERT_TRUE(BytesOf(path) == versions[0] || BytesOf(path) == versions[1]) << round;
        ASSERT_EQ(WriteRecord(Saves::gameData), BytesOf(path)) << round;
        ASSERT_EQ(log.text.find("damaged"), std::string::npos) << round << log.text;
        for (const std::string& draft : {Files::DraftOf(path), Files::DraftOf(CheckedFile::DigestsOf(path)),
                                         Files::DraftOf(CheckedFile::LastCopyOf(path))}) {
            ASSERT_FALSE(Files::Exists(draft)) << round << ": " << draft;
        }
    }
    // Only recorded and not checked, since how often a kill leaves a draft depends on timing. If
    // the counts are 0, the rounds have not tested the draft at all.
    RecordProperty("draftsLeft", draftsLeft);
    RecordProperty("draftsTaken", draftsTaken);
}

TEST_F(SavedFiles, AWholeNewerDraftIsTakenAtTheNextStartAndAnyOtherCleared) {
    PlayAWhile();
    const std::string path = Saves::SaveVarsPathString();
    const Bytes older = BytesOf(path);
    Saves::gameVars.SetValue(GameVarsKey::TitleBG, 3);
    Saves::SaveGameVars();
    const Bytes newer = BytesOf(path);
    // As a kill leaves it once the digests are written, before the draft takes the file's place.
    std::filesystem::rename(path, Files::DraftOf(path));
    // The older version takes the file's place, while the digests already belong to the newer one
    // in the draft. The load has to see that and finish the interrupted save.
    std::filesystem::copy_file(CheckedFile::LastCopyOf(path), path);
    Saves::gameVars = {};
    ASSERT_TRUE(Saves::LoadGameVars());
    EXPECT_EQ(Saves::gameVars.GetIntValue(GameVarsKey::TitleBG), 3);
    EXPECT_EQ(BytesOf(path), newer);

    // A draft cut short, and one older than the file.
    for (const Bytes& draft : {Bytes(newer.begin(), newer.begin() + newer.size() / 2), older}) {
        Files::WriteDraft(path, draft);
        // Both drafts lose against the file: the first is not whole, the second is whole but out
        // of date. The file stays, and the draft goes.
        ASSERT_TRUE(Saves::LoadGameVars());
        EXPECT_EQ(BytesOf(path), newer);
        EXPECT_FALSE(Files::Exists(Files::DraftOf(path)));
    }
}

TEST_F(SavedFiles, ABitFlippedAnywhereIsFoundAndTheCopyFromBeforeTheLastSaveComesBack) {
    const SavedTwice saved = PlayAWhileAndSaveAgain();
    for (size_t f = 0; f < 4; ++f) {
        const SavedFile file = TheFourFiles()[f];
        const Bytes& second = saved.second[f];
        constexpr size_t flips = 210;
        // For a file of 2100 bytes, which is 16800 bits, the step is 80 bits. Round 3 flips bit
        // 240 + 3 = 243, which is bit 3 of byte 30, and the last round flips bit 16721, still
        // within the file.
        for (size_t i = 0; i < flips; ++i) {
            // Spread over the whole file, each bit of a byte in turn.
            const size_t bit = i * second.size() * 8 / flips + i % 8;
            Bytes flipped = second;
            flipped[bit / 8] ^= static_cast<uint8_t>(1 << bit % 8);
            Files::Replace(file.path, flipped);
            // Clears the name for this round; with the last round's file still there, the damaged
            // one would get the next number and the check below would read the wrong one.
            std::filesystem::remove(file.path + ".damaged");

            ASSERT_TRUE(file.load()) << file.path << " bit " << bit;
            // The damaged bytes are kept exactly as found, and both the record and the file go
            // back to the first save, the last version that can be proved.
            ASSERT_EQ(BytesOf(file.path + ".damaged"), flipped) << file.path << " bit " << bit;
            ASSERT_EQ(file.held(), saved.first[f]) << file.path << " bit " << bit;
            ASSERT_EQ(BytesOf(file.path), saved.first[f]) << file.path << " bit " << bit;
            // After the last flip this leaves the file whole, as the checks of the digests need
            // it.
            Files::Replace(file.path, second);
        }
        // The digests themselves damaged: the file is read as it is, unproved.
        const std::string digests = CheckedFile::DigestsOf(file.path);
        const Bytes sums = BytesOf(digests);
        // Steps of 29 bits reach different bits of the bytes: 3, 32 and 61 are bit 3 of byte 0,
        // bit 0 of byte 4 and bit 5 of byte 7.
        for (size_t bit = 3; bit < sums.size() * 8; bit += 29) {
            Bytes flipped = sums;
            flipped[bit / 8] ^= static_cast<uint8_t>(1 << bit % 8);
            Files::Replace(digests, flipped);
            ASSERT_TRUE(file.load()) << digests << " bit " << bit;
            ASSERT_EQ(file.held(), second) << digests << " bit " << bit;
            // The flips above left a file named .damaged, so one set aside now would be .damaged2.
            // That it is missing shows that broken digests do not condemn a good file.
            ASSERT_FALSE(Files::Exists(file.path + ".damaged2")) << digests << " bit " << bit;
        }
        Files::Replace(digests, sums);
    }
}

TEST_F(SavedFiles, AStartStoppedBeforeTheCopyCameBackTakesTheCopyAtTheNextStart) {
    const SavedTwice saved = PlayAWhileAndSaveAgain();
    for (size_t f = 0; f < 4; ++f) {
        const SavedFile file = TheFourFiles()[f];
        // Where the start that found the file damaged had got to when it was stopped.
        std::filesystem::rename(file.path, file.path + ".damaged");
        // There is no file in its place, only the damaged one and the copy. That must not be taken
        // for a first start, which would give an empty record and then save it.
        ASSERT_TRUE(file.load()) << file.path;
        EXPECT_EQ(file.held(), saved.first[f]) << file.path;
        // Two saves, since the first moves the restored file into the copy and the second moves
        // what the first wrote. The record has not changed, so the copy still equals the first
        // version, and the damaged file is untouched.
        for (int save = 0; save < 2; ++save) file.save();
        EXPECT_EQ(BytesOf(CheckedFile::LastCopyOf(file.path)), saved.first[f]) << file.path;
        EXPECT_EQ(BytesOf(file.path + ".damaged"), saved.second[f]) << file.path;
    }
}

TEST_F(SavedFiles, WithTheDigestsDamagedTooTheCopyComesBackOrIsKeptAsideNeverSavedOver) {
    const SavedTwice saved = PlayAWhileAndSaveAgain();
    // Half a file, as a broken write or a failing disk may leave it.
    const auto cut = [](const std::string& path) {
        const Bytes bytes = BytesOf(path);
        Files::Replace(path, {bytes.data(), bytes.size() / 2});
    };
    // One bit in the sixth byte, which keeps the length as it was, so a check of the size alone
    // would not notice it.
    const auto flip = [](const std::string& path) {
        Bytes bytes = BytesOf(path);
        bytes[5] ^= 1;
        Files::Replace(path, bytes);
    };
    const auto remove = [](const std::string& path) { std::filesystem::remove(path); };
    const auto whole = [](const std::string&) {};
    // What is done to the digests and to the last copy. The file itself is cut short in every
    // case, so the outcome depends on these two.
    struct Case {
        const char* damage;
        std::function<void(const std::string&)> digests, last;
    };
    const Case cases[] = {
        {"digests flipped", flip, whole},
        {"no digests", remove, whole},
        {"digests and the copy cut short", cut, cut},
        {"the copy cut short", whole, cut},
    };
    for (size_t f = 0; f < 4; ++f) {
        const SavedFile file = TheFourFiles()[f];
        const std::string digests = CheckedFile::DigestsOf(file.path), last = CheckedFile::LastCopyOf(file.path);
        const Bytes sums = BytesOf(digests);
        for (const auto& [damage, damageDigests, damageLast] : cases) {
            const std::string what = file.path + ", " + damage;
            // Each case starts from the same state: second version, its digests, the first version
            // as copy, and nothing set aside. The damage of one case would otherwise carry over
            // into the next.
            Files::Replace(file.path, saved.second[f]);
            Files::Replace(digests, sums);
            Files::Replace(last, saved.first[f]);
            for (const char* aside : {".damaged", ".last.damaged"}) std::filesystem::remove(file.path + aside);
            cut(file.path);
            damageDigests(digests);
            damageLast(last);
            // Taken after the damage, as this is what must survive, be it whole or not. The copy
            // is usable when the damage left it equal to the first version.
            const Bytes copy = BytesOf(last);
            const bool usable = copy == saved.first[f];

            const LogRecorder log;
            EXPECT_EQ(file.load(), usable) << what;
            if (usable) EXPECT_EQ(file.held(), saved.first[f]) << what;
            // Two saves: the first keeps what the file holds then as its last copy.
            file.save();
            file.save();
            // A usable copy is still the last copy after the two saves, as the record has not
            // changed. An unusable one has to be moved to a name of its own, as the saves would
            // otherwise write over the last remains of the progress.
            const std::string kept = usable ? last : file.path + ".last.damaged";
            EXPECT_EQ(Files::Exists(kept) ? BytesOf(kept) : Bytes{}, copy) << what;
            if (!usable) EXPECT_NE(log.text.find(kept), std::string::npos) << what << ": " << log.text;
        }
    }
}

TEST_F(SavedFiles, FilesOfAnEarlierBuildLoadAndGainTheirDigestsAtTheirNextSave) {
    Boot();
    for (const SavedFile& file : TheFourFiles()) {
        const std::string name = std::filesystem::path(file.path).filename();
        const Bytes earlier = BytesOf(EARLIER_SAVES "/" + name);
        // That build wrote no digests, so the file has to load without proof.
        std::filesystem::remove(CheckedFile::DigestsOf(file.path));
        Files::Replace(file.path, earlier);
        // What an interrupted save of that build left: it cannot be proved whole, and goes.
        Files::WriteDraft(file.path, {earlier.data(), earlier.size() / 2});
        ASSERT_TRUE(file.load()) << name;
        EXPECT_EQ(BytesOf(file.path), earlier) << name;
        EXPECT_FALSE(Files::Exists(Files::DraftOf(file.path))) << name;

        file.save();
        // The first save by this build keeps the earlier file as the last copy, byte for byte, and
        // writes digests that prove the new file whole.
        EXPECT_EQ(BytesOf(CheckedFile::LastCopyOf(file.path)), earlier) << name;
        EXPECT_EQ(CheckedFile::Check(file.path, BytesOf(file.path)), CheckedFile::Proof::whole) << name;
        EXPECT_TRUE(file.load()) << name;
    }
}

TEST_F(SavedFiles, AnUnusableFileOfAnyKindIsKeptAsideUnderTheNameThatTheLogGives) {
    PlayAWhile();
    const Bytes junk{0, 1, 2, 3, 4, 5, 6, 7};
    for (const SavedFile& file : TheFourFiles()) {
        // With the copy gone there is nothing to fall back on, so the load has to fail and start
        // the record afresh.
        std::filesystem::remove(CheckedFile::LastCopyOf(file.path));
        Files::Replace(file.path, junk);
        const LogRecorder log;
        EXPECT_FALSE(file.load()) << file.path;
        file.save();
        EXPECT_EQ(BytesOf(file.path + ".damaged"), junk) << file.path;
        // The player can find the file only by this name, so the log has to give the one that was
        // really used.
        EXPECT_NE(log.text.find(file.path + ".damaged"), std::string::npos) << log.text;
        EXPECT_TRUE(file.load()) << "saved afresh: " << file.path;
    }
}

TEST_F(SavedFiles, AFolderInThePlaceOfAnyFileThatASaveWritesIsMovedAsideAndSavingGoesOn) {
    PlayAWhile();
    for (const SavedFile& file : TheFourFiles()) {
        // Six places are blocked in turn: the file, its digests and its copy, and the draft of
        // each. A plain rename or write fails on a folder that is not empty.
        const std::string digests = CheckedFile::DigestsOf(file.path), last = CheckedFile::LastCopyOf(file.path);
        for (const std::string& blocked :
             {file.path, Files::DraftOf(file.path), digests, Files::DraftOf(digests), last, Files::DraftOf(last)}) {
            std::filesystem::remove(blocked);
            std::filesystem::create_directories(blocked + "/a player's note");
            // The result is not looked at, as the load may fail when the folder stands where the
            // file was. What counts is that the save after it gets through and loads.
            file.load();
            file.save();
            EXPECT_TRUE(file.load()) << blocked;
            // The folder was moved with its content, not deleted. It is removed next so that the
            // following round finds the plain name free.
            EXPECT_TRUE(std::filesystem::is_directory(blocked + ".damaged/a player's note")) << blocked;
            std::filesystem::remove_all(blocked + ".damaged");
        }
    }
}

TEST_F(SavedFiles, AFileThatCannotBeReadIsNotCalledDamagedAndIsNeverSavedOver) {
    PlayAWhile();
    std::vector<Bytes> before;
    for (const SavedFile& file : TheFourFiles()) {
        // Read before the rights are taken away, as afterwards it might no longer be possible.
        before.push_back(BytesOf(file.path));
        chmod(file.path.c_str(), 0);
    }
    // Anyone may move or replace the files, as their owner could.
    chmod(Platform::PersistentDataPath().c_str(), 0777);
    // A process of its own, because a process that has given up root's rights cannot take them
    // back for the tests that follow.
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
        // Nothing is unreadable to root.
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(2);
        const LogRecorder log;
        int loaded = 0;
        for (const SavedFile& file : TheFourFiles()) {
            // A load that fails for lack of rights leaves a fresh record in memory, and the save
            // right after it is the dangerous moment: the folder allows replacing the file, so
            // nothing but the game's own care protects it.
            loaded += file.load();
            file.save();
        }
        // Leaves at once, without running the test framework's ending a second time in the child.
        // 0 means that no file loaded and that the log gave the reason; 1 is a failed check, and 2
        // above means that the rights could not be given up.
        _exit(loaded == 0 && log.text.find("could not be read (Permission denied)") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(player, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (size_t i = 0; const SavedFile& file : TheFourFiles()) {
        EXPECT_EQ(BytesOf(file.path), before[i++]) << file.path;
        EXPECT_FALSE(Files::Exists(file.path + ".damaged")) << file.path;
    }
}

TEST_F(SavedFiles, ACheckpointOutOfRangeIsMendedOrRefusedWithALineThatSaysWhich) {
    Boot();
    // A checkpoint at the edge of what is allowed, with tier 3 as the highest tier accepted. Each
    // case changes one member of a copy.
    const GameLevelData run{.hasGameLevelData = true,
                            .stageCount = 2,
                            .tierCount = 3,
                            .currentHealthValue = 80,
                            .levelNameList = {{"Fire", "Ice", "Earth", "Air", "Lightning"}},
                            .goldWallet = 70};
    // Gold and health are the values expected after the load. Their defaults repeat those of the
    // run above, so a case names just what it expects to be mended.
    struct Case {
        void (*change)(GameLevelData&);
        const char* logged;
        bool refused = false;
        int gold = 70, health = 80;
    };
    const Case cases[] = {
        {[](GameLevelData&) {}, ""},
        {[](GameLevelData& c) { c.goldWallet = -5000; }, "gold of -5000 is out of range and is taken as 0", false, 0},
        {[](GameLevelData& c) { c.goldWallet = INT_MIN; }, "taken as 0", false, 0},
        {[](GameLevelData& c) { c.goldWallet = 50000; }, "gold of 50000 is out of range and is taken as 9999", false,
         9999},
        {[](GameLevelData& c) { c.currentHealthValue = 0; }, "health of 0 is out of range", false, 70, 500},
        {[](GameLevelData& c) { c.currentHealthValue = INT_MIN; }, "taken as a new run's", false, 70, 500},
        {[](GameLevelData& c) { c.tierCount = 4; }, "no run reaches the tier 4, so the checkpoint is refused", true},
        {[](GameLevelData& c) { c.tierCount = -1; }, "tier -1", true},
        {[](GameLevelData& c) { c.stageCount = 1000; }, "no run reaches the stage 1000", true},
        {[](GameLevelData& c) { c.loopCount = -2; }, "loop -2", true},
    };
    for (const auto& [change, logged, refused, gold, health] : cases) {
        GameLevelData saved = run;
        change(saved);
        Files::Replace(Saves::SaveLevelDataPathString(), WriteRecord(saved));
        const LogRecorder log;
        EXPECT_EQ(Saves::LoadGameLevelData(), !refused) << logged;
        // For the unchanged run the text is empty and is found in any log, so that case is decided
        // by the values alone.
        EXPECT_NE(log.text.find(logged), std::string::npos) << log.text;
        const GameLevelData& loaded = Saves::gameLevelData;
        if (refused) {
            EXPECT_FALSE(loaded.hasGameLevelData);
            // A refused checkpoint is set aside like a damaged file, and the log names the place.
            // The numbers below are not compared, as there is no run.
            EXPECT_NE(log.text.find(Saves::SaveLevelDataPathString() + ".damaged"), std::string::npos);
            continue;
        }
        EXPECT_EQ(loaded.goldWallet, gold) << logged;
        EXPECT_EQ(loaded.currentHealthValue, health) << logged;
        // Mending gold or health must not move the run to another tier or stage.
        EXPECT_EQ(std::tie(loaded.tierCount, loaded.stageCount), std::tie(run.tierCount, run.stageCount));
    }

    // The same care for the game data: a negative balance comes back from the file as 0.
    Saves::gameData.platinumWallet.balance = INT_MIN;
    Saves::Save(false);
    Saves::Load();
    EXPECT_EQ(Saves::gameData.GetPlatinumBalance(), 0);
}

}  // namespace

namespace {

// Runs `fault` in a process of its own, as a player without root's rights and, where asked, with the folder of saved
// files mounted read-only; true if it returned true. Its process sees the game as it stood.
bool InAChild(const std::function<bool()>& fault, bool readOnlyFolder = false) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const std::string folder = Platform::PersistentDataPath();
        if (readOnlyFolder) {
            // Asked before unshare, since in a new user namespace without a mapping the process no
            // longer sees its own id.
            const uid_t uid = geteuid();
            // Root needs only a mount namespace; anyone else gets one of a user namespace of its own.
            if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(3);
            if (uid != 0) {
                // Describes the new namespace: one id is mapped, with the user appearing as root
                // inside it and nowhere else.
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            }
            // First cuts the tie to the mounts outside, so that nothing done here shows there.
            // Then the folder is bound onto itself, as only a mount point can be made read-only by
            // itself, and remounted so. This denies writing to root as well.
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                _exit(3);
            }
        } else if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
            _exit(3);  // nothing is denied to root
        }
        // The answer travels as the exit code. Every failure to set up the child ends with 3,
        // which the parent also reports as false, so a test cannot pass because its fault was
        // never in place.
        _exit(fault() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The notice on the screen, in the language of the moment, is the text of that id.
testing::AssertionResult Shows(std::string_view textID) {
    // Gives the notice time to pick up what was reported since the last frame.
    RunFrames(2);
    const Ref<SavedFilesNotice> notice = SavedFilesNotice::Instance();
    if (!notice) return testing::AssertionFailure() << "no notice";
    if (notice->Shown() != textID) return testing::AssertionFailure() << "shown: '" << notice->Shown() << "'";
    // An empty id asks that nothing be shown, so there is no text to compare.
    if (textID.empty()) return testing::AssertionSuccess();
    // The text must not be empty either: if the id were missing from the table and both sides came
    // out empty, they would be equal and prove nothing.
    if (notice->Message().GetText() != TextManager::GetUIText(textID) || notice->Message().GetText().empty()) {
        return testing::AssertionFailure() << "reads: " << notice->Message().GetText();
    }
    return testing::AssertionSuccess();
}

// No file can grow past a few bytes while it lives, as on a full disk.
struct FullDisk {
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &unlimited);
        // Sixteen bytes are less than any of the four records needs, so a save fails while files
        // already there stay readable. The hard limit is kept so that the destructor can restore
        // the soft one.
        const rlimit small{16, unlimited.rlim_max};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit holds for the whole process, so an instance should live no longer than the save it
    // is meant to spoil.
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &unlimited); }
    rlimit unlimited;
};

// Elsewhere the tests save into folders that nothing reads back: a file is written only as something reads it, and
// one that nothing read is forgotten as the engine resets.
using SavedOnlyForAReader = GameTest;

TEST_F(SavedOnlyForAReader, AFileIsWrittenAsItIsReadAndForgottenAtAReset) {
    ASSERT_TRUE(SaveWriter::WritesWhenFinished());
    Saves::gameData.tutorialCleared = true;
    Saves::Save(false);
    Saves::SaveBehind(false);
    // Two saves were asked for and there is still no file. The load below is the first reader and
    // has to find what was saved, although the record in memory has been emptied in between.
    EXPECT_FALSE(Files::Exists(Saves::SaveDataPathString()));
    Saves::gameData.ResetData();
    EXPECT_TRUE(Saves::Load());
    EXPECT_TRUE(Saves::gameData.tutorialCleared);

    Saves::SaveGameVars();
    Engine::Reset();
    // Finishing after the reset writes nothing: the save was dropped with the engine's state
    // instead of landing in a later test's folder.
    SaveWriter::Finish();
    EXPECT_FALSE(Files::Exists(Saves::SaveVarsPathString()));
}

}  // namespace

TEST_F(SavedFiles, EachFaultIsToldOnScreenOnceInThePlayersLanguage) {
    ExpectError("Could not save");
    Boot();
    PlayAWhileAndSaveAgain();
    const std::string folder = Platform::PersistentDataPath();
    // A fault by name, what brings it about through the game's own loads and saves, and the id of
    // the text that the player has to see.
    struct Case {
        const char* fault;
        std::function<void()> make;
        const char* textID;
    };
    const Case cases[] = {
        {"a full disk",
         [] {
             const FullDisk full;
             Saves::Save(false);
         },
         "saves-diskFull"},
        {"a damaged file with a whole copy before it",
         [] {
             Files::Replace(Saves::SaveDataPathString(), Bytes{1, 2, 3});
             Saves::Load();
         },
         "saves-restored-GameData"},
        {"a damaged file with none",
         [] {
             std::filesystem::remove(CheckedFile::LastCopyOf(Saves::SaveVarsPathString()));
             Files::Replace(Saves::SaveVarsPathString(), Bytes{1, 2, 3});
             Saves::LoadGameVars();
         },
         "saves-setAside-GameVars"},
        {"no folder for saved files",
         [] {
             Platform::SetPersistentDataPath("/proc/no such folder");
             Saves::LoadSettings();
             Saves::SaveSettings();
         },
         "saves-noFolder"},
    };
    // The first round expects each notice and lets its time run out. The second causes the same
    // faults again and expects silence, as a fault already told is not repeated.
    for (const bool again : {false, true}) {
        for (const auto& [fault, make, textID] : cases) {
            // Set before each case, since the last one points the game at a folder that cannot
            // exist and the second round has to start from the real one.
            Platform::SetPersistentDataPath(folder);
            make();
            if (!again) {
                EXPECT_TRUE(Shows(textID)) << fault;
                RunSeconds(SavedFilesNotice::showFor + 1);
            }
            EXPECT_TRUE(Shows("")) << fault << (again ? ", told again" : ", after its time");
        }
    }
    // With no folder to save in, the name must not be used on its own, which would put the file in
    // the working folder or at the root.
    EXPECT_FALSE(Files::Exists("GameSettings.gs") || Files::Exists("/GameSettings.gs"));
    Platform::SetPersistentDataPath(folder);

    // In the player's language.
    TextManager::SetLanguage(Language::Japanese);
    // The full disk was told above, so without this it would stay silent in the new language too.
    SaveNotices::Forget();
    {
        const FullDisk full;
        Saves::SaveGameVars();
    }
    EXPECT_TRUE(Shows("saves-diskFull"));
    // The Japanese word for a disk, which shows that the text itself was translated and not just
    // looked up under the same id.
    EXPECT_NE(SavedFilesNotice::Instance()->Message().GetText().find("ディスク"), std::string::npos);
}

TEST_F(SavedFiles, AFolderThatMayNotBeWrittenOrReadIsToldAtTheStart) {
    Boot();
    PlayAWhileAndSaveAgain();
    const std::string folder = Platform::PersistentDataPath();
    struct Case {
        const char* fault;
        bool readOnly;
        void (*make)(const std::string& folder);
        const char* textID;
    };
    const Case cases[] = {
        {"a read-only folder", true, [](const std::string&) {}, "saves-readOnly"},
        {"a folder that may not be written", false, [](const std::string& f) { chmod(f.c_str(), 0555); },
         "saves-denied"},
        {"a file that may not be read", false,
         [](const std::string& f) {
             chmod(f.c_str(), 0777);  // anyone may write the others
             chmod(Saves::SaveVarsPathString().c_str(), 0);
         },
         "saves-unreadable"},
        {"a file that the device fails to read", false,
         [](const std::string& f) {
             // As a failing card does, but with an error that any file system gives.
             chmod(f.c_str(), 0777);
             // The link points to its own name, so opening it goes round in circles and gives an
             // error other than missing rights. The real file is deleted and not put back, so a
             // case added after this one would find the link.
             const std::string vars = Saves::SaveVarsPathString();
             std::filesystem::remove(vars);
             std::filesystem::create_symlink(std::filesystem::path(vars).filename(), vars);
         },
         "saves-unreadableFault"},
    };
    for (const auto& [fault, readOnly, make, textID] : cases) {
        // Done by the parent, which owns the files, before the child gives up its rights; the
        // child could not change the modes itself.
        make(folder);
        // Forgotten before the fork, since the child inherits what was already told and would
        // otherwise keep quiet about the same fault.
        SaveNotices::Forget();
        // The next start, then a save.
        EXPECT_TRUE(InAChild(
            [&] {
                ExpectError("cannot be written");
                ExpectError("Could not save");
                // The settings and the game data have to load in every case, while the third load
                // may fail, as its file is the one harmed in two of them. It still has to run
                // before the notice is checked, as it is what meets the fault.
                const bool told =
                    Saves::LoadSettings() && Saves::Load() && (Saves::LoadGameVars() || true) && Shows(textID);
                Saves::Save(false);
                // A save that could not be completed must not leave its draft behind.
                return told && !Files::Exists(Files::DraftOf(Saves::SaveDataPathString()));
            },
            readOnly))
            << fault;
        // Gives back the usual rights, so that the next case can prepare its own fault and the
        // folder can be cleared in the end.
        chmod(folder.c_str(), 0755);
        chmod(Saves::SaveVarsPathString().c_str(), 0644);
    }
}
