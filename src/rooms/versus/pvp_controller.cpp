#include "rooms/versus/pvp_controller.h"

#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"

NET_SENDS(TramsportObject, SetPVPState, (bool over));
NET_SENDS(TramsportObject, SetPVPCreat, (bool created));

PvpController::RoomBuffs PvpController::RoomBuffsOf(std::string_view roomName) {
    RoomBuffs buffs{.forceEmpowerDrop = Contains(roomName, "Lightning"),
                    .applyAirRoomBuffs = Contains(roomName, "Air"),
                    .applyEarthRoomBuffs = Contains(roomName, "Earth"),
                    .applyFireRoomBuffs = Contains(roomName, "Fire")};
    buffs.applyEarthRoomBuffs = buffs.applyEarthRoomBuffs && !buffs.applyAirRoomBuffs;
    buffs.applyFireRoomBuffs = buffs.applyFireRoomBuffs && !buffs.applyAirRoomBuffs && !buffs.applyEarthRoomBuffs;
    return buffs;
}

float PvpController::LightIntensityOf(ElementType element) {
    switch (element) {
        case ElementType::Fire: return 0.25f;
        case ElementType::Water: return 0.3f;
        case ElementType::Air: return 0.55f;
        case ElementType::Lightning: return 0.35f;
        case ElementType::Earth: return 0.55f;
        case ElementType::Neutral: return 0.6f;
        default: return 0.4f;
    }
}

int PvpController::NextSkillSpawnIndex(int index, int count) {
    if (count <= 1) return 0;
    return (index + Random::Range(1, count)) % count;
}

bool PvpController::BothDevicesOver() {
    if (!BattleServerManager::IsNetworked()) return true;
    const Ref<TramsportObject> host = BattleServerManager::Server(), guest = BattleServerManager::Client();
    return host && guest && host->isPVPOver && guest->isPVPOver;
}

void PvpController::SetLocalOver(bool over) {
    localOver = over;
    if (!BattleServerManager::IsNetworked()) return;
    if (const Ref<TramsportObject> self = BattleServerManager::Self()) Net::SetPVPState(self, over);
}

void PvpController::SetLocalCreat(bool created) {
    localCreat = created;
    if (!BattleServerManager::IsNetworked()) return;
    if (const Ref<TramsportObject> self = BattleServerManager::Self()) Net::SetPVPCreat(self, created);
}

bool PvpController::LocalCreat() {
    if (!BattleServerManager::IsNetworked()) return localCreat;
    const Ref<TramsportObject> self = BattleServerManager::Self();
    return self && self->isPVPCreat;
}
