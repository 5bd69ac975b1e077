#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
struct Collision;
class Component;
struct Field;
class Fields;
class Routine;
class RoutineHandle;
class SceneObject;

// Whether a search also looks at inactive objects.
enum class Inactive { Skip, Include };

// The callbacks by which components hear of contacts.
enum class ContactCallback : uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

// What the engine knows about one component class.
struct ComponentType {
    const std::type_info& type;
    std::unique_ptr<Component> (*create)();
    bool hasUpdate, hasFixedUpdate, hasLateUpdate, hasStart, wakesFirst, hasSceneLoaded;
    // A bit for each ContactCallback that the class overrides. Contacts are not sent to the rest.
    uint8_t contactCallbacks;
    // While this says false the class's Update does nothing, and the walk passes its components by unread (UpdateGate).
    bool (*updateMatters)();
    // The bytes of one, whose fields lie at the same places in each.
    size_t size;
    // Given by Number().
    mutable std::atomic<uint16_t> number{};

    template <class T>
    static const ComponentType& Of();
    // A small number of its own, from one up, given as its first component is made: a table by class keyed by it keeps
    // each class apart, and the same run numbers the classes alike in every build, wherever the linker put them.
    uint16_t Number() const;
    static bool Register(std::string_view name, const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
};

// Makes a class usable in templates under its own name. Write it in the class's .cpp file.
#define REGISTER_COMPONENT(Class)                                                      \
    [[maybe_unused]] static const bool JOIN_TOKENS(componentRegistered, __COUNTER__) = \
        ComponentType::Register(#Class, ComponentType::Of<Class>())
#define JOIN_TOKENS(a, b) JOIN_TOKENS_NOW(a, b)
#define JOIN_TOKENS_NOW(a, b) a##b

// One piece of a scene object's behaviour. Its constructor also runs for templates, so it must only set fields: the
// work begins in Awake. An exception that leaves a callback is logged, and the frame goes on.
class Component : public Referable {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // In the scene's pool, beside the objects and components made with it (object_pool.h). A class aligned beyond the
    // usual comes from the heap.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);
    static void* operator new(size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* memory, size_t, std::align_val_t alignment) {
        ::operator delete(memory, alignment);
    }

    // Names the fields and methods that templates, clips and clones may use.
    virtual void Bind(Fields&) {}
    // Bound fields were written from outside: by a template, by cloning or by a clip. It can come before Awake.
    virtual void OnFieldsSet() {}

    // Once, when the object is first active: inside Instantiate, before the creator sets any field. All of a new tree's
    // components get Awake (parents first), and then all get OnEnable.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Once, before the first of the three updates, in order of creation.
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // Only after an Awake.
    virtual void OnDestroy() {}

    // Contacts reach the components on the collider's object and on its body's object, enabled or not.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // To components that survived the load, inactive ones too.
    virtual void OnSceneLoaded(const std::string&) {}
    virtual void OnFocusChanged(bool) {}
    virtual void OnQuit() {}

    // For the engine's own components, after WatchObject(). Raised for changes to the object and to its ancestors.
    virtual void OnMoved() {}
    virtual void OnParentChanged() {}
    virtual void OnLayerChanged() {}
    // An engine component hides this with true to be awake and enabled before any other of its tree gets Awake.
    static constexpr bool wakesFirst = false;

    SceneObject& Object() const { return *object; }
    const std::string& ClassName() const;

    bool Enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    // Between OnEnable and OnDisable: enabled, on an active object.
    bool IsActiveAndEnabled() const { return live; }
    bool Overrides(ContactCallback callback) const {
        return componentType->contactCallbacks >> static_cast<int>(callback) & 1;
    }
    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }
    // Runs Start now if it has not run, and so keeps the engine from running it later.
    void EnsureStarted();
    // Leaves the lists of its updates, from the frame's end, until Rouse: for one whose updates have nothing to do
    // until something that it hears of changes. Switched off and on again, it is listed anew. Only a started one rests.
    void RestUntilRoused();
    // Lists it again, at the end of each list, if it rests. What changes what a resting component's updates read calls
    // this.
    void Rouse();
    bool IsResting() const { return resting; }

    // Short for the same on Object().
    const std::string& Name() const;
    const std::string& Tag() const;
    Vec2 Position() const;
    void SetPosition(Vec2 position) const;
    Ref<SceneObject> Find(std::string_view path) const;
    template <class T>
    Ref<T> Find(std::string_view path) const;
    template <class T>
    Ref<T> Get() const;
    template <class T>
    Ref<T> GetInParents(Inactive inactive = Inactive::Skip) const;
    template <class T>
    Ref<T> GetInChildren(Inactive inactive = Inactive::Skip) const;
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Inactive inactive = Inactive::Skip) const;
    // At the frame's end, or that many game seconds later.
    void DestroyObject(float delay = 0.0f) const;
    void DestroyComponent(float delay = 0.0f);
    void DestroyComponentNow();

    // Runs the routine to its first wait. It ends when the object is deactivated or destroyed, and does not start on an
    // inactive one.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Calls a method that Bind names. False if there is none.
    bool Call(std::string_view method, const Data& argument = {});
    bool HasMethod(std::string_view method);
    Field FindField(std::string_view name);

    // Delayed calls count game time, and go on while the object is inactive. A period above zero repeats the call.
    void CallLater(float delay, std::function<void()> call);
    void CallLater(std::string_view method, float delay, float period = 0.0f);
    // All of them, or those of one method.
    void CancelCalls(std::string_view method = {});
    bool HasCallPending(std::string_view method = {}) const;

protected:
    // Asks for OnMoved, OnParentChanged and OnLayerChanged.
    void WatchObject();

private:
    friend class ObjectBuilder;
    friend class RoutineTask;
    friend class SceneObject;
    friend class Scheduler;
    friend class World;

    SceneObject* object = nullptr;
    const ComponentType* componentType = nullptr;
    int routineCount = 0;
    uint16_t classNumber = 0;  // its type's Number(), read by every search by class
    bool enabledSelf = true, awoken = false, live = false, started = false, dying = false, watching = false;
    bool resting = false;
    uint8_t listedIn = 0;  // a bit for each of the world's lists
};

// Said by a class whose Update does nothing while a switch of the whole game is off, as a Health's off a networked
// host:
//     using updateGate = UpdateGate<Health, &DeviceRole::IsHost>;
// The walk over the updates asks the switch as it comes to each of its components, and passes those by without
// reading them while it says false. It holds for the class named and those below it that keep its Update.
template <class Owner, bool (*matters)()>
struct UpdateGate {
    using owner = Owner;
    static constexpr bool (*test)() = matters;
};

template <class T>
constexpr bool (*UpdateGateOf())() {
    if constexpr (requires { typename T::updateGate; }) {
        using Owner = typename T::updateGate::owner;
        if constexpr (std::same_as<decltype(&T::Update), void (Owner::*)()>) return T::updateGate::test;
    }
    return nullptr;
}

// A class that does not override a callback is left out of its list.
#define OVERRIDES_CALLBACK(T, callback) \
    !requires { requires std::same_as<decltype(&T::callback), decltype(&Component::callback)>; }

template <class T>
constexpr uint8_t ContactCallbacksOf() {
    const bool overridden[] = {OVERRIDES_CALLBACK(T, OnTriggerEnter),  OVERRIDES_CALLBACK(T, OnTriggerStay),
                               OVERRIDES_CALLBACK(T, OnTriggerExit),   OVERRIDES_CALLBACK(T, OnCollisionEnter),
                               OVERRIDES_CALLBACK(T, OnCollisionStay), OVERRIDES_CALLBACK(T, OnCollisionExit)};
    uint8_t bits = 0;
    for (size_t callback = 0; callback < std::size(overridden); ++callback) bits |= overridden[callback] << callback;
    return bits;
}

template <class T>
const ComponentType& ComponentType::Of() {
    static constexpr ComponentType type{
        typeid(T),
        []() -> std::unique_ptr<Component> { return std::unique_ptr<Component>(new T); },
        OVERRIDES_CALLBACK(T, Update),
        OVERRIDES_CALLBACK(T, FixedUpdate),
        OVERRIDES_CALLBACK(T, LateUpdate),
        OVERRIDES_CALLBACK(T, Start),
        T::wakesFirst,
        OVERRIDES_CALLBACK(T, OnSceneLoaded),
        ContactCallbacksOf<T>(),
        UpdateGateOf<T>(),
        sizeof(T)};
    return type;
}

#undef OVERRIDES_CALLBACK
