#include "engine/net/net_behaviour.h"

#include "engine/net/net_manager.h"

void NetObject::OnDestroy() {
    if (manager) manager->Forget(*this);
}

Ref<NetBehaviour> NetObject::Behaviour(size_t index) const {
    return index < behaviours.size() ? behaviours[index] : nullptr;
}

bool NetBehaviour::IsServer() const { return Manager() && Manager()->IsServerActive(); }

bool NetBehaviour::HasAuthority() const {
    return Manager() && netObject->owner == (IsServer() ? NetOwner::Host : NetOwner::Guest);
}

void NetBehaviour::WriteState(NetWriter& writer, bool whole) {
    const uint64_t mask = whole ? ~uint64_t{0} : std::exchange(changed, 0);
    if (!whole) writer(mask);
    for (size_t i = 0; i < variables.size(); ++i) {
        if (mask >> i & 1) variables[i]->Write(writer);
    }
}

void NetBehaviour::ReadState(NetReader& reader, bool whole) {
    const uint64_t mask = whole ? ~uint64_t{0} : reader.Read<uint64_t>();
    const auto readAll = [&](NetReader& from, bool apply) {
        for (size_t i = 0; i < variables.size(); ++i) {
            if (mask >> i & 1) variables[i]->Read(from, apply);
        }
    };
    NetReader trial = reader;
    readAll(trial, false);
    readAll(reader, true);
}

NetMessage::NetMessage(NetBehaviour* owner, Kind kind, const char* name)
    : kind(kind), name(name), owner(owner), index(static_cast<uint8_t>(owner->messages.size())) {
    owner->messages.push_back(this);
}

void NetMessage::Send(const NetWriter& arguments) const {
    if (const Ref<NetManager> manager = owner->Manager()) manager->SendMessage(*owner, index, arguments);
}

SyncedBase::SyncedBase(NetBehaviour* owner) : owner(owner), bit(uint64_t{1} << owner->variables.size()) {
    owner->variables.push_back(this);
}
