#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "engine/base/ask_ahead.h"
#include "engine/base/vector.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/geometry/room_grid.h"
#include "engine/physics/world/contact.h"
#include "engine/scene/layer.h"

class Body;
class Collider;

// Every collider that is switched on, filed for each layer and contact group, and the trigger pass over them.
//
// A collider is filed with room to move. It looks for neighbours only when it leaves that room, and a pair of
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

    // What the searches read of a collider: the collider and its figure, on one cache line. A circle's figure is
    // brought up to date from its whereabouts only as it is read, so that catching up with a moved circle, as nearly
    // every moved collider is, reads and writes one line of the index.
    struct alignas(64) Entry {
        Collider* collider = nullptr;
        Figure figure;
    };
    static_assert(sizeof(Entry) == 64);

    Ticket Add(Collider& collider);
    void Remove(Ticket ticket);
    // Null once the ticket has been removed.
    Collider* Holder(Ticket ticket) const { return Holds(ticket) ? entries[ticket.slot].collider : nullptr; }
    // Whether the ticket has not been removed, read without the entry.
    bool Holds(Ticket ticket) const { return whereabouts[ticket.slot].serial == ticket.serial; }
    const Entry& At(int slot) {
        BringUpToDate(slot);
        return entries[slot];
    }
    // Where the bounds of the collider's figure were centred when it was last caught up with.
    Vec2 CenterAt(int slot) const { return BoundsAt(slot).Center(); }
    // Asks for the memory of a collider's whereabouts, which catching up with its move reads, ahead of that.
    void AskAheadFor(int slot) const { AskAhead(&whereabouts[slot]); }
    // And for its entry, which catching up with a figure that is not a circle reads too, once its whereabouts are in.
    void AskAheadForFigure(int slot) const {
        if (!whereabouts[slot].circle) AskAhead(&entries[slot]);
    }

    const Figure& FigureOf(Ticket ticket) {
        BringUpToDate(ticket.slot);
        return entries[ticket.slot].figure;
    }
    // To be changed in place, then given to Update.
    Figure& FigureToChange(Ticket ticket);
    // The same as FigureToChange(ticket).SetCircle(center, radius) for a radius above 0, then given to Update.
    void ChangeToCircle(Ticket ticket, Vec2 center, float radius);
    void Update(Ticket ticket, const Filter& filter);
    // ChangeToCircle and Update at once, for a radius above 0. Nearly every collider caught up with is a circle that
    // has moved within its room and is filtered as before, which this settles in a few lines.
    void MoveCircle(Ticket ticket, Vec2 center, float radius, const Filter& filter);

    // A number that stays the same for as long as no collider on any of those layers is filed, leaves,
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
                if (grove.population > 0 && (apart == 0 || grove.group != apart)) grove.rooms.Find(probe, found);
            }
        }
        return found;
    }

private:
    // The colliders of one layer and one group. A crowd of one group so never has to be passed over, one by one, while
    // its members look for their neighbours. They are filed by their rooms in a grid, where a crowd of 3,200 shots
    // planted 300 rooms a frame and more in a tree, each walking down its levels and balancing them back up, a wait for
    // memory at each level.
    struct Grove {
        uint32_t group = 0;
        uint8_t kind = 0;
        ColliderKinds::Mask seeks = ColliderKinds::all;
        RoomGrid rooms;
        int population = 0;
        // The groves that a newcomer of this one looks among for neighbours, in the order of a search over every grove
        // of the layers that its own meets, less those of its own group and those whose contacts with it matter to
        // neither side, and when they were listed: a newcomer so passes over no other grove, one by one. Listed again
        // once a grove has been added since.
        std::vector<const Grove*> meets;
        uint64_t listedAt = 0;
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
        // The room of one side was found to meet the other, a figure of many pieces, and neither has been met afresh
        // since: until one takes a new room or the figure changes, which has them meet again, it still meets it.
        bool meetsFigure = false;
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
        // The figure, while it is a circle.
        Vec2 center;
        float radius = 0.0f;
        uint32_t serial = 0;
        const Body* body = nullptr;
        uint32_t changedInPass = 0;
        uint32_t group = 0;
        ColliderKinds::Mask seeks = ColliderKinds::all;
        // Its node in the grid of its grove on its layer, while it is planted.
        int node = -1;
        uint32_t passShape = noShape;  // Its place among the shapes kept since the last pass, if it was kept.
        uint8_t kind = 0;
        Layer layer;
        bool trigger : 1 = false;
        // Whether its figure is the circle above, and whether the entry's figure has yet to be made that circle.
        bool circle : 1 = false;
        bool figureBehind : 1 = false;
        // What the last pass saw of it, noted at its first change since: whether it was planted, whether its figure
        // had many pieces, and whether its group and kinds have changed since, to be found apart.
        bool passPlanted : 1 = false;
        bool passManyPieces : 1 = false;
        bool passFiltered : 1 = false;
    };
    static_assert(sizeof(Whereabouts) == 64);

    // What is read of a collider only as it is planted again, or once its group or kinds have changed.
    struct Apart {
        int grove = -1;  // Its grove on its layer, while it has a node.
        // The group and kinds that the last pass saw, where they have changed since: a pair that such a change brings
        // back is taken up as it stood then.
        uint32_t passGroup = 0;
        ColliderKinds::Mask passSeeks = ColliderKinds::all;
        uint8_t passKind = 0;
    };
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

    // The figure as it stands, read without bringing the entry up to date.
    size_t PieceCountAt(int slot) const { return whereabouts[slot].circle ? 1 : entries[slot].figure.PieceCount(); }
    Extent BoundsAt(int slot) const {
        const Whereabouts& where = whereabouts[slot];
        return where.circle ? Extent::Around(where.center, where.radius) : entries[slot].figure.Bounds();
    }
    // Makes the entry's figure the circle that its whereabouts hold, if it is not yet.
    void BringUpToDate(int slot) {
        Whereabouts& where = whereabouts[slot];
        if (!where.figureBehind) return;
        entries[slot].figure.SetCircle(where.center, where.radius);
        where.figureBehind = false;
    }
    const Figure& FigureAt(int slot) {
        BringUpToDate(slot);
        return entries[slot].figure;
    }
    // What catching up does before a collider's figure changes: notes what the last pass saw of it, if this is its
    // first change since, and where its bounds were centred, for Update to tell how far it moved.
    void BeforeChange(int slot);
    // The part of it that notes what the last pass saw, at the first change since.
    void NoteLastPass(int slot);
    // The same for a circle that is planted, as nearly every collider that moves is.
    void NotePlantedCircle(Whereabouts& where);

    void Uproot(int slot);
    // Each change takes the next number, so the latest of several layers changes with any of them.
    void Changed(Layer layer) { changes[layer.Index()] = ++lastChange; }
    // What the last pass knew of a collider.
    bool ChangedInThisPass(int slot) const { return whereabouts[slot].changedInPass == pass; }
    PassFilter FilterInLastPass(int slot) const {
        const Whereabouts& where = whereabouts[slot];
        if (!ChangedInThisPass(slot) || !where.passFiltered) return {where.group, where.seeks, where.kind};
        const Apart& apart = aparts[slot];
        return {apart.passGroup, apart.passSeeks, apart.passKind};
    }
    bool MatteredInLastPass(int a, int b) const;
    bool OverlappedInLastPass(int a, int b);
    // Lists the pairs that the newcomers may form, in order.
    void MeetNewNeighbours();
    // The groves that the colliders of a grove look among for neighbours.
    const std::vector<const Grove*>& GrovesMetBy(Grove& grove, Layer layer);
    // False when they are neighbours no longer.
    bool Review(Neighbours& neighbours, std::vector<Contact>& contacts);
    // True where the room of one of the pair lies clear of the other, a figure of many pieces that stands as it did at
    // the last pass. Such a pair is let go until either changes: a shot among a floor's walls is so neither tested
    // against them nor reviewed at every step, only when it takes a new room. One whose room meets the figure is noted
    // so, and not tested again at each of its steps beside the walls.
    bool KeepsClear(Neighbours& pair);

    std::vector<Entry> entries;
    std::vector<Whereabouts> whereabouts;  // By slot, as the entries.
    std::vector<Apart> aparts;             // By slot, as the entries.
    Vec2 centerBefore;  // Where the bounds of the figure being changed were centred before, while it is planted.
    // The shapes kept since the last pass, in the order that the colliders changed.
    std::vector<PassShape> passShapes;
    std::vector<Convex> passQuadrangles;
    std::vector<int> freeSlots;
    // Of each layer, in the order that their groups were first met there.
    std::array<std::vector<Grove>, Layer::MaxCount> groves;
    uint64_t grovesAdded = 1;  // A grove's list of those that it meets, made at another count, is made again.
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
