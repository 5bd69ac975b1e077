#include "engine/scene/scene_object.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/world.h"

namespace {

Vec3 Reciprocal(Vec3 scale) {
    const auto invert = [](float value) { return std::abs(value) < 1e-9f ? 0.0f : 1.0f / value; };
    return {invert(scale.x), invert(scale.y), invert(scale.z)};
}

// A rotation as it looks from outside a parent with this scale.
Quat Mirrored(Quat rotation, Vec3 scale) {
    const float x = Math::Sign(scale.x), y = Math::Sign(scale.y), z = Math::Sign(scale.z);
    return {rotation.x * y * z, rotation.y * x * z, rotation.z * x * y, rotation.w};
}

bool Identical(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether a pose of this turn and scale moves only, so that its matrix holds the plain axes: a turn of no angle whose
// parts are all positive zeros but w, which Affine::From makes into exactly those axes, and a scale of one.
bool MovesOnly(const Quat& rotation, Vec3 scale) {
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    return (bits(rotation.x) | bits(rotation.y) | bits(rotation.z)) == 0 && rotation.w == 1.0f && scale.x == 1.0f &&
           scale.y == 1.0f && scale.z == 1.0f;
}

// Asks for the two lines of a watcher that its notice of a move reads: the first, with its class's table, and the
// next, where a collider's note of whether it is queued and a renderer's of whether its pose is stale lie in most of
// the slots that the pool gives them.
void AskForWatcher(const Component* watcher) {
    __builtin_prefetch(watcher);
    __builtin_prefetch(reinterpret_cast<const char*>(watcher) + 64);
}

// A move tells the watcher of each of the first few children that have no children and one watcher at most itself,
// from a list of the object's own, and so reads nothing of those children: a moved shot or enemy tells its hit boxes'
// colliders and its sprites' renderers from one or two lines, where it read the first line of each child.
constexpr uint32_t slotsToldFor = 15;

// The children that an object tells its moves for: a bit for each of their places, and each one's watcher, or none.
struct alignas(64) ToldChildren {
    uint32_t slots = 0;
    std::array<Component*, slotsToldFor> watchers{};
};

// Every object's list, by its `toldFor`, and the entries free to be given again; the first entry is no one's. Made
// before anything runs, so that a move finds the lists with a plain load rather than a call that asks whether they
// have been made, and never destroyed, as objects may outlive the statics.
struct ToldTable {
    std::vector<ToldChildren> lists;
    std::vector<uint32_t> free;
};
union LastingToldTable {
    ToldTable table;
    constexpr LastingToldTable() : table() {}
    ~LastingToldTable() {}
};
constinit LastingToldTable toldTable;

std::vector<ToldChildren>& ToldLists() { return toldTable.table.lists; }

uint32_t NewToldList() {
    std::vector<uint32_t>& free = toldTable.table.free;
    std::vector<ToldChildren>& lists = ToldLists();
    if (free.empty()) {
        if (lists.empty()) lists.emplace_back();
        lists.emplace_back();
        return static_cast<uint32_t>(lists.size() - 1);
    }
    const uint32_t entry = free.back();
    free.pop_back();
    return entry;
}

void FreeToldList(uint32_t entry) {
    ToldLists()[entry] = {};
    toldTable.table.free.push_back(entry);
}

// Asks for every line of an object, which its destruction reads.
void AskAheadForDestruction(const SceneObject& object) {
    const char* bytes = reinterpret_cast<const char*>(&object);
#pragma clang loop unroll(disable) vectorize(disable)
    for (size_t line = 0; line < sizeof(SceneObject); line += 64) __builtin_prefetch(bytes + line);
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, SceneObject* parent) {
    auto* object = new SceneObject(std::move(name));
    World::Get().Admit(*object, parent);
    return object;
}

// So that the pool's slots are aligned as an object must be.
static_assert(sizeof(SceneObject) % alignof(SceneObject) == 0 && sizeof(SceneObject) <= ObjectPool::largest);

void* SceneObject::operator new(size_t size) { return ObjectPool::Allocate(size); }
void* SceneObject::operator new(size_t size, std::align_val_t) { return ObjectPool::Allocate(size); }
void SceneObject::operator delete(void* memory, size_t size) { ObjectPool::Free(memory, size); }
void SceneObject::operator delete(void* memory, size_t size, std::align_val_t) { ObjectPool::Free(memory, size); }

SceneObject::~SceneObject() {
    // A spent shot's objects and components lie apart among thousands of others, and have seldom been read in the
    // frame: asked for all at once, the waits for them overlap, where each destructor would wait for its own in turn.
    // An object's destruction reads each of its lines, a component's its first two.
#pragma clang loop unroll(disable) vectorize(disable)
    for (const SceneObject* child : children) AskAheadForDestruction(*child);
#pragma clang loop unroll(disable) vectorize(disable)
    for (const Component* component : components) {
        __builtin_prefetch(component);
        __builtin_prefetch(reinterpret_cast<const char*>(component) + 64);
    }
    for (SceneObject* child : children) delete child;
    for (Component* component : components) delete component;
    if (toldFor != 0) FreeToldList(toldFor);
}

void SceneObject::SetLayer(Layer value) {
    if (std::exchange(layer, value) != value) NotifyWatchers(&Component::OnLayerChanged);
}

void SceneObject::SetActive(bool value) {
    if (std::exchange(activeSelf, value) != value) World::Get().UpdateActivity(*this);
}

void SceneObject::Destroy(float delay) { World::Get().Condemn(this, nullptr, delay); }
void SceneObject::DestroyNow() { World::Get().DestroyNow(*this); }

SceneObject& SceneObject::Root() const { return parent ? parent->Root() : const_cast<SceneObject&>(*this); }

void SceneObject::SetParent(SceneObject* newParent, Keep keep) {
    if (newParent == parent || dying) return;
    if (newParent && newParent->IsUnder(*this)) return Log::Error("{} cannot be put under itself", Path());
    if (IsTemplate() || (newParent && newParent->IsTemplate()))
        return Log::Error("{}: a template's tree cannot change", Path());

    const Vec3 position = Position3(), scale = WorldScale();
    const Quat rotation = Rotation();
    survives = !newParent && SurvivesLoads();
    Unlink();
    Link(newParent);
    MarkMoved();
    if (keep == Keep::WorldPose) {
        SetLocalScale(parent ? scale * Reciprocal(parent->WorldScale()) : scale);
        SetRotation(rotation);
        SetPosition(position);
    }
    stepMotion = {};
    NotifyParentChanged();
    World::Get().UpdateActivity(*this);
}

void SceneObject::Link(SceneObject* newParent) {
    parent = newParent;
    axesKept = false;
    parent ? parent->children.push_back(this) : World::Get().AddRoot(*this);
    if (parent) {
        parent->ChildrenChanged();
        // It has a child now, which its own parent cannot tell for.
        parent->TellParentOfChange();
        parent->StampComponents();
    }
}

void SceneObject::Unlink() {
    if (parent) {
        parent->ChildrenChanged();
        parent->StampComponents();
        std::erase(std::exchange(parent, nullptr)->children, this);
    } else {
        World::Get().RemoveRoot(*this);
    }
}

bool SceneObject::IsUnder(const SceneObject& ancestor) const {
    return this == &ancestor || (parent && parent->IsUnder(ancestor));
}

Ref<SceneObject> SceneObject::Child(int index) const {
    return index >= 0 && index < ChildCount() ? children[index] : nullptr;
}

int SceneObject::SiblingIndex() const {
    if (!parent) return 0;
    return static_cast<int>(std::find(parent->children.begin(), parent->children.end(), this) -
                            parent->children.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent) return;
    parent->ChildrenChanged();
    std::erase(parent->children, this);
    parent->children.insert(parent->children.begin() + Math::Clamp(index, 0, parent->ChildCount()), this);
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
    if (path.empty()) return const_cast<SceneObject*>(this);
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash), rest = slash == path.npos ? "" : path.substr(slash + 1);
    if (step.empty()) return Root().Find(rest);
    if (step == ".") return Find(rest);
    if (step == "..") return parent ? parent->Find(rest) : nullptr;
    for (const SceneObject* child : children) {
        if (child->name != step) continue;
        if (const Ref<SceneObject> found = child->Find(rest)) return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

void SceneObject::SetPosition(Vec3 value) { SetLocalPosition(parent ? parent->ToLocal(value) : value); }

void SceneObject::SetLocalPosition(Vec3 value) {
    if (!std::isfinite(value.x + value.y + value.z))
        return Log::Error("{} was given a position that is no number", Path());
    if (Identical(localPosition, value)) return;
    if (Time::InPhysicsStep() && active) {
        if (std::exchange(movedInStep, Time::Step()) != Time::Step()) stepMotion = {};
        stepMotion += (value - localPosition).XY();
    }
    localPosition = value;
    MarkMoved();
}

Vec2 SceneObject::DrawOffset() const {
    constexpr float teleportFrom = 1.0f;
    Vec2 motion;
    for (const SceneObject* object = this; object; object = object->parent) {
        if (object->movedInStep != Time::Step() || object->stepMotion.Length() > teleportFrom) continue;
        motion += object->parent ? object->parent->WorldMatrix().Vector(object->stepMotion) : object->stepMotion;
    }
    return motion * (Time::StepProgress() - 1.0f);
}

Quat SceneObject::Rotation() const {
    Quat rotation = localRotation;
    for (const SceneObject* above = parent; above; above = above->parent) {
        rotation = above->localRotation * Mirrored(rotation, above->localScale);
    }
    return rotation;
}

void SceneObject::SetRotation(Quat value) {
    SetLocalRotation(parent ? Mirrored(parent->Rotation().Inverse() * value, parent->WorldScale()) : value);
}

void SceneObject::SetLocalRotation(Quat value) {
    const Quat old = localRotation;
    if (old.x == value.x && old.y == value.y && old.z == value.z && old.w == value.w) return;
    // Normalised, since turns that are applied every frame would otherwise let the length drift.
    const float length = std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z + value.w * value.w);
    localRotation =
        length > 1e-6f ? Quat{value.x / length, value.y / length, value.z / length, value.w / length} : Quat::Identity;
    NoteTurnAndScale();
    MarkMoved();
}

void SceneObject::SetLocalScale(Vec3 value) {
    if (!std::isfinite(value.x + value.y + value.z))
        return Log::Error("{} was given a scale that is no number", Path());
    if (Identical(std::exchange(localScale, value), value)) return;
    NoteTurnAndScale();
    MarkMoved();
}

void SceneObject::NoteTurnAndScale() {
    movesOnly = MovesOnly(localRotation, localScale);
    axesKept = false;
}

// An object that neither turns nor scales has a scale of exactly one, which leaves the product as it is: the walk up
// reads only the first line of each such object, where its parent lies.
Vec3 SceneObject::WorldScale() const {
    if (movesOnly) return parent ? parent->WorldScale() : Vec3::One;
    return parent ? parent->WorldScale() * localScale : localScale;
}

Vec3 SceneObject::ToLocal(Vec3 worldPoint) const {
    const Vec3 inParent = parent ? parent->ToLocal(worldPoint) : worldPoint;
    const Vec3 offset = inParent - localPosition;
    // Turned by no turn, each finite part of the offset but -0 comes out as it went in, the turn's sums adding only
    // zeros to it: a body under a room, placed so in each step, goes up its parents without them. A -0 may come out as
    // either zero, and is left to the sums.
    const auto minusZero = [](float part) { return std::bit_cast<uint32_t>(part) == 0x80000000u; };
    if (movesOnly && std::isfinite(offset.x + offset.y + offset.z) && !minusZero(offset.x) && !minusZero(offset.y) &&
        !minusZero(offset.z))
        return offset;
    const Vec3 unturned = localRotation.Inverse() * offset;
    // A scale of exactly one leaves each part as it is, as multiplying by one does: a pose that neither turns nor
    // scales divides by nothing. A body under a parent is placed so in each step.
    return movesOnly ? unturned : unturned * Reciprocal(localScale);
}

void SceneObject::UpdateMatrix() const {
    // Most moves leave the axes as they were: a shot flies on its way without turning, and its hit boxes and sprite
    // with it. Then only the origin is placed, as the whole product would place it: the parent's matrix applied to the
    // position, which is the origin of the own matrix. The parent's matrix comes first, as working it out may find
    // that its axes changed, and tell this one so.
    const Affine* outer = parent ? &parent->WorldMatrix() : nullptr;
    if (axesKept) {
        matrix.origin = outer ? outer->Point(localPosition) : localPosition;
        matrixIsStale = false;
        if (parent) parent->freshChildren |= 1u << (childSlot % slotsKnown);
        return;
    }
    // Most objects below another, a shot's hit boxes and sprite among them, neither turn nor scale on it: their own
    // matrix is the plain axes at their position, as Affine::From would work it out, without its sums. Under a parent
    // the product with those axes is written out, each sum as the product makes it, so that the own matrix is never
    // stored only to be read back. Whether it turns or scales is noted as either is given, so that working it out
    // reads neither.
    if (movesOnly) {
        if (outer) {
            matrix = {outer->Vector(Vec3::Right), outer->Vector(Vec3::Up), outer->Vector(Vec3::Forward),
                      outer->Point(localPosition)};
        } else {
            matrix = {.origin = localPosition};
        }
    } else {
        matrix = Affine::From(localPosition, localRotation, localScale);
        if (outer) matrix = *outer * matrix;
    }
    matrixIsStale = false;
    axesKept = true;
    ForgetChildrensAxes();
    if (parent) parent->freshChildren |= 1u << (childSlot % slotsKnown);
}

Affine SceneObject::MatrixWithoutKeeping() const {
    if (!IsStale()) return matrix;
    // As UpdateMatrix works it out: the parent's first, which may find that its axes changed.
    const Affine* outer = parent ? &parent->WorldMatrix() : nullptr;
    if (!axesKept) return WorldMatrix();
    Affine placed = matrix;
    placed.origin = outer ? outer->Point(localPosition) : localPosition;
    return placed;
}

void SceneObject::MarkTreeMoved() {
    // Nothing at or below an object whose matrix is stale has been placed since it was marked, for working out any of
    // their matrices would have freshened this one too. So all below a stale object are stale already, and their
    // watchers told: only a fresh one is marked. Which children may be fresh the object knows from the bits that their
    // matrices set as they are worked out, so a move reads none of the others: a shot that moves twice before it is
    // drawn passes over its sprite and light the second time. A child that it tells for is not read at all: its
    // watcher is found in the object's list, and its bit, cleared here, is its freshness.
    matrixIsStale = true;
    if (toldByParent) parent->freshChildren &= ~(1u << childSlot);
    const uint32_t fresh = std::exchange(freshChildren, 0);
    const bool every = !childSlotsKnown;
    if (every) NumberChildren();
    // Numbered again, all are looked at, as below; otherwise those told for are fresh, as their bits say.
    const uint32_t told = !every && toldFor != 0 ? fresh & ToldLists()[toldFor].slots : 0;
    // What is read next lies in memory that the step has seldom touched yet: asking for all of it at once lets the
    // waits overlap, where reading one after another would add them up. An object has a few children and watchers at
    // most, so the loops are kept plain: unrolled, their set-up cost more than the asking.
    const uint32_t inPlace = watchersHere;
    const bool hasMore = moreWatching;
    if (every) {
#pragma clang loop unroll(disable) vectorize(disable)
        for (const SceneObject* child : children) __builtin_prefetch(&child->matrixIsStale);
    } else {
        if (told != 0) {
            const ToldChildren& list = ToldLists()[toldFor];
#pragma clang loop unroll(disable) vectorize(disable)
            for (uint32_t bits = told; bits != 0; bits &= bits - 1) {
                if (const Component* watcher = list.watchers[std::countr_zero(bits)]) AskForWatcher(watcher);
            }
        }
#pragma clang loop unroll(disable) vectorize(disable)
        for (uint32_t bits = fresh & ~told; bits != 0; bits &= bits - 1)
            __builtin_prefetch(&children[std::countr_zero(bits)]->matrixIsStale);
    }
#pragma clang loop unroll(disable) vectorize(disable)
    for (uint32_t i = 0; i < inPlace; ++i) AskForWatcher(firstWatchers[i]);
    if (hasMore) {
        for (const Component* watcher : moreWatchers) AskForWatcher(watcher);
    }
    // A stale child is passed over where it lies, without a call. Watchers only mark and queue, so the lists stand
    // still meanwhile.
    if (every) {
        for (SceneObject* child : children) {
            if (!child->matrixIsStale) child->MarkTreeMoved();
        }
    } else {
        // The list is found again for each, as a child visited may make a list of its own, and the lists move.
        for (uint32_t bits = fresh; bits != 0; bits &= bits - 1) {
            const int slot = std::countr_zero(bits);
            if (told >> slot & 1) {
                if (Component* watcher = ToldLists()[toldFor].watchers[slot]) watcher->OnMoved();
                continue;
            }
            SceneObject* child = children[slot];
            if (!child->matrixIsStale) child->MarkTreeMoved();
        }
    }
    // Called directly rather than through NotifyWatchers' member pointer, which costs a move a lookup for each.
    for (uint32_t i = 0; i < inPlace; ++i) firstWatchers[i]->OnMoved();
    if (hasMore) {
        for (Component* watcher : moreWatchers) watcher->OnMoved();
    }
}

void SceneObject::AskAheadForMove(bool listHasCome) const {
    if (!listHasCome) {
        if (toldFor != 0) {
            const char* list = reinterpret_cast<const char*>(&ToldLists()[toldFor]);
            __builtin_prefetch(list);
            __builtin_prefetch(list + 64);
        }
        return;
    }
    // Those that a move tells are its fresh children that it tells for, as MarkTreeMoved finds them. The other fresh
    // ones it marks, found through its list of children, a block of its own: an enemy's few that have children of
    // their own, whose list a move of the crowd found cold.
    uint32_t told = 0;
    if (childSlotsKnown && toldFor != 0) {
        const ToldChildren& list = ToldLists()[toldFor];
        told = list.slots;
#pragma clang loop unroll(disable) vectorize(disable)
        for (uint32_t bits = freshChildren & told; bits != 0; bits &= bits - 1) {
            if (const Component* watcher = list.watchers[std::countr_zero(bits)]) AskForWatcher(watcher);
        }
    }
    if (childSlotsKnown ? (freshChildren & ~told) != 0 : !children.empty()) __builtin_prefetch(children.data());
#pragma clang loop unroll(disable) vectorize(disable)
    for (uint32_t i = 0; i < watchersHere; ++i) AskForWatcher(firstWatchers[i]);
}

void SceneObject::NumberChildren() {
    if (children.size() > slotsKnown) return;
    ToldChildren told;
    for (size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = *children[i];
        child.childSlot = static_cast<uint8_t>(i) & 127u;
        const bool kept = i < slotsToldFor && child.children.empty() && child.watchersHere <= 1;
        child.toldByParent = kept;
        if (!kept) continue;
        told.slots |= 1u << i;
        told.watchers[i] = child.watchersHere == 1 ? child.firstWatchers[0] : nullptr;
    }
    if (told.slots != 0 && toldFor == 0) toldFor = NewToldList();
    if (toldFor != 0) ToldLists()[toldFor] = told;
    childSlotsKnown = true;
}

void SceneObject::StopTellingForChildren() {
    ToldChildren& told = ToldLists()[toldFor];
    for (uint32_t bits = told.slots; bits != 0; bits &= bits - 1) {
        const int slot = std::countr_zero(bits);
        SceneObject& child = *children[slot];
        child.matrixIsStale = child.matrixIsStale || !(freshChildren >> slot & 1);
        child.toldByParent = false;
    }
    told.slots = 0;
}

void SceneObject::NotifyWatchers(void (Component::*notice)()) {
    // By index, as a notice may add or remove components.
    for (size_t i = 0; i < WatcherCount(); ++i) (Watcher(i)->*notice)();
}

void SceneObject::Watch(Component& watcher) {
    if (!std::exchange(watcher.watching, true)) ListWatchers();
}

void SceneObject::ListWatchers() {
    watchersHere = 0;
    moreWatchers.clear();
    for (Component* component : components) {
        if (!component->watching) continue;
        if (watchersHere < watchersInPlace) {
            firstWatchers[watchersHere++] = component;
        } else {
            moreWatchers.push_back(component);
        }
    }
    moreWatching = !moreWatchers.empty();
    TellParentOfChange();
}

void SceneObject::NotifyParentChanged() {
    NotifyWatchers(&Component::OnParentChanged);
    for (SceneObject* child : children) child->NotifyParentChanged();
}

Component& SceneObject::Attach(const ComponentType& type) {
    Component* component = components.emplace_back(type.create().release());
    component->object = this;
    component->componentType = &type;
    component->classNumber = type.Number();
    StampComponents();
    SetHeardCallbacks(contactCallbacks | type.contactCallbacks);
    return *component;
}

void SceneObject::Detach(Component& component) {
    std::erase(components, &component);
    if (component.watching) ListWatchers();
    StampComponents();
    uint8_t heard = 0;
    for (const Component* rest : components) heard |= rest->componentType->contactCallbacks;
    SetHeardCallbacks(heard);
}

void SceneObject::StampComponents() {
    // A number of its own for each, as what is worked out from one object's components may be kept by its stamp.
    for (SceneObject* object = this; object; object = object->parent) {
        object->componentsStamp = ++lastComponentsStamp;
        object->treeNoted = false;
    }
}

void SceneObject::SetHeardCallbacks(uint8_t callbacks) {
    if (std::exchange(contactCallbacks, callbacks) != callbacks && active) ++hearingChanges;
}

Component& SceneObject::Add(const ComponentType& type) {
    Component& component = Attach(type);
    if (active) {
        Component* const added = &component;
        World::Get().Wake(std::span(&added, 1));
    }
    return component;
}

Component* SceneObject::First(Test test) const {
    const auto found = std::find_if(components.begin(), components.end(), test);
    return found == components.end() ? nullptr : *found;
}

Component* SceneObject::FirstInParents(Test test, Inactive inactive) const {
    Component* found = First(test);
    for (const SceneObject* above = parent; above && !found; above = above->parent) {
        if (above->activeSelf || inactive == Inactive::Include) found = above->First(test);
    }
    return found;
}

Component* SceneObject::FirstInChildren(Test test, Inactive inactive) const {
    Component* found = First(test);
    for (size_t i = 0; i < children.size() && !found; ++i) {
        if (children[i]->activeSelf || inactive == Inactive::Include)
            found = children[i]->FirstInChildren(test, inactive);
    }
    return found;
}

void SceneObject::CollectComponents(std::vector<Component*>& all, Inactive inactive) const {
    all.insert(all.end(), components.begin(), components.end());
    for (const SceneObject* child : children) {
        if (child->activeSelf || inactive == Inactive::Include) child->CollectComponents(all, inactive);
    }
}

std::vector<Component*>& SceneObject::Collected() {
    thread_local std::vector<Component*> collected;
    return collected;
}

bool SceneObject::Call(std::string_view method, const Data& argument) {
    // The components as they stand, as a call may add or take some away: on the stack, where there are few.
    constexpr size_t few = 16;
    std::array<Ref<Component>, few> some;
    std::vector<Ref<Component>> many;
    std::span<const Ref<Component>> standing;
    if (components.size() <= few) {
        std::copy(components.begin(), components.end(), some.begin());
        standing = std::span(some).first(components.size());
    } else {
        many.assign(components.begin(), components.end());
        standing = many;
    }
    bool called = false;
    for (const Ref<Component>& component : standing) {
        if (component && component->Call(method, argument)) called = true;
    }
    return called;
}
