// The rounds of a versus match: waiting for both players, the opening, the drops and pit returns of a round, and its
// end.

#include "areaeffects/wards/ward.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/skills/stat_manager.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "player/states/return_states.h"
#include "relics/loot/loot_manager.h"
#include "rooms/versus/pvp_controller.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"

NET_SENDS(TransportObject, SetPvPRoundEnd, (int round, int winnerID));

// The host's word is stored and not acted on here. RoundIsOver picks it up once the guest has
// reached that round, so word that comes early simply waits. A winnerID of -1 stands for a draw,
// and 0 or 1 for the player with that ID. A device that is no client leaves before the checks and
// keeps nothing.
NET_REMOTE_CALL(TransportObject, SetPvPRoundEnd, (int round, int winnerID), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    if (round < 1) throw WireError("it is no round of a match");
    if (winnerID < -1 || winnerID > 1) throw WireError("it names no duellist");
    PvpController::hostsRoundEnd = PvpController::RoundResult{round, winnerID};
}

namespace {

constexpr int announceFontSize = 100;

// The font size and both colours are overwritten whatever the caller's style holds; its other
// fields pass through. With no title UI the text is dropped without an error, so the routines keep
// their timing.
void Announce(std::string text, AnnounceStyle style = {}) {
    style.fontSize = announceFontSize;
    style.textColor = style.lineColor = Color::White;
    if (GameScreens::stageTitleUI) GameScreens::stageTitleUI->Announce(std::move(text), style);
}

// Goes by the state's name, so a state whose name merely contains "Dead" counts too. A player
// without a state machine counts as alive.
bool IsDead(const Player& player) { return player.fsm && Contains(player.fsm->CurrentStateName(), "Dead"); }

// Builds a new list without the empty entries, so callers can use each player unchecked, and a
// change to the roster does not disturb their loops.
std::vector<Ref<Player>> ActivePlayers() {
    std::vector<Ref<Player>> players;
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (player) players.push_back(player);
    }
    return players;
}

}  // namespace

void PvpController::Update() {
    HandleMainLoop();
    HandleFalls();
}

// A missing player fails this as a dead one does. Before a round that holds the start back; during
// one it ends the round on the host.
bool PvpController::BothPlayersAlive() const {
    const std::vector<Ref<Player>> players = ActivePlayers();
    return std::ssize(players) == numberOfPlayers &&
           std::ranges::none_of(players, [](const Ref<Player>& player) { return IsDead(*player); });
}

void PvpController::HandleMainLoop() {
    // Runs each frame until the round can start. The invulnerability set here stays on through the
    // opening, and RoundOpening lifts it when the fight begins.
    if (!playersReady) {
        for (const Ref<Player>& player : ActivePlayers()) player->health->invulnerable = true;
        const bool allReady = std::ranges::all_of(playerReadyCheck, [](bool ready) { return ready; });
        // The ready marks matter for the first start alone. Once matchInProgress is set, a later
        // round needs just both players present and alive.
        if (!BothPlayersAlive() || (!allReady && !matchInProgress)) return;
        ResetPlayers();
        // Set before the routine starts, so that the next frame does not begin a second opening.
        playersReady = matchInProgress = true;
        ApplyRoomBuffs();
        StartRoutine(RoundOpening());
        return;
    }
    if (matchOver) return;
    if (RoundIsOver()) {
        // Marks the round as ended, whether or not it decides the match. It is set first because
        // the players stay dead for many frames, and each would otherwise start another RoundEnd.
        matchOver = true;
        StartRoutine(RoundEnd());
    } else if (!BattleServerManager::IsClient()) {
        HandleSkillDrops();
    }
}

// Each device sees the players fall as the host's blows come, but a guest may take in one frame two that the host
// dealt frames apart, or none where its copy was falling: the host judges the round, and the guest waits for its word.
bool PvpController::RoundIsOver() const {
    if (!BattleServerManager::IsClient()) return !BothPlayersAlive();
    // The number keeps old word from ending a new round. With two rounds played, the guest waits
    // for a result numbered 3, and the stored one for round 2 is ignored. RoundEnd raises
    // roundsPlayed, so one result cannot end two rounds.
    return hostsRoundEnd && hostsRoundEnd->round == roundsPlayed + 1;
}

// A player who falls into a pit comes back at one of the arena's returns, drawn once for each fall.
void PvpController::HandleFalls() {
    for (const Ref<Player>& player : ActivePlayers()) {
        // The ID serves as an index below, so a player without a slot in playerFallCheck is passed
        // over.
        if (player->playerID < 0 || player->playerID >= std::ssize(playerFallCheck)) continue;
        bool& marked = playerFallCheck.at(player->playerID);
        const bool falling = player->fsm && Contains(player->fsm->CurrentStateName(), "Fall");
        if (!falling) {
            // Leaving the fall clears the mark, so the next fall draws a new place. While the mark
            // stands, the place already drawn is kept.
            marked = false;
            continue;
        }
        if (marked || respawnLocations.empty()) continue;
        // The device that steers the player decides where it comes out; the other puts its copy where it is told.
        const Vec2 place = respawnLocations.at(OwnDraws().Range(0, static_cast<int>(respawnLocations.size())));
        player->lastCheckpoint = place;
        player->fall->preFallPos = place;
        marked = true;
    }
}

void PvpController::ResetPlayers() {
    for (const Ref<Player>& player : ActivePlayers()) ResetPlayer(*player);
}

// Player 0 starts at p1StartPos facing right; a player with another ID starts at p2StartPos facing
// left. The portal is spawned after the reset, so it uses the position the player has by then.
void PvpController::ResetPlayer(Player& player) const {
    const Vec2 start = player.playerID == 0 ? p1StartPos : p2StartPos;
    player.myOrigin = start;
    player.lastCheckpoint = start;
    player.spawnGhostOnDeath = false;
    player.ResetPlayer(true, true, true, true);
    player.facingDirection = player.playerID == 0 ? FacingDirection::Right : FacingDirection::Left;
    Player::SpawnAllyPortal(player.Position(), 1, true);
    for (const Ref<SceneObject>& summon : player.playerSummonsList) {
        // The list holds the player's own object too, which must be skipped here, or the reset
        // would send the player itself into "Dead". The last line of this method puts that entry
        // back after the clearing.
        if (!summon || summon == &player.Object()) continue;
        if (const Ref<Entity> entity = summon->Get<Entity>(); entity && entity->fsm && entity->fsm->HasState("Dead"))
            entity->fsm->ChangeState("Dead");
        if (const Ref<Ward> ward = summon->Get<Ward>()) ward->DestroyWard();
    }
    player.playerSummonsList.clear();
    player.playerSummonsList.push_back(player.Object());
}

void PvpController::ApplyRoomBuffs() {
    // This runs at the start of every round, so the previous buffs come off first; otherwise they
    // would add up from round to round.
    RemoveRoomBuffs();
    for (const Ref<Player>& player : ActivePlayers()) {
        // One kind of buff is given at most: air goes before earth, and earth before fire, if
        // several flags are set.
        if (applyAirRoomBuffs) {
            StatManager::ModifyAllStatData(airCDMod, player->skillCategory, "cooldown");
            // One entry for each change made. Two players of the same category change its
            // cooldowns twice and leave two entries, so the removal also runs twice.
            cooledCategories.push_back(player->skillCategory);
            player->movement->moveSpeedStat.Modify(airMoveMod, true);
        } else if (applyEarthRoomBuffs) {
            player->health->hitStunModifierStat.Modify(earthStunMod, true);
        } else if (applyFireRoomBuffs) {
            player->health->damageTakenStat.Modify(fireDmgMod, true);
        }
    }
    roomBuffsApplied = applyAirRoomBuffs || applyEarthRoomBuffs || applyFireRoomBuffs;
}

// The cooldowns live in the skill tables, which outlast the arena: they must not stay halved in the next run.
void PvpController::RemoveRoomBuffs() {
    // The flag is cleared as it is read, so a second call does nothing and no buff is taken off
    // twice.
    if (!std::exchange(roomBuffsApplied, false)) return;
    // Works from the recorded categories and not from the players, so the tables are put back even
    // if a player has left since.
    for (const std::string& category : std::exchange(cooledCategories, {}))
        StatManager::ModifyAllStatData(airCDMod, category, "cooldown", {}, false);
    for (const Ref<Player>& player : ActivePlayers()) {
        player->movement->moveSpeedStat.Modify(airMoveMod, false);
        player->health->hitStunModifierStat.Modify(earthStunMod, false);
        player->health->damageTakenStat.Modify(fireDmgMod, false);
    }
}

void PvpController::HandleSkillDrops() {
    if (!resetSkillStopwatch.IsRunning()) {
        resetSkillStopwatch.SetIsRunning(true);
        LootManager::ResetAvailableSkills();
    }
    if (!TimerService::Check(skillSpawnStopwatchID)) return;
    // The next timer begins before the checks below, so a turn with no skill or no place to drop
    // it is just skipped, and another follows. The wait varies by up to a second either way: a
    // skillSpawnTime of 10 would give 9 to 11.
    TimerService::Stop(skillSpawnStopwatchID);
    skillSpawnStopwatchID = TimerService::Begin(skillSpawnTime + Random::Of(Purpose::Versus).Range(-1.0f, 1.0f));
    droppedSkillID = LootManager::GetSkillID(false, false);
    if (droppedSkillID.empty() || skillSpawnLocations.empty()) return;
    skillSpawnLocIndex = NextSkillSpawnIndex(skillSpawnLocIndex, skillSpawnLocCount);
    const Vec2 place = skillSpawnLocations.at(skillSpawnLocIndex);
    LootManager::DropSkill(place, 1, droppedSkillID, 0, 0, true, DroppedEmpowered());
    Player::SpawnAllyPortal(place + Vec2(0, -0.5f), 0.5f, true);
}

Routine PvpController::RoundOpening() {
    SetLocalCreated(true);
    // An answer to the last question that came after it was decided, as where both duellists answered or one pressed
    // twice while the first went round, answers no later question: the next is asked only after a round.
    if (const Ref<TransportObject> host = BattleServerManager::Server()) host->pvpSelectIndex = -1;
    LootManager::Reset();
    GameUI::BroadcastNoticeMessage(" ", 3);
    // Drops a timer left from the round before. The new one already runs during the opening, whose
    // waits add up to 3.25 seconds, so the first drop comes that much sooner after the bell than
    // skillSpawnTime suggests.
    TimerService::Stop(skillSpawnStopwatchID);
    skillSpawnStopwatchID = TimerService::Begin(skillSpawnTime);
    Announce(TextManager::GetUIText("pvp-ready"));
    co_await Seconds(1);

    SoundManager::PlayBGM("Boss");
    // The key decides between the plain final-round text and the round's name followed by its
    // number.
    Announce(RoundAnnouncementKey(roundCounter, maxRoundCount) == "pvp-finalRound"
                 ? TextManager::GetUIText("pvp-finalRound")
                 : Format("{} {}", TextManager::GetUIText("pvp-round"), roundCounter));
    Sounds::PlayAudio("Woosh");
    co_await Seconds(2);

    Announce(TextManager::GetUIText("pvp-fight"));
    ShakeCamera(0.75f);
    co_await Seconds(0.25f);

    Sounds::PlayAudio("MetalBell");
    Roster::TogglePvpMode(true);
    for (const Ref<Player>& player : ActivePlayers()) player->health->invulnerable = false;
    SetLocalOver(false);
}

Routine PvpController::RoundEnd() {
    SetLocalCreated(false);
    const std::vector<Ref<Player>> players = ActivePlayers();
    // The host looks at who still stands, while a guest takes the winner from the host's result,
    // even if its own copies of the players show something else.
    const auto won = [](const Player& player) {
        if (!BattleServerManager::IsClient()) return !IsDead(player);
        return hostsRoundEnd && player.playerID == hostsRoundEnd->winnerID;
    };
    const auto standing = std::ranges::find_if(players, [&](const Ref<Player>& player) { return won(*player); });
    const Ref<Player> winner = standing == players.end() ? nullptr : *standing;
    const int winnerID = winner ? winner->playerID : -1;
    lastRoundWinner = winnerID;
    // Raised before the sending, so the first round goes out as 1, which is what a guest with no
    // rounds played waits for. Draws count here too, unlike in roundCounter.
    ++roundsPlayed;
    if (const Ref<TransportObject> self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::SetPvPRoundEnd(self, roundsPlayed, winnerID);
    const AnnounceStyle endStyle{.duration = 2.5f, .showUnderline = true, .animSpeed = 1, .startingFrame = 0.5f};
    // A draw gives no win and leaves roundCounter alone, so the round is played again under its
    // number. If round 2 is drawn, the next opening announces round 2 again, though roundsPlayed
    // has gone from 1 to 2.
    if (winner && winnerID >= 0 && winnerID < std::ssize(playerWinCounts)) {
        ++playerWinCounts.at(winnerID);
        ++roundCounter;
        Announce(TextManager::GetUIText("pvp-victory"), endStyle);
    } else {
        Announce(TextManager::GetUIText("pvp-double"), endStyle);
        // The freeze below holds a felled duellist reeling from the blow; where both fell, it holds both going down.
        for (const Ref<Player>& player : players) {
            if (!IsDead(*player)) continue;
            if (const Ref<Player::DeadState> dead = player->fsm->GetState<Player::DeadState>(Player::deadStateName))
                dead->Topple();
        }
    }
    TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    Sounds::PlayAudio("Explosion2");
    Sounds::PlayAudio("FloorVictory");
    co_await Seconds(0.5f);

    Roster::TogglePvpMode(false);
    co_await Seconds(1);
    co_await Seconds(1);

    Sounds::PlayAudio("SwordDraw");
    // Tested again because the player may have gone during the waits. The match is decided below
    // by winnerID, which does not depend on the object.
    if (winner) AddWinToken(*winner);
    co_await Seconds(2);

    // The match is decided. The prompt takes over from here, and the return skips the wait and the
    // stage reset that lead to another round.
    if (winnerID >= 0 && playerWinCounts.at(winnerID) >= WinsNeeded(maxRoundCount)) {
        roundCounter = 1;
        matchWinner = winnerID;
        Announce(Format("{} {}", TextManager::GetUIText(Format("playerName-{}", winnerID)),
                        TextManager::GetUIText("pvp-winner")),
                 {.duration = 3, .showUnderline = false});
        requestRestartConfirmation = true;
        co_await Seconds(2);
        StartRoutine(RestartPrompt(winnerID));
        co_return;
    }

    // This device must report itself over before it waits, since the wait ends when both devices
    // are. RoundOpening takes the mark back once the next fight begins.
    SetLocalOver(true);
    co_await WaitForBothDevices();
    StageReset(false);
    SetLocalCreated(true);
}

Routine PvpController::WaitForBothDevices() {
    // Lets at least one frame end before the first check, even if the other device was done long
    // ago.
    do {
        co_await EndOfFrame();
    } while (!BothDevicesOver());
}
