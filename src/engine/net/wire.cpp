/*
 * Writes and reads the values that need more than a copy of their bytes: texts, blocks, floats,
 * vectors and references. Each reader takes the fields in the order its writer put them, for there
 * are no tags to recover by. All reading goes through Take, which checks the length and moves the
 * rest forward.
 */
#include "engine/net/wire.h"

#include <cmath>
#include <initializer_list>

#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/scene/scene_object.h"

void NetWriter::Write(const std::string& text) {
    // The prefix is the length plus one, so the longest text, 32767 bytes, gives 32768, the
    // largest that the reader accepts.
    if (text.size() >= StringLimit)
        throw WireError(Format("a text of {} bytes is too long to send; the limit is {}", text.size(), StringLimit));
    Write(static_cast<uint16_t>(text.size() + 1));
    bytes += text;
}

void NetWriter::Write(const std::optional<std::string>& text) { text ? Write(*text) : Write(uint16_t{0}); }

void NetWriter::Write(const NetBytes& block) {
    Write(static_cast<uint32_t>(block.size()));
    bytes.append(block.begin(), block.end());
}

void NetWriter::WriteReference(const SceneObject* object) {
    const Ref<NetObject> networked = object ? object->Get<NetObject>() : nullptr;
    Write(networked ? networked->NetId() : 0u);
}

void NetWriter::WriteReference(const NetBehaviour* behaviour) {
    const uint32_t id = behaviour ? behaviour->NetId() : 0;
    Write(id);
    if (id != 0) Write(behaviour->BehaviourIndex());
}

std::string_view NetReader::Take(size_t count) {
    if (count > rest.size()) throw WireError("it ends too early");
    // Gives a view into the packet, not a copy, so the packet's bytes must outlive it.
    return std::exchange(rest, rest.substr(count)).substr(0, count);
}

void NetReader::ReadInto(float& number) {
    number = std::bit_cast<float>(Read<uint32_t>());
    // A NaN would also slip through the range check on vectors, as it compares false with
    // everything.
    if (!std::isfinite(number)) throw WireError("a number is not finite");
}

namespace {

void RequireInAnyScene(std::initializer_list<float> axes) {
    for (const float axis : axes) {
        if (std::abs(axis) > NetReader::farthestPlace) throw WireError("a place lies beyond any scene");
    }
}

}  // namespace

void NetReader::ReadInto(Vec2& v) {
    (*this)(v.x, v.y);
    RequireInAnyScene({v.x, v.y});
}

void NetReader::ReadInto(Vec3& v) {
    (*this)(v.x, v.y, v.z);
    RequireInAnyScene({v.x, v.y, v.z});
}

void NetReader::ReadInto(std::optional<std::string>& text) {
    const size_t prefix = Read<uint16_t>();
    if (prefix > NetWriter::StringLimit) throw WireError("a text is too long");
    text = prefix == 0 ? std::nullopt : std::optional(std::string(Take(prefix - 1)));
}

void NetReader::ReadInto(NetBytes& block) {
    // Take checks the length before the block grows, so a false one throws without allocating.
    const std::string_view raw = Take(Read<uint32_t>());
    block.assign(raw.begin(), raw.end());
}

Referable* NetReader::ReadReference(bool toBehaviour) {
    const auto id = Read<uint32_t>();
    if (id == 0) return nullptr;
    // Read before the lookup, so that an unknown object still leaves the reader at the next value.
    const uint8_t index = toBehaviour ? Read<uint8_t>() : 0;
    NetObject* object = manager ? manager->FindObject(id).Get() : nullptr;
    if (!object) return nullptr;
    if (toBehaviour) return object->Behaviour(index);
    return &object->Object();
}
