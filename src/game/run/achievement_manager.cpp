/*
 * Decides whether an achievement is earned, then records and announces it. UnlockAchievement is
 * the gate: it drops requests made before Initialize and those for achievements already unlocked,
 * then asks IsEarned unless the unlock is forced. CallUnlock gives the notice, writes the date
 * into the game data, saves and reports to the platform. The game data must be loaded before
 * Initialize, because that tests each achievement against it.
 */
#include "game/run/achievement_manager.h"

#include <ctime>

#include "engine/assets/content_check.h"
#include "engine/base/named_enum.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "game/game_screens.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "services/manager/sdk_manager.h"
#include "ui/hud/unlock_notifier.h"

namespace {

bool DefeatedEnemy(std::string_view name, int minCount = 1) {
    return GameDataManager::gameData.gameStats.GetEnemyDefeatedCount(name) >= minCount;
}

bool StartedCoopRun() {
    for (Player* player : Roster::LivePlayers()) {
        // A player who holds this relic earns the achievement even with co-op off.
        if (player->inventory->ContainsItem("BuffWithFriendship")) return true;
    }
    return Roster::coopOn;
}

bool HoldingFourCursed() {
    for (Player* player : Roster::LivePlayers()) {
        if (player->inventory->CursedCount() >= 4) return true;
    }
    return false;
}

bool IsEarned(Achievement achievement) {
    using enum Achievement;
    const GameData& data = GameDataManager::gameData;
    switch (achievement) {
        // This looks at the present scene, not at stored progress, so the request has to come
        // while that room is active.
        case CompleteTutorial: return Scenes::Active() == "PlayerRoomTutorial";
        case DefeatIceBoss: return DefeatedEnemy("IceBoss");
        case DefeatEarthBoss: return DefeatedEnemy("EarthBoss");
        case DefeatFireBoss: return DefeatedEnemy("FireBoss");
        case DefeatFinalBoss: return DefeatedEnemy("FinalBoss");
        case DefeatPinata: return DefeatedEnemy("Pinata", 5);
        // The thresholds are fixed counts, not shares of the content: 49 unlocked arcana are too
        // few and 50 are enough, however many exist.
        case UnlockHalfArcana: return data.GetUnlockedSkillCount() >= 50;
        case UnlockHalfRelics: return data.GetUnlockedItemCount() >= 50;
        case UnlockAllArcana: return data.GetUnlockedSkillCount() >= 99;
        case UnlockAllRelics: return data.GetUnlockedItemCount() >= 99;
        case UnlockAllOutfits: return data.GetUnlockedOutfitCount() >= 9;
        case StartCoopRun: return StartedCoopRun();
        case DestroyPaintings: return data.GetIntStat(GameData::Stat::Painting) >= 99;
        case MaxGems: return data.GetPlatinumBalance() >= 999;
        case HoldFourCursed: return HoldingFourCursed();
        case UnlockThreeChaos: return data.GetUnlockedChaosCountCount() >= 3;
        // Feats of the moment, which whoever witnesses them forces.
        case HitSpellCombo:
        case PerfectBoss:
        // Leaving the switch returns false, so Initialize cannot unlock these three.
        case SpeedRun: break;
    }
    return false;
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    // strftime returns the number of characters written, which becomes the length of the string.
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now))};
}

}  // namespace

CONTENT_CHECK(AchievementsHaveTexts) {
    for (const Achievement achievement : EnumValues<Achievement>()) {
        check.RequireRecord("Data/Achievement/Achievement_eng.json", "ID", EnumName(achievement));
    }
}

void AchievementManager::Forget() {
    initialized = hitSpellCombo = false;
    std::ranges::fill(achievementDic, false);
}

ENGINE_HOOK(Phase::Reset, 0, AchievementManager::Forget);

void AchievementManager::Initialize() {
    // The flag has to be set before the loop, since UnlockAchievement ignores requests while it is
    // false. A second call does nothing.
    if (std::exchange(initialized, true)) return;
    for (int value = achievementCount - 1; value >= 0; --value) UnlockAchievement(static_cast<Achievement>(value));
}

void AchievementManager::UnlockAchievement(Achievement givenAC, bool forceUnlock) {
    if (!initialized || GameDataManager::gameData.GetAchievementData(givenAC).isUnlock) return;
    bool& unlocked = achievementDic[static_cast<int>(givenAC)];
    if (unlocked || !(forceUnlock || IsEarned(givenAC))) return;
    // Set before the unlock is carried out, so a repeated request stops at the test above.
    unlocked = true;
    CallUnlock(givenAC);
}

void AchievementManager::CallUnlock(Achievement givenAC) {
    // On these two screens the unlock is recorded and reported without a notice.
    if (Scenes::Active() != "TitleScreen" && Scenes::Active() != "InitialLoad") {
        if (givenAC == Achievement::HitSpellCombo) {
            hitSpellCombo = true;
        } else if (GameScreens::unlockNotifier) {
            GameScreens::unlockNotifier->Notify(EnumName(givenAC), UnlockNotifier::NoticeType::Achievement);
        }
    }
    GameDataManager::gameData.GetAchievementData(givenAC) = {Today(), true};
    GameDataManager::Save(true, false);
    if (SDKManager::achievementSDKInitSuccess) SDKManager::Instance()->HandleOnAchievementUnlocked(givenAC);
}
