#include "engine/scene/object_builder.h"
#include "engine/base/data.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

namespace {

template <class T>
void ReadProperty(T& property, const Data& node, std::string_view key, const SceneObject& object, FieldReader& reader) {
    if (!node.Has(key)) return;
    reader.where = Format("{}: {}", object.Path(), key);
    FieldTraits<T>::Read(property, node[key], reader);
}

}  // namespace

// What copying the fields of a template's tree needs, worked out at its first copy: for each of its components, in the
// order in which a copy makes them, where each field that its Bind names lies and how it is copied. A field within the
// component's own bytes lies at the same place in every component of its class, so a copy's fields are copied from
// there without binding the original or the copy. A component with a field anywhere else is bound at each copy.
struct ObjectBuilder::CopyPlan {
    struct Place {
        ptrdiff_t offset;  // from the component
        const FieldType* type;

        bool operator==(const Place&) const = default;
    };
    // How a copy's fields are copied from the original's, in the order of the places: the bytes of fields that lie
    // side by side and are copied as bytes at once, and each other field by its type.
    struct Step {
        ptrdiff_t offset;       // from the component
        size_t size;            // of the bytes, or 0
        const FieldType* type;  // where not copied as bytes
    };
    struct Part {
        uint32_t first = 0, count = 0;          // in `Places::all`
        uint32_t firstStep = 0, stepCount = 0;  // in `Places::steps`
        bool bound = false;                     // its fields are found by binding it
    };
    // The places of every plan's parts. The components of one class nearly always name the same fields in the same
    // places, so each distinct list of a class is kept once and shared by all the parts that have it: the plans of a
    // run's 330 templates name 89,000 places, and the lists that differ hold some two thousand.
    struct Places {
        std::vector<Place> all;
        std::vector<Step> steps;
        // For each class, where its distinct lists lie in `all`.
        std::unordered_map<const ComponentType*, std::vector<Part>> ofClass;
        std::vector<Place> scratch;
        std::vector<Step> plainPlaces;

        // Where in `all` the places in `scratch` lie, kept there first if no earlier part of that class had them.
        Part Keep(const ComponentType& type) {
            std::vector<Part>& known = ofClass[&type];
            for (const Part& list : known) {
                const auto first = all.begin() + list.first;
                if (std::equal(scratch.begin(), scratch.end(), first, first + list.count)) return list;
            }
            Part list{static_cast<uint32_t>(all.size()), static_cast<uint32_t>(scratch.size()),
                      static_cast<uint32_t>(steps.size())};
            all.insert(all.end(), scratch.begin(), scratch.end());
            // The fields copied as bytes first, by where they lie, those side by side or bound twice in one run of
            // bytes: a class binds its fields in no order of their places. Then the others in the order bound.
            plainPlaces.clear();
            for (const Place& place : scratch) {
                if (place.type->plainSize) plainPlaces.push_back({place.offset, place.type->plainSize, nullptr});
            }
            std::sort(plainPlaces.begin(), plainPlaces.end(),
                      [](const Step& a, const Step& b) { return a.offset < b.offset; });
            for (const Step& place : plainPlaces) {
                Step* last = steps.size() > list.firstStep ? &steps.back() : nullptr;
                if (last && last->offset + static_cast<ptrdiff_t>(last->size) >= place.offset) {
                    const ptrdiff_t end = std::max(last->offset + static_cast<ptrdiff_t>(last->size),
                                                   place.offset + static_cast<ptrdiff_t>(place.size));
                    last->size = static_cast<size_t>(end - last->offset);
                } else {
                    steps.push_back(place);
                }
            }
            for (const Place& place : scratch) {
                if (!place.type->plainSize) steps.push_back({place.offset, 0, place.type});
            }
            list.stepCount = static_cast<uint32_t>(steps.size()) - list.firstStep;
            known.push_back(list);
            return list;
        }
    };
    static Places& Shared() {
        static auto& places = *new Places;
        return places;
    }
    uint64_t componentsStamp = 0;  // the original's, when worked out
    size_t objects = 0;
    std::vector<Part> parts;
};

// The lists that a copy keeps while it is made, lent from one copy to the next so that making a shot takes no room
// of the heap for them; a copy made while another is (a field's copy may make one) has lists of its own.
struct ObjectBuilder::CopyLists {
    FieldCopier& copier;
    ComponentCopies& components;

    CopyLists() : CopyLists(Lent()) {}
    CopyLists(const CopyLists&) = delete;
    CopyLists& operator=(const CopyLists&) = delete;
    ~CopyLists() {
        copier.copies.clear();
        components.clear();
        --Depth();
    }

private:
    struct Kept {
        FieldCopier copier;
        ComponentCopies components;
    };
    explicit CopyLists(Kept& kept) : copier(kept.copier), components(kept.components) {}
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    static Kept& Lent() {
        thread_local std::vector<std::unique_ptr<Kept>> kept;
        const size_t depth = Depth()++;
        if (depth == kept.size()) kept.push_back(std::make_unique<Kept>());
        return *kept[depth];
    }
};

std::unordered_map<int, ObjectBuilder::CopyPlan>& ObjectBuilder::Plans() {
    static auto& plans = *new std::unordered_map<int, CopyPlan>;
    return plans;
}

const ObjectBuilder::CopyPlan& ObjectBuilder::PlanOf(const SceneObject& original) {
    CopyPlan& plan = Plans()[original.InstanceId()];
    if (!plan.objects || plan.componentsStamp != original.ComponentsStamp()) {
        plan = {.componentsStamp = original.ComponentsStamp()};
        PlanObject(original, plan);
        plan.parts.shrink_to_fit();
    }
    return plan;
}

void ObjectBuilder::PlanObject(const SceneObject& object, CopyPlan& plan) {
    ++plan.objects;
    CopyPlan::Places& places = CopyPlan::Shared();
    for (Component* component : object.components) {
        const auto start = reinterpret_cast<uintptr_t>(dynamic_cast<const void*>(component));
        const auto base = reinterpret_cast<uintptr_t>(component);
        bool bound = false;
        places.scratch.clear();
        for (const Field& field : Fields::List([component](Fields& f) { component->Bind(f); })) {
            const auto at = reinterpret_cast<uintptr_t>(field.address);
            if (at - start >= component->componentType->size) bound = true;
            places.scratch.push_back({static_cast<ptrdiff_t>(at - base), field.type});
        }
        // A bound component's fields are found anew at each copy, so its places are not kept.
        if (bound) {
            plan.parts.push_back({.bound = true});
        } else {
            plan.parts.push_back(places.Keep(*component->componentType));
        }
    }
    for (const SceneObject* child : object.children) PlanObject(*child, plan);
}

void ObjectBuilder::ForgetPlanOf(const SceneObject& original) { Plans().erase(original.InstanceId()); }

SceneObject* ObjectBuilder::NewObject(std::string name, SceneObject* parent) {
    auto* object = new SceneObject(std::move(name));
    if (parent) object->Link(parent);
    return object;
}

std::unique_ptr<SceneObject> ObjectBuilder::Build(const Data& tree, std::vector<std::string>& problems) {
    FieldReader reader;
    ComponentValues values;
    std::unique_ptr<SceneObject> root(BuildObject(tree, nullptr, values, reader));
    root->isTemplate = true;

    // Fields are read once the tree is whole, as they may refer to any part of it.
    for (const auto& [component, fields] : values) {
        reader.object = component->object;
        reader.where = Format("{}: {}", component->object->Path(), component->ClassName());
        const auto bind = [target = component](Fields& f) { target->Bind(f("enabled", target->enabledSelf)); };
        Fields::Read(bind, *fields, reader);
    }
    for (const auto& [component, fields] : values) component->OnFieldsSet();
    problems.insert(problems.end(), reader.problems.begin(), reader.problems.end());
    return root;
}

SceneObject* ObjectBuilder::BuildObject(const Data& node, SceneObject* parent, ComponentValues& values,
                                        FieldReader& reader) {
    SceneObject* object = NewObject(node["name"].IsNumber() ? node["name"].Json() : node["name"].String(), parent);
    ReadProperty(object->activeSelf, node, "active", *object, reader);
    ReadProperty(object->tag, node, "tag", *object, reader);
    ReadProperty(object->layer, node, "layer", *object, reader);
    ReadProperty(object->localPosition, node, "position", *object, reader);
    ReadProperty(object->localRotation, node, "rotation", *object, reader);
    ReadProperty(object->localScale, node, "scale", *object, reader);
    object->NoteTurnAndScale();

    for (const Data& entry : node["components"].Items()) {
        if (const ComponentType* type = ComponentType::Find(entry["type"].String())) {
            values.emplace_back(&object->Attach(*type), &entry["fields"]);
        } else {
            reader.where = Format("{}: {}", object->Path(), entry["type"].String());
            reader.Fail("there is no such component");
        }
    }
    for (const Data& child : node["children"].Items()) BuildObject(child, object, values, reader);
    return object;
}

std::unique_ptr<SceneObject> ObjectBuilder::Copy(const SceneObject& original) {
    // A template stays as it is between copies, but for the values of its fields.
    const CopyPlan* plan = original.IsTemplate() ? &PlanOf(original) : nullptr;
    const CopyLists lists;
    FieldCopier& copier = lists.copier;
    ComponentCopies& components = lists.components;
    if (plan) {
        copier.copies.reserve(plan->objects + plan->parts.size());
        components.reserve(plan->parts.size());
    }
    std::unique_ptr<SceneObject> root(CopyObject(original, nullptr, components, copier));
    // A template's parts were made in the order in which a copy meets them, so their numbers nearly always come in
    // order.
    const auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(copier.copies.begin(), copier.copies.end(), earlier))
        std::sort(copier.copies.begin(), copier.copies.end(), earlier);
    for (size_t i = 0; i < components.size(); ++i) {
        const auto& [source, copy] = components[i];
        if (!plan || plan->parts[i].bound) {
            Fields::Copy([to = copy](Fields& f) { to->Bind(f); }, [from = source](Fields& f) { from->Bind(f); },
                         copier);
            continue;
        }
        const CopyPlan::Part& part = plan->parts[i];
        auto* to = reinterpret_cast<std::byte*>(copy);
        const auto* from = reinterpret_cast<const std::byte*>(source);
        // Read anew at each step, as a field's copy may make the first copy of another template.
        const std::vector<CopyPlan::Step>& steps = CopyPlan::Shared().steps;
        for (uint32_t j = part.firstStep; j < part.firstStep + part.stepCount; ++j) {
            const CopyPlan::Step& step = steps[j];
            if (step.size) {
                std::memcpy(to + step.offset, from + step.offset, step.size);
            } else {
                step.type->copy(to + step.offset, from + step.offset, copier);
            }
        }
    }
    for (const auto& [source, copy] : components) copy->OnFieldsSet();
    return root;
}

SceneObject* ObjectBuilder::CopyObject(const SceneObject& original, SceneObject* parent, ComponentCopies& components,
                                       FieldCopier& copier) {
    SceneObject* object = NewObject(original.name, parent);
    object->activeSelf = original.activeSelf;
    object->tag = original.tag;
    object->layer = original.layer;
    object->localPosition = original.localPosition;
    object->localRotation = original.localRotation;
    object->localScale = original.localScale;
    object->movesOnly = original.movesOnly;
    copier.copies.emplace_back(original.InstanceId(), object);

    object->components.reserve(original.components.size());
    object->children.reserve(original.children.size());
    for (Component* source : original.components) {
        Component& copy = object->Attach(*source->componentType);
        copy.enabledSelf = source->enabledSelf;
        copier.copies.emplace_back(source->InstanceId(), &copy);
        components.emplace_back(source, &copy);
    }
    for (const SceneObject* child : original.children) CopyObject(*child, object, components, copier);
    return object;
}

std::vector<SceneObject*, ObjectPool::Allocator<SceneObject*>> ObjectBuilder::TakeChildren(SceneObject& object) {
    // First, so that each child knows for itself whether it is stale before it loses its parent.
    object.ChildrenChanged();
    for (SceneObject* child : object.children) {
        child->parent = nullptr;
        child->axesKept = false;
        child->MarkMoved();
    }
    return std::exchange(object.children, {});
}
