/*
 * Carries a boss level from the sealing of its entrance to the opening of its exit, as a chain of
 * routines joined by flags. A touch of the trigger, or the host's word on a guest, reaches
 * NetBossTrigger, which starts BossIntro. Update leaves the boss alone until that routine sets
 * bossSpawned. Once the boss has fallen it starts BossOutro, and only when that has set
 * bossDespawned does it ask HandlePvP about a duel and start ActivateExitPortal.
 */
#include "rooms/boss/boss_room.h"

#include <algorithm>
#include <vector>

#include "bosses/boss.h"
#include "bosses/boss_states.h"
#include "core/assets/asset_lookup.h"
#include "core/combat/health.h"
#include "core/status/dot_manager.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/run_counters.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/portals/exit_portal.h"
#include "ui/developer/debug_menu.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/stage_title.h"

NET_SENDS(TransportObject, OnBossRoomEventTrigger, (int playerID));
NET_SENDS(TransportObject, SetBossPerfect, ());

REGISTER_COMPONENT(BossRoomEventHandler);

void BossRoomEventHandler::Bind(Fields& f) {
    f("bossID", bossID)("bossMusic", bossMusic)("triggerSFX", triggerSFX)("useTriggerWall", useTriggerWall)(
        "bossSpawnDelay", bossSpawnDelay);
    f("cameraLockPosition", cameraLockPosition)("bossCameraOffset", bossCameraOffset)("overrideCameraLocks",
                                                                                      overrideCameraLocks);
    f("overrideVertLockValue", overrideVertLockValue)("overrideHoriLockValue", overrideHoriLockValue);
    f("bossIntroDialogID", bossIntroDialogID)("bossVictoryDialogID", bossVictoryDialogID)("playerPvpStartLoc",
                                                                                          playerPvpStartLoc);
}

void BossRoomEventHandler::Start() {
    // Ties this arena to the host's word: FollowTheHostsSeal takes up only a word that carries
    // this same number.
    startedIn = TransportObject::ScenesAnnounced();
    triggerCollider = Get<Collider>();
    triggerWall = Find("TriggerWall");
    triggerWall->SetActive(false);
    exitPosition = Find("ExitPosition")->Position();
    bossSpawnPosition = Find("BossSpawnPosition")->Position();
    playBossDialog = !RunCounters::IsBossRush() && RunCounters::loopCount < 1;
    AssetLookup::LoadBGM(bossMusic);
}

void BossRoomEventHandler::OnTriggerEnter(Collider& other) {
    // A guest's own touch does nothing, so that the host alone decides when the arena seals and
    // for whom.
    const Ref<Player> player = Player::CheckForPlayer(other);
    if (!player || BattleServerManager::IsClient()) return;
    if (const Ref<TransportObject> self = BattleServerManager::Self())
        return Net::OnBossRoomEventTrigger(self, player->playerID);
    NetBossTrigger(player->playerID);
}

void BossRoomEventHandler::NetBossTrigger(int playerID) {
    // The trigger's enabled state is the latch that makes this happen once; Triggered and OpensTo
    // read it too. An id with no active player is refused before anything changes, so the arena
    // can still be sealed later.
    if (!Roster::ActivePlayer(playerID) || !triggerCollider || !triggerCollider->Enabled()) return;
    triggerCollider->SetEnabled(false);
    if (!triggerSFX.empty()) Sounds::PlayAudio(triggerSFX);
    triggerWall->SetActive(useTriggerWall);
    for (Player* player : Roster::LivePlayers()) {
        // If player 0 walks in, a living player 1 is brought along, so that nobody is shut outside
        // the wall. The plain teleport is tried only when the first one refuses. The dead are not
        // moved, but their checkpoint and health are still noted.
        const bool leftBehind = player->playerID != playerID && !player->IsDead();
        if (leftBehind && !player->TeleportToPartner(playerID, true, true)) player->TeleportToPartner(playerID);
        player->lastCheckpoint = bossSpawnPosition + Vec2::Down;
        playerStartHealthValues.at(player->playerID) = player->health->CurrentHealthValue();
    }
    // These can only turn the dialogue off, never back on after Start has ruled it out. They must
    // come before BossIntro starts, which picks its path by this flag.
    playBossDialog &= !DebugMenu::godModeOn;
    playBossDialog &= !BattleServerManager::IsNetworked();
    StartRoutine(BossIntro());
}

void BossRoomEventHandler::FollowTheHostsSeal() {
    std::vector<std::pair<int, int>>& words = TransportObject::arenasSealed;
    const auto ofThisArena = [&](const std::pair<int, int>& word) { return word.first == startedIn; };
    const auto word = std::ranges::find_if(words, ofThisArena);
    if (word == words.end() || !triggerCollider) return;
    const int playerID = word->second;
    // The id is copied first, because erasing invalidates the iterator. Every word for this arena
    // goes, duplicates too, while others stay: with startedIn 3, the list {2,0}, {3,1} keeps {2,0}
    // and seals for player 1.
    std::erase_if(words, ofThisArena);
    NetBossTrigger(playerID);
}

bool BossRoomEventHandler::Triggered() const { return triggerCollider && !triggerCollider->Enabled(); }

bool BossRoomEventHandler::OpensTo(const Player& player, float reach) const {
    return triggerCollider && triggerCollider->Enabled() &&
           Distance(triggerCollider->NearestPoint(player.Position()), player.Position()) <= reach;
}

Routine BossRoomEventHandler::BossIntro() {
    const Ref<CameraController> camera = CameraController::Instance();
    // Worked out before the camera goes to the boss, since that move changes its position and sets
    // both locks. The axes cross over: a camera that moves only horizontally has its vertical axis
    // locked, so vertLockStatus comes from the horizontal setting.
    CameraController::Move back{
        .targetLoc = cameraLockPosition == Vec2::Zero ? camera->Position() : cameraLockPosition,
        .duration = 2,
        .setLocks = true,
        .vertLockStatus = overrideCameraLocks ? !overrideHoriLockValue : camera->HoriMoveOnly(),
        .horiLockStatus = overrideCameraLocks ? !overrideVertLockValue : camera->VertMoveOnly()};
    if (playBossDialog) {
        Roster::PauseAllPlayers();
        camera->OverrideAndMoveCameraToLocation({.targetLoc = bossSpawnPosition + bossCameraOffset,
                                                 .duration = 2,
                                                 .setLocks = true,
                                                 .vertLockStatus = true,
                                                 .horiLockStatus = true});
        co_await Seconds(1);
        SpawnBoss();
        co_await Seconds(bossSpawnDelay);
        co_await ShowDialog(bossIntroDialogID, false);
        boss->ExitIntro();
        co_await Seconds(0.5f);
        camera->OverrideAndMoveCameraToLocation(back);
        // The players stay paused until the camera has finished its way back.
        co_await Seconds(1);
        while (camera->overrideCameraUpdate) co_await NextFrame();
        Roster::PauseAllPlayers(false);
    } else {
        SpawnBoss();
        co_await Seconds(1);
        boss->ExitIntro();
        back.duration = 0.25f;
        back.followPlayer = !back.vertLockStatus && !back.horiLockStatus;
        camera->OverrideAndMoveCameraToLocation(back);
        co_await Seconds(0.5f);
    }
    co_await NextFrame();
    boss->fsm->ChangeState(boss->bossReadyState->name);
    ProtectBoss(false);
    // Set last, when the boss is in its ready state and can be hurt, because from here on Update
    // judges the fight by the boss's state.
    bossSpawned = true;
    SoundManager::PlayBGM(bossMusic);
}

void BossRoomEventHandler::SpawnBoss() {
    boss = Instantiate<Boss>("Bosses/" + bossID, {.position = bossSpawnPosition});
    ProtectBoss(true);
    CountBossIn();
}

// Apart from SpawnBoss, so that a room whose boss is already in the scene can count it as well. A
// boss whose death is not counted must not raise the total.
void BossRoomEventHandler::CountBossIn() const {
    if (boss && boss->countDeathInStats) ++Level::totalEnemyCount;
}

void BossRoomEventHandler::ProtectBoss(bool protect) const {
    if (!boss) return;
    boss->SetInvulnerable(protect);
    boss->health->showDamageNumbers = !protect;
}

// The id is taken by value because the routine outlives the call that started it. The dialogue is
// asked for again on each frame until the manager accepts it.
Routine BossRoomEventHandler::ShowDialog(std::string dialogID, bool unpauseAfter, float initialDelay) {
    while (!DialogManager::HandleDialog(dialogID, true, unpauseAfter, initialDelay)) co_await NextFrame();
}

void BossRoomEventHandler::Update() {
    FollowTheHostsSeal();
    // A boss that is gone counts as fallen, just like one in "Dead". After bossDefeated its state
    // no longer matters, as the outro moves it out of "Dead".
    if (!bossSpawned || exitSpawned || (boss && !boss->IsInState("Dead") && !bossDefeated)) return;
    // If the last player falls together with the boss, neither branch runs and the room waits. The
    // flag is set before the routine starts, so the next frame cannot start a second outro.
    if (!bossDefeated && AnyPlayerStanding()) {
        bossDefeated = true;
        for (Player* player : Roster::LivePlayers()) player->dotManager->RemoveAll(true);
        StartRoutine(BossOutro());
    } else if (bossDespawned && !HandlePvP()) {
        exitSpawned = true;
        StartRoutine(ActivateExitPortal());
    }
}

bool BossRoomEventHandler::AnyPlayerStanding() {
    for (Player* player : Roster::LivePlayers()) {
        // Health can be at zero while the player is not yet marked dead, so both are tested. A
        // fallen player who carries a resurrection item still counts as standing.
        if (!player->IsDead() && player->health->CurrentHealthValue() > 0) return true;
        if (player->inventory && player->inventory->GetResurrectItem()) return true;
    }
    return false;
}

Routine BossRoomEventHandler::BossOutro() {
    ProtectBoss(true);
    // Judged before the victory scene and any duel, which would change the players' health.
    CheckForPerfectFight();
    GameScreens::stageTitleUI->AnnounceVictory();
    co_await Seconds(1);
    SoundManager::PlayBGM("");
    if (playBossDialog) co_await ShowDialog(bossVictoryDialogID, true);
    if (boss) boss->fsm->ChangeState("Outro");
    while (boss) co_await NextFrame();
    // Waits for the boss object itself to be gone, then lets Update go on to the duel or the exit.
    bossDespawned = true;
}

// On two devices the host judges it, from the health that it decides, and tells the guest, whose copies of the
// players' health come a moment late.
void BossRoomEventHandler::CheckForPerfectFight() {
    if (BattleServerManager::IsClient()) return;
    const std::vector<Player*> players = Roster::LivePlayers();
    const auto unscathed = [this](Player* player) {
        // Only the end is compared with the start: a player who began at 80, fell to 50 and healed
        // to 80 passes.
        return player->health->CurrentHealthValue() >= playerStartHealthValues.at(player->playerID);
    };
    // The test for an empty list is needed because all_of is true for no players.
    if (players.empty() || !std::all_of(players.begin(), players.end(), unscathed)) return;
    AchievementManager::UnlockAchievement(Achievement::PerfectBoss);
    bossPerfectEventHandlers();
    if (const Ref<TransportObject> self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::SetBossPerfect(self);
}

NET_REMOTE_CALL(TransportObject, SetBossPerfect, (), NetOfFloor) {
    // The host has already unlocked the achievement and raised the event for itself.
    if (!BattleServerManager::IsClient()) return;
    AchievementManager::UnlockAchievement(Achievement::PerfectBoss);
    BossRoomEventHandler::bossPerfectEventHandlers();
}

Routine BossRoomEventHandler::ActivateExitPortal() {
    // Both the drawing of the circle and the wait use this time, so the portal appears as the
    // circle is completed.
    constexpr float drawTime = 1.5f;
    SoundManager::PlayBGM("");
    TreasureChest::Spawn(RunCounters::IsBossRush() ? bossRushTreasureChestID : bossTreasureChestID, bossSpawnPosition);
    Sounds::PlayAudio("StageVictory");
    // Health is put back and the loser revived before the fighting mode is switched off.
    if (pvpStarted) co_await EndDuel();
    if (pvpAttempted) Roster::TogglePvpMode(false);

    CastingCirclePool::Spawn(
        "Draw", exitPosition,
        {.disableWithParent = false, .useCastTime = true, .castTime = drawTime, .drawTime = drawTime});
    co_await Seconds(drawTime);
    Instantiate(ExitPortal::Template(), {.position = exitPosition});
    PlayAnimEffect("TeleportEffect", exitPosition, {.normalizedTime = 0.125f, .givenScale = 1.5f});
}
