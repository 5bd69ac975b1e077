// The members of every saved record, in the order of the files. Players' saves depend on these names: add, never
// rename.

#include "core/element_type.h"
#include "core/language.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/input/key_code.h"
#include "game/flow/scene_names.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/records/run_history_entry.h"
#include "game/run_counters.h"
#include "game/save/nrbf.h"
#include "game/save/record_codec.h"
#include "game/save/saved_class.h"
#include "relics/wallet.h"
#include "relics/wallet_type.h"

// Found through their argument, so they cannot be in an unnamed namespace.
static constexpr SavedClass SavedClassOf(AttackEnum) { return {"AttackEnum"}; }
static constexpr SavedClass SavedClassOf(ElementType) { return {"ElementType"}; }
static constexpr SavedClass SavedClassOf(GameMode) { return {"GameMode"}; }
static constexpr SavedClass SavedClassOf(GameVarsKey) { return {"GameVarsKey"}; }
static constexpr SavedClass SavedClassOf(KeyCode) { return {.name = "KeyCode", .library = "Quorvane.Engine"}; }
static constexpr SavedClass SavedClassOf(Language) { return {"RavudUvez"}; }  // as stored
static constexpr SavedClass SavedClassOf(WalletType) { return {"WalletType"}; }

namespace {

// A well-formed file can still hold values that the game would index with or count on from.
template <class T>
void Mend(T& value, T low, T high, T fallback) {
    // The range test is negated as a whole so that a NaN, which fails every comparison, also gets
    // the fallback. Testing for below or above the range would let it through.
    if (!(value >= low && value <= high)) value = fallback;
}

// A value that the game counts on from, brought into its range with a line in the log.
void Clamp(int& value, int low, int high, std::string_view what) {
    if (value >= low && value <= high) return;
    // The exchange hands back the old value for the log: a balance of -5 with a low end of 0
    // becomes 0, and -5 is reported.
    const int saved = std::exchange(value, std::clamp(value, low, high));
    Log::Warning("The saved {} of {} is out of range and is taken as {}", what, saved, value);
}

bool HasAll(const RecordMembers& m, std::initializer_list<const char*> names) {
    return std::ranges::all_of(names, [&](const char* name) { return m.Has(name); });
}

}  // namespace

// One description serves reading and writing. Each call pairs a stored name with a reference to
// the field, and the calls chain.
void InputSettings::Describe(RecordMembers& m) { m("inputKeyDict", inputKeyDict)("useMouseAim", useMouseAim); }

// leftStickTemp and skillTemp inherit this, so both have the same four members, each under its own
// class name.
void GameSettings::TouchControl::Describe(RecordMembers& m) {
    m("offsetX", offsetX)("offsetY", offsetY)("fade", fade)("size", size);
}

void GameSettings::InputTouchTemp::Describe(RecordMembers& m) { m("leftStick", leftStick)("skill", skill); }

void GameSettings::Describe(RecordMembers& m) {
    m("fullScreen", fullScreen)("brightness", brightness)("bgmVolume", bgmVolume)("sfxVolume", sfxVolume);
    m("useDashInvulnerable", useDashInvulnerable)("cameraShakeIntensity", cameraShakeIntensity);
    m("miniMapSize", miniMapSize)("numbers", numbers)("gamepadType", gamepadType);
    m("lockControllerAim", lockControllerAim)("vSync", vSync)("systemCursor", systemCursor);
    m("ifAttack", ifAttack)("ifAttackDmg", ifAttackDmg)("ifHealth", ifHealth)("ifSkillCount", ifSkillCount);
    m("isEasyMode", isEasyMode)("isHardMode", isHardMode)("fixJoystickPosition", fixJoystickPosition);
    m("runModsCount", runModsCount)("currentIndex", currentIndex);
    m("inputTouchTemp", inputTouchTemp)("inputTouchInit", inputTouchInit);
    m("inputSettings", inputSettings)("ravudUvez", language);  // as stored
    // The repairs below are for loaded values; when writing, the fields go out as they are.
    if (!m.IsReading()) return;

    // A slider out of range goes back to the middle, not to the nearer end: 1.7 becomes 0.5, and
    // so does a NaN.
    for (float* slider : {&brightness, &bgmVolume, &sfxVolume, &cameraShakeIntensity, &miniMapSize}) {
        Mend(*slider, 0.0f, 1.0f, 0.5f);
    }
    // The bounds are enumerators, so a new one added after the upper bound would be replaced on
    // loading until the bound is moved.
    Mend(ifAttack, AttackEnum::DontAutoAttack, AttackEnum::AutoAttack2, AttackEnum::AutoAttack2);
    Mend(language, Language::English, Language::Developer, Language::Chinese);
    Mend(currentIndex, 0, touchLayoutCount - 1, 0);
    // The index may be as high as 2, so a list with fewer than three layouts is replaced whole,
    // the player's edits included. A longer list is kept.
    for (auto* layouts : {&inputTouchTemp, &inputTouchInit}) {
        if (std::ssize(*layouts) < touchLayoutCount) *layouts = FactoryLayouts();
    }
}

void PlayerData::Describe(RecordMembers& m) {
    m("name", name)("skills", skills)("signatureSkillIndex", signatureSkillIndex);
    m("outfitName", outfitName)("designatedItemName", designatedItemName);
    // An empty skill list fails this test for every index. The signed size matters, because the
    // index can be negative.
    if (m.IsReading() && (signatureSkillIndex < 0 || signatureSkillIndex >= std::ssize(skills))) ResetSkills();
}

void SavedWallet::Describe(RecordMembers& m) {
    m("balance", balance)("maxBalance", maxBalance);
    // No field stands behind these three members; only their names and classes are given, in their
    // place between the balances and the type.
    m.Null("withdrawEventHandlers", {"Wallet+WithdrawEventHandler"});
    m.Null("depositEventHandlers", {"Wallet+DepositEventHandler"});
    m.Null("preDepositEventHandlers", {"Wallet+PreDepositEventHandler"});
    m("type", type);
}

void GameData::AchievementData::Describe(RecordMembers& m) { m("date", date)("isUnlock", isUnlock); }

void GameData::StoredSkillData::Describe(RecordMembers& m) {
    m("isUnlocked", isUnlocked)("signatureUnlocked", signatureUnlocked);
    m("useCount", useCount)("overdriveCount", overdriveCount);
}

void GameData::StoredItemData::Describe(RecordMembers& m) { m("isUnlocked", isUnlocked); }

void GameData::GameStats::Describe(RecordMembers& m) {
    m("totalPlayTime", totalPlayTime)("tempStatVal", tempStatVal)("tempValue", tempValue);
    m("intStatsDictionary", intStatsDictionary)("enemiesDefeatedDictionary", enemiesDefeatedDictionary);
    // A record without this dictionary is still accepted, but marked as incomplete.
    if (m.IsReading()) isComplete = m.Has("enemiesDefeatedDictionary");
}

void GameData::Describe(RecordMembers& m) {
    m("tutorialCleared", tutorialCleared)("chaosSpellsAvailable", chaosSpellsAvailable);
    m("achievementDatas", achievementData)("gameStats", gameStats)("playerData", playerData);  // as stored
    m("elementUsage", elementUsage)("skillDataDictionary", skillDataDictionary);
    m("outfitDataDictionary", outfitDataDictionary)("npcDataDictionary", npcDataDictionary);
    m("platinumWallet", platinumWallet)("itemDataDictionary", itemDataDictionary);
    m("hitSpellComboIsShow", hitSpellComboIsShow);
    m("difficultyNpcSelectDialogueIsOpen", difficultyNpcSelectDialogueIsOpen);
    m("difficultyNpcAletDialogueIsOver", difficultyNpcAlertDialogueIsOver);  // as stored
    if (!m.IsReading()) return;

    // The limit is the game's own capacity, not the maxBalance stored beside the balance.
    Clamp(platinumWallet.balance, 0, PlatWallet::capacity, "platinum");
    // These names must match the ones passed to m above, or the data would count as incomplete on
    // every load. Members left out of the list, such as itemDataDictionary, may be missing without
    // affecting the flag.
    isComplete = HasAll(m, {"gameStats", "playerData", "elementUsage", "skillDataDictionary", "outfitDataDictionary",
                            "npcDataDictionary", "platinumWallet"});
}

void RunHistoryEntry::Describe(RecordMembers& m) {
    m("gameMode", gameMode)("loopCount", loopCount)("tierCount", tierCount)("stageCount", stageCount);
    m("timeText", timeText)("timeStr", timeStr);
    m("relicIDs", relicIDs)("arcanaIDs", arcanaIDs)("arcanaTypes", arcanaTypes);
    m("outfitID", outfitID)("outfitUpgraded", outfitUpgraded);
    m("loopMode", loopMode)("speedMode", speedMode)("hardMode", hardMode)("easyMode", easyMode);
    m("extraGold", extraGold)("randomMode", randomMode)("floorLock", floorLock)("superBoss", superBoss)("coop", coop);
    if (!m.IsReading()) return;
    // SetRunEntry uses the mode as an index into the three run entries, so a value outside the
    // enum must not get past this point.
    Mend(gameMode, GameMode::Standard, GameMode::Endless, GameMode::Standard);
    // A finished run with odd counts is brought into range and kept, whereas GameLevelData refuses
    // a checkpoint for the same. A loop of -3 becomes 0 here.
    Clamp(loopCount, 0, GameData::maxStatValue, "loop of a finished run");
    Clamp(tierCount, 0, GameData::maxStatValue, "tier of a finished run");
    Clamp(stageCount, 0, GameData::maxStatValue, "stage of a finished run");
}

void LoadoutEntry::Describe(RecordMembers& m) { m("outfitID", outfitID)("relicID", relicID)("arcanaIDs", arcanaIDs); }

void GameVars::Describe(RecordMembers& m) {
    m("boolDict", boolDict)("intDict", intDict)("strDict", strDict);
    // The places in runEntries follow GameMode, so reordering that enum would hand stored records
    // to other modes.
    m("runEntries", runEntries)("p1Loadouts", p1Loadouts)("p2Loadouts", p2Loadouts);
}

void GameLevelData::Describe(RecordMembers& m) {
    m("hasGameLevelData", hasGameLevelData)("stageCount", stageCount)("tierCount", tierCount)("loopCount", loopCount);
    m("currentHealthValue", currentHealthValue)("levelNameList", levelNameList)("itemList", itemList);
    m("skillList", skillList)("stockSkill", stockSkill)("goldWallet", goldWallet)("hardRun", hardRun);
    if (!m.IsReading()) return;

    // The order's entries go to the scene loader.
    if (levelNameList && !std::ranges::is_permutation(*levelNameList, SceneNames::Tiers())) {
        // A missing list passes. One that is present must hold exactly the game's tiers in some
        // order, so a tier that is absent, added or repeated ends up here.
        throw NrbfError("the tier order is none of the game's");
    }
    // Where the run stands is not guessed at: a checkpoint that no run can reach is refused whole.
    const auto refuseUnless = [](bool reached, std::string_view what, int value) {
        // The fields have already been read into this object when this throws, so the object is
        // left holding the refused values.
        if (!reached) throw NrbfError(Format("no run reaches the {} {}, so the checkpoint is refused", what, value));
    };
    // Both ends are allowed: tier 0 passes, and so does maxBaseTierCount itself, but one more
    // throws.
    refuseUnless(tierCount >= 0 && tierCount <= RunCounters::maxBaseTierCount, "tier", tierCount);
    // The summary of a tier's last floor is taken one stage before its boss.
    refuseUnless(stageCount >= 0 && stageCount <= RunCounters::stagesPerTier + 1, "stage", stageCount);
    refuseUnless(loopCount >= 0 && loopCount <= GameData::maxStatValue, "loop", loopCount);
    // The checkpoint is taken from a living player.
    if (currentHealthValue < 1) {
        // The replacement is taken from a freshly built GameLevelData, so it follows the default
        // health if that changes.
        Log::Warning("The saved health of {} is out of range and is taken as a new run's",
                     std::exchange(currentHealthValue, GameLevelData().currentHealthValue));
    }
    // Gold out of range does not cost the player the checkpoint: -20 becomes 0, with a line in the
    // log.
    Clamp(goldWallet, 0, GoldWallet::capacity, "gold");
}
