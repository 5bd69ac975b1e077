/*
 * Brings the relic's player back with the share of health in resHealthValue, moves them to the
 * first other living player if there is one, and last of all uses up the relic. The steps are
 * virtual and share otherPlayer, so FindOtherPlayer has to run before TeleportToOtherPlayer.
 */
#include "relics/bases/resurrect_item.h"

#include "core/entity/entity.h"
#include "core/util/shared.h"
#include "game/roster.h"
#include "player/player.h"
#include "relics/inventory.h"

void ResurrectItem::ResurrectPlayer() {
    if (SetParentAsPlayer()) {
        parentPlayer->ResetPlayer(false, false, true, true, resHealthValue);
        FindOtherPlayer();
        TeleportToOtherPlayer();
    }
    HandleReset();
}

void ResurrectItem::FindOtherPlayer() {
    const std::vector<Player*> players = Roster::LivePlayers();
    const auto found =
        std::ranges::find_if(players, [&](Player* player) { return parentPlayer != player && !player->IsDead(); });
    otherPlayer = found == players.end() ? nullptr : *found;
}

void ResurrectItem::TeleportToOtherPlayer() {
    if (!otherPlayer) return;
    // The plain move is the fallback for when TeleportToArea reports failure.
    if (!parentPlayer->TeleportToArea(otherPlayer->Position(), false))
        parentPlayer->SetPosition(otherPlayer->Position());
    Player::SpawnAllyPortal(parentPlayer->Position());
}

void ResurrectItem::HandleReset() {
    if (parentEntity) parentEntity->inventory->RemoveItem(ID, true, true);
}
