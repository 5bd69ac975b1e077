/*
 * Sets up the home room between runs and, in the tutorial's variant, plays a wake-up first.
 * PlayerRoom::Start closes the exit, pays the one-time gift and picks the furniture; its Update
 * opens the exit when the players have joined. PlayerRoomTutorial adds to Bind and Update and
 * calls the base versions, so the same exit rule holds there while WakeUp runs beside it.
 */
#include "rooms/home/player_room.h"

#include "allies/npc/npc.h"
#include "core/animation/animation_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/game_controller.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "level/layout/layout_generator.h"
#include "net/battle_server_manager.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "relics/wallet.h"
#include "services/start/loading_screen.h"
#include "ui/dialog/dialog_manager.h"

REGISTER_COMPONENT(PlayerRoom);
REGISTER_COMPONENT(PlayerRoomTutorial);

void PlayerRoom::Bind(Fields& f) {
    f("defaultPainting", defaultPainting)("defaultChair", defaultChair)("superBossChair", superBossChair);
    f("superBossPainting", superBossPainting);
}

void PlayerRoom::Start() {
    exitPortal = Find("Interactables/ExitRoom/ExitPortal");
    if (exitPortal) exitPortal->SetActive(false);
    // Started on the controller, so the loading belongs to that object and not to this room.
    if (const Ref<GameController> controller = GameController::Instance())
        controller->StartRoutine(LayoutGenerator::LoadRoomData());
    // Pays once: the flag raised inside closes this branch for later visits. Without a wallet or
    // in networked play the flag stays down, so a later visit can still pay.
    if (!GameDataManager::gameData.tutorialCleared && Player::platWallet && !BattleServerManager::IsNetworked()) {
        GameDataManager::gameData.tutorialCleared = true;
        Player::platWallet->Deposit(oneTimePlatinumGift);
        // Saved after both the flag and the deposit have been made.
        GameDataManager::Save(true, false);
    }
    if (Outfit::OutfitIsAvailable(Outfit::normalID)) {
        for (const Ref<SceneObject>& plain : {defaultPainting, defaultChair}) {
            if (plain) plain->SetActive(false);
        }
        for (const Ref<SceneObject>& grand : {superBossChair, superBossPainting}) {
            if (grand) grand->SetActive(true);
        }
    }
}

void PlayerRoom::Update() {
    // Once open, the exit stays open, even if a player leaves later.
    if (exitActive) return;
    if (!Roster::coopOn || (Roster::p1Joined && Roster::p2Joined)) {
        exitActive = true;
        if (exitPortal) exitPortal->SetActive(true);
    }
}

void PlayerRoomTutorial::Bind(Fields& f) {
    PlayerRoom::Bind(f);
    f("landingNpc", landingNpc)("mirrorNpc", mirrorAnim);
}

void PlayerRoomTutorial::Update() {
    // WakeUp calls front() on the live players, so the list must not be empty when it starts.
    if (!eventStarted && !LoadingScreen::loading && !Roster::LivePlayers().empty()) {
        eventStarted = true;
        AchievementManager::UnlockAchievement(Achievement::CompleteTutorial);
        StartRoutine(WakeUp());
    }
    PlayerRoom::Update();
}

Routine PlayerRoomTutorial::WakeUp() {
    // Held as a Ref because the routine waits many frames between uses, and tested again before
    // each talk.
    Ref<Player> first = Roster::LivePlayers().front();
    Roster::PauseAllPlayers(true);
    for (Player* player : Roster::LivePlayers()) {
        if (player->anim) player->anim->Play("DeadDown", 1);
    }
    if (mirrorAnim) mirrorAnim->Play("Spawn", 0);
    co_await Seconds(1);
    if (landingNpc && first) landingNpc->ForcePlayerActivation(first.Get());
    if (mirrorAnim) mirrorAnim->Play("Speak", 0);
    // Lets the talk begin before dialogInProgress is first tested.
    co_await NextFrame();
    while (DialogManager::dialogInProgress) co_await NextFrame();
    // The last player with an animator stands for the others. If none has one, the wait is
    // skipped.
    Ref<Animator> lastAnim;
    for (Player* player : Roster::LivePlayers()) {
        if (!player->anim) continue;
        player->anim->Play("GetUp", 0);
        lastAnim = player->anim;
    }
    while (lastAnim && !AnimPlayed(lastAnim)) co_await NextFrame();
    co_await Seconds(0.33f);
    if (landingNpc && first) {
        // The first talk used the id the guide came with; this one has to be named before the
        // activation.
        landingNpc->myDialogID = "PlayerRoomTutorial-Intro1";
        landingNpc->SetEnabled(true);
        landingNpc->ForcePlayerActivation(first.Get());
    }
    co_await NextFrame();
    while (DialogManager::dialogInProgress) co_await NextFrame();
    if (mirrorAnim) mirrorAnim->Play("Hide", 0);
    Roster::PauseAllPlayers(false);
}
