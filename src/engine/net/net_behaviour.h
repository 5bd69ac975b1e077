#pragma once

#include <tuple>

#include "engine/net/wire.h"
#include "engine/scene/scene_object.h"

class NetMessage;
class SyncedBase;

// Whose commands an object takes.
enum class NetOwner : uint8_t { Nobody, Host, Guest };

// Gives a spawned object its identity on both devices. The manager adds it.
class NetObject : public Component {
public:
    void OnDestroy() override;

    uint32_t NetId() const { return id; }
    NetOwner Owner() const { return owner; }
    // The object that was made for one of the two connections.
    bool IsPlayer() const { return isPlayer; }
    Ref<NetBehaviour> Behaviour(size_t index) const;

private:
    friend class NetBehaviour;
    friend class NetManager;

    Ref<NetManager> manager;
    std::vector<Ref<NetBehaviour>> behaviours;
    std::string templateId;
    uint32_t id = 0;
    NetOwner owner = NetOwner::Nobody;
    bool isPlayer = false;
};

// A component on the root of a spawned object, with messages and synchronised variables:
//
//     class Lantern : public NetBehaviour {
//     public:
//         Synced<float> oil{this, 1.0f};
//         NET_COMMAND(Refill, float amount);          // define RunRefill(float)
//         NET_REMOTE_CALL(Gutter);                    // define RunGutter()
//         NET_RELAY(SetLit, OnLit, bool lit);         // define RunOnLit(bool)
//     };
//
// `lantern->Refill(0.5f)` sends. Everything is reliable and ordered, and is delivered at the start of a later frame, on
// the host too.
class NetBehaviour : public Component {
public:
    // On the host as the object is spawned, and then on each device once it has the object's whole state.
    virtual void OnStartServer() {}
    virtual void OnStartClient() {}

    // 0 until it is spawned.
    uint32_t NetId() const { return netObject ? netObject->id : 0; }
    uint8_t BehaviourIndex() const { return index; }
    Ref<NetObject> Identity() const { return netObject; }
    Ref<NetManager> Manager() const { return netObject ? netObject->manager : nullptr; }
    bool IsServer() const;
    // Whether this device may send the object's commands.
    bool HasAuthority() const;
    bool IsLocalPlayer() const { return HasAuthority() && netObject->isPlayer; }

    // All variables in order of declaration, or a 64-bit mask and those that have changed since the last such write.
    void WriteState(NetWriter& writer, bool whole);
    // Applies nothing unless all of it can be read.
    void ReadState(NetReader& reader, bool whole);

private:
    friend class NetManager;
    friend class NetMessage;
    friend class SyncedBase;

    Ref<NetObject> netObject;
    std::vector<NetMessage*> messages;
    std::vector<SyncedBase*> variables;
    uint64_t changed = 0;
    uint8_t index = 0;
};

// A command goes from the object's owner to the host; anyone else's is dropped.
#define NET_COMMAND(Name, ...) DECLARE_NET_MESSAGE(Command, Name, __VA_ARGS__)
// A remote call goes from the host to every device, its own included.
#define NET_REMOTE_CALL(Name, ...) DECLARE_NET_MESSAGE(RemoteCall, Name, __VA_ARGS__)
// A command that the host passes on as a remote call with the same arguments.
#define NET_RELAY(CommandName, CallName, ...) \
    NET_REMOTE_CALL(CallName, __VA_ARGS__);   \
    NetSender<void(__VA_ARGS__)> CommandName { this, #CommandName, CallName }

#define DECLARE_NET_MESSAGE(kind, Name, ...)                                                   \
    void Run##Name(__VA_ARGS__);                                                               \
    NetSender<void(__VA_ARGS__)> Name {                                                        \
        this, NetMessage::Kind::kind, #Name, &std::remove_pointer_t<decltype(this)>::Run##Name \
    }

// One message of one behaviour.
class NetMessage {
public:
    enum class Kind { Command, RemoteCall };

    NetMessage(const NetMessage&) = delete;

    const Kind kind;
    const char* const name;
    // Reads the arguments and runs the body.
    std::function<void(NetReader&)> receive;

protected:
    NetMessage(NetBehaviour* owner, Kind kind, const char* name);
    void Send(const NetWriter& arguments) const;

private:
    NetBehaviour* owner;
    uint8_t index;
};

template <class Signature>
class NetSender;

template <class... Params>
class NetSender<void(Params...)> : public NetMessage {
public:
    template <class Owner>
    NetSender(Owner* owner, Kind kind, const char* name, void (Owner::*body)(Params...))
        : NetMessage(owner, kind, name) {
        receive = [=](NetReader& reader) {
            Receive(reader, [=](auto&... arguments) { (owner->*body)(arguments...); });
        };
    }
    NetSender(NetBehaviour* owner, const char* name, const NetSender& relay) : NetMessage(owner, Kind::Command, name) {
        receive = [&relay](NetReader& reader) { Receive(reader, relay); };
    }

    void operator()(const std::decay_t<Params>&... arguments) const { Send(NetWriter()(arguments...)); }

private:
    template <class Body>
    static void Receive([[maybe_unused]] NetReader& reader, const Body& body) {
        // Braces read from left to right.
        std::tuple<std::decay_t<Params>...> arguments{reader.Read<std::decay_t<Params>>()...};
        std::apply(body, arguments);
    }
};

class SyncedBase {
public:
    SyncedBase(const SyncedBase&) = delete;

    virtual void Write(NetWriter& writer) const = 0;
    virtual void Read(NetReader& reader, bool apply) = 0;

protected:
    explicit SyncedBase(NetBehaviour* owner);
    ~SyncedBase() = default;
    void MarkChanged() { owner->changed |= bit; }

private:
    NetBehaviour* owner;
    uint64_t bit;
};

// A variable whose changes on the host reach the guest at the frame's end.
template <class T>
class Synced final : public SyncedBase {
public:
    explicit Synced(NetBehaviour* owner, T initial = {}) : SyncedBase(owner), value(std::move(initial)) {}

    const T& Value() const { return value; }
    operator const T&() const { return value; }
    Synced& operator=(const T& next) {
        if (next == value) return *this;
        value = next;
        MarkChanged();
        return *this;
    }

    void Write(NetWriter& writer) const override { writer(value); }
    void Read(NetReader& reader, bool apply) override {
        const T next = reader.Read<T>();
        if (!apply || next == value) return;
        value = next;
        if (onReceived) onReceived();
    }

    // On the guest, after a value that differs has arrived.
    std::function<void()> onReceived;

private:
    T value;
};
