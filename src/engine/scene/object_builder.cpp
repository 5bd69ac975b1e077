#include "engine/scene/object_builder.h"

#include <algorithm>

namespace {

template <class T>
void ReadProperty(T& property, const Data& node, std::string_view key, const SceneObject& object, FieldReader& reader) {
    if (!node.Has(key)) return;
    reader.where = Format("{}: {}", object.Path(), key);
    FieldTraits<T>::Read(property, node[key], reader);
}

}  // namespace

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
    FieldCopier copier;
    ComponentCopies components;
    std::unique_ptr<SceneObject> root(CopyObject(original, nullptr, components, copier));
    std::sort(copier.copies.begin(), copier.copies.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& pair : components) {
        Fields::Copy([&](Fields& f) { pair.second->Bind(f); }, [&](Fields& f) { pair.first->Bind(f); }, copier);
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

    for (Component* source : original.components) {
        Component& copy = object->Attach(*source->componentType);
        copy.enabledSelf = source->enabledSelf;
        copier.copies.emplace_back(source->InstanceId(), &copy);
        components.emplace_back(source, &copy);
    }
    for (const SceneObject* child : original.children) CopyObject(*child, object, components, copier);
    return object;
}

std::vector<SceneObject*> ObjectBuilder::TakeChildren(SceneObject& object) {
    for (SceneObject* child : object.children) {
        child->parent = nullptr;
        child->MarkMoved();
    }
    object.ChildrenChanged();
    return std::exchange(object.children, {});
}
