#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/object_pool.h"

// What becomes of an object's pose when it gets a new parent.
enum class Keep { WorldPose, LocalPose };

// A named node of the scene: a pose, children, and the components that give it behaviour. Each begins a cache line,
// whose first bytes hold what a move reads of every object below the one moved.
class alignas(64) SceneObject : public Referable {
public:
    // An empty, active object at its parent's origin.
    static Ref<SceneObject> Create(std::string name, SceneObject* parent = nullptr);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;
    // In the scene's pool, beside the objects made with it (object_pool.h).
    static void* operator new(size_t size);
    static void* operator new(size_t size, std::align_val_t);
    static void operator delete(void* memory, size_t size);
    static void operator delete(void* memory, size_t size, std::align_val_t);
    // Its lists of children and components, in the pool with it.
    using ObjectList = std::vector<SceneObject*, ObjectPool::Allocator<SceneObject*>>;
    using ComponentList = std::vector<Component*, ObjectPool::Allocator<Component*>>;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    Layer GetLayer() const { return layer; }
    void SetLayer(Layer value);

    // Its own switch, and whether that and all its ancestors' are on.
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActive() const { return active; }
    void SetActive(bool value);
    // Part of a template, which is never active.
    bool IsTemplate() const { return Root().isTemplate; }

    // At the frame's end, or that many game seconds later; the earliest request wins.
    void Destroy(float delay = 0.0f);
    void DestroyNow();
    // Keeps this root object and all under it through scene loads. What is moved out of it to the top survives too.
    void SurviveLoads(bool value = true) { survives = value; }
    bool SurvivesLoads() const { return Root().survives; }

    // -- Hierarchy

    Ref<SceneObject> Parent() const { return parent; }
    // Where the parent lies, to ask for its memory before it is read: a walk over a crowd of objects waits for each
    // parent's first lines otherwise. Only an address, which may be gone by the time it is asked for; null at the root.
    const void* ParentAddress() const { return parent; }
    SceneObject& Root() const;
    void SetParent(SceneObject* newParent, Keep keep = Keep::WorldPose);
    // True of the object itself too.
    bool IsUnder(const SceneObject& ancestor) const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    // Empty if out of range.
    Ref<SceneObject> Child(int index) const;
    // A copy, so that children may come and go during the walk.
    std::vector<Ref<SceneObject>> Children() const { return {children.begin(), children.end()}; }
    // The live list, for walks that change nothing.
    const ObjectList& ChildList() const { return children; }
    int SiblingIndex() const;
    // Clamped to the range.
    void SetSiblingIndex(int index);
    // By a path such as "Arm/Bow", inactive children included; ".", ".." and a leading "/" (the root) work too.
    Ref<SceneObject> Find(std::string_view path) const;
    // The component T of the object at the path.
    template <class T>
    Ref<T> Find(std::string_view path) const {
        const Ref<SceneObject> found = Find(path);
        return found ? found->Get<T>() : nullptr;
    }
    // "Root/Child/This".
    std::string Path() const;

    // -- Pose. The two-dimensional setters leave z as it is.

    Vec2 Position() const { return parent ? WorldMatrix().origin.XY() : localPosition.XY(); }
    Vec3 Position3() const { return parent ? WorldMatrix().origin : localPosition; }
    void SetPosition(Vec2 value) { SetPosition(Vec3(value, Position3().z)); }
    void SetPosition(Vec3 value);
    void Translate(Vec2 worldOffset) { SetPosition(Position() + worldOffset); }
    Vec2 LocalPosition() const { return localPosition.XY(); }
    Vec3 LocalPosition3() const { return localPosition; }
    void SetLocalPosition(Vec2 value) { SetLocalPosition(Vec3(value, localPosition.z)); }
    void SetLocalPosition(Vec3 value);

    // Under a mirrored parent a local turn to the left is a turn to the right in the world.
    Quat Rotation() const;
    void SetRotation(Quat value);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat value);
    // The turn about z, in 0..360. Setting it drops any turn about x and y.
    float Angle() const { return Rotation().Angle(); }
    void SetAngle(float degrees) { SetRotation(Quat::FromAngle(degrees)); }
    float LocalAngle() const { return localRotation.Angle(); }
    void SetLocalAngle(float degrees) { SetLocalRotation(Quat::FromAngle(degrees)); }
    void Rotate(float degrees) { SetLocalRotation(localRotation * Quat::FromAngle(degrees)); }
    // The turned axes; scale does not change them.
    Vec2 Right() const { return Rotation() * Vec2::Right; }
    Vec2 Up() const { return Rotation() * Vec2::Up; }

    Vec2 LocalScale() const { return localScale.XY(); }
    // Asks for the line of the turn and scale, which lies apart from the position, for a step that reads either later.
    void AskAheadForTurnAndScale() const { __builtin_prefetch(&localRotation); }
    Vec3 LocalScale3() const { return localScale; }
    void SetLocalScale(Vec2 value) { SetLocalScale(Vec3(value, localScale.z)); }
    void SetLocalScale(Vec3 value);
    // The product of the local scales up to the root.
    Vec3 WorldScale() const;

    const Affine& WorldMatrix() const {
        if (IsStale()) UpdateMatrix();
        return matrix;
    }
    // WorldMatrix to the bit, but not kept where only its origin is owed: for what reads it once, as a stream's
    // births read their emitter's, and leaves the object stale, to be passed over by its parent's next move.
    Affine MatrixWithoutKeeping() const;
    // For a walk that moves many objects, each far apart: asks for what a move of this one reads beyond its own first
    // two lines, a stage at a time, so that each stage has come before the next reads it: first the list of the
    // children whose watchers it tells, and once that has come the watchers that the list names, and its own.
    void AskAheadForMove(bool listHasCome) const;
    // Steps and frames do not keep time with each other, so what a step has moved is drawn this far back along its way.
    Vec2 DrawOffset() const;
    Vec2 ToWorld(Vec2 localPoint) const { return WorldMatrix().Point(localPoint); }
    Vec2 ToLocal(Vec2 worldPoint) const { return ToLocal(Vec3(worldPoint, Position3().z)).XY(); }
    Vec3 ToLocal(Vec3 worldPoint) const;

    // -- Components. A search for T finds its subclasses too. It looks at this object first, whether or not it is
    // active, and then at its relatives, depth first.

    // Runs Awake and OnEnable if the object is active.
    template <class T>
    Ref<T> Add() {
        return static_cast<T*>(&Add(ComponentType::Of<T>()));
    }
    Component& Add(const ComponentType& type);
    template <class T>
    Ref<T> GetOrAdd() {
        const Ref<T> existing = Get<T>();
        return existing ? existing : Add<T>();
    }
    template <class T>
    Ref<T> Get() const {
        return Found<T>(First(Is<T>));
    }
    template <class T>
    Ref<T> GetInParents(Inactive inactive = Inactive::Skip) const {
        return Found<T>(FirstInParents(Is<T>, inactive));
    }
    template <class T>
    Ref<T> GetInChildren(Inactive inactive = Inactive::Skip) const {
        return Found<T>(FirstInChildren(Is<T>, inactive));
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        return AllOf<T>(components);
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<Component*>& all = Collected();
        all.clear();
        CollectComponents(all, inactive);
        return AllOf<T>(all);
    }
    // The live list, for walks that change nothing.
    const ComponentList& AllComponents() const { return components; }
    // The component as a T, or none: what a dynamic_cast gives, from the answer that the searches keep for its class.
    template <class T>
    static T* Cast(Component* component) {
        return component && Is<T>(component) ? Found<T>(component) : nullptr;
    }
    // Whether any of its components overrides the callback.
    bool Hears(ContactCallback callback) const { return contactCallbacks >> static_cast<int>(callback) & 1; }
    // A bit for each ContactCallback that one of its components overrides.
    uint8_t HeardCallbacks() const { return contactCallbacks; }
    // Changes whenever a component is added to or removed from it or any object below it, and whenever an object
    // comes below it or leaves, to a number that no other object has had: what was worked out from the components of
    // its tree holds while this stays the same.
    uint64_t ComponentsStamp() const { return componentsStamp; }
    // For the one component of an object that keeps what it found of its tree's components, as a flying shot keeps its
    // side: it notes that it has looked, and the note holds until the stamp next changes. Read from the object's first
    // line, which a walk over the components' steps asks for ahead, where the stamp lies on its third.
    void NoteTree() const { treeNoted = true; }
    bool TreeStandsAsNoted() const { return treeNoted; }
    // Counts the times that an active object has come to hear other contact callbacks than it did.
    static uint32_t HearingChanges() { return hearingChanges; }

    // Calls the bound method on each component that has it. False if none has.
    bool Call(std::string_view method, const Data& argument = {});

private:
    friend class Component;
    friend class ObjectBuilder;
    friend class Scenes;
    friend class World;

    using Test = bool (*)(const Component*);
    // Classes numbered beyond this are cast at every search.
    static constexpr uint32_t classesKept = 1024;
    // Whether a component is a T follows from its class alone, so each class's answer is kept, in two bits of its own
    // found by the class's number: whether it is known, and what it is. A search that passes over many components asks
    // the language's cast once for each class that it meets, and no class's answer pushes out another's.
    template <class T>
    static bool Is(const Component* component) {
        static constinit std::array<std::atomic<uint64_t>, classesKept / 32> answers{};
        const uint32_t slot = component->classNumber - 1u;
        if (slot >= classesKept) return dynamic_cast<const T*>(component) != nullptr;
        std::atomic<uint64_t>& word = answers[slot / 32];
        const uint32_t shift = slot % 32 * 2;
        const uint64_t known = word.load(std::memory_order_relaxed) >> shift;
        if (known & 1) return known & 2;
        const uint64_t is = dynamic_cast<const T*>(component) != nullptr;
        word.fetch_or((1 | is << 1) << shift, std::memory_order_relaxed);
        return is;
    }
    // A component that Is<T> has said is a T, or none. A class that has the component as a plain base is reached
    // without a cast.
    template <class T>
    static T* Found(Component* component) {
        if constexpr (requires(Component* base) { static_cast<T*>(base); }) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    template <class T>
    static std::vector<Ref<T>> AllOf(std::span<Component* const> candidates) {
        std::vector<Ref<T>> found;
        for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
            if (!Is<T>(*candidate)) continue;
            // Room for all that may follow, taken once.
            if (found.empty()) found.reserve(static_cast<size_t>(candidates.end() - candidate));
            found.push_back(Found<T>(*candidate));
        }
        return found;
    }
    // A list lent to GetAllInChildren for the components that it looks through, which keeps its room.
    static std::vector<Component*>& Collected();

    explicit SceneObject(std::string name) : name(std::move(name)) {}

    Component* First(Test test) const;
    Component* FirstInParents(Test test, Inactive inactive) const;
    Component* FirstInChildren(Test test, Inactive inactive) const;
    void CollectComponents(std::vector<Component*>& all, Inactive inactive) const;
    Component& Attach(const ComponentType& type);
    void Detach(Component& component);
    // Gives it and each object above it a new ComponentsStamp.
    void StampComponents();
    void SetHeardCallbacks(uint8_t callbacks);

    void Link(SceneObject* newParent);
    void Unlink();
    // Whether its matrix has to be worked out again, as it or one above it has moved since. A child whose parent tells
    // its moves for it is not written to by them: the parent's bit for it says whether it is fresh.
    bool IsStale() const { return matrixIsStale || (toldByParent && !(parent->freshChildren >> childSlot & 1)); }
    void UpdateMatrix() const;
    // Its children's axes are to be worked out again, as its own have been: each tells its own children in turn.
    void ForgetChildrensAxes() const {
        for (SceneObject* child : children) child->axesKept = false;
    }
    // Notes whether its pose turns or scales, after either has been given.
    void NoteTurnAndScale();
    // Marks its matrix and those below it stale, and tells the watchers of each that was fresh.
    void MarkMoved() {
        if (!IsStale()) MarkTreeMoved();
    }
    void MarkTreeMoved();
    void NotifyWatchers(void (Component::*notice)());
    size_t WatcherCount() const { return watchersHere + moreWatchers.size(); }
    Component* Watcher(size_t i) const {
        return i < watchersInPlace ? firstWatchers[i] : moreWatchers[i - watchersInPlace];
    }
    void Watch(Component& watcher);
    void ListWatchers();
    void NotifyParentChanged();
    // Its children came, went or changed places, or one that it told for changed: the next move looks at each of them
    // and numbers them again.
    void ChildrenChanged() {
        if (childSlotsKnown && toldFor != 0) StopTellingForChildren();
        childSlotsKnown = false;
    }
    // Writes into each child that it told for whether the child is fresh, and leaves the children to themselves.
    void StopTellingForChildren();
    // Gives each child its place, if there are few enough to be told by `freshChildren`, and notes the children that a
    // move tells for.
    void NumberChildren();
    // What it has changed may change whether its parent can tell its moves for it.
    void TellParentOfChange() {
        if (toldByParent) parent->ChildrenChanged();
    }

    // The fields lie by what reads them together, a cache line each. The first holds what a move reads of every
    // object below the one moved, and what working out the matrix of one that neither turns nor scales reads: whether
    // its matrix is stale, the first few of the components that asked to hear of moves (the rest follow in
    // `moreWatchers`, all in the order of the components), its parent and position, and which of its children may be
    // fresh. The second holds the matrix, which that working out writes, the motion of the step, and where the
    // watchers of the children that it tells for lie; the third the children, the turn and the scale, and the stamp.
    static constexpr uint32_t watchersInPlace = 2;
    // Children numbered above this are looked at by every move.
    static constexpr uint32_t slotsKnown = 32;
    mutable bool matrixIsStale = true;
    bool movesOnly : 1 = true;  // neither turns nor scales: its turn is all positive zeros but w, its scale one
    // The axes of its matrix are those that its turn and scale give under its parent's axes as they stand, so that
    // working its matrix out again only places its origin: set as they are worked out, and cleared as its turn,
    // scale or parent changes, or its parent's axes are worked out again.
    mutable bool axesKept : 1 = false;
    mutable bool treeNoted : 1 = false;  // NoteTree was called since the stamp last changed
    bool active = false;
    Layer layer;
    uint8_t watchersHere = 0;   // in `firstWatchers`
    bool moreWatching = false;  // `moreWatchers` holds some
    // Whether each child's `childSlot` is its place among the children, and so whether `freshChildren` tells them.
    bool childSlotsKnown = false;
    uint8_t childSlot : 7 = 0;  // its place among its parent's children, while the parent's childSlotsKnown
    // Its parent tells its moves for it, and keeps whether it is fresh in `freshChildren`, as its own matrixIsStale
    // is not written by the parent's moves. Set only while the parent's childSlotsKnown, and only of a child with no
    // children and one watcher at most.
    uint8_t toldByParent : 1 = 0;
    std::array<Component*, watchersInPlace> firstWatchers{};
    SceneObject* parent = nullptr;
    Vec3 localPosition;
    // A bit for each child whose matrix may be fresh. The others are stale, and with them all below them. For a child
    // that it tells for, the bit is set exactly while the child is fresh.
    mutable uint32_t freshChildren = 0;

    mutable Affine matrix;
    Vec2 stepMotion;  // how far the step `movedInStep` took it, in its parent's space
    int movedInStep = -1;
    uint32_t toldFor = 0;  // its entry among the lists of children that a move tells for, or none

    ObjectList children;  // owned
    Quat localRotation;
    Vec3 localScale = Vec3::One;
    uint8_t contactCallbacks = 0;  // a bit for each ContactCallback that one of its components overrides
    bool dying = false, activeSelf = true, survives = false;
    uint64_t componentsStamp = 0;

    bool isTemplate = false;

    ComponentList moreWatchers;
    std::string name, tag;
    ComponentList components;  // owned
    size_t rootIndex = 0;      // its place in the world's roots, when a root
    static inline uint64_t lastComponentsStamp = 0;
    static inline uint32_t hearingChanges = 0;
};

template <class T>
Ref<T> Component::Find(std::string_view path) const {
    return object->Find<T>(path);
}
template <class T>
Ref<T> Component::Get() const {
    return object->Get<T>();
}
template <class T>
Ref<T> Component::GetInParents(Inactive inactive) const {
    return object->GetInParents<T>(inactive);
}
template <class T>
Ref<T> Component::GetInChildren(Inactive inactive) const {
    return object->GetInChildren<T>(inactive);
}
template <class T>
std::vector<Ref<T>> Component::GetAllInChildren(Inactive inactive) const {
    return object->GetAllInChildren<T>(inactive);
}
