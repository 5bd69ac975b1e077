// Which room goes next, and where.

#include "core/directions.h"
#include "core/element_table.h"
#include "core/grid_types.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/game_controller.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "level/layout/layout_generator.h"
#include "level/level.h"
#include "level/room/room_stub.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/wallet.h"

namespace {

// Drawn against only when the cursed store is allowed and the misc list still holds a room.
constexpr float cursedRoomChance = 0.35f;
constexpr float priorityConnectionChance = 0.75f;
// The banker does not come to players with more platinum.
constexpr int bankerPlatinumLimit = 500;

// A living player counts when the stat allows the enhancement and no record says it is done. A
// player without a record counts as not yet enhanced.
bool SomeoneMayEnhanceOutfit() {
    return std::ranges::any_of(Roster::LivePlayers(), [](const Player* player) {
        const PlayerRunData* record = RunData::playerRecords.Find(player->playerID);
        return player->outfitEnhanceAllowStat.CurrentValue() && !(record && record->outFitEnhanced);
    });
}

// Without a wallet the sum is 0, which keeps the banker in the list.
int PlatinumHeld() { return Player::platWallet ? Player::platWallet->balance : 0; }

std::string HeldNpcToken() { return Inventory::GetNpcTokenID(); }

}  // namespace

// Filters its own copy, so the sorted database stays whole. A stub stays if its name holds the
// infix of every tier or that of the active scene's tier. A scene without a tier row gets the list
// unfiltered.
std::vector<LayoutGenerator::Stub> LayoutGenerator::ForThisTier(std::vector<Stub> stubs) {
    const ElementRow* tier = ElementTable::OfTier(sceneName);
    if (!tier) return stubs;
    std::erase_if(stubs, [&](const Stub& stub) {
        return !Contains(stub->name, ElementTable::everyTierInfix) && !Contains(stub->name, tier->roomInfix);
    });
    return stubs;
}

// Normal rooms are dropped once the run has used them, while floor plans may repeat. Either kind
// loses its treasure rooms once treasureRoomCreated is set.
LayoutGenerator::Stub LayoutGenerator::GetAvailableRoom(MapDirections incomingDir, bool isRandom) {
    const std::vector<Stub>* ofSide = (isRandom ? mainFloorPlanDict : mainRoomDict).Find(incomingDir);
    if (!ofSide) return nullptr;
    std::vector<Stub> candidates = ForThisTier(*ofSide);
    std::erase_if(candidates, [=](const Stub& stub) {
        return (!isRandom && RoomPlaced(stub)) || (stub->type == RoomType::Treasure && treasureRoomCreated);
    });
    return candidates.empty() ? nullptr : Random::Of(Purpose::Layout).Pick(candidates);
}

// By the development setting, or else by a token that a player holds.
LayoutGenerator::Stub LayoutGenerator::MiscRoomAskedFor(bool cursedDisabled) {
    // The order matters, because the development setting is an index into this list: 0 gives the
    // shuffler, 4 the banker and 6 the cursed store.
    const std::pair<std::string_view, Stub> choices[] = {{"TokenShuffler", shufflerRoom},   {"TokenDoctor", doctorRoom},
                                                         {"TokenCollector", collectorRoom}, {"TokenTailor", tailorRoom},
                                                         {"TokenBanker", bankerRoom},       {"TokenPinata", pinataRoom},
                                                         {"TokenCursed", cursedStoreRoom}};
    const int forced = GameController::Instance() ? GameController::Instance()->spawnRoom : -1;
    // A forced room ignores cursedDisabled. A setting of -1, or one past the end, falls through to
    // the token.
    if (forced >= 0 && forced < std::ssize(choices)) return choices[forced].second;
    const std::string held = HeldNpcToken();
    for (const auto& [token, room] : choices) {
        if (token == held && !(cursedDisabled && room == cursedStoreRoom)) return room;
    }
    return nullptr;
}

// What is erased here stays out until GenerateLayout refills the list for a new run. A banker
// dropped at 501 platinum does not return on a later floor of that run, even if the platinum has
// been spent.
void LayoutGenerator::PruneMiscRooms() {
    if (!SomeoneMayEnhanceOutfit()) std::erase(availableMiscList, tailorRoom);
    if (Level::isBossRushMode || PlatinumHeld() > bankerPlatinumLimit) std::erase(availableMiscList, bankerRoom);
}

LayoutGenerator::Stub LayoutGenerator::GetMiscRoom(bool cursedDisabled) {
    if (Stub askedFor = MiscRoomAskedFor(cursedDisabled)) return askedFor;
    PruneMiscRooms();
    // With nothing left to pick, the cursed store steps in. Where it is disabled, as on a boss
    // rush floor that places it anyway, the collector does.
    if (availableMiscList.empty()) return cursedDisabled ? collectorRoom : cursedStoreRoom;
    if (!cursedDisabled && Random::Of(Purpose::Layout).Value() <= cursedRoomChance) return cursedStoreRoom;
    return Random::Of(Purpose::Layout).Pick(availableMiscList);
}

// Every side that has a connection is as likely as any other, however many it has.
LayoutGenerator::ConnectionInfo LayoutGenerator::GetRandomConnection() {
    // Picks a side first and then a position on it. With one connection north and nine east, the
    // northern one comes up half the time and each eastern one 1 time in 18.
    const auto drawFrom = [](const SideLists<IntVec2>& lists) -> ConnectionInfo {
        std::vector<MapDirections> sides = lists.Keys();
        std::erase_if(sides, [&](MapDirections side) { return lists.at(side).empty(); });
        if (sides.empty()) return {};
        const MapDirections side = Random::Of(Purpose::Layout).Pick(sides);
        return {side, Random::Of(Purpose::Layout).Pick(lists.at(side))};
    };
    const ConnectionInfo priority =
        Random::Of(Purpose::Layout).Value() < priorityConnectionChance ? drawFrom(priorityConnDict) : ConnectionInfo();
    // The empty connection, told by its side None, means that the draw skipped the priority lists
    // or found them empty. Both cases fall back on the list of all open connections.
    return priority.direction != MapDirections::None ? priority : drawFrom(connectionDict);
}

LayoutGenerator::ConnectionInfo LayoutGenerator::GetDirectionConnection(MapDirections direction) {
    for (const SideLists<IntVec2>* lists : {&priorityConnDict, &connectionDict}) {
        const std::vector<IntVec2>* positions = lists->Find(direction);
        if (positions && !positions->empty()) return {direction, Random::Of(Purpose::Layout).Pick(*positions)};
    }
    return {};
}

// Only a strictly greater distance replaces the best so far, so among equals the first found wins,
// and the priority lists come first. A connection at the position itself is not chosen.
LayoutGenerator::ConnectionInfo LayoutGenerator::GetFurthestConnectionInfo(IntVec2 position) {
    ConnectionInfo furthest;
    float greatest = 0;
    for (const SideLists<IntVec2>* lists : {&priorityConnDict, &connectionDict}) {
        for (const auto& [side, positions] : *lists) {
            for (IntVec2 candidate : positions) {
                const float distance = IntVec2::Distance(candidate, position);
                if (distance <= greatest) continue;
                furthest = {side, candidate};
                greatest = distance;
            }
        }
    }
    return furthest;
}

// Runs after GrowFloor has set disableConnections. The rooms placed here therefore open no
// connections, and the lists do not grow while this loop walks them.
void LayoutGenerator::AddDeadEndRooms() {
    for (const auto& [side, positions] : priorityConnDict) {
        // A connection that leads out east needs an end room with a doorway on its west side.
        const std::vector<Stub> candidates = ForThisTier(mainEndRoomDict.at(GetOppositeDirection(side)));
        const int count = static_cast<int>(candidates.size());
        for (IntVec2 position : positions) {
            // Starts at a random candidate and goes round the list once. With 3 candidates and
            // first at 1, the tries are 2, 0 and 1. If none fits, the connection stays as it is.
            const int first = Random::Of(Purpose::Layout).Range(0, count);
            for (int tries = 1; tries <= count; ++tries) {
                if (PlaceRoom({side, position}, candidates[(first + tries) % count])) break;
            }
        }
    }
}
