#pragma once

#include "engine/base/ref.h"
#include "engine/net/wire.h"  // IWYU pragma: keep (the reader, used inline)
#include "engine/scene/component.h"

class NetManager;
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

// A component on the root of a spawned object, with synchronised variables and messages (engine/net/net_message.h):
//
//     class Lantern : public NetBehaviour {
//     public:
//         NET_SYNCED_VARIABLES;
//         NET_SYNCED(float, oil, 1.0f);
//         NET_SYNCED(std::string, label);
//         NET_SYNCED_LATEST(Vec2, flicker);
//     };
//
// A latest variable, as a place that changes each frame, goes beside what keeps its order (NetLatest): the behaviour's
// latest variables go together, whole, whenever one of them changes.
class NetBehaviour : public Component {
public:
    // Numbered on the wire by one bit each.
    static constexpr int maxSynced = 64;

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
    // A 64-bit mask and the variables that it names.
    void WriteVariables(NetWriter& writer, uint64_t mask) const;
    // Applies nothing unless all of it can be read.
    void ReadState(NetReader& reader, bool whole);

private:
    friend class NetManager;
    friend class SyncedBase;

    Ref<NetObject> netObject;
    std::vector<SyncedBase*> variables;
    uint64_t changed = 0, latest = 0;
    uint8_t index = 0;
};

// Begins a behaviour's synchronised variables. Each NET_SYNCED after it takes the next number on the wire, and one more
// than the wire can number does not build.
#define NET_SYNCED_VARIABLES static constexpr int netSyncedFirst = __COUNTER__ + 1
#define NET_SYNCED(Type, name, ...) \
    Synced<Type> name { NetSyncedSlot<__COUNTER__ - netSyncedFirst>{this} __VA_OPT__(, ) __VA_ARGS__ }
#define NET_SYNCED_LATEST(Type, name, ...) \
    Synced<Type> name { NetSyncedSlot<__COUNTER__ - netSyncedFirst>{this, true} __VA_OPT__(, ) __VA_ARGS__ }

template <int Number>
struct NetSyncedSlot {
    static_assert(Number >= 0 && Number < NetBehaviour::maxSynced, "more synchronised variables than the wire numbers");
    NetBehaviour* owner;
    bool latest = false;
};

class SyncedBase {
public:
    SyncedBase(const SyncedBase&) = delete;

    virtual void Write(NetWriter& writer) const = 0;
    virtual void Read(NetReader& reader, bool apply) = 0;

protected:
    SyncedBase(NetBehaviour* owner, int number, bool latest);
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
    template <int Number>
    explicit Synced(NetSyncedSlot<Number> slot, T initial = {})
        : SyncedBase(slot.owner, Number, slot.latest), value(std::move(initial)) {}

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
