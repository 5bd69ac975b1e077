/*
 * Writes and reads a behaviour's synchronised variables by their position in its list, which is
 * also their bit in the changed mask. Each variable registers itself on construction, so both
 * devices must declare the same ones in the same order.
 */
#include "engine/net/net_behaviour.h"

#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_manager.h"
#include "engine/net/wire.h"

void NetObject::OnDestroy() {
    if (manager) manager->Forget(*this);
}

Ref<NetBehaviour> NetObject::Behaviour(size_t index) const {
    return index < behaviours.size() ? behaviours[index] : nullptr;
}

bool NetBehaviour::IsServer() const { return Manager() && Manager()->IsServerActive(); }

bool NetBehaviour::HasAuthority() const {
    // A set manager implies a set netObject, so the test on the left guards the access.
    return Manager() && netObject->owner == (IsServer() ? NetOwner::Host : NetOwner::Guest);
}

void NetBehaviour::WriteState(NetWriter& writer, bool whole) {
    // Takes the mask and clears it in one step, so each change is sent once. Changes to variables
    // 0 and 2 give mask 5. A whole write leaves the mask alone.
    if (!whole) return WriteVariables(writer, std::exchange(changed, 0));
    for (SyncedBase* variable : variables) variable->Write(writer);
}

void NetBehaviour::WriteVariables(NetWriter& writer, uint64_t mask) const {
    writer(mask);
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
    // The trial runs on a copy, so a read that throws does so before any variable is changed.
    NetReader trial = reader;
    readAll(trial, false);
    readAll(reader, true);
}

SyncedBase::SyncedBase(NetBehaviour* owner, int number, bool latest) : owner(owner), bit(uint64_t{1} << number) {
    // A class that derives from a behaviour with variables would number its own from 0 again.
    if (std::ssize(owner->variables) != number)
        throw std::logic_error(Format("{}'s synchronised variable {} is numbered {}", owner->ClassName(),
                                      owner->variables.size(), number));
    owner->variables.push_back(this);
    if (latest) owner->latest |= bit;
}
