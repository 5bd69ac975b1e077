#include "engine/assets/content_check.h"
#include "engine/base/ref.h"
#include "level/room/room.h"
#include "level/room/room_stub.h"

// A map that was replaced by hand can drift away from its record.
CONTENT_CHECK(RoomRecordsMatchTheirMaps) {
    for (const RoomStub::Ptr& stub : RoomStub::LoadAll()) {
        const Ref<Room> room = Room::Load(stub->name, false);
        check.Require(room && RoomStub(*room).ToData() == stub->ToData(), stub->name, "differs from its record");
    }
}
