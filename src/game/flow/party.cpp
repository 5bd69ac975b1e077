/*
 * Handles the players as a group: joining, placing, hiding, moving, carrying over to another scene
 * and destroying them. Most operations walk the roster's live players, while joining and
 * destroying also keep the roster's own state in step. Destroy notes which device each player had
 * to itself, and PadLeftBy can still return it once the players are gone.
 */
#include "game/flow/party.h"

#include <array>

#include "core/combat/health.h"
#include "core/motion/fall.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"  // IWYU pragma: keep (a Ref is made from the device)
#include "engine/scene/scene_object.h"
#include "fx/sprites/animated_effects.h"
#include "game/roster.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "player/own_draws.h"
#include "player/player.h"

namespace {

// By player number, what each read alone until the last Destroy.
std::array<Ref<InputDevice>, 2> padsLeft;

}  // namespace

Player& Party::Join(InputDevice* ownDevice) {
    const InputController::Device device = ownDevice ? InputController::ClaimOwnDevice(*ownDevice) : nullptr;
    const Ref<Player> player = Player::Spawn(device);
    // The number must be assigned before the joined flag is picked by it, and the active players
    // refreshed before they are counted for co-op.
    player->AssignPlayerID();
    Player::UpdateActivePlayers();
    (player->playerID == 0 ? Roster::p1Joined : Roster::p2Joined) = true;
    Roster::coopOn = Roster::activePlayers.size() > 1;
    return *player;
}

void Party::PlaceBeside(Player& joiner, const Player& partner) {
    // Hemmed in on every side: the partner's own spot is still floor.
    const Vec2 spot = SpotBeside(partner.Position()).value_or(partner.Position());
    joiner.SetPosition(spot);
    // The origin and checkpoint move too, so that neither still points to where the joiner was
    // spawned.
    joiner.myOrigin = joiner.lastCheckpoint = spot;
    PlayAnimEffect("TeleportEffect", spot);
}

void Party::Hide() {
    for (Player* player : Roster::LivePlayers()) player->Hide();
}

void Party::Release() {
    for (Player* player : Roster::LivePlayers()) player->Show();
    Roster::PauseAllPlayers(false);
}

void Party::MoveTo(Vec2 position) {
    for (Player* player : Roster::LivePlayers()) player->SetPosition(position);
}

void Party::SetHurtBoxesActive(bool active) {
    for (Player* player : Roster::LivePlayers()) {
        if (player->hurtBoxObj) player->hurtBoxObj->SetActive(active);
    }
}

void Party::SetHoldsAtExit(bool holds) {
    const BoolVarStatMod mod("LevelLoad", true, 0);
    for (Player* player : Roster::LivePlayers()) player->fall->ignoreFall.Modify(mod, holds);
}

void Party::CarryOver(bool resetOrigins, bool moveToCentre) {
    Roster::previousPlayers = Roster::activePlayers;
    constexpr float coopReviveShare = 0.15f;
    for (Player* player : Roster::LivePlayers()) {
        player->RegisterPlayer();
        if (resetOrigins) player->myOrigin = Vec2::Zero;
        player->lastCheckpoint = Vec2::Zero;
        // Read before ResetPlayer, which may change the health. The two flags derived from it are
        // never both true: a dead player revives in co-op, with a share of 0.15, and takes the
        // other flag when alone. A living one passes false for both and a share of 0.
        const bool isDead = player->health->CurrentHealthValue() <= 0;
        const bool revives = isDead && Roster::coopOn;
        player->ResetPlayer(true, isDead && !revives, revives, true, revives ? coopReviveShare : 0);
        player->Hide();
        if (moveToCentre) player->SetPosition(Vec2::Zero);
    }
}

void Party::Destroy() {
    // Cleared first, so that a player without a device of its own leaves null, not an entry from
    // an earlier call.
    padsLeft = {};
    for (Player* player : Roster::LivePlayers()) {
        const bool hasOwn = player->inputDevice && player->inputDevice->HasOwnDevice();
        if (hasOwn && player->playerID >= 0 && player->playerID < std::ssize(padsLeft))
            padsLeft[static_cast<size_t>(player->playerID)] = player->inputDevice->LastDevice();
        // The device has to be noted before this, while the player still exists.
        player->Object().DestroyNow();
    }
    Roster::activePlayers.clear();
}

InputDevice* Party::PadLeftBy(int playerID) {
    // Gives null for a number other than 0 or 1, as well as for a player that left no device.
    return playerID >= 0 && playerID < std::ssize(padsLeft) ? padsLeft[static_cast<size_t>(playerID)].Get() : nullptr;
}
