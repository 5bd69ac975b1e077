#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class SceneObject;

// Owns the objects in play and carries them through their life cycle. Internal to the scene module.
class World {
public:
    enum List { StartList, FixedUpdateList, UpdateList, LateUpdateList, ListCount };

    // A listed component, with the number of the gate that decides whether its callback does anything in its low bits:
    // 0 for none, or a place in `gates`. A component's address leaves them clear, as it holds pointers. Beside it lies
    // its object, which stays the same for the component's life, so that a walk over the list asks for the object's
    // memory ahead without waiting for the component's first line to learn where the object lies.
    struct Entry {
        uintptr_t listed;
        const SceneObject* object;
    };
    static constexpr uintptr_t gateBits = 7;
    static Component& Listed(Entry entry) { return *reinterpret_cast<Component*>(entry.listed & ~gateBits); }
    // Each class's UpdateMatters that an entry has named, from place 1 on. Only the updates' list holds gates.
    using Gates = std::array<bool (*)(), gateBits + 1>;

    static World& Get();
    // Runs one callback, logging what it throws.
    static void Run(Component& component, void (Component::*callback)(), const char* name);

    // Takes over a newly built tree and wakes it if it is active.
    void Admit(SceneObject& object, SceneObject* parent);
    // Takes over several and wakes them as one.
    void AdmitTogether(std::span<SceneObject* const> newRoots);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    // In order of arrival, with null entries where roots have gone: closed up at a frame's end once they are many.
    const std::vector<SceneObject*>& Roots() const { return roots; }
    std::vector<Component*> AllComponents(Inactive inactive) const;
    // Those of every object, inactive ones too, whose class has OnSceneLoaded.
    std::vector<Component*> ComponentsHearingLoads() const;

    // Brings a tree in line with its switches after one of them, or its parent, has changed.
    void UpdateActivity(SceneObject& object);
    void UpdateLiveness(Component& component);
    void Wake(std::span<Component* const> components);
    // See Component::RestUntilRoused and Rouse.
    void Rest(Component& component);
    void Rouse(Component& component);

    void RunPendingStarts();
    void RunList(List list);

    // Either an object or a component.
    void Condemn(SceneObject* object, Component* component, float delay);
    void DestroyCondemned();
    void DestroyNow(SceneObject& object);
    void DestroyNow(std::span<SceneObject* const> objects);
    void DestroyNow(Component& component);
    // Frees what was destroyed. Only between frames, when no plain pointer to it can be left on the stack.
    void FreeDestroyed();

private:
    struct Sentence {
        Ref<SceneObject> object;
        Ref<Component> component;
        float time;
        uint64_t order;  // in which the sentences were passed
    };
    // Whether a falls due after b.
    static bool Later(const Sentence& a, const Sentence& b);

    static void PropagateActivity(SceneObject& object, std::vector<Component*>& affected);
    static void MarkDying(SceneObject& object);
    static void ExpireTree(SceneObject& object);
    void Enlist(Component& component, List list);
    // Takes out of the lists what is no longer live.
    void SweepLists();
    void Finish(Component& component);

    std::vector<SceneObject*> roots;
    // Where the first root that has gone since the last sweep stood.
    static constexpr size_t noGap = SIZE_MAX;
    size_t firstRootGap = noGap;
    size_t rootGaps = 0;  // null entries among the roots
    // A component stays listed until the frame's end, so switching it off and on again keeps its place.
    std::vector<Entry> lists[ListCount];
    Gates gates{};
    uint8_t listsWithGaps = 0;  // A bit for each list in which some component is no longer live.
    // Listed components that stopped being live, or began to rest, since the last sweep.
    std::vector<Component*> leftLive;
    // Those due at once, in the order passed, and those that wait, in a heap by their time and order.
    std::vector<Sentence> condemned, waiting;
    uint64_t sentencesPassed = 0;
    std::vector<std::unique_ptr<Referable>> destroyed;
};
