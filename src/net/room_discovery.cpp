/*
 * Answers searches with the description of this device's room, and hands rooms heard from others
 * to OnServerFound. Both directions wrap the record in an optional on the wire.
 */
#include "net/room_discovery.h"

#include "engine/base/log.h"
#include "engine/net/wire.h"
#include "engine/scene/component.h"
#include "net/records.h"

REGISTER_COMPONENT(DiscoveryHelper);

ServerInfoResponse DiscoveryHelper::ProcessRequest() const {
    // Works on a copy, so that blanking the password leaves the one in `response` as it was.
    ServerInfoResponse room = response;
    room.password.clear();
    return room;
}

void DiscoveryHelper::ProcessResponse(ServerInfoResponse answer, const std::string& source) {
    answer.url = source;
    if (heardFrom.insert(source).second) Log::Info("A room answered from {}", source);
    OnServerFound(answer);
}

bool DiscoveryHelper::Answer(NetReader& request, NetWriter& answer) {
    request.Read<std::optional<ServerInfoRequest>>();
    answer(std::optional(ProcessRequest()));
    return true;
}

void DiscoveryHelper::ReadAnswer(NetReader& answer, const std::string& source) {
    if (const auto room = answer.Read<std::optional<ServerInfoResponse>>()) ProcessResponse(*room, source);
}
