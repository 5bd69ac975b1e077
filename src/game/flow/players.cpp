// The controller's questions about the players, and its orders to them.

#include <algorithm>

#include "core/game_numbers.h"
#include "core/globals.h"
#include "core/skills/stat_manager.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "game/build_messages.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "game/player_count.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/udp/udp_message_layer.h"
#include "net/udp/udp_socket.h"
#include "player/ghost.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"

// Answers questions about the party from the shared list of active players, whose places may be
// empty, and gives that party its orders. The framing point, the count of the living and the test
// for a lost run are worked out anew from the list at each call. The rest deals with two devices:
// the sending functions hand this device's item, outfit or skills to the Net calls and send
// nothing when it has no transport object. A survival room's place comes the other way, through
// the older record layer, and moves the whole party.
NET_SENDS(TransportObject, SetChangeItem, (const std::string& itemID));
NET_SENDS(TransportObject, SetChangeSkill, (const std::string& json, int playerID));
NET_SENDS(TransportObject, SetChangeWardrobe, (const std::string& outfitID));

namespace {

bool IsDown(Player* player) { return player->IsInState("Dead"); }

// A dead player who still holds a resurrect item is down but not lost, so the alive count can be 0
// while AllPlayersDead is still false.
bool IsBeyondHelp(Player* player) {
    if (!IsDown(player)) return false;
    return !player->inventory->GetResurrectItem();
}

// Nothing for a player that this device's camera does not follow: on two devices each follows its own, except in
// versus play, where both frame both duellists.
std::optional<Vec2> FramingPointOf(Player* player) {
    if (!BattleServerManager::IsLocalPlayer(player->playerID) && !Globals::IsPvPScene()) return {};
    if (!IsDown(player)) return player->cameraLockTransform->Position();
    // Off the network a dead player drops out of the average, which leaves the camera to the
    // partner. On it, the view follows the ghost once there is one, and the body until then.
    if (!BattleServerManager::IsNetworked()) return {};
    if (Ghost::currentGhost) return Ghost::currentGhost->Position();
    return player->cameraLockTransform->Position();
}

// Each ally name goes with the enemy name of its own pair: a list that holds only enemyHBStr gains
// allyHBStr and not allyFCStr. A name already there is not added again, so switching on twice
// changes nothing more.
void SetHitsAllies(std::vector<std::string>& targets, bool hitsAllies) {
    for (const auto& [enemy, ally] : {std::pair(GameNumbers::enemyHBStr, GameNumbers::allyHBStr),
                                      {GameNumbers::enemyFCStr, GameNumbers::allyFCStr}}) {
        const auto found = std::ranges::find(targets, ally);
        if (found != targets.end()) {
            if (!hitsAllies) targets.erase(found);
        } else if (hitsAllies && std::ranges::count(targets, enemy) > 0) {
            targets.emplace_back(ally);
        }
    }
}

}  // namespace

// Null stands both for an index out of range and for an empty place, so callers check the result
// once.
Player* Roster::ActivePlayer(int index) {
    return index >= 0 && index < std::ssize(activePlayers) ? activePlayers[static_cast<size_t>(index)].Get() : nullptr;
}

// Empty places are dropped, so a position here is not an index into activePlayers: with place 0
// empty, the player of place 1 comes first.
std::vector<Player*> Roster::LivePlayers() {
    std::vector<Player*> live;
    for (const Ref<Player>& player : activePlayers) {
        if (player) live.push_back(player.Get());
    }
    return live;
}

void Roster::PauseAllPlayers(bool state) {
    if (GameUI::P1Hud) GameUI::P1Hud->SetEquipMenuAllowed(!state);
    for (Player* player : LivePlayers()) {
        if (!player->fsm) continue;
        player->fsm->defaultStateName = state ? "Paused" : "Idle";
        // The dead get the new default state name but stay in "Dead", the state by which IsDown
        // knows them.
        if (!IsDown(player)) player->fsm->ChangeState(player->fsm->defaultStateName);
    }
    if (!state && GameScreens::cameraController) GameScreens::cameraController->overrideCameraUpdate = false;
}

int Roster::GetAlivePlayerCount() {
    const auto isAlive = [](const Ref<Player>& player) { return player && !IsDown(player); };
    return static_cast<int>(std::ranges::count_if(activePlayers, isAlive));
}

bool Roster::PlayerIsDead() { return std::ranges::any_of(LivePlayers(), IsDown); }

bool Roster::AllPlayersDead() {
    // Without this flag a party with nobody in it would count as dead.
    bool any = false;
    for (Player* player : activePlayers) {
        if (!player) continue;
        if (!IsBeyondHelp(player)) return false;
        any = true;
    }
    return any;
}

Vec2 Roster::GetPlayerPositionAverage() {
    Vec2 sum;
    float weight = 0;
    // While there are bosses a player weighs twice as much as one. Players at x = 0 and 4 with a
    // boss at 10 give (0 + 8 + 10) / 5 = 3.6.
    const float playerWeight = bosses.empty() ? 1 : 2;
    for (const Ref<Player>& player : activePlayers) {
        const std::optional<Vec2> point = player ? FramingPointOf(player) : std::nullopt;
        if (!point) continue;
        sum += *point * playerWeight;
        weight += playerWeight;
    }
    for (const Ref<SceneObject>& boss : bosses) {
        if (!boss) continue;
        sum += boss->Position();
        weight += 1;
    }
    return weight > 0 ? sum / weight : Vec2::Zero;
}

void Roster::TogglePvpMode(bool pvpStatus) {
    Roster::pvp = pvpStatus;
    for (Player* player : Roster::LivePlayers()) {
        for (const auto& skill : StatManager::GetAllStatData(StatManager::statFieldStr, player->skillCategory)) {
            SetHitsAllies(skill->targetNames, Roster::pvp);
        }
    }
}

BuildMessages::SkillChangeInfo BuildMessages::SkillChangeInfo::FromJson(std::string_view json) {
    // Text that does not parse is read as an empty Data. The loop below runs over the struct's own
    // slots, so surplus entries in the message are ignored.
    const Data data = Data::Parse(json).value_or(Data());
    SkillChangeInfo info;
    for (size_t slot = 0; slot < info.id.size(); ++slot) {
        info.id[slot] = data["id"][static_cast<int>(slot)].String();
        info.isSig[slot] = data["isSig"][static_cast<int>(slot)].Bool();
    }
    info.reserve = data["reserve"].String();
    return info;
}

std::string BuildMessages::SkillChangeInfo::Json() const {
    // The keys must match those that FromJson reads, and an entry's position in a list is its
    // slot.
    return Data::Map({{"id", Data::ListOf(id)}, {"isSig", Data::ListOf(isSig)}, {"reserve", Data(reserve)}}).Json();
}

void BuildMessages::SocketSendChangeItem(const std::string& item) {
    if (const auto self = BattleServerManager::Self()) Net::SetChangeItem(self, item);
}

void BuildMessages::SocketSendChangeWardrobe(const std::string& item) {
    if (const auto self = BattleServerManager::Self()) Net::SetChangeWardrobe(self, item);
}

void BuildMessages::SocketSendChangeSkill() {
    if (!BattleServerManager::IsNetworked() || std::ssize(Roster::LivePlayers()) != maxPlayerCount) return;
    // The host's player is at index 0 and the guest's at 1. ActivePlayer may return null, so this
    // dereference rests on the full party checked above.
    const PlayerBuild build = PlayerBuild::Of(*Roster::ActivePlayer(BattleServerManager::IsHost() ? 0 : 1));
    SkillChangeInfo info;
    for (size_t slot = 0; slot < build.slots.size(); ++slot) {
        info.id[slot] = build.slots[slot].id;
        info.isSig[slot] = build.slots[slot].isSignature;
    }
    info.reserve = build.stock.id;
    if (const auto self = BattleServerManager::Self()) Net::SetChangeSkill(self, info.Json(), build.playerID);
}

void BuildMessages::SocketRecSurvivalRoom() {
    // The older room layer names the survival room's place as whole units, and every player goes there.
    if (!UdpSocket::Instance()) return;
    DataInfo record;
    const bool found = UdpSocket::Instance()->currentPlayer == Player_type::p1
                           ? UdpServer::Instance().GetCurrentData(CMD_type::survival, record, true)
                           : UdpClient::Instance().GetCurrentData(CMD_type::survival, record, true, false);
    if (!found) return;
    Vec2 place;
    try {
        // Parsing comes before any move, so a malformed record is logged and leaves everyone in
        // place.
        const Vec2 at = NetRecordPlace(ParseNetRecord(record.info));
        place = Vec2(static_cast<float>(Math::ToInt(at.x)), static_cast<float>(Math::ToInt(at.y)));
    } catch (const WireError& error) {
        return Log::Warning("a survival room's place is dropped: {}", error.what());
    }
    for (const Ref<Player>& player : Roster::activePlayers)
        if (player) player->RequestTeleportMoveToLocation(place, true);
}
