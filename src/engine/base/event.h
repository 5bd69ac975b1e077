#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/ref.h"

// The part of Event that does not depend on the argument types.
class EventBase {
public:
    bool HasHandlers() const { return Count() > 0; }
    // Handlers whose owner is gone do not count.
    int Count() const;
    void Clear() { handlers.reset(); }

protected:
    struct Owner {
        Handle handle;                  // of a Referable owner
        const void* address = nullptr;  // of any other
        bool IsGone() const { return handle.id != 0 && !handle.IsAlive(); }
        bool operator==(const Owner& o) const { return handle.id == o.handle.id && address == o.address; }
    };
    struct Handler {
        Owner owner;
        std::array<char, 2 * sizeof(void*)> method{};  // the bytes of a function or member pointer
        void* target = nullptr;
        void (*thunk)() = nullptr;
        std::shared_ptr<void> closure;
    };
    using Handlers = std::vector<Handler>;

    template <class T>
    static Owner OwnerOf(const T* owner) {
        if constexpr (std::derived_from<T, Referable>) {
            if (owner) return {owner->OwnHandle()};
        }
        return {{}, owner};
    }
    template <class Method>
    static Handler Identify(Owner owner, Method method) {
        Handler handler{owner};
        static_assert(sizeof method <= sizeof handler.method);
        std::memcpy(handler.method.data(), &method, sizeof method);
        return handler;
    }

    void Append(Handler handler);
    bool Holds(const Handler& like) const;
    void EraseLast(const Handler& like);
    void EraseOwner(Owner owner);

    // Changed in place only while nothing else holds it, and otherwise replaced, so that a raise walks a snapshot at
    // no cost.
    std::shared_ptr<const Handlers> handlers;

private:
    Handlers& Changeable();
};

// A list of handlers that are called in the order in which they were added.
//
//     health.takeDamageEvent.Add(this, &Thorns::OnHurt);
//     health.takeDamageEvent(info, attacker);
//
// A handler is known by its owner and its method, and takes either all the arguments or none. One whose owner is a
// destroyed Referable is skipped; any other owner must remove its handlers itself. Raising walks a snapshot, so
// handlers may add, remove and raise again.
template <class... Args>
class Event : public EventBase {
public:
    // Adds the handler at the end, taking it out of its old place if it is there already.
    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(T* owner, Method method) {
        Remove(owner, method);
        AddAgain(owner, method);
    }
    template <class R, class... Params>
    void Add(R (*function)(Params...)) {
        using Function = R (*)(Params...);
        Remove(function);
        Handler handler = Identify({}, function);
        SetThunk(handler, [](const Handler& h, Args... args) { Call(MethodOf<Function>(h), args...); });
        Append(std::move(handler));
    }
    // Adds a closure, which stays until its owner is gone or RemoveAll(owner) is called.
    template <class T, class Closure>
        requires std::is_class_v<Closure>
    void Add(T* owner, Closure closure) {
        Handler handler{OwnerOf(owner)};
        handler.closure = std::make_shared<Closure>(std::move(closure));
        SetThunk(handler,
                 [](const Handler& h, Args... args) { Call(*static_cast<Closure*>(h.closure.get()), args...); });
        Append(std::move(handler));
    }
    // Adds the handler even if it is there already, so that it runs once more.
    template <class T, class Method>
    void AddAgain(T* owner, Method method) {
        Handler handler = Identify(OwnerOf(owner), method);
        handler.target = owner;
        SetThunk(handler, [](const Handler& h, Args... args) {
            T* target = static_cast<T*>(h.target);
            if constexpr (std::is_invocable_v<Method, T*, Args&...>) {
                (target->*MethodOf<Method>(h))(args...);
            } else {
                (target->*MethodOf<Method>(h))();
            }
        });
        Append(std::move(handler));
    }

    template <class T, class Method>
    void Remove(T* owner, Method method) {
        EraseLast(Identify(OwnerOf(owner), method));
    }
    template <class R, class... Params>
    void Remove(R (*function)(Params...)) {
        EraseLast(Identify({}, function));
    }
    template <class T>
    void RemoveAll(T* owner) {
        EraseOwner(OwnerOf(owner));
    }

    // Adds or removes, for code that does both with one list of subscriptions.
    template <class T, class Method>
    void Set(bool subscribed, T* owner, Method method) {
        subscribed ? Add(owner, method) : Remove(owner, method);
    }
    template <class T, class Method>
    bool Has(T* owner, Method method) const {
        return Holds(Identify(OwnerOf(owner), method));
    }

    void Raise(Args... args) const {
        if (!handlers) return;
        const std::shared_ptr<const Handlers> snapshot = handlers;
        for (const Handler& handler : *snapshot) {
            if (!handler.owner.IsGone()) reinterpret_cast<Thunk>(handler.thunk)(handler, args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    using Thunk = void (*)(const Handler&, Args...);

    static void SetThunk(Handler& handler, Thunk thunk) { handler.thunk = reinterpret_cast<void (*)()>(thunk); }
    template <class Method>
    static Method MethodOf(const Handler& handler) {
        Method method;
        std::memcpy(&method, handler.method.data(), sizeof method);
        return method;
    }
    template <class Callable>
    static void Call(Callable&& callable, Args&... args) {
        if constexpr (std::is_invocable_v<Callable, Args&...>) {
            callable(args...);
        } else {
            callable();
        }
    }
};
