/*
 * Checks the bytes that NetWriter gives for the net records, the change that TransportObject
 * writes after its fields are set, and the answer that DiscoveryHelper gives out.
 */
#include "net/records.h"

#include "engine/base/ref.h"
#include "engine/net/wire.h"
#include "net/player_sync.h"
#include "net/room_discovery.h"
#include "support/engine_fixture.h"

namespace {

TEST(NetRecords, HaveTheirFixedLayout) {
    EXPECT_EQ(NetWriter()(SocketSkillInfo{2, "abc", {1, 2, 0}}).Bytes().size(), 26u);
    // The length 4 is spelled out because a string built from the literal alone would end at its
    // first zero byte.
    EXPECT_EQ(NetWriter()(CMD_type::GhostSkill5).Bytes(), std::string("\x24\0\0\0", 4));
    EXPECT_EQ(NetWriter()(std::optional<ServerInfoResponse>()).Bytes(), std::string(1, '\0'));
}

TEST(NetRecords, AChangeCarriesOnlyTheMaskAndTheLastValue) {
    const Ref<TransportObject> sync = MakeObjectWith<TransportObject>();
    sync->isPVPCreated = true;
    sync->roomID = 4;
    sync->roomID = 5;
    NetWriter change;
    sync->WriteState(change, false);
    // An eight-byte mask, then one eight-byte value: 0x800 is the single bit 11, so the
    // overwritten 4 and the flag set above add nothing.
    EXPECT_EQ(change.Bytes(), NetWriter()(uint64_t{0x800}, int64_t{5}).Bytes());
}

TEST(NetRecords, ARoomsPasswordIsNeverAdvertised) {
    const Ref<DiscoveryHelper> discovery = MakeObjectWith<DiscoveryHelper>();
    discovery->response = {.hasPassword = true, .password = "1234"};
    EXPECT_TRUE(discovery->ProcessRequest().hasPassword);
    EXPECT_EQ(discovery->ProcessRequest().password, "");
}

}  // namespace
