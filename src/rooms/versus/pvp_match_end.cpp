// The end of a versus match: the winners' tokens, the question whether to play again, and the resetting of the stage
// between rounds and matches.

#include "core/combat/health.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/flow/party.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/sound/sound_manager.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"
#include "rooms/versus/pvp_controller.h"
#include "services/widgets/input_mode.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/play_interface.h"

class InputDevice;

void PvpController::AddWinToken(const Player& winner) {
    const Ref<SceneObject> area = winner.playerID == 0 ? p1WinCountArea : p2WinCountArea;
    if (!area || !winCountToken || winner.playerID < 0 || winner.playerID >= std::ssize(playerWinCounts)) return;
    const Ref<SceneObject> token = Instantiate(winCountToken, {.parent = area.Get()});
    const auto [from, to] = TokenAnchors(winner.playerID, playerWinCounts.at(winner.playerID));
    Layout& layout = Layout::Of(*token);
    layout.SetAnchor({.min = {from, 0}, .max = {to, 1}});
    layout.SetOffsets(Vec2::Zero, Vec2::Zero);
    const Color cape = winner.capeColor;
    if (const Ref<Image> capeImage = token->Find<Image>("CapeColor")) capeImage->color = cape * 1.4f;
    if (const Ref<Image> circle = token->Find<Image>("Circle")) {
        Color ring = cape * 0.4f;
        ring.a = 1;
        circle->color = ring;
    }
    if (const Ref<Animator> anim = token->Get<Animator>()) anim->Play("Spawn");
}

void PvpController::ShowButtonPrompts(const Player* winner) {
    if (!buttonPrompts) return;
    PlayerInput* device = winner ? winner->inputDevice.get() : nullptr;
    if (confirmImage) confirmImage->sprite = GameUI::GetInputSprite(device, "Confirm");
    if (cancelImage) cancelImage->sprite = GameUI::GetInputSprite(device, "Cancel");
    // The hints name a pad's or a keyboard's buttons; a finger has only the buttons below them.
    const bool onPad = DecideIsControllerOrTouchScreen::DecideIsController();
    for (const char* hint : {"Confirm", "Cancel"}) {
        if (const Ref<SceneObject> shown = buttonPrompts->Find(hint)) shown->SetActive(onPad);
    }
    constexpr Vec2 withHints{216, 62}, buttonsOnly{216, 40};
    Layout::Of(*buttonPrompts).SetSize(onPad ? withHints : buttonsOnly);
    buttonPrompts->SetActive(true);
    // The players stand still until it is answered, and the on-screen stick and buttons would lie under it.
    PlayInterface::Cover(*this, {.lowerHud = false, .cornerButtons = false, .pauseButton = false, .notices = false});
}

Routine PvpController::RestartPrompt(int winnerID) {
    const Player* winner = nullptr;
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (player && player->playerID == winnerID) winner = player.Get();
    }
    ShowButtonPrompts(winner);
    Roster::PauseAllPlayers(true);
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (player) player->health->invulnerable = true;
    }
    SetLocalOver(false);
    SetLocalCreated(false);
    pendingChoice = -1;

    int choice = -1;
    while (choice == -1) {
        co_await NextFrame();
        // In network play the first answer on either device comes back to both through the host's object.
        if (BattleServerManager::IsNetworked()) {
            if (const Ref<TransportObject> host = BattleServerManager::Server(); host && host->pvpSelectIndex != -1)
                choice = std::exchange(host->pvpSelectIndex, -1);
        } else {
            choice = std::exchange(pendingChoice, -1);
        }
        if (choice != -1) break;
        if (InputController::GetAnyDeviceButtonDown("Confirm")) {
            NetSendResult(0);
        } else if (InputController::GetAnyDeviceButtonUp("Cancel")) {
            NetSendResult(1);
        }
    }
    requestRestartConfirmation = false;

    SoundManager::PlayBGM("");
    matchInProgress = false;
    if (choice == 1) {
        StageReset(true);
        // The players join again where the arena's centre may hold a pit: as at any way out, none falls on the way.
        Party::SetHoldsAtExit(true);
        LoadLevel("PvP");
        co_return;
    }
    StageReset(true);
    SetLocalOver(true);
    co_await WaitForBothDevices();
    ResetPlayers();
    playersReady = matchOver = false;
    SetLocalCreated(true);
}

void PvpController::StageReset(bool full) {
    GameUI::BroadcastNoticeMessage(" ", 3);
    if (full) {
        playerWinCounts.fill(0);
        matchWinner = -1;
        for (const Ref<SceneObject>& area : {p1WinCountArea, p2WinCountArea}) {
            if (!area) continue;
            for (const Ref<SceneObject>& token : area->Children()) token->DestroyNow();
        }
        if (buttonPrompts) buttonPrompts->SetActive(false);
        PlayInterface::Uncover(*this);
        TimerService::Stop(std::exchange(skillSpawnStopwatchID, -1));
        LootManager::Reset();
    }
    if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) spawner->Reset();
    RemoveRoomBuffs();

    // Each round begins with the players as they came into the arena: in network play the host spawns them afresh
    // once both devices are ready for them. On one device they join again at once, each with the device it had.
    std::vector<InputDevice*> ownDevices;
    for (const Ref<Player>& player : Roster::activePlayers) {
        const bool hasOwn = player && player->inputDevice && player->inputDevice->HasOwnDevice();
        ownDevices.push_back(hasOwn ? player->inputDevice->LastDevice() : nullptr);
    }
    const bool rejoinHere = !BattleServerManager::IsNetworked() && std::ssize(ownDevices) == numberOfPlayers;
    Party::Destroy();
    Roster::p1Joined = Roster::p2Joined = false;
    if (rejoinHere) {
        for (InputDevice* device : ownDevices) Party::Join(device).EnsureStarted();
        Roster::PauseAllPlayers(false);
    }

    if (!full) {
        ResetPlayers();
        playersReady = matchOver = false;
    }
}
