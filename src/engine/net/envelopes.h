#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/net/wire.h"

struct Vec2;

// What passes between two devices, besides the transport's own. A packet is a run of envelopes, each after its length
// (`Length`); an envelope begins with its kind and the id of the object that it concerns (`Address`, 0 for none), and
// its fields follow in the order of its layout. The devices write and read the fields through these layouts, and the
// protocol's version is a digest of them (NetMessage::ProtocolVersion), so that a change to an envelope turns away
// the devices of other builds without anyone raising a number.
namespace NetEnvelope {

using Length = uint32_t;
using Address = std::tuple<uint8_t /* kind */, uint32_t /* object */>;

// Fields that run to the envelope's end, read by their own readers.
struct MessageBody {};   // the floor that it was sent on, where its rules ask for one, then its parameters
struct AllStates {};     // the synced variables of each of the object's behaviours, in order
struct ChangedState {};  // the variables of one behaviour that changed since it was last sent

template <uint8_t Kind, class... Fields>
struct Layout {
    static constexpr uint8_t kind = Kind;
    using FieldTypes = std::tuple<Fields...>;
};

// clang-format off
using Hello     = Layout<0, uint32_t /* protocol version */, std::string /* credentials */>;
using Welcome   = Layout<1>;
using Spawn     = Layout<2, std::string /* template */, bool /* the guest's */, bool /* a player */, Vec2, AllStates>;
using Despawn   = Layout<3>;
using Authority = Layout<4, bool /* the guest's */>;
using Message   = Layout<5, uint8_t /* behaviour */, uint32_t /* message id */, MessageBody>;
using State     = Layout<6, uint8_t /* behaviour */, ChangedState>;
using Beat      = Layout<7, uint64_t /* frames run since the devices met */>;
using Mark      = Layout<8>;
// clang-format on

using All = std::tuple<Hello, Welcome, Spawn, Despawn, Authority, Message, State, Beat, Mark>;

template <class Field>
constexpr bool isTail =
    std::is_same_v<Field, MessageBody> || std::is_same_v<Field, AllStates> || std::is_same_v<Field, ChangedState>;

// The fields that are written and read here, without a tail.
template <class Fields>
struct Fixed;
template <>
struct Fixed<std::tuple<>> {
    using Type = std::tuple<>;
};
template <class First, class... Rest>
struct Fixed<std::tuple<First, Rest...>> {
    static_assert(!isTail<First> || sizeof...(Rest) == 0, "only the last field runs to the end");
    using Type =
        std::conditional_t<isTail<First>, std::tuple<>,
                           decltype(std::tuple_cat(std::declval<std::tuple<First>>(),
                                                   std::declval<typename Fixed<std::tuple<Rest...>>::Type>()))>;
};
template <class L>
using FixedFields = typename Fixed<typename L::FieldTypes>::Type;
template <class L>
constexpr bool hasTail = std::tuple_size_v<FixedFields<L>> != std::tuple_size_v<typename L::FieldTypes>;

// An envelope's address and fixed fields; its tail, if it has one, is appended after.
template <class L, class... Values>
NetWriter Write(uint32_t object, const Values&... values) {
    static_assert(std::is_same_v<std::tuple<Values...>, FixedFields<L>>,
                  "the values are those of the layout, in order");
    return NetWriter()(L::kind, object, values...);
}

inline Address ReadAddress(NetReader& reader) {
    Address address;
    std::apply([&](auto&... each) { reader(each...); }, address);
    return address;
}

// An envelope's fixed fields, once its address has been read.
template <class L>
FixedFields<L> Read(NetReader& reader) {
    FixedFields<L> fields;
    std::apply([&](auto&... each) { reader(each...); }, fields);
    return fields;
}

constexpr bool KindsAreDistinct() {
    return std::apply(
        [](auto... layouts) {
            const uint8_t kinds[] = {decltype(layouts)::kind...};
            for (size_t i = 0; i < std::size(kinds); ++i) {
                for (size_t j = i + 1; j < std::size(kinds); ++j) {
                    if (kinds[i] == kinds[j]) return false;
                }
            }
            return true;
        },
        All{});
}
static_assert(KindsAreDistinct(), "two envelopes of one kind");

}  // namespace NetEnvelope
