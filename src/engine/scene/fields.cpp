/*
 * Collects the fields that a binder names, then reads them from data, copies them between
 * components or finds them by name. Each Fields runs its binder as it is made, adds to the end of
 * one list that all of them share, and cuts its own part off as it goes. They must therefore end
 * in the reverse order of their making, and be used by one thread at a time. Data that does not
 * fit is noted in the reader's problems, and reading goes on.
 */
#include "engine/scene/fields.h"

#include <algorithm>

#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

namespace {

// Fills the leading channels from a list of at least `least` numbers.
bool ReadNumbers(std::initializer_list<float*> channels, size_t least, const Data& value) {
    const std::vector<Data>& items = value.Items();
    // Everything is checked before the first write, so a bad list changes nothing. A shorter list
    // leaves the later channels alone: [1, 2] for a Vec3 keeps its z.
    if (items.size() < least || items.size() > channels.size()) return false;
    if (!std::all_of(items.begin(), items.end(), [](const Data& item) { return item.IsNumber(); })) return false;
    for (size_t i = 0; i < items.size(); ++i) *channels.begin()[i] = items[i].Float();
    return true;
}

}  // namespace

void FieldReader::Fail(std::string_view cause) { problems.push_back(Format("{}: {}", where, cause)); }
void FieldReader::FailUnnamed(const Data& value, const std::type_info& type) {
    Fail(Format("{} is no {}", value.Json(), ClassNameOf(type)));
}
void FieldReader::FailNoAsset(const Data& value, const std::type_info& type) {
    Fail(Format("there is no {} {}", ClassNameOf(type), value.Json()));
}
void FieldReader::FailLength(size_t wanted) { Fail(Format("expected a list of {}", wanted)); }

// Null names nothing and is no problem. Otherwise the path is looked up from the reader's object,
// and the answer is the object found, if accepted, else the first of its components that is.
Referable* FieldReader::Resolve(const Data& path, bool (*accepts)(Referable*), const std::type_info& wanted) {
    if (path.IsNull()) return nullptr;
    SceneObject* target = object && path.IsString() ? object->Find(path.String()).Get() : nullptr;
    if (!target) {
        Fail(Format("there is no child {}", path.Json()));
        return nullptr;
    }
    if (accepts(target)) return target;
    for (Component* component : target->AllComponents()) {
        if (accepts(component)) return component;
    }
    Fail(Format("{} has no {}", path.Json(), ClassNameOf(wanted)));
    return nullptr;
}

Referable* FieldCopier::CopyOf(int instanceId) const {
    // A binary search, so `copies` must be sorted by rising instance id.
    const auto found =
        std::partition_point(copies.begin(), copies.end(), [&](const auto& copy) { return copy.first < instanceId; });
    return found != copies.end() && found->first == instanceId ? found->second : nullptr;
}

std::vector<Fields::Named>& Fields::Listed() {
    static auto& listed = *new std::vector<Named>;
    return listed;
}

Fields::Fields(const Binder& bind, std::string_view wantedMethod) : first(Listed().size()), wantedMethod(wantedMethod) {
    bind(*this);
}

Fields::~Fields() { Listed().resize(first); }

void Fields::OnField(std::string_view name, Field field) {
    Listed().push_back({name, field});
    ++count;
}

// From the back, so that a subclass's field hides its base's.
Field Fields::Find(std::string_view name) const {
    // `i` is tested before it is lowered: with `first` 3 and `count` 2 it visits 4, then 3. Fields
    // whose type has no read are passed over: they can be copied, but not found by name.
    for (size_t i = first + count; i-- > first;) {
        if (Listed()[i].name == name && Listed()[i].field.type->read) return Listed()[i].field;
    }
    return {};
}

void Fields::Read(const Binder& bind, const Data& values, FieldReader& reader) {
    if (!values.IsMap() && !values.IsNull()) return reader.Fail("expected a map of fields");
    const Fields fields(bind);
    const std::string outer = reader.where;
    // In the order of binding, not of writing, so that a field can refine one bound before it.
    for (size_t i = fields.first; i < fields.first + fields.count; ++i) {
        // Taken by value, as a read that binds something else makes the shared list grow and may
        // move it.
        const auto [name, field] = Listed()[i];
        const Data* value = values.Find(name);
        // Of two fields with one name, only the one that Find gives is read, and the hidden one is
        // left alone. Fields without a read drop out here too.
        if (!value || fields.Find(name).address != field.address) continue;
        reader.where = Format("{}.{}", outer, name);
        field.type->read(field.address, *value, reader);
    }
    for (const auto& member : values.Members()) {
        if (fields.Find(member.key)) continue;
        reader.where = Format("{}.{}", outer, member.key);
        reader.Fail("there is no such field");
    }
    reader.where = outer;
}

void Fields::Copy(const Binder& to, const Binder& from, FieldCopier& copier) {
    // Both parts lie in the shared list at once, say at 0 to 2 and 3 to 5. Pairs are matched by
    // position, so hidden fields are copied too, and both binders must name the same types in the
    // same order.
    const Fields sources(from), targets(to);
    for (size_t i = 0; i < std::min(sources.count, targets.count); ++i) {
        const Field source = Listed()[sources.first + i].field, target = Listed()[targets.first + i].field;
        target.type->copy(target.address, source.address, copier);
    }
}

Field Fields::FindField(const Binder& bind, std::string_view name) { return Fields(bind).Find(name); }

std::vector<Field> Fields::List(const Binder& bind) {
    const Fields fields(bind);
    std::vector<Field> listed;
    listed.reserve(fields.count);
    for (size_t i = fields.first; i < fields.first + fields.count; ++i) listed.push_back(Listed()[i].field);
    return listed;
}

Fields::Callable Fields::FindMethod(const Binder& bind, std::string_view name) {
    return Fields(bind, name).foundMethod;
}

void FieldTraits<bool>::Read(bool& field, const Data& value, FieldReader& reader) {
    if (!value.IsBool()) return reader.Fail("expected true or false");
    field = value.Bool();
}

void FieldTraits<float>::Read(float& field, const Data& value, FieldReader& reader) {
    if (!value.IsNumber()) return reader.Fail("expected a number");
    field = value.Float();
}

void FieldTraits<std::string>::Read(std::string& field, const Data& value, FieldReader& reader) {
    if (value.IsList() || value.IsMap()) return reader.Fail("expected a text");
    // A number or a truth value becomes its JSON text, so 12 is taken as the text 12. A string
    // must not go that way, as Json() would add quotes.
    field = value.IsString() || value.IsNull() ? value.String() : value.Json();
}

void FieldTraits<Data>::Read(Data& field, const Data& value, FieldReader&) { field = value; }

void FieldTraits<Vec2>::Read(Vec2& field, const Data& value, FieldReader& reader) {
    if (value.IsNumber()) {
        field = Vec2::One * value.Float();
    } else if (!ReadNumbers({&field.x, &field.y}, 2, value)) {
        reader.Fail("expected [x, y]");
    }
}

void FieldTraits<Vec3>::Read(Vec3& field, const Data& value, FieldReader& reader) {
    if (value.IsNumber()) {
        field = Vec3::One * value.Float();
    } else if (!ReadNumbers({&field.x, &field.y, &field.z}, 2, value)) {
        reader.Fail("expected [x, y] or [x, y, z]");
    }
}

void FieldTraits<Quat>::Read(Quat& field, const Data& value, FieldReader& reader) {
    // One number is the third angle alone: 90 gives (0, 0, 90). A list must have all three, which
    // overwrite whatever Float() gave for it.
    Vec3 angles{0.0f, 0.0f, value.Float()};
    if (!value.IsNumber() && !ReadNumbers({&angles.x, &angles.y, &angles.z}, 3, value)) {
        return reader.Fail("expected an angle, or three");
    }
    field = Quat::Euler(angles);
}

void FieldTraits<Rect>::Read(Rect& field, const Data& value, FieldReader& reader) {
    if (!ReadNumbers({&field.x, &field.y, &field.width, &field.height}, 4, value))
        reader.Fail("expected [x, y, width, height]");
}

void FieldTraits<Color>::Read(Color& field, const Data& value, FieldReader& reader) {
    // A hex colour of digits alone arrives as a number, less its leading zeros.
    Color color;
    // The padding fills up to six digits, so 3366 becomes 003366 again; longer numbers stay as
    // they are.
    if (const auto parsed = Color::Parse(value.IsNumber() ? Format("{:06}", value.Int64()) : value.String())) {
        color = *parsed;
    } else if (!ReadNumbers({&color.r, &color.g, &color.b, &color.a}, 3, value)) {
        return reader.Fail("expected a colour");
    }
    // Written only now, so a failure leaves the field alone, and a list of three numbers gets the
    // alpha of a new Color, not the field's old one.
    field = color;
}

void FieldTraits<Layer>::Read(Layer& field, const Data& value, FieldReader& reader) {
    if (!Layer::Exists(value.String())) return reader.Fail(Format("there is no layer {}", value.Json()));
    field = value.String();
}

void FieldTraits<LayerMask>::Read(LayerMask& field, const Data& value, FieldReader& reader) {
    if (value.Has("except")) {
        // The exception is read as a mask of its own and then turned over, so an exception of
        // "all" leaves no layer.
        Read(field, value["except"], reader);
        field = ~field;
        return;
    }
    field = value.String() == "all" ? LayerMask::Everything() : LayerMask();
    if (value.String() == "all") return;
    // A single name is treated as a list of one. Inside a list, "all" is looked up as a layer's
    // name like the others.
    for (const Data& name : value.IsList() ? value.Items() : std::vector<Data>(1, value)) {
        Layer layer;
        FieldTraits<Layer>::Read(layer, name, reader);
        field |= layer;
    }
}
