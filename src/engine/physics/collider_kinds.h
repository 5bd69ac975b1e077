#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Collider;

// Kinds of collider, told apart by their object's name, for the triggers whose handlers read the contacts of only some
// of them: a hit box strikes only the hurt boxes that its record names.
//
// A collider takes the kind of its object's name when it is switched on or comes under another parent; a name that was
// given no kind is plain. The parts of a thing whose names vary, as a shot's do, can be told a kind of their own
// instead. A trigger that seeks only some kinds is not paired with a collider of another kind whose
// object and body hear no trigger callbacks: neither side would read their contacts. Everything plain, and every
// collider whose side hears, is still met by all. A pair that comes to matter again, by a wider search or by a side
// that comes to hear, carries on as if it had been followed all along: what overlapped at the last step begins no
// contact.
//
//     static const ColliderKinds::Mask hurtBoxes = ColliderKinds::Named("EnemyHurtBox");
//     ColliderKinds::Seek(hitBox, ColliderKinds::plain | hurtBoxes);
namespace ColliderKinds {

using Mask = uint32_t;
// The kind of everything whose name was given none. Every search includes it.
inline constexpr Mask plain = 1;
inline constexpr Mask all = ~Mask{0};

// Gives the name a kind of its own, once, and returns its bit. Past 31 names the rest stay plain.
Mask Named(std::string_view name);
// Gives a kind that no name takes, for the colliders that are told it by Tell. Each call gives another; past 31 kinds,
// named or not, the rest stay plain.
Mask Unnamed();
// The bit of the name's kind: plain unless it was Named.
Mask Of(std::string_view name);
// The bits of the names' kinds, and plain's.
Mask OfAll(std::span<const std::string> names);
// How many kinds have been given: what was worked out from names before it grew may be out of date.
uint32_t Count();
// The kinds whose contacts the collider's handlers read; all of them until it is told otherwise, and again each time it
// is switched on.
void Seek(Collider& collider, Mask kinds);
// Makes the collider one of the kind (a single bit), whatever its object's name, until it is switched off, and has it
// seek those kinds as Seek does.
void Tell(Collider& collider, Mask kind, Mask kinds);
// The number of a single kind's bit, by which a collider keeps its kind: plain's, 0, for none.
constexpr uint8_t IndexOf(Mask kind) { return kind == 0 ? 0 : static_cast<uint8_t>(std::countr_zero(kind)); }

}  // namespace ColliderKinds
