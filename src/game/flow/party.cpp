#include "game/flow/party.h"

#include "engine/engine.h"
#include "game/game_controller.h"

void Party::Hide() {
    NotBuiltYet("Player");  // for (Player* player : GameController::LivePlayers()) player->Hide();
}

void Party::MoveTo([[maybe_unused]] Vec2 position) {
    NotBuiltYet("Player");  // for (Player* player : GameController::LivePlayers()) player->SetPosition(position);
}

void Party::SetHurtBoxesActive([[maybe_unused]] bool active) {
    NotBuiltYet("Player");
    // for (Player* player : GameController::LivePlayers()) {
    //     if (player->hurtBoxObj) player->hurtBoxObj->SetActive(active);
    // }
}

void Party::SetHoldsAtExit([[maybe_unused]] bool holds) {
    NotBuiltYet("Player");
    // const BoolVarStatMod mod("LevelLoad", true, 0);
    // for (Player* player : GameController::LivePlayers()) player->fall->ignoreFall.Modify(mod, holds);
}

void Party::CarryOver([[maybe_unused]] bool resetOrigins, [[maybe_unused]] bool moveToCentre) {
    GameController::previousPlayers = GameController::activePlayers;
    NotBuiltYet("Player");
    // constexpr float coopReviveShare = 0.15f;
    // for (Player* player : GameController::LivePlayers()) {
    //     player->RegisterPlayer();
    //     if (resetOrigins) player->myOrigin = Vec2::Zero;
    //     player->lastCheckpoint = Vec2::Zero;
    //     const bool isDead = player->health->CurrentHealthValue() <= 0;
    //     const bool revives = isDead && GameController::coopOn;
    //     player->ResetPlayer(true, isDead && !revives, revives, true, revives ? coopReviveShare : 0);
    //     player->Hide();
    //     if (moveToCentre) player->SetPosition(Vec2::Zero);
    //     player->overheadPrompt->HidePrompt();
    // }
}

void Party::Destroy() {
    NotBuiltYet("Player");  // for (Player* player : GameController::LivePlayers()) player->Object().DestroyNow();
    GameController::activePlayers.clear();
}
