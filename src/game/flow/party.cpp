#include "game/flow/party.h"

#include "core/combat/health.h"
#include "core/motion/fall.h"
#include "core/util/collections.h"
#include "engine/engine.h"
#include "game/game_controller.h"
#include "input/input_controller.h"
#include "player/player.h"

Player& Party::Join(InputDevice* ownDevice) {
    InputController::Device device;
    if (ownDevice) {
        device = InputController::Device::Make();
        device->HoldOwnDevice(*ownDevice);
        // Not by ClaimInputDevice, whose test of the claimed views would move the first player onto this pad.
        AddUnique(InputController::claimedInputDevices, device);
    }
    const Ref<Player> player = Player::Spawn(device);
    player->AssignPlayerID();
    Player::UpdateActivePlayers();
    (player->playerID == 0 ? GameController::p1Joined : GameController::p2Joined) = true;
    GameController::coopOn = GameController::activePlayers.size() > 1;
    return *player;
}

void Party::Hide() {
    for (Player* player : GameController::LivePlayers()) player->Hide();
}

void Party::Release() {
    for (Player* player : GameController::LivePlayers()) player->Show();
    GameController::PauseAllPlayers(false);
}

void Party::MoveTo(Vec2 position) {
    for (Player* player : GameController::LivePlayers()) player->SetPosition(position);
}

void Party::SetHurtBoxesActive(bool active) {
    for (Player* player : GameController::LivePlayers()) {
        if (player->hurtBoxObj) player->hurtBoxObj->SetActive(active);
    }
}

void Party::SetHoldsAtExit(bool holds) {
    const BoolVarStatMod mod("LevelLoad", true, 0);
    for (Player* player : GameController::LivePlayers()) player->fall->ignoreFall.Modify(mod, holds);
}

void Party::CarryOver(bool resetOrigins, bool moveToCentre) {
    GameController::previousPlayers = GameController::activePlayers;
    constexpr float coopReviveShare = 0.15f;
    for (Player* player : GameController::LivePlayers()) {
        player->RegisterPlayer();
        if (resetOrigins) player->myOrigin = Vec2::Zero;
        player->lastCheckpoint = Vec2::Zero;
        const bool isDead = player->health->CurrentHealthValue() <= 0;
        const bool revives = isDead && GameController::coopOn;
        player->ResetPlayer(true, isDead && !revives, revives, true, revives ? coopReviveShare : 0);
        player->Hide();
        if (moveToCentre) player->SetPosition(Vec2::Zero);
    }
}

void Party::Destroy() {
    for (Player* player : GameController::LivePlayers()) player->Object().DestroyNow();
    GameController::activePlayers.clear();
}
