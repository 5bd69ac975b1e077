#include "engine/net/net_message.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"

namespace {

// The layouts of the envelopes around the messages, as the compiler spells them.
constexpr uint32_t envelopesDigest =
    NetWireId("envelopes", NetSignatureText<std::tuple<NetEnvelope::Length, NetEnvelope::Address, NetEnvelope::All>>());

struct Registry {
    std::map<uint32_t, const NetMessage*> byId;
    // Pairs of messages with one id, for the first look after start-up to report.
    std::vector<std::pair<const NetMessage*, const NetMessage*>> clashes;
    // Counts the messages made and gone, so that the version is taken again only after one of them.
    uint64_t changes = 0;
};

// Filled before main, as each file's messages are made.
Registry& Messages() {
    static auto& registry = *new Registry;
    return registry;
}

}  // namespace

NetMessage::NetMessage(Kind kind, uint8_t rules, uint32_t id, std::string_view name)
    : kind(kind), rules(rules), id(id), name(name) {
    Registry& registry = Messages();
    ++registry.changes;
    const auto [at, added] = registry.byId.emplace(id, this);
    // A program that compiles a file of messages again, as a fuzzer does, takes its own copy of them.
    if (added || at->second->name == name) {
        at->second = this;
    } else {
        registry.clashes.emplace_back(at->second, this);
    }
}

// A message made for a while, as a test makes one, takes its id and its clashes with it.
NetMessage::~NetMessage() {
    Registry& registry = Messages();
    ++registry.changes;
    std::erase_if(registry.clashes, [&](const auto& clash) { return clash.first == this || clash.second == this; });
    if (const auto at = registry.byId.find(id); at != registry.byId.end() && at->second == this)
        registry.byId.erase(at);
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
    struct Taken {
        uint64_t atChange;
        uint32_t version;
    };
    static std::optional<Taken> taken;
    const Registry& registry = Messages();
    if (taken && taken->atChange == registry.changes) return taken->version;
    const uint32_t version = [&] {
        for (const auto& [first, second] : registry.clashes)
            Log::Error("the network messages {} and {} have one id: rename one", first->name, second->name);
        uint32_t digest = 2166136261u;
        const auto mix = [&](uint32_t value) {
            for (int shift = 0; shift < 32; shift += 8) digest = (digest ^ ((value >> shift) & 0xff)) * 16777619u;
        };
        mix(envelopesDigest);
        // The map walks its ids in order, so the version does not hang on the order in which files were loaded.
        for (const auto& [id, message] : registry.byId) {
            mix(id);
            mix(static_cast<uint32_t>(message->kind) << 8 | message->rules);
        }
        return digest;
    }();
    taken = Taken{registry.changes, version};
    return version;
}

void NetMessage::Arrive(NetBehaviour& to) const {
    if (kind != Kind::RemoteCall || !(rules & NetBeginsFloor)) return;
    if (const Ref<NetManager> manager = to.Manager()) ++manager->floor;
}

void NetMessage::Send(NetBehaviour& from, const NetWriter& arguments) const {
    if (const Ref<NetManager> manager = from.Manager()) manager->SendMessage(from, *this, arguments);
}
