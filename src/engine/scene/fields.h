#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"

struct Color;
class Layer;
class LayerMask;
template <class Key, class Value>
class OrderedMap;
struct Quat;
struct Rect;
class SceneObject;
struct Vec2;
struct Vec3;

// The state of reading values into fields.
struct FieldReader {
    // Child paths start here.
    SceneObject* object = nullptr;
    // The field being read, for messages.
    std::string where;
    std::vector<std::string> problems;

    void Fail(std::string_view cause);
    // The same, for a value that names no member of a named enum, no asset of a kind, or a list of another length.
    void FailUnnamed(const Data& value, const std::type_info& type);
    void FailNoAsset(const Data& value, const std::type_info& type);
    void FailLength(size_t wanted);
    // The object at the path if `accepts` takes it, else its first component that it takes. Fails if there is none.
    Referable* Resolve(const Data& path, bool (*accepts)(Referable*), const std::type_info& wanted);
};

// The state of cloning a tree of objects.
struct FieldCopier {
    // From the instance number of each original object and component to its copy, in order of that number.
    std::vector<std::pair<int, Referable*>> copies;

    // None for what lies outside the tree.
    Referable* CopyOf(int instanceId) const;
};

// How a type is read from data. Specialise it, with a static Read, to make a type bindable; add a static Copy if plain
// assignment will not do for clones. Provided here:
//   bool, numbers, std::string, Data, named enums, Layer, LayerMask ([names], or "all")
//   Vec2, Vec3 (a list, or one number for all), Quat (an angle, or three), Rect ([x, y, w, h])
//   Color ("rrggbb[aa]", a name, or a list)
//   Ref<T>: a child path such as "Flame", ".", "../Sprite" or "/FromRoot"
//   const T*: the id of an asset that has a static T::Find
//   any class with a Bind(Fields&): a map
//   vector, array, optional, shared_ptr and OrderedMap<std::string, T> of those
template <class T>
struct FieldTraits;

template <class T>
void CopyField(T& to, const T& from, FieldCopier& copier) {
    if constexpr (requires { FieldTraits<T>::Copy(to, from, copier); }) {
        FieldTraits<T>::Copy(to, from, copier);
    } else {
        to = from;
    }
}

struct FieldType {
    const std::type_info& type;
    void (*read)(void* field, const Data& value, FieldReader& reader);  // none if only clones get it
    void (*copy)(void* to, const void* from, FieldCopier& copier);
    // The size of a value that a clone takes byte for byte, or 0 where `copy` does more than that.
    size_t plainSize = 0;
};

// Whether a clone's field of that type is a copy of its bytes.
template <class T>
constexpr size_t PlainSizeOf() {
    if constexpr (std::is_trivially_copyable_v<T> &&
                  !requires(T& to, const T& from, FieldCopier& copier) { FieldTraits<T>::Copy(to, from, copier); }) {
        return sizeof(T);
    } else {
        return 0;
    }
}

// One bound field of one instance.
struct Field {
    void* address = nullptr;
    const FieldType* type = nullptr;

    explicit operator bool() const { return address; }
    // None if the field has another type.
    template <class T>
    T* As() const {
        return address && type->type == typeid(T) ? static_cast<T*>(address) : nullptr;
    }
};

// What a component's Bind is given. Naming a field lets templates and clips set it and makes clones inherit it; naming
// a method lets clips, buttons and the network call it.
//
//     void Coffin::Bind(Fields& f) {
//         Enemy::Bind(f);
//         f("jumpHeight", jumpHeight)("lid", lid);
//         f.Method("Land", this, &Coffin::Land);
//     }
//
// Bind must name the same things in the same order every time, and do nothing else.
class Fields {
public:
    using Callable = std::function<void(const Data& argument)>;

    template <class T>
    Fields& operator()(std::string_view name, T& field) {
        static constexpr FieldType type{typeid(T), ReadErased<T>, CopyErased<T>, PlainSizeOf<T>()};
        OnField(name, {&field, &type});
        return *this;
    }

    // State that no template sets but that a clone inherits.
    template <class T>
    Fields& Copied(T& field) {
        static constexpr FieldType type{typeid(T), nullptr, CopyErased<T>, PlainSizeOf<T>()};
        OnField({}, {&field, &type});
        return *this;
    }

    // The method takes nothing, or one int, float, bool or string.
    template <class T, class Base, class R, class... Params>
    Fields& Method(std::string_view name, T* self, R (Base::*method)(Params...)) {
        if (name == wantedMethod) {
            foundMethod = [=]([[maybe_unused]] const Data& argument) {
                (self->*method)(Argument<std::decay_t<Params>>(argument)...);
            };
        }
        return *this;
    }

    // What the engine does with a Bind function.
    using Binder = std::function<void(Fields&)>;
    static void Read(const Binder& bind, const Data& values, FieldReader& reader);
    static void Copy(const Binder& to, const Binder& from, FieldCopier& copier);
    static Field FindField(const Binder& bind, std::string_view name);
    // Every field that it names, in order.
    static std::vector<Field> List(const Binder& bind);
    static Callable FindMethod(const Binder& bind, std::string_view name);

private:
    struct Named {
        std::string_view name;
        Field field;
    };
    // Lists the fields in a shared buffer for as long as it lives.
    explicit Fields(const Binder& bind, std::string_view wantedMethod = {});
    ~Fields();
    static std::vector<Named>& Listed();
    void OnField(std::string_view name, Field field);
    Field Find(std::string_view name) const;

    template <class T>
    static void ReadErased(void* field, const Data& value, FieldReader& reader) {
        FieldTraits<T>::Read(*static_cast<T*>(field), value, reader);
    }
    template <class T>
    static void CopyErased(void* to, const void* from, FieldCopier& copier) {
        CopyField(*static_cast<T*>(to), *static_cast<const T*>(from), copier);
    }
    template <class T>
    static T Argument(const Data& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value.Bool(value.Int() != 0);
        } else if constexpr (std::is_same_v<T, float>) {
            return value.Float();
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<T>(value.Int());
        } else {
            return T(value.String());
        }
    }

    size_t first = 0, count = 0;
    std::string_view wantedMethod;
    Callable foundMethod;
};

#define DECLARE_FIELD_TYPE(Type)                                               \
    template <>                                                                \
    struct FieldTraits<Type> {                                                 \
        static void Read(Type& field, const Data& value, FieldReader& reader); \
    }

DECLARE_FIELD_TYPE(bool);
DECLARE_FIELD_TYPE(float);
DECLARE_FIELD_TYPE(std::string);
DECLARE_FIELD_TYPE(Data);
DECLARE_FIELD_TYPE(Vec2);
DECLARE_FIELD_TYPE(Vec3);
DECLARE_FIELD_TYPE(Quat);
DECLARE_FIELD_TYPE(Rect);
DECLARE_FIELD_TYPE(Color);
DECLARE_FIELD_TYPE(Layer);
DECLARE_FIELD_TYPE(LayerMask);

template <std::integral T>
struct FieldTraits<T> {
    static void Read(T& field, const Data& value, FieldReader& reader) {
        if (!value.IsNumber() || value.Double() != static_cast<double>(value.Int64()))
            return reader.Fail("expected a whole number");
        field = static_cast<T>(value.Int64());
    }
};

template <NamedEnum E>
struct FieldTraits<E> {
    static void Read(E& field, const Data& value, FieldReader& reader) {
        const std::optional<E> named = ParseEnum<E>(value.String());
        if (!named) return reader.FailUnnamed(value, typeid(E));
        field = *named;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(Ref<T>& field, const Data& value, FieldReader& reader) {
        const auto accepts = [](Referable* candidate) { return dynamic_cast<T*>(candidate) != nullptr; };
        field = dynamic_cast<T*>(reader.Resolve(value, accepts, typeid(T)));
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, FieldCopier& copier) {
        Referable* copy = copier.CopyOf(from.InstanceId());
        to = copy ? Ref<T>(dynamic_cast<T*>(copy)) : from;
    }
};

template <class T>
    requires requires { T::Find(std::string_view()); }
struct FieldTraits<const T*> {
    static void Read(const T*& field, const Data& value, FieldReader& reader) {
        field = value.IsNull() ? nullptr : T::Find(value.String());
        if (!field && !value.IsNull()) reader.FailNoAsset(value, typeid(T));
    }
};

template <class T>
    requires requires(T& record, Fields& f) { record.Bind(f); }
struct FieldTraits<T> {
    static void Read(T& field, const Data& value, FieldReader& reader) {
        Fields::Read([&](Fields& f) { field.Bind(f); }, value, reader);
    }
    static void Copy(T& to, const T& from, FieldCopier& copier) {
        Fields::Copy([&](Fields& f) { to.Bind(f); }, [&](Fields& f) { const_cast<T&>(from).Bind(f); }, copier);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(std::vector<T>& field, const Data& value, FieldReader& reader) {
        if (!value.IsList()) return reader.Fail("expected a list");
        field.clear();
        for (const Data& source : value.Items()) {
            T item{};
            FieldTraits<T>::Read(item, source, reader);
            field.push_back(std::move(item));
        }
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, FieldCopier& copier) {
        if constexpr (requires(T& item) { FieldTraits<T>::Copy(item, item, copier); }) {
            to = std::vector<T>(from.size());
            for (size_t i = 0; i < from.size(); ++i) CopyField(to[i], from[i], copier);
        } else {
            to = from;
        }
    }
};

template <class T, size_t Count>
struct FieldTraits<std::array<T, Count>> {
    static void Read(std::array<T, Count>& field, const Data& value, FieldReader& reader) {
        if (value.Items().size() != Count) return reader.FailLength(Count);
        for (size_t i = 0; i < Count; ++i) FieldTraits<T>::Read(field[i], value.Items()[i], reader);
    }
    static void Copy(std::array<T, Count>& to, const std::array<T, Count>& from, FieldCopier& copier) {
        for (size_t i = 0; i < Count; ++i) CopyField(to[i], from[i], copier);
    }
};

template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(std::optional<T>& field, const Data& value, FieldReader& reader) {
        value.IsNull() ? field.reset() : FieldTraits<T>::Read(field ? *field : field.emplace(), value, reader);
    }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, FieldCopier& copier) {
        from ? CopyField(to.emplace(), *from, copier) : to.reset();
    }
};

// A clone gets a record of its own.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& field, const Data& value, FieldReader& reader) {
        if (value.IsNull()) return field.reset();
        if (!field) field = std::make_shared<T>();
        FieldTraits<T>::Read(*field, value, reader);
    }
    static void Copy(std::shared_ptr<T>& to, const std::shared_ptr<T>& from, FieldCopier& copier) {
        to = from ? std::make_shared<T>() : nullptr;
        if (from) CopyField(*to, *from, copier);
    }
};

template <class T>
struct FieldTraits<OrderedMap<std::string, T>> {
    using Map = OrderedMap<std::string, T>;
    static void Read(Map& field, const Data& value, FieldReader& reader) {
        if (!value.IsMap()) return reader.Fail("expected a map");
        for (const auto& [key, item] : value.Members()) FieldTraits<T>::Read(field[key], item, reader);
    }
    static void Copy(Map& to, const Map& from, FieldCopier& copier) {
        to.clear();
        for (const auto& [key, item] : from) CopyField(to[key], item, copier);
    }
};
