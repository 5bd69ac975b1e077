// After a boss, two players who are both standing fight each other. It costs neither any health.

#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "rooms/boss/boss_room.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"

namespace {

// Filters a copy, so the roster itself is untouched.
std::vector<Player*> LivingPlayers() {
    std::vector<Player*> players = Roster::LivePlayers();
    std::erase_if(players, [](Player* player) { return player->IsDead(); });
    return players;
}

void PoseAll(std::string_view clip) {
    for (Player* player : Roster::LivePlayers()) PlayDirectional(player->anim, clip);
}

void AnnounceDuel(std::string_view key) {
    GameScreens::stageTitleUI->Announce(TextManager::GetUIText(key), {.duration = 2,
                                                                      .textColor = Color::Red,
                                                                      .showUnderline = false,
                                                                      .outlineColor = StageTitleUI::redOutlineColor});
}

void AnnounceCount(int number) {
    // The figures grow as the count falls: 3 is drawn at size 90, 2 at 100 and 1 at 110.
    GameScreens::stageTitleUI->Announce(std::to_string(number), {.fontSize = 120 - 10 * number, .numberMode = true});
    Sounds::PlayAudio("Woosh");
}

}  // namespace

// Called on each frame once the boss is gone. The first call decides whether there is a duel;
// later calls watch for its end. The exit opens on the first false.
bool BossRoomEventHandler::HandlePvP() {
    if (RunCounters::IsBossRush() || !Roster::coopOn) return false;
    const std::vector<Player*> living = LivingPlayers();
    if (!pvpAttempted) {
        // Returns before pvpAttempted is set, so the exit routine has no fighting mode to switch
        // off.
        if (Inventory::EitherPlayerHasItem("BuffWithFriendship")) return false;
        pvpAttempted = true;
        // The two flags part later: pvpActive drops when the duel is decided, while pvpStarted
        // stays true to tell the exit routine that EndDuel is due.
        pvpStarted = pvpActive = living.size() > 1;
        // Must be read before PlaceDuellist changes the health; EndDuel gives these values back.
        for (Player* player : living)
            playerOriginalHealthAmounts.at(player->playerID) = player->health->CurrentHealthValue();
        if (!pvpStarted) RunData::SetPvpWinner(-1);
        if (pvpStarted) StartRoutine(StartPvP());
    } else if (pvpActive && living.size() <= 1) {
        pvpActive = false;
        TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
        // If both fall in the same frame the duel still ends, but no winner is set here.
        if (!living.empty()) RunData::SetPvpWinner(living.front()->playerID);
    }
    return pvpActive;
}

Routine BossRoomEventHandler::StartPvP() {
    const Ref<CameraController> camera = CameraController::Instance();
    AnnounceDuel("bossRoom-pvpWait");
    while (TimeScaleController::delayInProgress) co_await NextFrame();
    co_await Seconds(3);
    GameUI::BroadcastNoticeMessage(" ", 1);
    AnnounceDuel("bossRoom-pvpReady");
    // Tracking would pull the camera off the midpoint between the two corners, so it stays off
    // until the fight begins.
    camera->disablePlayerTracking = true;
    camera->SetPosition(Lerp(playerPvpStartLoc[0], playerPvpStartLoc[1], 0.5f) + Vec2::Up);
    for (size_t corner = 0; Player * player : Roster::LivePlayers()) PlaceDuellist(*player, corner++);
    Roster::PauseAllPlayers();
    co_await Seconds(3);
    co_await CountDown();

    // Harm becomes possible only after the countdown. The players are released before the fighting
    // mode goes on at the bell.
    for (Player* player : Roster::LivePlayers()) player->health->invulnerable = false;
    Roster::PauseAllPlayers(false);
    camera->disablePlayerTracking = false;
    Sounds::PlayAudio("MetalBell");
    Roster::TogglePvpMode(true);
}

// Puts both players on equal terms: overdrive emptied, cooldowns reset, and no ghost if they die
// until EndDuel allows it again. The first corner faces right and the second left, so the scene
// should place the first on the left. A third player would make at() throw.
void BossRoomEventHandler::PlaceDuellist(Player& player, size_t corner) const {
    player.health->invulnerable = true;
    player.health->RestoreHealth(1, false, true, true, false);
    player.spawnGhostOnDeath = false;
    player.SetOverdriveProgress(0);
    player.ToggleOverdriveEffects(false);
    player.ResetPlayerCooldowns();
    player.facingDirection = corner == 0 ? FacingDirection::Right : FacingDirection::Left;
    player.SetPosition(playerPvpStartLoc.at(corner));
    Player::SpawnAllyPortal(player.Position());
}

Routine BossRoomEventHandler::CountDown() const {
    AnnounceCount(3);
    co_await Seconds(1);
    AnnounceCount(2);
    // The pose falls inside the second between 2 and 1: 0.4 and 0.6 add up to the same beat as the
    // other counts.
    co_await Seconds(0.4f);
    PoseAll("ForehandRight");
    co_await Seconds(0.6f);
    AnnounceCount(1);
    PoseAll("BackhandRight");
    co_await Seconds(1);
    SoundManager::PlayBGM(bossMusic);
    GameScreens::stageTitleUI->AnnounceFight();
    ShakeCamera(0.75f);
    co_await Seconds(0.25f);
    while (GameScreens::stageTitleUI->AnimIsPlaying(0.8f)) co_await NextFrame();
}

Routine BossRoomEventHandler::EndDuel() {
    GameScreens::stageTitleUI->AnnounceVictory();
    co_await Seconds(1.5f);
    // A guest waits until the host has revived the loser.
    const auto someoneIsDown = [] {
        // Tested by health rather than IsDead, since what the guest waits for is the host's
        // revived health value to arrive.
        const std::vector<Player*> players = Roster::LivePlayers();
        return std::any_of(players.begin(), players.end(),
                           [](Player* player) { return player->health->CurrentHealthValue() <= 0; });
    };
    while (BattleServerManager::IsClient() && someoneIsDown()) co_await Seconds(0.5f);
    for (Player* player : Roster::LivePlayers()) {
        // Revival comes first, so that the saved value is what remains: a player who entered the
        // duel with 35 health leaves with 35, won or lost.
        if (player->IsDead()) player->ResetPlayer(false);
        player->health->SetCurrentHealthValue(playerOriginalHealthAmounts.at(player->playerID));
        player->spawnGhostOnDeath = true;
    }
}
