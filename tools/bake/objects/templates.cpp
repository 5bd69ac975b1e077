/*
 * Turns templates and scenes from their source form into baked object trees. Inheritance first
 * resolves each `base`, laying an object's own entries over what it inherits and dropping those
 * written as `~`. BakeObject then walks the plain result and sorts its entries into components,
 * children and properties. The kinds registered at the end do this for a whole file or for each
 * entry of one, and BakeTree offers the same two steps to other code.
 */
#include "bake/objects/templates.h"

#include <cctype>

#include "bake/data/color_names.h"
#include "bake/kit/catalogue.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "bake/rooms/room_source.h"

namespace bake {
namespace {

// Bases that lead back to themselves never end, so a longer chain is taken for a loop. Nested
// children do not add to the depth.
constexpr int deepestInheritance = 32;

// The cast is needed because isupper is undefined for negative chars. An empty key reads as '\0'
// and is no component.
bool IsComponent(const Node& entry) { return std::isupper(static_cast<unsigned char>(entry.Key()[0])); }

// "BoxCollider#2" is a second BoxCollider, and "Torch#2" a second child named Torch.
std::string WithoutNumber(const std::string& key) { return key.substr(0, key.rfind('#')); }

// Gives an inherited component another type, in the same place and with the same fields.
Node WithComponentReplaced(const Node& object, const Node& replacement) {
    const Node& old = replacement["replaces"];
    if (!object[old.String()]) old.Fail("the base has no component '" + old.String() + "'");
    // Rebuilt entry by entry, because removing and adding would move the component to the end.
    Node result = Node::Map();
    for (const Node& entry : object) result.Set(entry.Key() == old.String() ? replacement.Key() : entry.Key(), entry);
    return result;
}

// Resolves `base:` all through an object tree.
class Inheritance {
public:
    explicit Inheritance(Job& job) : job(job) {}

    // An object that names a base starts afresh from it; any other changes the one that it inherits.
    Node Resolve(const Node& source, Node object = Node::Map(), int depth = 0) {
        if (depth > deepestInheritance) source.Fail("the template is its own base");
        // A child with its own base thus also drops what its parent inherited for it.
        if (source["base"]) object = Node::Map();
        // Later bases win over earlier ones.
        for (const Node& base : source["base"].Items()) {
            object = object.Merged(Resolve(FindBase(base), Node::Map(), depth + 1));
            // A name belongs to one object and is not handed down.
            object.Remove("name");
        }
        for (const Node& entry : source) {
            if (entry.Key() == "base") continue;
            if (!entry) {
                object.Remove(entry.Key());
            } else if (entry.Key() == "children") {
                object.Set("children", ResolveChildren(entry, object["children"], depth));
            } else {
                Change(object, entry);
            }
        }
        return object.PlaceAt(source);
    }

private:
    // For example, Circle: {replaces: Box, r: 2} over Box: {r: 1, solid: true} gives Circle: {r:
    // 2, solid: true}. `replaces` itself has to go, or it would be baked as a field.
    static void Change(Node& object, Node entry) {
        if (entry.Has("replaces")) {
            object = WithComponentReplaced(object, entry);
            entry.Remove("replaces");
        }
        object.Set(entry.Key(), object[entry.Key()].Merged(entry));
    }

    Node ResolveChildren(const Node& sources, Node children, int depth) {
        if (!sources.IsMap()) sources.Fail("'children' is a map by name");
        for (const Node& child : sources) {
            if (child) {
                // Merging into an empty map lets a child that was not inherited start as a map
                // rather than an empty node.
                children.Set(child.Key(), Resolve(child, Node::Map().Merged(children[child.Key()]), depth));
            } else {
                children.Remove(child.Key());
            }
        }
        return children;
    }

    // A file of its own wins over an entry in a .templates source, and both win over a room.
    Node FindBase(const Node& id) {
        std::string path = "Templates/" + id.String() + ".template";
        if (job.Exists(path)) return job.ReadYaml(path);
        const Node* entry = FindEntry(job, "Templates", ".templates", id.String()).node;
        if (entry) return *entry;
        const std::optional<RoomSource> room = RoomSource::Find(job, id.String());
        if (!room) id.Fail("unknown base '" + id.String() + "'");
        return room->TemplateSource();
    }

    Job& job;
};

// Always three numbers. One number is a turn about z, or an even scale.
Node BakeVector(const Node& entry) {
    // A scale of 2 becomes [2, 2, 1], a rotation of 90 becomes [0, 0, 90], and a position of [3,
    // 4] becomes [3, 4, 0]. A position with one number fails.
    std::vector<float> v = entry.Floats();
    bool isScale = entry.Key() == "scale";
    if (v.size() == 1 && isScale) v = {v[0], v[0]};
    if (v.size() == 1 && entry.Key() == "rotation") v = {0, 0, v[0]};
    if (v.size() == 2) v.push_back(isScale ? 1 : 0);
    if (v.size() != 3) entry.Fail("'" + entry.Key() + "' needs two or three numbers");
    return Node::List({v[0], v[1], v[2]});
}

Node BakeComponent(const Node& entry) {
    if (!entry.IsMap()) entry.Fail("the fields of '" + entry.Key() + "' are a map");
    Node fields = Node::Map();
    for (const Node& field : entry) fields.Set(field.Key(), WithHexColorFields(field));
    return Node::Map({{"type", WithoutNumber(entry.Key())}, {"fields", fields}}).PlaceAt(entry);
}

Node BakeObject(const Node& object, const std::string& name) {
    Node baked = Node::Map({{"name", name}});
    Node components = Node::List(), children = Node::List();
    for (const Node& entry : object) {
        const std::string& key = entry.Key();
        if (IsComponent(entry)) {
            components.Add(BakeComponent(entry));
        } else if (key == "children") {
            for (const Node& child : entry) children.Add(BakeObject(child, WithoutNumber(child.Key())));
        } else if (key == "name" || key == "tag" || key == "layer") {
            // Passing the text on as a string makes it quoted, so a name such as 12 stays text in
            // JSON.
            baked.Set(key, entry.String()).PlaceAt(entry);
        } else if (key == "active") {
            baked.Set(key, entry.Bool());
        } else if (key == "position" || key == "rotation" || key == "scale") {
            baked.Set(key, BakeVector(entry));
        } else {
            entry.Fail("unknown key '" + key + "' (a component begins with a capital)");
        }
    }
    baked.Set("components", std::move(components));
    baked.Set("children", std::move(children));
    return baked.PlaceAt(object);
}

// One template, or a scene: a root whose children are the scene's objects.
class TreeKind : public Kind {
    void Bake(Job& job) const override { job.AddObjectTree(job.Path(), BakeTree(job, job.Yaml(), job.Name())); }
};

// A type of its own because REGISTER_KIND names its variable after the class, and two of one name
// would clash.
class SceneKind : public TreeKind {};

// Many templates, by name.
class TemplatesKind : public Kind {
    void Bake(Job& job) const override {
        for (const Node& source : job.Yaml()) {
            // An entry Grunt in Templates/orcs.templates is stored as Templates/Grunt.template,
            // like a file of its own.
            job.AddObjectTree(job.Folder() + "/" + source.Key() + ".template", BakeTree(job, source, source.Key()));
        }
    }
};

REGISTER_KIND(TreeKind, ".template");
REGISTER_KIND(SceneKind, ".scene");
REGISTER_KIND(TemplatesKind, ".templates");

}  // namespace

Node BakeTree(Job& job, const Node& source, const std::string& name) {
    return BakeObject(Inheritance(job).Resolve(source), name);
}

}  // namespace bake
