#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <stdexcept>

// Names one Referable for good: its place in the table of living things, and its instance number.
struct Handle {
    uint32_t slot = 0;
    uint32_t id = 0;

    bool IsAlive() const { return id != 0 && occupants[slot] == id; }

    // The instance number that holds each slot.
    static inline uint32_t* occupants = nullptr;
};

// Base of anything that a Ref can point to or that owns event handlers: objects, components, states, relics.
// Main thread only. A copy is a new instance.
class Referable {
public:
    Referable();
    Referable(const Referable&) : Referable() {}
    Referable& operator=(const Referable&) { return *this; }
    virtual ~Referable() { Expire(); }

    // Unique and above zero; later instances have higher numbers.
    int InstanceId() const { return static_cast<int>(handle.id); }
    Handle OwnHandle() const { return handle; }
    bool IsAlive() const { return handle.IsAlive(); }

protected:
    // Turns every Ref to this instance false, ahead of the destructor.
    void Expire();

private:
    Handle handle;
};

// Thrown on going through a Ref that is empty or whose target is gone.
class DeadReference : public std::logic_error {
public:
    using logic_error::logic_error;
    [[noreturn]] static void Throw(const char* accessor);
};

// A reference that may outlive its target. It is false once the target is destroyed, and throws if used then.
// It converts to and from a plain pointer, which is fine as a parameter or local but must never be kept.
// T may be incomplete wherever a Ref is only stored, copied or tested.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : target(target), handle(target ? target->OwnHandle() : Handle()) {}
    template <std::derived_from<Referable> U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : target(other.Get()), handle(other.TargetHandle()) {}

    // None if the target is gone.
    T* Get() const { return handle.IsAlive() ? target : nullptr; }
    operator T*() const { return Get(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!handle.IsAlive()) DeadReference::Throw(__PRETTY_FUNCTION__);
        return target;
    }

    // The target as another class; empty if it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    // Stays the same after the target is gone; 0 for an empty Ref.
    int InstanceId() const { return static_cast<int>(handle.id); }
    Handle TargetHandle() const { return handle; }

    // Two Refs are equal when they name the same instance, living or not. A dead Ref also equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return InstanceId() == other.InstanceId();
    }
    template <class U>
    bool operator==(U* other) const {
        return Get() == other;
    }
    bool operator==(std::nullptr_t) const { return !handle.IsAlive(); }
    // Orders by age, never by address.
    std::strong_ordering operator<=>(const Ref& other) const { return handle.id <=> other.handle.id; }

private:
    T* target = nullptr;
    Handle handle;
};

template <class T>
Ref(T*) -> Ref<T>;

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& ref) const { return static_cast<size_t>(ref.InstanceId()); }
};
