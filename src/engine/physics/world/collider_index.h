#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "engine/base/ask_ahead.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/geometry/extent_tree.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/layer_matrix.h"

class Body;
class Collider;

// Every collider that is switched on, in a tree for each layer and contact group, and the trigger pass over them.
//
// A collider lies in its tree with room to move. It looks for neighbours only when it leaves that room, and a pair of
// neighbours is tested only when one of them has changed, so whatever stands still and alone costs nothing.
class ColliderIndex {
public:
    // What decides whether two colliders can make contact.
    struct Filter {
        bool operator==(const Filter&) const = default;

        // The pointer first, so that the small fields share the room after it.
        const Body* body = nullptr;
        uint32_t group = 0;  // Colliders of one group, other than 0, are never told of each other.
        // Its kind, as the index of its bit, and those whose contacts matter to its side: a pair of colliders that
        // seek neither's kind is never made.
        ColliderKinds::Mask seeks = ColliderKinds::all;
        Layer layer;
        bool trigger = false;
        uint8_t kind = 0;
    };

    // What the searches read of a collider: the collider and its figure, on one cache line. Catching up with a move
    // writes the figure and reads the collider's whereabouts beside it, and so two lines in all.
    struct alignas(64) Entry {
        Collider* collider = nullptr;
        Figure figure;
    };
    static_assert(sizeof(Entry) == 64);

    Ticket Add(Collider& collider);
    void Remove(Ticket ticket);
    // Null once the ticket has been removed.
    Collider* Holder(Ticket ticket) const {
        return whereabouts[ticket.slot].serial == ticket.serial ? entries[ticket.slot].collider : nullptr;
    }
    const Entry& At(int slot) const { return entries[slot]; }
    // Where the bounds of the collider's figure were centred when it was last caught up with.
    Vec2 CenterAt(int slot) const { return whereabouts[slot].center; }
    // Asks for the memory of a collider's entry and whereabouts, which catching up with its move reads, ahead of that.
    void AskAheadFor(int slot) const {
        AskAhead(&entries[slot]);
        AskAhead(&whereabouts[slot]);
    }

    const Figure& FigureOf(Ticket ticket) const { return entries[ticket.slot].figure; }
    // To be changed in place, then given to Update.
    Figure& FigureToChange(Ticket ticket);
    void Update(Ticket ticket, const Filter& filter);

    // A number that stays the same for as long as no collider on any of those layers comes into its tree, leaves it,
    // moves or changes its shape, and is never given again: what was found on those layers holds while it does.
    uint64_t Changes(LayerMask layers) const {
        uint64_t latest = 0;
        for (auto left = layers.Bits(); left != 0; left &= left - 1)
            latest = std::max(latest, changes[std::countr_zero(left)]);
        return latest;
    }
    // The number of the latest change on any layer: while it stands, so does every layer's Changes.
    uint64_t LastChange() const { return lastChange; }

    // Appends what has become of the pairs that include a trigger since the last pass.
    void FindContacts(std::vector<Contact>& contacts);

    // The slots of the colliders on those layers that may touch an Extent or a Sweep, in no order, less those of
    // `apart` if it is a group; good until the next call.
    template <class Probe>
    const std::vector<int>& Near(const Probe& probe, LayerMask layers, uint32_t apart = 0) {
        found.clear();
        for (auto left = layers.Bits(); left != 0; left &= left - 1) {
            for (const Grove& grove : groves[std::countr_zero(left)]) {
                if (grove.population > 0 && (apart == 0 || grove.group != apart)) grove.tree.Find(probe, found);
            }
        }
        return found;
    }

private:
    // The colliders of one layer and one group. A crowd of one group so never has to be passed over, one by one, while
    // its members look for their neighbours.
    struct Grove {
        uint32_t group = 0;
        uint8_t kind = 0;
        ColliderKinds::Mask seeks = ColliderKinds::all;
        ExtentTree tree;
        int population = 0;
    };

    struct Neighbours {
        static Neighbours Of(TicketPair pair) {
            return {uint64_t{pair.first.serial} << 32 | pair.second.serial, pair.first.slot, pair.second.slot};
        }
        TicketPair Pair() const {
            return {{static_cast<uint32_t>(order >> 32), firstSlot}, {static_cast<uint32_t>(order), secondSlot}};
        }

        // The serials of the pair. Serials are never given twice, so they alone put pairs in the order of
        // TicketPair, and in one comparison.
        uint64_t order = 0;
        int firstSlot = -1, secondSlot = -1;
        bool touching = false;
        bool regrouped = false;  // Brought back together by a change of group since the last pass.
    };

    // What the review of every pair reads first, and what catching up with a move reads and writes beside the figure,
    // on one cache line: the collider's filter, its room and its node, and what the last pass saw of it.
    struct alignas(64) Whereabouts {
        static constexpr uint32_t noShape = ~uint32_t{0};

        bool Holds(const Filter& filter) const {
            return body == filter.body && group == filter.group && seeks == filter.seeks && layer == filter.layer &&
                   trigger == filter.trigger && kind == filter.kind;
        }

        Extent room;
        // Where its figure's bounds were centred when it was last caught up with.
        Vec2 center;
        const Body* body = nullptr;
        uint32_t serial = 0;
        uint32_t changedInPass = 0;
        uint32_t group = 0;
        ColliderKinds::Mask seeks = ColliderKinds::all;
        // Its node in the tree of its grove on its layer, while it is planted.
        int node = -1;
        int grove = -1;
        uint32_t passShape = noShape;  // Its place among the shapes kept since the last pass, if it was kept.
        uint8_t kind = 0;
        Layer layer;
        bool trigger : 1 = false;
        // What the last pass saw of it, noted at its first change since: whether it was planted, whether its figure
        // had many pieces, and whether its group and kinds have changed since, to be found in `passFilters`.
        bool passPlanted : 1 = false;
        bool passManyPieces : 1 = false;
        bool passFiltered : 1 = false;
    };
    static_assert(sizeof(Whereabouts) == 64);

    // The group and kinds that the last pass saw of a collider whose group or kinds have changed since: a pair that
    // such a change brings back is taken up as it stood then.
    struct PassFilter {
        uint32_t group = 0;
        ColliderKinds::Mask seeks = ColliderKinds::all;
        uint8_t kind = 0;
    };

    // A shape that the last pass saw, a circle in a quarter of a line, as nearly every collider that moves is.
    struct PassShape {
        static constexpr uint32_t circle = ~uint32_t{0};

        Vec2 center;
        float radius = 0.0f;
        uint32_t quadrangle = circle;  // Its place in `passQuadrangles`, if it is not a circle.
    };
    static_assert(sizeof(PassShape) == 16);
    // Notes the shape at the end of `passShapes`.
    void Keep(const Convex& shape);
    Convex KeptShape(const PassShape& kept) const;

    void Uproot(int slot);
    // Each change takes the next number, so the latest of several layers changes with any of them.
    void Changed(Layer layer) { changes[layer.Index()] = ++lastChange; }
    // What the last pass knew of a collider.
    bool ChangedInThisPass(int slot) const { return whereabouts[slot].changedInPass == pass; }
    PassFilter FilterInLastPass(int slot) const {
        const Whereabouts& where = whereabouts[slot];
        return ChangedInThisPass(slot) && where.passFiltered ? passFilters[slot]
                                                             : PassFilter{where.group, where.seeks, where.kind};
    }
    bool MatteredInLastPass(int a, int b) const;
    bool OverlappedInLastPass(int a, int b) const;
    // Lists the pairs that the newcomers may form, in order.
    void MeetNewNeighbours();
    // False when they are neighbours no longer.
    bool Review(Neighbours& neighbours, std::vector<Contact>& contacts) const;
    // True where the room of one of the pair lies clear of the other, a figure of many pieces that stands as it did at
    // the last pass. Such a pair is let go until either changes: a shot among a floor's walls is so neither tested
    // against them nor reviewed at every step, only when it takes a new room.
    bool KeepsClear(int a, int b) const;

    std::vector<Entry> entries;
    std::vector<Whereabouts> whereabouts;  // By slot, as the entries.
    std::vector<PassFilter> passFilters;   // By slot, read only where a collider's `passFiltered` says.
    // The shapes kept since the last pass, in the order that the colliders changed.
    std::vector<PassShape> passShapes;
    std::vector<Convex> passQuadrangles;
    std::vector<int> freeSlots;
    // Of each layer, in the order that their groups were first met there.
    std::array<std::vector<Grove>, Layer::MaxCount> groves;
    uint32_t lastSerial = 0;
    uint32_t pass = 1;
    std::array<uint64_t, Layer::MaxCount> changes{};  // By layer, the number of its last change.
    uint64_t lastChange = 0;

    std::vector<Ticket> newcomers;       // Those given a new room since the last pass.
    std::vector<Neighbours> neighbours;  // In order of their pairs.
    // Kept between passes for their memory.
    std::vector<Neighbours> met, merged, sorting;
    std::vector<int> found;
};
