#include "engine/net/net_message.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_manager.h"

namespace {

// The layouts of the envelopes around the messages, as the compiler spells them.
constexpr uint32_t envelopesDigest =
    NetWireId("envelopes", NetSignatureText<std::tuple<NetEnvelope::Length, NetEnvelope::Address, NetEnvelope::All>>());

struct Registry {
    std::map<uint32_t, const NetMessage*> byId;
    // Pairs of messages with one id, for the first look after start-up to report.
    std::vector<std::pair<std::string_view, std::string_view>> clashes;
};

// Filled before main, as each file's messages are made.
Registry& Messages() {
    static auto& registry = *new Registry;
    return registry;
}

}  // namespace

NetMessage::NetMessage(Kind kind, uint8_t rules, uint32_t id, std::string_view name)
    : kind(kind), rules(rules), id(id), name(name) {
    const auto [at, added] = Messages().byId.emplace(id, this);
    // A program that compiles a file of messages again, as a fuzzer does, takes its own copy of them.
    if (added || at->second->name == name) {
        at->second = this;
    } else {
        Messages().clashes.emplace_back(at->second->name, name);
    }
}

const NetMessage* NetMessage::Find(uint32_t id) {
    const auto found = Messages().byId.find(id);
    return found == Messages().byId.end() ? nullptr : found->second;
}

std::vector<const NetMessage*> NetMessage::All() {
    std::vector<const NetMessage*> all;
    for (const auto& [id, message] : Messages().byId) all.push_back(message);
    return all;
}

uint32_t NetMessage::ProtocolVersion() {
    static const uint32_t version = [] {
        for (const auto& [first, second] : Messages().clashes)
            Log::Error("the network messages {} and {} have one id: rename one", first, second);
        uint32_t digest = 2166136261u;
        const auto mix = [&](uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8) digest = (digest ^ ((value >> shift) & 0xff)) * 16777619u;
        };
        mix(envelopesDigest);
        // The map walks its ids in order, so the version does not hang on the order in which files were loaded.
        for (const auto& [id, message] : Messages().byId) {
            mix(id);
            mix(static_cast<uint32_t>(message->kind) << 8 | message->rules);
        }
        return digest;
    }();
    return version;
}

void NetMessage::Arrive(NetBehaviour& to) const {
    if (kind != Kind::RemoteCall || !(rules & NetBeginsFloor)) return;
    if (const Ref<NetManager> manager = to.Manager()) ++manager->floor;
}

void NetMessage::Send(NetBehaviour& from, const NetWriter& arguments) const {
    if (const Ref<NetManager> manager = from.Manager()) manager->SendMessage(from, *this, arguments);
}
