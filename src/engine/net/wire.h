#pragma once

#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/base/vector.h"

class NetBehaviour;
class NetManager;
class Referable;
class SceneObject;
template <class T>
class Ref;

// Values on the wire are little-endian, with no padding and no tags:
//   numbers and bool as they are; enums as 32 bits; Vec2 and Vec3 as floats, each within NetReader::farthestPlace
//   std::string: 16 bits of length plus one, then the bytes; std::optional<std::string> writes 0 for none
//   NetBytes: 32 bits of length, then the bytes
//   std::optional<Record>: a bool, then the record if there is one
//   Ref<SceneObject>: its network id, or 0; Ref<a NetBehaviour>: that id and, unless it is 0, the behaviour's index
//   a record: the members that its `template <class Io> void Wire(Io& io) { io(a, b); }` names
static_assert(std::endian::native == std::endian::little);

using NetBytes = std::vector<uint8_t>;

// A value that cannot be written, or bytes that cannot be read.
class WireError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// A message that was read whole and that its body turns away: the peer asks for what is not its to have. What follows
// it in the packet is still taken in, where a message that cannot be read ends its packet.
class NetRefusal : public WireError {
public:
    using WireError::WireError;
};

class NetWriter {
public:
    static constexpr size_t StringLimit = 32768;

    template <class... Values>
    NetWriter& operator()(const Values&... values) {
        (Write(values), ...);
        return *this;
    }
    void Append(std::string_view raw) { bytes += raw; }
    const std::string& Bytes() const { return bytes; }

private:
    template <class T>
    void Write(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            Write(static_cast<int32_t>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        } else {
            const_cast<T&>(value).Wire(*this);
        }
    }
    template <class T>
    void Write(const std::optional<T>& record) {
        Write(record.has_value());
        if (record) Write(*record);
    }
    template <class T>
    void Write(const Ref<T>& target) {
        WriteReference(target.Get());
    }
    void Write(const Vec2& v) { (*this)(v.x, v.y); }
    void Write(const Vec3& v) { (*this)(v.x, v.y, v.z); }
    void Write(const std::string& text);
    void Write(const std::optional<std::string>& text);
    void Write(const NetBytes& block);
    void WriteReference(const SceneObject* object);
    void WriteReference(const NetBehaviour* behaviour);

    std::string bytes;
};

// Throws WireError rather than read past the end, on a float that is not finite, and on a vector beyond any scene.
class NetReader {
public:
    // Vectors on the wire are places, offsets and ways. No scene reaches farther from its origin than a few thousand
    // units, and a place far beyond would fit neither the cell that it stands on nor the order in which figures are
    // drawn in an int.
    static constexpr float farthestPlace = 100000;

    // References are looked up among the manager's objects.
    explicit NetReader(std::string_view bytes, const NetManager* manager = nullptr) : rest(bytes), manager(manager) {}

    template <class... Values>
    NetReader& operator()(Values&... values) {
        (ReadInto(values), ...);
        return *this;
    }
    template <class T>
    T Read() {
        T value{};
        ReadInto(value);
        return value;
    }
    std::string_view Take(size_t count);
    bool AtEnd() const { return rest.empty(); }
    std::string_view Remaining() const { return rest; }

private:
    template <class T>
    void ReadInto(T& value) {
        if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(Read<int32_t>());
        } else if constexpr (std::is_integral_v<T>) {
            std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        } else {
            value.Wire(*this);
        }
    }
    template <class T>
    void ReadInto(std::optional<T>& record) {
        record = Read<bool>() ? std::optional(Read<T>()) : std::nullopt;
    }
    template <class T>
    void ReadInto(Ref<T>& target) {
        target = dynamic_cast<T*>(ReadReference(!std::is_same_v<T, SceneObject>));
    }
    void ReadInto(bool& flag) { flag = Read<uint8_t>() != 0; }
    void ReadInto(float& number);
    void ReadInto(Vec2& v);
    void ReadInto(Vec3& v);
    void ReadInto(std::string& text) { text = Read<std::optional<std::string>>().value_or(""); }
    void ReadInto(std::optional<std::string>& text);
    void ReadInto(NetBytes& block);
    Referable* ReadReference(bool toBehaviour);

    std::string_view rest;
    const NetManager* manager;
};
