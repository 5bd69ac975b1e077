/*
 * Scores a finished floor and holds the game until the players continue. Activate stops time, has
 * SetValues fill the panel and settle the winner, saves the level data and starts the progress
 * animation. From then on Update counts down the delays before the crown and before the button,
 * and passes a press to TryContinue. That leads through Deactivate to NetDeactivate, directly on
 * one device and by way of a network message on two, which lets time run again, resets the panel
 * and loads the scene whose name Activate stored.
 */
#include "ui/menus/level_summary.h"

#include "core/combat/health.h"
#include "core/globals.h"
#include "core/stats/var_stat.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/net/net_message.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "game/time/time_scale_independent_update.h"
#include "input/input_controller.h"
#include "level/minimap/minimap.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/options_menu.h"
#include "ui/options/pause_menu.h"

NET_SENDS(TransportObject, SendEnterNextScene, ());

REGISTER_COMPONENT(LevelSummary);
START_UP_OBJECT(Later, 50, "LevelSummary", "Assets/Templates/UI/LevelSummary.template", GameScreens::levelSummary);

namespace {

using Stat = PlayerEndStats::Stat;

bool IsRace() { return Roster::coopOn && Roster::LivePlayers().size() == 2; }

// Wider than the test in SetValue, which looks for "BossLevel": a scene with just "Boss" in its
// name gets the boss title but no versus line.
bool InBossScene() { return Contains(Scenes::Active(), "Boss"); }

// The share of the bonus that is left after using up so much of the whole.
int BonusLeft(int used, float whole, int bonus) {
    // Using 25 of 100 with a bonus of 500 leaves 0.75 * 500 = 375. The result is not held at zero:
    // using 150 of 100 gives -250. The whole must not be 0, as it is the divisor.
    return Math::CeilToInt((1 - static_cast<float>(used) / whole) * static_cast<float>(bonus));
}

std::string Title() {
    if (InBossScene()) {
        return Format("{} {}", TextManager::GetUIText("levelSummary-titlePrefixBoss"),
                      TextManager::GetUIText("levelSummary-titleSuffixBoss"));
    }
    return Format("{} {} {}", TextManager::GetUIText("levelSummary-titlePrefixStandard"),
                  GameController::CurrentStageStr(), TextManager::GetUIText("levelSummary-titleSuffixStandard"));
}

}  // namespace

LevelSummary::Score LevelSummary::Score::Of(Player& player, int spentSum, bool wonDuel) {
    const auto stat = [&](Stat which) { return player.stats.GetStatValue(which); };
    const float maxHealth = player.health->healthStat.ModifiedValue();
    return {.damage = stat(Stat::Basic) + stat(Stat::Spell),
            .enemies = stat(Stat::Enemies) * enemiesDefeatedMulti,
            .health = std::min(0, BonusLeft(stat(Stat::Taken), maxHealth, healthBonusAmount)),
            .gold = BonusLeft(stat(Stat::Spent), static_cast<float>(spentSum == 0 ? 1 : spentSum), goldBonusAmount),
            .versus = wonDuel ? pvpPointAmount : 0};
}

void LevelSummary::Bind(Fields& f) { f("btnClick", btnClick); }

void LevelSummary::Awake() {
    TimeScaleIndependentUpdate::Awake();
    // If this object does not become the instance, nothing below is looked up or bound.
    if (!Menus::BecomeInstance(instance, *this)) return;
    anim = Get<Animator>();
    titleText = Menus::ValueLabel(Object(), "TitleText");
    timeValue = Menus::ValueLabel(Object(), "SideStats/Time/Value");
    mapValue = Menus::ValueLabel(Object(), "SideStats/Map/Value");
    goldValue = Menus::ValueLabel(Object(), "SideStats/Gold/Value");
    platValue = Menus::ValueLabel(Object(), "SideStats/Plat/Value");
    continueText = Menus::ValueLabel(Object(), "Continue/Text");
    continueImage = Find<Image>("Continue/Icon");
    pvpStatsObj = Find("Sheet/StatTexts/ValuePvp");
    // The columns are named from 1 but stored from 0, so that a player's ID is the index of the
    // column: ID 0 fills P1StatNumbers.
    for (int number = 1; PlayerStatRef & refs : playerStatRefs) {
        SceneObject& column = *Find(Format("Sheet/P{}StatNumbers", number++));
        refs = {column,
                Menus::ValueLabel(column, "Title"),
                Menus::ValueLabel(column, "Value"),
                Menus::ValueLabel(column, "ValuePvp"),
                Menus::ValueLabel(column, "ValueTotal"),
                column.Find<Animator>("Crown")};
    }
    // Noted before SetValue can move the column, which it does for a single player.
    firstColumnPlace = Layout::Of(*playerStatRefs[0].column).At();
    btnClick->onClick.Add(this, &LevelSummary::TryContinue);
    // Comes last, once everything is found; the panel then stays hidden until Activate.
    Object().SetActive(false);
}

void LevelSummary::Activate(std::string nextLevel) {
    GameScreens::gameUI->IfShowBack(false);
    TabbedOptionsMenu::Instance()->Close();
    if (PauseMenuUI::IsPaused()) PauseMenuUI::Instance()->TogglePause();
    OptionsButton::Show(false);
    TimeScaleController::Pause(true);
    // Kept until NetDeactivate, which may run much later and takes no scene name of its own.
    nextLevelName = std::move(nextLevel);
    // The numbers are filled in while the panel is still hidden, so it appears complete.
    SetValues(RunCounters::levelTime, Minimap::RevealedPercentage(), RunCounters::levelGold, RunCounters::levelPlat);
    activated = true;
    Object().SetActive(true);
    Roster::PauseAllPlayers(true);
    // The stick and the skill buttons would lie over the summary's panel, the bar of arcana slots and the button that
    // brings the touch controls back would show around its frame, and the players' panels under its top edge; its own
    // button carries on.
    PlayInterface::Cover(*this, {.pauseButton = false, .topPanels = true});
    ShowContinuePrompt();

    GameController::SetGameLevelData();
    GameDataManager::SaveGameLevelData();
    GameDataManager::gameData.tutorialCleared = true;
    PlayProgressAnim();
}

// Update calls this every frame as well, so the prompt follows a player who changes to another
// device.
void LevelSummary::ShowContinuePrompt() {
    const bool isController = Menus::IsController();
    continueImage->sprite = Menus::ButtonSprite("Confirm");
    continueImage->Object().SetActive(isController);
    continueText->SetText(isController ? TextManager::GetUIText("levelSummary-controller-continue")
                                       : TextManager::GetUIText("levelSummary-touch-continue"));
}

void LevelSummary::PlayProgressAnim() {
    const int stage = RunCounters::stageCount;
    if (InBossScene()) return anim->Play("IdleLevel4", 0);
    // Finishing stage 2 plays "Level2To3". A stage outside 1 to 3 has no such step and gets
    // "Idle".
    anim->Play(stage >= 1 && stage <= 3 ? Format("Level{}To{}", stage, stage + 1) : "Idle", 0);
}

void LevelSummary::PlayIdleAnim() {
    const int stage = RunCounters::stageCount;
    // Shows the state that the progress animation leads to: stage 2 gives "IdleLevel3". It goes by
    // the stage count alone, even in a boss scene.
    anim->Play(stage >= 1 && stage <= 3 ? Format("IdleLevel{}", stage + 1) : "Idle");
}

void LevelSummary::SetValues(float givenTime, std::string_view givenMap, int givenGold, int givenPlat) {
    timeValue->SetText(TextManager::LocalNumber(Globals::TimeToString(givenTime)));
    // Without an active minimap there is no share to show, so the passed text is ignored.
    mapValue->SetText(GameScreens::minimap && GameScreens::minimap->IsActive() ? givenMap : "--");
    goldValue->SetText(std::to_string(givenGold));
    platValue->SetText(std::to_string(givenPlat));
    SetValue();
}

void LevelSummary::SetValue() {
    showPvpStat = Roster::coopOn && Contains(Scenes::Active(), "BossLevel");
    pvpStatsObj->SetActive(showPvpStat);
    // -1 matches no player's ID, so without a versus fight nobody gets the points for it.
    const int pvpWinnerID = showPvpStat ? RunData::GetPvpWinnerID() : -1;

    const std::vector<Player*> players = Roster::LivePlayers();
    int spentSum = 0;
    // The sum needs a pass of its own, because each score's gold bonus depends on what everyone
    // spent.
    for (const Player* player : players) spentSum += player->stats.GetStatValue(Stat::Spent);
    std::array<int, 2> totals{};
    for (Player* player : players) {
        const Score score = Score::Of(*player, spentSum, player->playerID == pvpWinnerID);
        // Indexed by player ID rather than by place in the list. An ID other than 0 or 1 makes
        // at() throw.
        totals.at(player->playerID) = score.Total();
        FillColumn(*player, score);
    }

    const bool isRace = IsRace();
    if (isRace) {
        // Gives the sign of the difference: 900 against 700 is 1 - 0 = 1, the reverse is -1, and
        // equal totals give 0. Outside a race the earlier result stays.
        player1Wins = (totals[0] > totals[1]) - (totals[0] < totals[1]);
        // The tokens are given on each call, so SetValue must run just once per floor or the
        // winner is paid twice.
        DetermineWinner(player1Wins);
    }
    SceneObject& second = *playerStatRefs[1].column;
    second.SetActive(isRace);
    // A single player's column moves to where the second one stands. In a race it goes back to its
    // noted place, as an earlier floor may have moved it.
    Layout::Of(*playerStatRefs[0].column).SetAt(isRace ? firstColumnPlace : Layout::Of(second).At());
    titleText->SetText(Title());
}

void LevelSummary::FillColumn(Player& player, const Score& score) {
    const auto stat = [&](Stat which) { return player.stats.GetStatValue(which); };
    const PlayerStatRef& refs = playerStatRefs.at(player.playerID);
    refs.buildName->SetText(TextManager::GetUIText(player.playerID == 0 ? "playerName-0" : "playerName-1"));
    // The points that each line adds to the total or takes from it, then in brackets what was counted, as the
    // headings read: "Thrift (gold spent)".
    refs.baseStat->SetText(Format("{}\n{}\n{} ({})\n{} ({})\n{} ({})", stat(Stat::Basic), stat(Stat::Spell),
                                  score.enemies, stat(Stat::Enemies), score.health, stat(Stat::Taken), score.gold,
                                  stat(Stat::Spent)));
    // Blank when there was no versus fight, and a dash for a player who did not win it.
    refs.pvpStat->SetText(!showPvpStat ? "" : score.versus > 0 ? std::to_string(score.versus) : "--");
    refs.totalStat->SetText(std::to_string(score.Total()));
}

void LevelSummary::DetermineWinner(int winnerValue) {
    // A draw passes both tests, so each player gets a token.
    if (winnerValue != -1) RunData::GiveWinToken(0);
    if (winnerValue != 1) RunData::GiveWinToken(1);
}

void LevelSummary::Update() {
    TimeScaleIndependentUpdate::Update();
    // The first frame's step covers all the time that the panel was hidden.
    if (!activated || !std::exchange(frameSkipped, true)) return;
    ShowContinuePrompt();
    HandleCrown();
    if (buttonDelayTimer > 0) buttonDelayTimer -= DeltaTime();
    // The button stays dead for the first 1.5 seconds, so that a press left over from the fight
    // does not close the panel unread.
    btnClick->SetInteractable(buttonDelayTimer <= 0);
    // The key does not go through the button's interactable state, which is why TryContinue checks
    // the timer itself.
    if (InputController::GetAnyDeviceButtonUp("Confirm")) TryContinue();
}

void LevelSummary::HandleCrown() {
    if (crownAnimPlayed || !IsRace()) return;
    crownDelayTimer -= DeltaTime();
    if (crownDelayTimer > 0) return;
    // Marked as played so that the crown's animation is not restarted every frame. A draw crowns
    // both columns.
    crownAnimPlayed = true;
    if (player1Wins != -1) playerStatRefs[0].crownAnim->Play("CrownSpawn", 0);
    if (player1Wins != 1) playerStatRefs[1].crownAnim->Play("CrownSpawn", 0);
}

void LevelSummary::TryContinue() {
    if (buttonDelayTimer > 0) return;
    Deactivate();
    // With two devices the panel stays up until the message comes back, so the delay starts over
    // and a repeated press does not send another at once.
    buttonDelayTimer = buttonDelay;
}

void LevelSummary::Deactivate() {
    if (!BattleServerManager::IsNetworked()) return NetDeactivate();
    // A guest's press ends here without effect. Without a network object of its own the host sends
    // nothing either, and can press again after the delay.
    if (const auto self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::SendEnterNextScene(self);
}

void LevelSummary::NetDeactivate() {
    TimeScaleController::Pause(false);
    // Clearing activated stops Update's work while the next scene loads; the panel itself is
    // hidden by OnSceneLoaded. Reset leaves nextLevelName alone, as the next line still needs it.
    Reset();
    LoadLevel(nextLevelName);
}

void LevelSummary::Reset() {
    PlayInterface::Uncover(*this);
    // player1Wins is not reset, so Player1Wins() still answers for the last floor after the panel
    // has gone.
    activated = frameSkipped = crownAnimPlayed = false;
    buttonDelayTimer = buttonDelay;
    crownDelayTimer = crownDelay;
}
