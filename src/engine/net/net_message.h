#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/net/wire.h"

// A message of one kind of NetBehaviour, registered in the file that handles it:
//
//     NET_COMMAND(Lantern, Refill, (float amount)) { self.oil = self.oil + amount; }
//     NET_REMOTE_CALL(Lantern, Gutter, ()) { self.lit = false; }
//     NET_RELAY(Lantern, SetLit, OnLit, (bool lit)) { self.lit = lit; }    // the body is OnLit's
//     NET_RELAY(Lantern, Trim, OnTrim, (int wick), NetOfFloor | NetOnce) { ... }
//
// A file that sends one, the handler's own too, says so with the same parameters, and sends through the message:
//
//     NET_SENDS(Lantern, Refill, (float amount));
//     Net::Refill(lantern, 0.5f);
//
// A sender whose parameters differ from the handler's does not link. A command goes from the object's owner to the host
// (anyone else's is dropped), a remote call from the host to every device, its own too, and a relay is a command that
// the host passes on as a remote call. Everything is reliable and ordered, but for what is NetLatest, and is delivered
// at the start of a later frame, on the host too.
//
// A message's id on the wire is a digest of its class, name and parameter types, so adding, removing or reordering one
// changes no other's, and renaming one keeps its id through its class's NetOldNames. Two messages with one id do not
// build (a duplicate `netWireId`), and the registry says so at start-up where they are in different libraries. The
// protocol's version is a digest of all ids with their kinds and rules (NetMessage::ProtocolVersion), and a device of
// another build is turned away at the handshake.

class NetBehaviour;

// What the message layer refuses, besides a message that is not the sender's to send. Part of the protocol.
enum NetRule : uint8_t {
    // Of the floor that the sender was on as it sent it: refused on a device that is on another (NetManager::Floor).
    NetOfFloor = 1,
    // Refused where the same message came to the same object with the same arguments since the floor began, and was
    // taken: one that its body refused may come again.
    NetOnce = 2,
    // Begins the next floor, on each device as it comes, before its body runs. Only for remote calls.
    NetBeginsFloor = 4,
    // Replaced by the next one to the same object, as a place reported each frame: it goes beside what keeps its
    // order, so that no loss of another holds it back, and one that comes after a newer one is dropped. Only the
    // newest is sent again until it is through, so the last one arrives too; what was sent before it may come after.
    NetLatest = 8,
};

class NetMessage {
public:
    enum class Kind : uint8_t { Command, RemoteCall };

    NetMessage(const NetMessage&) = delete;

    const Kind kind;
    const uint8_t rules;
    const uint32_t id;
    // "Class.Name", for the log.
    const std::string_view name;

    // Reads the arguments and runs the body, or passes a relay on. Throws WireError for an object of another class or
    // arguments that cannot be read, and NetRefusal where the body throws WireError.
    virtual void Receive(NetBehaviour& to, NetReader& reader) const = 0;

    // None for an id that no message has.
    static const NetMessage* Find(uint32_t id);
    // Every message, in the order of their ids.
    static std::vector<const NetMessage*> All();
    // What two devices must share to talk, of the messages made so far; logs an error for two messages with one id.
    static uint32_t ProtocolVersion();
    // What its coming does before the body, on the device of that object: it may begin a floor.
    void Arrive(NetBehaviour& to) const;

protected:
    NetMessage(Kind kind, uint8_t rules, uint32_t id, std::string_view name);
    ~NetMessage();
    void Send(NetBehaviour& from, const NetWriter& arguments) const;
};

template <class Owner, class Signature>
class NetMessageOf;

template <class Owner, class... Params>
class NetMessageOf<Owner, void(Params...)> final : public NetMessage {
public:
    using Body = void (*)(Owner&, Params...);

    NetMessageOf(Kind kind, uint8_t rules, uint32_t id, std::string_view name, Body body)
        : NetMessage(kind, rules, id, name), body(body) {}
    // A command that the host passes on as that call.
    NetMessageOf(uint8_t rules, uint32_t id, std::string_view name, const NetMessageOf& call)
        : NetMessage(Kind::Command, rules, id, name), relay(&call) {}

    // Nothing is sent to no object.
    void operator()(Owner* to, const std::decay_t<Params>&... arguments) const {
        if (to) Send(*to, NetWriter()(arguments...));
    }

    // Runs the body here and now, as if the message had come; a relay's command passes it on.
    void Run(Owner& to, const std::decay_t<Params>&... arguments) const {
        if (relay) return (*relay)(&to, arguments...);
        Arrive(to);
        body(to, arguments...);
    }

    void Receive(NetBehaviour& to, NetReader& reader) const override {
        Owner* owner = dynamic_cast<Owner*>(&to);
        if (!owner) throw WireError("its object has no such message");
        // Braces read from left to right, and the body runs only once all of it has been read.
        std::tuple<std::decay_t<Params>...> arguments{reader.Read<std::decay_t<Params>>()...};
        if (relay) return std::apply([&](const auto&... each) { (*relay)(owner, each...); }, arguments);
        try {
            std::apply([&](auto&... each) { body(*owner, each...); }, arguments);
        } catch (const WireError& error) {
            // It was read whole: what the body turns away is a refusal.
            throw NetRefusal(error.what());
        }
    }

private:
    Body body = nullptr;
    const NetMessageOf* relay = nullptr;
};

// The body of a message, with the object that it came to as `self`. A class whose bodies read its private members
// befriends them all with NET_HANDLES_MESSAGES.
template <class Owner, class Tag>
struct NetBody;  // IWYU pragma: keep (specialised by the message macros)
#define NET_HANDLES_MESSAGES \
    template <class, class>  \
    friend struct NetBody

// A message's signature in a sender's link to it, so that a sender and a handler that disagree do not link.
template <class Owner, class Signature>
struct NetSignature {};

template <class Owner, class Signature, auto Lookup>
struct NetSend;

template <class Owner, class... Params, auto Lookup>
struct NetSend<Owner, void(Params...), Lookup> {
    void operator()(Owner* to, const std::decay_t<Params>&... arguments) const { Lookup({})(to, arguments...); }
    // Its body, run at once on this device, without the network: for tests.
    void Run(Owner& to, const std::decay_t<Params>&... arguments) const { Lookup({}).Run(to, arguments...); }
};

// The id on the wire of a message of that class and name with that signature.
template <class Signature>
consteval std::string_view NetSignatureText() {
    return __PRETTY_FUNCTION__;
}
consteval uint32_t NetWireId(std::initializer_list<std::string_view> parts) {
    uint32_t digest = 2166136261u;
    for (const std::string_view part : parts) {
        for (const char c : part) digest = (digest ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return digest;
}
consteval uint32_t NetWireId(std::string_view name, std::string_view signature) { return NetWireId({name, signature}); }

// The names by which a class's messages are known on the wire, where the class or some of its messages were renamed
// after their ids were first given out: the ids are made of the old names, so that devices, the fuzzers' seeds and the
// protocol's version know them as before. Specialised beside the class, before any of its messages.
struct NetOldNames {
    std::string_view className;
    // Each renamed message: its name now, and the name that the wire knows.
    std::span<const std::pair<std::string_view, std::string_view>> messages;
};
template <class Owner>
constexpr NetOldNames netOldNames{};

template <class Owner>
consteval uint32_t NetWireIdOf(std::string_view className, std::string_view name, std::string_view signature) {
    constexpr NetOldNames old = netOldNames<Owner>;
    if (!old.className.empty()) className = old.className;
    for (const auto& [now, before] : old.messages) {
        if (now == name) name = before;
    }
    return NetWireId({className, ".", name, signature});
}
// Defined once for each id in use, so that two messages with one id do not build.
template <uint32_t Id>
extern const char netWireId;

#define NET_SENDS(Owner, Name, Params)                                                       \
    namespace Net {                                                                          \
    const NetMessageOf<Owner, void Params>& Name##Message(NetSignature<Owner, void Params>); \
    [[maybe_unused]] constexpr NetSend<Owner, void Params, &Name##Message> Name{};           \
    }                                                                                        \
    static_assert(true)

#define NET_COMMAND(Owner, Name, Params, ...) \
    NET_DEFINE_MESSAGE(Owner, Name, Name, Params, Command, 0 __VA_OPT__(|) __VA_ARGS__)
#define NET_REMOTE_CALL(Owner, Name, Params, ...) \
    NET_DEFINE_MESSAGE(Owner, Name, Name, Params, RemoteCall, 0 __VA_OPT__(|) __VA_ARGS__)
#define NET_RELAY(Owner, CommandName, CallName, Params, ...)                                                     \
    NET_DEFINE_MESSAGE_OBJECT(Owner, CallName, CallName, Params, RemoteCall, 0 __VA_OPT__(|) __VA_ARGS__);       \
    NET_DEFINE_LINK(                                                                                             \
        Owner, CommandName, Params,                                                                              \
        (0 __VA_OPT__(|) __VA_ARGS__, NetWireIdOf<Owner>(#Owner, #CommandName, NetSignatureText<void Params>()), \
         #Owner "." #CommandName, NetMessage_##CallName));                                                       \
    NET_BODY_DEFINITION(Owner, CallName, Params)

// -- How the macros above are made

#define NET_STRIP(...) __VA_ARGS__
#define NET_WITH_SELF(Owner, Params) NET_WITH_SELF_(Owner, NET_STRIP Params)
#define NET_WITH_SELF_(Owner, ...) [[maybe_unused]] Owner& self __VA_OPT__(, ) __VA_ARGS__
#define NET_BODY(Owner, Name, Params)                  \
    struct NetTag_##Name;                              \
    template <>                                        \
    struct NetBody<Owner, NetTag_##Name> {             \
        static void Run(NET_WITH_SELF(Owner, Params)); \
    }
#define NET_BODY_DEFINITION(Owner, Name, Params) void NetBody<Owner, NetTag_##Name>::Run(NET_WITH_SELF(Owner, Params))

// The message object, its id's mark and the senders' link to it.
#define NET_DEFINE_LINK(Owner, Name, Params, Arguments)                                                             \
    namespace Net {                                                                                                 \
    const NetMessageOf<Owner, void Params>& Name##Message(NetSignature<Owner, void Params>);                        \
    }                                                                                                               \
    static const NetMessageOf<Owner, void Params> NetMessage_##Name Arguments;                                      \
    template <>                                                                                                     \
    const char netWireId<NetWireIdOf<Owner>(#Owner, #Name, NetSignatureText<void Params>())> = 0;                   \
    [[maybe_unused]] const NetMessageOf<Owner, void Params>& Net::Name##Message(NetSignature<Owner, void Params>) { \
        return NetMessage_##Name;                                                                                   \
    }                                                                                                               \
    static_assert(true)
#define NET_DEFINE_MESSAGE_OBJECT(Owner, Name, BodyName, Params, kind, rules)                               \
    NET_BODY(Owner, BodyName, Params);                                                                      \
    NET_DEFINE_LINK(                                                                                        \
        Owner, Name, Params,                                                                                \
        (NetMessage::Kind::kind, rules, NetWireIdOf<Owner>(#Owner, #Name, NetSignatureText<void Params>()), \
         #Owner "." #Name, &NetBody<Owner, NetTag_##BodyName>::Run))
#define NET_DEFINE_MESSAGE(Owner, Name, BodyName, Params, kind, rules)     \
    NET_DEFINE_MESSAGE_OBJECT(Owner, Name, BodyName, Params, kind, rules); \
    NET_BODY_DEFINITION(Owner, BodyName, Params)
