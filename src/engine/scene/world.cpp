#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"

World& World::Get() {
    static auto& world = *new World;
    return world;
}

void World::Run(Component& component, void (Component::*callback)(), const char* name) {
    try {
        (component.*callback)();
    } catch (const std::exception& error) {
        Log::Error("{}::{} on {}: {}", component.ClassName(), name, component.Object().Path(), error.what());
    }
}

void World::Admit(SceneObject& object, SceneObject* parent) {
    object.Link(parent);
    object.MarkMoved();
    UpdateActivity(object);
}

namespace {

// A list that a call fills and is done with, lent for the call and kept for the next: the trees of the shots made and
// ended in every frame would otherwise each set up a list of their own. A call that wakes a tree may make and wake
// another inside it, which is lent the next list; lists are handed back in the order opposite to that.
template <class T>
class LentList {
public:
    LentList() {
        std::vector<std::unique_ptr<std::vector<T>>>& lists = Lists();
        if (Depth() == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        list = lists[Depth()++].get();
    }
    ~LentList() {
        list->clear();
        --Depth();
    }
    LentList(const LentList&) = delete;
    LentList& operator=(const LentList&) = delete;
    std::vector<T>& operator*() { return *list; }

private:
    static std::vector<std::unique_ptr<std::vector<T>>>& Lists() {
        static auto& lists = *new std::vector<std::unique_ptr<std::vector<T>>>;
        return lists;
    }
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }

    std::vector<T>* list;
};

}  // namespace

void World::AdmitTogether(std::span<SceneObject* const> newRoots) {
    LentList<Component*> list;
    std::vector<Component*>& affected = *list;
    for (SceneObject* object : newRoots) {
        object->Link(nullptr);
        PropagateActivity(*object, affected);
    }
    Wake(affected);
}

void World::AddRoot(SceneObject& object) {
    object.rootIndex = roots.size();
    roots.push_back(&object);
}

void World::RemoveRoot(SceneObject& object) {
    roots[object.rootIndex] = nullptr;
    firstRootGap = std::min(firstRootGap, object.rootIndex);
    ++rootGaps;
}

std::vector<Component*> World::AllComponents(Inactive inactive) const {
    std::vector<Component*> all;
    for (const SceneObject* root : roots) {
        if (root && (root->active || inactive == Inactive::Include)) root->CollectComponents(all, inactive);
    }
    return all;
}

std::vector<Component*> World::ComponentsHearingLoads() const {
    // In the order of AllComponents, without listing the thousands of others first.
    std::vector<Component*> found;
    const auto visit = [&found](const auto& self, const SceneObject& object) -> void {
        for (Component* component : object.components) {
            if (component->componentType->hasSceneLoaded) found.push_back(component);
        }
        for (const SceneObject* child : object.children) self(self, *child);
    };
    for (const SceneObject* root : roots) {
        if (root) visit(visit, *root);
    }
    return found;
}

void World::PropagateActivity(SceneObject& object, std::vector<Component*>& affected) {
    const bool active =
        object.activeSelf && !object.dying && (object.parent ? object.parent->active : !object.isTemplate);
    if (std::exchange(object.active, active) == active) return;
    // One at a time, into the room that the lent list keeps: a range's insertion is a long routine of its own, read
    // from beyond the first cache for each object that a shot's making or ending switches.
    for (Component* component : object.components) affected.push_back(component);
    for (SceneObject* child : object.children) PropagateActivity(*child, affected);
}

void World::UpdateActivity(SceneObject& object) {
    LentList<Component*> list;
    std::vector<Component*>& affected = *list;
    PropagateActivity(object, affected);
    if (object.active) return Wake(affected);
    for (Component* component : affected) component->StopAllRoutines();
    for (Component* component : affected) UpdateLiveness(*component);
}

void World::Wake(std::span<Component* const> components) {
    for (const bool engineTurn : {true, false}) {
        for (Component* component : components) {
            if (component->componentType->wakesFirst != engineTurn || component->dying) continue;
            if (!std::exchange(component->awoken, true)) Run(*component, &Component::Awake, "Awake");
        }
        for (Component* component : components) {
            if (component->componentType->wakesFirst == engineTurn) UpdateLiveness(*component);
        }
    }
}

void World::UpdateLiveness(Component& component) {
    const bool live = component.awoken && component.enabledSelf && component.object->active && !component.dying;
    if (std::exchange(component.live, live) == live) return;
    // Off and on again, it is listed anew.
    component.resting = false;
    if (!live) {
        // Its entries in the lists go at the frame's end.
        if (component.listedIn) {
            listsWithGaps |= component.listedIn;
            leftLive.push_back(&component);
        }
        return Run(component, &Component::OnDisable, "OnDisable");
    }

    const ComponentType& type = *component.componentType;
    if (!type.hasStart) component.started = true;
    if (!component.started) Enlist(component, StartList);
    if (type.hasFixedUpdate) Enlist(component, FixedUpdateList);
    if (type.hasUpdate) Enlist(component, UpdateList);
    if (type.hasLateUpdate) Enlist(component, LateUpdateList);
    Run(component, &Component::OnEnable, "OnEnable");
}

void World::Rest(Component& component) {
    if (component.resting || !component.live || !component.started) return;
    component.resting = true;
    if (!component.listedIn) return;
    listsWithGaps |= component.listedIn;
    leftLive.push_back(&component);
}

void World::Rouse(Component& component) {
    if (!std::exchange(component.resting, false) || !component.live) return;
    // Still listed if the lists have not been swept since it began to rest, and then in its old places.
    const ComponentType& type = *component.componentType;
    if (type.hasFixedUpdate) Enlist(component, FixedUpdateList);
    if (type.hasUpdate) Enlist(component, UpdateList);
    if (type.hasLateUpdate) Enlist(component, LateUpdateList);
}

void World::Enlist(Component& component, List list) {
    if (component.listedIn & 1 << list) return;
    component.listedIn |= 1 << list;
    const Entry entry{reinterpret_cast<uintptr_t>(&component), component.object};
    bool (*const matters)() = list == UpdateList ? component.componentType->updateMatters : nullptr;
    if (!matters) return lists[list].push_back(entry);
    // A handful of classes say so, and fewer switches: past the places there are, the rest are called unasked.
    uintptr_t gate = 1;
    while (gate < gates.size() && gates[gate] && gates[gate] != matters) ++gate;
    if (gate == gates.size()) return lists[list].push_back(entry);
    gates[gate] = matters;
    lists[list].push_back({entry.listed | gate, entry.object});
}

void World::RunPendingStarts() {
    // The list and each batch trade their room, and the list keeps the larger for the next frame's newcomers: taken
    // away whole, it grew again from nothing in every frame that made something.
    std::vector<Entry> batch;
    while (!lists[StartList].empty()) {
        batch.clear();
        batch.swap(lists[StartList]);
        std::sort(batch.begin(), batch.end(),
                  [](Entry a, Entry b) { return Listed(a).InstanceId() < Listed(b).InstanceId(); });
        for (const Entry entry : batch) {
            Component& component = Listed(entry);
            component.listedIn &= ~(1 << StartList);
            if (component.live) component.EnsureStarted();
        }
    }
    if (lists[StartList].empty() && batch.capacity() > lists[StartList].capacity()) {
        batch.clear();
        batch.swap(lists[StartList]);
    }
}

namespace {

// Runs one callback of each live and started component listed when the walk begins, logging what one throws and going
// on with the next. The callback is a constant, so each turn is a plain virtual call, and the handler is entered only
// when something throws. Where the list may hold gates, an entry whose gate says that its callback does nothing now is
// passed by unread.
template <void (Component::*callback)(), bool gated = false>
void RunEach(const std::vector<World::Entry>& list, const char* name, const World::Gates& gates = {}) {
    // The components lie where the pool found room for them, seldom in the order of the list, and the loop reaches
    // each cold. So each turn asks for the first two lines of one a few places on, its switches and the fields that
    // most steps read first, which then arrive while those between run: not for one behind a gate, which may be
    // passed by. Most steps read their object's place, which lies as cold: the list holds where each object lies, so
    // the same turn asks for the first two lines of that one's object too, without waiting for the component.
    // Indexed afresh each turn, as a callback may add to the list.
    constexpr size_t ahead = 4;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        try {
            for (; i < count; ++i) {
                if (i + ahead < count && !(gated && list[i + ahead].listed & World::gateBits)) {
                    const World::Entry& next = list[i + ahead];
                    const auto* component = reinterpret_cast<const char*>(next.listed);
                    const auto* object = reinterpret_cast<const char*>(next.object);
                    __builtin_prefetch(component);
                    __builtin_prefetch(component + 64);
                    __builtin_prefetch(object);
                    __builtin_prefetch(object + 64);
                }
                const uintptr_t listed = list[i].listed;
                if constexpr (gated) {
                    if (const uintptr_t gate = listed & World::gateBits) [[unlikely]] {
                        if (!gates[gate]()) continue;
                    }
                }
                // The other lists hold no gates, and their entries are the components' addresses as they stand.
                Component& component = *reinterpret_cast<Component*>(gated ? listed & ~World::gateBits : listed);
                if (component.IsActiveAndEnabled() && component.HasStarted()) (component.*callback)();
            }
        } catch (const std::exception& error) {
            const Component& component = World::Listed(list[i]);
            Log::Error("{}::{} on {}: {}", component.ClassName(), name, component.Object().Path(), error.what());
        }
    }
}

}  // namespace

void World::RunList(List list) {
    RunPendingStarts();
    switch (list) {
        case FixedUpdateList: return RunEach<&Component::FixedUpdate>(lists[list], "FixedUpdate");
        case UpdateList: return RunEach<&Component::Update, true>(lists[list], "Update", gates);
        case LateUpdateList: return RunEach<&Component::LateUpdate>(lists[list], "LateUpdate");
        default: return;
    }
}

bool World::Later(const Sentence& a, const Sentence& b) {
    return a.time != b.time ? a.time > b.time : a.order > b.order;
}

void World::Condemn(SceneObject* object, Component* component, float delay) {
    if (!(delay > 0.0f)) return condemned.push_back({object, component, 0.0f, sentencesPassed++});
    waiting.push_back({object, component, Time::Now() + delay, sentencesPassed++});
    std::push_heap(waiting.begin(), waiting.end(), Later);
}

void World::DestroyCondemned() {
    // A crowd's fading trails and blasts keep a few hundred sentences waiting, which are read only as they fall due:
    // each joins those due at once in the order in which they were all passed.
    const float now = Time::Now();
    size_t done = 0;
    for (;;) {
        const size_t joinedFrom = condemned.size();
        while (!waiting.empty() && waiting.front().time <= now) {
            std::pop_heap(waiting.begin(), waiting.end(), Later);
            condemned.push_back(waiting.back());
            waiting.pop_back();
        }
        if (joinedFrom < condemned.size()) {
            std::sort(condemned.begin() + static_cast<ptrdiff_t>(done), condemned.end(),
                      [](const Sentence& a, const Sentence& b) { return a.order < b.order; });
        }
        if (done == condemned.size()) break;
        // Destroy hooks may add to the list.
        for (; done < condemned.size(); ++done) {
            const Sentence sentence = condemned[done];
            if (sentence.object) DestroyNow(*sentence.object);
            if (sentence.component) DestroyNow(*sentence.component);
        }
    }
    std::erase_if(condemned, [](const Sentence& sentence) { return !sentence.object && !sentence.component; });
}

void World::DestroyNow(SceneObject& object) {
    SceneObject* const one = &object;
    DestroyNow(std::span(&one, 1));
}

void World::DestroyNow(std::span<SceneObject* const> objects) {
    LentList<SceneObject*> list;
    std::vector<SceneObject*>& doomed = *list;
    for (SceneObject* object : objects) {
        if (object->IsTemplate()) {
            Log::Error("{} is part of a template and cannot be destroyed", object->Path());
        } else if (!std::exchange(object->dying, true)) {
            doomed.push_back(object);
        }
    }
    for (SceneObject* object : doomed) UpdateActivity(*object);

    // Whatever OnDisable has moved out of the trees lives on.
    LentList<Component*> collected;
    std::vector<Component*>& components = *collected;
    for (SceneObject* object : doomed) {
        MarkDying(*object);
        object->CollectComponents(components, Inactive::Include);
    }
    for (Component* component : components) Finish(*component);

    for (SceneObject* object : doomed) {
        // A destroy hook may have destroyed an ancestor, which then took this tree along.
        if (!object->IsAlive()) continue;
        ExpireTree(*object);
        object->Unlink();
        destroyed.emplace_back(object);
    }
}

void World::DestroyNow(Component& component) {
    if (component.dying) return;
    Finish(component);
    component.Expire();
    component.object->Detach(component);
    destroyed.emplace_back(&component);
}

void World::Finish(Component& component) {
    if (std::exchange(component.dying, true)) return;
    component.StopAllRoutines();
    UpdateLiveness(component);
    if (component.awoken) Run(component, &Component::OnDestroy, "OnDestroy");
}

void World::MarkDying(SceneObject& object) {
    object.dying = true;
    for (SceneObject* child : object.children) MarkDying(*child);
}

void World::ExpireTree(SceneObject& object) {
    object.Expire();
    for (Component* component : object.components) component->Expire();
    for (SceneObject* child : object.children) ExpireTree(*child);
}

namespace {

// A few bits of a component's address: a set of them tells most components apart from a handful without reading them.
uint32_t FilterBit(const Component* component) {
    return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(component) >> 4) * 0x9E3779B97F4A7C15u >> 52);
}

}  // namespace

// Only the lists of a component that has stopped being live or begun to rest have any to leave, and only those
// components that stopped and are not live again, or rest still. They are found among thousands of others by their
// addresses alone: a list is an array of pointers, read in order, while each component read would be a line of its own
// from far away.
void World::SweepLists() {
    const uint8_t gaps = std::exchange(listsWithGaps, 0);
    if (!gaps) return leftLive.clear();
    std::erase_if(leftLive, [](const Component* component) { return component->live && !component->resting; });
    std::sort(leftLive.begin(), leftLive.end());
    leftLive.erase(std::unique(leftLive.begin(), leftLive.end()), leftLive.end());
    std::array<uint64_t, 64> filter{};
    for (const Component* component : leftLive)
        filter[FilterBit(component) >> 6] |= uint64_t{1} << (FilterBit(component) & 63);
    const auto leaves = [&](Entry entry) {
        const Component* const component = &Listed(entry);
        const uint32_t bit = FilterBit(component);
        return (filter[bit >> 6] >> (bit & 63) & 1) && std::binary_search(leftLive.begin(), leftLive.end(), component);
    };
    static auto& places = *new std::vector<size_t>;
    for (int list = 0; list < ListCount; ++list) {
        if (!(gaps & 1 << list)) continue;
        // Each has one entry in each list that it is listed in. Those that leave are most often the latest to have
        // come, a frame's spent shots, so they are sought from the end, and only the entries behind the earliest of
        // them are moved up.
        size_t leaving = 0;
        for (const Component* component : leftLive) leaving += component->listedIn >> list & 1;
        std::vector<Entry>& entries = lists[list];
        places.clear();
        for (size_t i = entries.size(); leaving > 0 && i-- > 0;) {
            if (leaves(entries[i])) {
                places.push_back(i);
                --leaving;
            }
        }
        if (places.empty()) continue;
        size_t kept = places.back();
        for (size_t k = places.size(); k-- > 0;) {
            const size_t place = places[k], next = k > 0 ? places[k - 1] : entries.size();
            Listed(entries[place]).listedIn &= ~(1 << list);
            std::copy(entries.begin() + static_cast<ptrdiff_t>(place + 1),
                      entries.begin() + static_cast<ptrdiff_t>(next), entries.begin() + static_cast<ptrdiff_t>(kept));
            kept += next - place - 1;
        }
        entries.resize(kept);
    }
    leftLive.clear();
}

void World::FreeDestroyed() {
    Scheduler::Sweep();
    SweepLists();
    // The roots close up only once a quarter of their places are gaps: each root after the first gap that moves up is
    // told its new place, a line of its own, where a crowd's spent shots and blasts leave a few gaps in every frame
    // before hundreds of roots. Only those after the first gap move: the floor's own, made first, stay where they are,
    // and their objects are neither read nor written.
    if (firstRootGap < roots.size() && rootGaps * 4 >= roots.size()) {
        const auto from = roots.begin() + static_cast<ptrdiff_t>(firstRootGap);
        roots.erase(std::remove(from, roots.end(), nullptr), roots.end());
        for (size_t i = firstRootGap; i < roots.size(); ++i) roots[i]->rootIndex = i;
        firstRootGap = noGap;
        rootGaps = 0;
    }
    // Moved out first, as a destructor may destroy something more. Freed in order, each turn asking for the lines of
    // one a few places on, most often a spent shot's object, which lies cold: an object's destruction reads all of its
    // lines, a component's its first few.
    auto freed = std::exchange(destroyed, {});
    constexpr size_t ahead = 2;
    for (size_t i = 0; i < freed.size(); ++i) {
        if (i + ahead < freed.size()) {
            const auto* bytes = reinterpret_cast<const char*>(freed[i + ahead].get());
#pragma clang loop unroll(disable) vectorize(disable)
            for (size_t line = 0; line < sizeof(SceneObject); line += 64) __builtin_prefetch(bytes + line);
        }
        freed[i].reset();
    }
    // The list keeps its room for the next frame's dead, unless a destructor has begun a new one.
    if (destroyed.empty()) {
        freed.clear();
        destroyed.swap(freed);
    }
}
