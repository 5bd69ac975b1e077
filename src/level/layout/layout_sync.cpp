// The host's record of a layout, and the guest's replay of it.

#include <bit>

#include "core/grid_types.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/net/net_message.h"
#include "engine/scene/routine.h"
#include "level/layout/layout_generator.h"
#include "level/layout/layout_record.h"
#include "level/level.h"
#include "level/room/room_stub.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"

NET_SENDS(TransportObject, SetLayoutGeneratorTempStr, (const std::string& json));

void LayoutGenerator::StartRecord() {
    layoutGeneratorTemp = {};
    // These values do double duty: NextSharedRandomValue deals them out, and SharedSeed folds them
    // into a seed.
    for (int i = 0; i < LayoutGeneratorTemp::randomValueCount; ++i)
        layoutGeneratorTemp.randomValue.push_back(Random::Of(Purpose::Layout).Value());
}

float LayoutGenerator::NextSharedRandomValue() {
    const std::vector<float>& values = layoutGeneratorTemp.randomValue;
    if (values.empty()) return Random::Of(Purpose::Dressing).Value();
    int& index = layoutGeneratorTemp.currentRandomIndex;
    // Returns the value at the old index and moves on, wrapping at the end: with ten values, index
    // 9 yields the last one and becomes 0.
    return values[std::exchange(index, (index + 1) % static_cast<int>(values.size()))];
}

uint64_t LayoutGenerator::SharedSeed() {
    constexpr uint64_t offset = 1469598103934665603u, prime = 1099511628211u;
    uint64_t seed = offset;
    // Folds in the bit pattern of each value, in order, with unsigned arithmetic that wraps. Both
    // devices get the same seed only if their values agree to the last bit.
    for (const float value : layoutGeneratorTemp.randomValue) seed = (seed ^ std::bit_cast<uint32_t>(value)) * prime;
    return seed;
}

void LayoutGenerator::SendConnectionInfo() {
    if (const auto self = BattleServerManager::Self())
        Net::SetLayoutGeneratorTempStr(self, layoutGeneratorTemp.ToJson());
}

void LayoutGenerator::ReceiveConnectionInfo() {
    const Ref<TransportObject> guest = BattleServerManager::Client();
    if (!guest || guest->layoutGeneratorTempStr.empty()) return;
    // The text is taken out of the guest's object as it is read, so a malformed one is logged once
    // and not every frame. `ifReceive` then stays unset and the wait goes on.
    std::optional<LayoutGeneratorTemp> record =
        LayoutGeneratorTemp::FromJson(std::exchange(guest->layoutGeneratorTempStr, {}),
                                      [](const std::string& name) { return stubsByName.contains(name); });
    if (!record) return Log::Error("The host's floor layout is malformed, or names a room that does not exist");
    layoutGeneratorTemp = std::move(*record);
    ifReceive = true;
}

// The record itself stays whole until its floor stands, so an aborted attempt can be made again.
Routine LayoutGenerator::StartArchitectReceive() {
    // Polls before each test of the flag. If a record is still held from an aborted attempt, the
    // loop ends at once without waiting for another.
    for (ReceiveConnectionInfo(); !ifReceive; ReceiveConnectionInfo()) {
        if (forceQuitGenerate) co_return;
        co_await NextFrame();
    }
    // The entries are read across many frames, so they come from a copy that this routine owns.
    const LayoutGeneratorTemp record = layoutGeneratorTemp;
    // Both queues are filled anew, so a repeated attempt starts from the first entry whatever the
    // last one used up.
    offsetsToReplay.assign(record.roomConnOffset.begin(), record.roomConnOffset.end());
    slotsToReplay.assign(record.connStartIndex.begin(), record.connStartIndex.end());
    Level::ClearRoomPositions();

    bool isWhole = true;
    for (size_t i = 0; i < record.stubs.size(); ++i) {
        if (FrameIsFull(true)) co_await NextFrame();
        if (forceQuitGenerate) co_return;
        const RoomStub& entry = record.stubs[i];
        const bool isHallway = stubsByName.at(entry.name)->type == RoomType::Hallway;
        const bool placed = isHallway ? PlaceHallwayReceive(entry) : PlaceRoomReceive(entry);
        if (!placed && !isHallway) Log::Warning("The room {} of the host's floor does not fit here", entry.name);
        // A failed piece does not stop the loop: the later ones are still tried, and its
        // connection is closed like the others.
        isWhole = isWhole && placed;
        CloseConnection({entry.givenDirection, entry.startPosition});
    }
    // A floor with a piece missing is not the host's; it waits to be thrown away.
    while (!isWhole && !forceQuitGenerate) co_await NextFrame();
    // Cleared only when the floor is complete; after a forced quit the flag stays set for the next
    // attempt.
    if (!forceQuitGenerate) ifReceive = false;
}

// Passing the stub keeps PlaceRoom from choosing a room of its own.
bool LayoutGenerator::PlaceRoomReceive(const RoomStub& entry) {
    return PlaceRoom({entry.givenDirection, entry.startPosition}, stubsByName.at(entry.name));
}

bool LayoutGenerator::PlaceHallwayReceive(const RoomStub& entry) {
    if (PlaceHallway({entry.givenDirection, entry.startPosition}, stubsByName.at(entry.name))) return true;
    Log::Warning(" false :{}", entry.name);
    return false;
}
