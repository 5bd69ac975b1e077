/*
 * Carries out a component's dealings with the engine, mostly by handing on: liveness, rest and
 * destruction go to the World, routines and delayed calls to the Scheduler, names, places and
 * searches to the object. Members are found by running the class's own Bind, anew for each method
 * asked for, while a field's place is remembered for the whole class. The methods that go through
 * the object follow its pointer directly, so it must be set before they are called.
 */
#include "engine/scene/component.h"

#include <cstddef>
#include <exception>
#include <map>
#include <unordered_map>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/fields.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"

namespace {

std::map<std::string_view, const ComponentType*>& RegisteredTypes() {
    // Made on first use, since registrations run while statics are set up, in no fixed order
    // between .cpp files. The keys are views, so the names must live as long as the map, as the
    // literals of REGISTER_COMPONENT do.
    static auto& types = *new std::map<std::string_view, const ComponentType*>;
    return types;
}

}  // namespace

uint16_t ComponentType::Number() const {
    uint16_t given = number.load(std::memory_order_relaxed);
    if (given) return given;
    static std::atomic<uint16_t> last = 0;
    const uint16_t next = ++last;
    // Two threads may both get here for one class. The loser's exchange fails and puts the
    // winner's number in `given`, so both return the same one: with 5 and 6 drawn and 5 stored, 6
    // goes unused.
    return number.compare_exchange_strong(given, next, std::memory_order_relaxed) ? next : given;
}

bool ComponentType::Register(std::string_view name, const ComponentType& type) {
    // The first class to take a name keeps it; a second gets false.
    return RegisteredTypes().emplace(name, &type).second;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    const auto found = RegisteredTypes().find(name);
    return found == RegisteredTypes().end() ? nullptr : found->second;
}

void* Component::operator new(size_t size) { return ObjectPool::Allocate(size); }
void Component::operator delete(void* memory, size_t size) { ObjectPool::Free(memory, size); }

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    enabledSelf = value;
    World::Get().UpdateLiveness(*this);
}

void Component::EnsureStarted() {
    // Marked before the call, so that a Start that comes back here does not run twice. One that
    // throws counts as started too.
    if (!std::exchange(started, true)) World::Run(*this, &Component::Start, "Start");
}

void Component::RestUntilRoused() { World::Get().Rest(*this); }

void Component::Rouse() {
    if (resting) World::Get().Rouse(*this);
}

const std::string& Component::ClassName() const { return ClassNameOf(typeid(*this)); }
const std::string& Component::Name() const { return object->Name(); }
const std::string& Component::Tag() const { return object->Tag(); }
Vec2 Component::Position() const { return object->Position(); }
void Component::SetPosition(Vec2 position) const { object->SetPosition(position); }
Ref<SceneObject> Component::Find(std::string_view path) const { return object->Find(path); }

void Component::DestroyObject(float delay) const { object->Destroy(delay); }
void Component::DestroyComponent(float delay) { World::Get().Condemn(nullptr, this, delay); }
void Component::DestroyComponentNow() { World::Get().DestroyNow(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object->IsActive() || dying) return {};
    return Scheduler::Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (routineCount > 0) Scheduler::StopAll(*this);
}

bool Component::Call(std::string_view method, const Data& argument) {
    const Fields::Callable callable = Fields::FindMethod([this](Fields& f) { Bind(f); }, method);
    if (!callable) return false;
    // As Guarded, with the name put together only for the message.
    try {
        callable(argument);
    } catch (const std::exception& error) {
        Log::Error("{}::{}: {}", ClassName(), method, error.what());
    }
    // True says that the method exists, even if it threw.
    return true;
}

bool Component::HasMethod(std::string_view method) {
    return Fields::FindMethod([this](Fields& f) { Bind(f); }, method) != nullptr;
}

Field Component::FindField(std::string_view name) {
    // Each class's answers for the names asked of it: a field within the component's own bytes lies at the same place
    // in every component of the class, and so does its absence, so that a clip's tracks find their fields in each new
    // copy without binding it. A field that lies anywhere else is looked for again each time.
    struct Known {
        std::string name;
        ptrdiff_t offset = 0;             // from the component
        const FieldType* type = nullptr;  // none if the class has no such field
    };
    if (!componentType) return Fields::FindField([this](Fields& f) { Bind(f); }, name);
    static auto& known = *new std::unordered_map<const ComponentType*, std::vector<Known>>;
    auto* const self = reinterpret_cast<std::byte*>(this);
    std::vector<Known>& answers = known[componentType];
    for (const Known& answer : answers) {
        if (answer.name == name) return answer.type ? Field{self + answer.offset, answer.type} : Field{};
    }
    const Field found = Fields::FindField([this](Fields& f) { Bind(f); }, name);
    // The bounds are those of the whole object, which may begin before its Component part. The
    // offset kept is from `self`, since the lookup above adds it to that.
    const auto start = reinterpret_cast<uintptr_t>(dynamic_cast<const void*>(this));
    // Unsigned, so that one comparison checks both ends: with a size of 200, a field 40 bytes in
    // is remembered, while one 8 bytes before the start wraps to a huge number and is not.
    const auto at = reinterpret_cast<uintptr_t>(found.address);
    if (!found) {
        answers.push_back({std::string(name)});
    } else if (at - start < componentType->size) {
        answers.push_back(
            {std::string(name), static_cast<ptrdiff_t>(at - reinterpret_cast<uintptr_t>(self)), found.type});
    }
    return found;
}

void Component::CallLater(float delay, std::function<void()> call) {
    Scheduler::CallLater(*this, "", delay, 0.0f, std::move(call));
}

void Component::CallLater(std::string_view method, float delay, float period) {
    // Checked now, so that a wrong name is logged when the call is asked for, not when it falls
    // due.
    if (!HasMethod(method)) return Log::Error("{} binds no method {}", ClassName(), method);
    // The name is copied, as the caller's view may be gone by the time the call falls due.
    Scheduler::CallLater(*this, std::string(method), delay, period, [this, name = std::string(method)] { Call(name); });
}

void Component::CancelCalls(std::string_view method) { Scheduler::CancelCalls(*this, method); }
bool Component::HasCallPending(std::string_view method) const { return Scheduler::HasCall(*this, method); }

void Component::WatchObject() { object->Watch(*this); }
