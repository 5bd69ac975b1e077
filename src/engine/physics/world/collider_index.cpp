#include "engine/physics/world/collider_index.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/geometry/room_grid.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/layer_matrix.h"
#include "engine/scene/clock.h"
#include "engine/scene/layer.h"

namespace {

// The bounds, stretched over where the collider will be if it keeps going for a while. A longer room is left less
// often, and each time it is left the collider is planted again in its grid, but it meets more neighbours, and each
// pair is tested at every step in which either of them moves. Since a shot is paired only with what its side reads, and
// let go of the walls while its room keeps clear of them, planting costs more than the pairs that a longer room adds:
// in a crowded fight, forty steps ahead cost the least, against thirty-two, thirty-six, forty-four and forty-eight. A
// fireball goes 3.6 units in forty steps, and the stretch stops a little beyond that.
Extent RoomFor(const Extent& bounds, Vec2 lastMove) {
    constexpr float movesAhead = 40.0f;
    constexpr float longestStretch = 4.0f;
    // Further than any body goes in a step: it was put there, which says nothing of where it goes next.
    constexpr float teleport = 2.5f;
    const bool teleported = lastMove.LengthSquared() > teleport * teleport;
    const Vec2 ahead = teleported ? Vec2::Zero : (lastMove * movesAhead).ClampedLength(longestStretch);
    return bounds.Joined({bounds.min + ahead, bounds.max + ahead});
}

bool Grouped(uint32_t a, uint32_t b) { return a != 0 && a == b; }

// Whether either side seeks the other's kind, and so may read their contacts.
bool Matters(uint8_t aKind, ColliderKinds::Mask aSeeks, uint8_t bKind, ColliderKinds::Mask bSeeks) {
    return (aSeeks >> bKind & 1) != 0 || (bSeeks >> aKind & 1) != 0;
}

bool CanTrigger(bool aIsTrigger, const Body* aBody, uint32_t aGroup, bool bIsTrigger, const Body* bBody,
                uint32_t bGroup) {
    return (aIsTrigger || bIsTrigger) && (!aBody || aBody != bBody) && !Grouped(aGroup, bGroup);
}

// Sorts by a key of 64 bits, a digit at a time from the lowest, through `spare`. With 3,200 shots in a fight, sorting
// the new pairs of each step by comparison took a tenth of the trigger pass. A digit that every key shares is passed
// over, so that keys made of two serials cost a pass for each digit that the serials span.
template <class Item, class Key>
void SortByKey(std::vector<Item>& items, std::vector<Item>& spare, Key key) {
    constexpr size_t fewest = 256;
    if (items.size() < fewest) {
        return std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    }
    uint64_t differing = 0;
    const uint64_t first = key(items.front());
    for (const Item& item : items) differing |= key(item) ^ first;
    constexpr int digitBits = 11;
    constexpr uint64_t digitMask = (uint64_t{1} << digitBits) - 1;
    std::array<uint32_t, digitMask + 1> starts;
    spare.resize(items.size());
    for (int shift = 0; shift < 64; shift += digitBits) {
        if ((differing >> shift & digitMask) == 0) continue;
        starts.fill(0);
        for (const Item& item : items) ++starts[key(item) >> shift & digitMask];
        uint32_t total = 0;
        for (uint32_t& start : starts) total += std::exchange(start, total);
        for (const Item& item : items) spare[starts[key(item) >> shift & digitMask]++] = item;
        items.swap(spare);
    }
}

}  // namespace

Ticket ColliderIndex::Add(Collider& collider) {
    if (freeSlots.empty()) {
        freeSlots.push_back(static_cast<int>(entries.size()));
        entries.emplace_back();
        whereabouts.emplace_back();
        aparts.emplace_back();
    }
    const Ticket ticket{++lastSerial, freeSlots.back()};
    freeSlots.pop_back();
    entries[ticket.slot].collider = &collider;
    whereabouts[ticket.slot].serial = ticket.serial;
    return ticket;
}

void ColliderIndex::Remove(Ticket ticket) {
    Uproot(ticket.slot);
    entries[ticket.slot] = {};
    whereabouts[ticket.slot] = {};
    aparts[ticket.slot] = {};
    freeSlots.push_back(ticket.slot);
}

void ColliderIndex::Uproot(int slot) {
    Whereabouts& where = whereabouts[slot];
    if (where.node < 0) return;
    Changed(where.layer);
    int& groveAt = aparts[slot].grove;
    Grove& grove = groves[where.layer.Index()][groveAt];
    grove.rooms.Remove(where.node);
    --grove.population;
    where.node = groveAt = -1;
}

void ColliderIndex::BeforeChange(int slot) {
    Whereabouts& where = whereabouts[slot];
    if (where.node >= 0) {
        Changed(where.layer);
        centerBefore = BoundsAt(slot).Center();
    }
    if (!ChangedInThisPass(slot)) NoteLastPass(slot);
}

// The first change since the last pass: what that pass saw is kept, as a change of group or kinds may need it. Its
// group and kinds are kept apart only once they change, which they seldom do.
void ColliderIndex::NoteLastPass(int slot) {
    Whereabouts& where = whereabouts[slot];
    where.passPlanted = where.node >= 0;
    where.passManyPieces = PieceCountAt(slot) > 1;
    where.passFiltered = false;
    // Only a pair whose sides are both in a group or both seek some kinds alone may have been kept apart.
    const bool mayBeApart = where.group != 0 || where.seeks != ColliderKinds::all;
    where.passShape = Whereabouts::noShape;
    if (mayBeApart && where.passPlanted && PieceCountAt(slot) == 1) {
        where.passShape = static_cast<uint32_t>(passShapes.size());
        Keep(where.circle ? Convex::Circle(where.center, where.radius) : entries[slot].figure.Pieces().front());
    }
}

void ColliderIndex::NotePlantedCircle(Whereabouts& where) {
    where.passPlanted = true;
    where.passManyPieces = where.passFiltered = false;
    where.passShape = Whereabouts::noShape;
    if (where.group != 0 || where.seeks != ColliderKinds::all) {
        where.passShape = static_cast<uint32_t>(passShapes.size());
        passShapes.push_back({.center = where.center, .radius = where.radius});
    }
}

Figure& ColliderIndex::FigureToChange(Ticket ticket) {
    BeforeChange(ticket.slot);
    Whereabouts& where = whereabouts[ticket.slot];
    where.circle = where.figureBehind = false;
    return entries[ticket.slot].figure;
}

void ColliderIndex::MoveCircle(Ticket ticket, Vec2 center, float radius, const Filter& filter) {
    Whereabouts& where = whereabouts[ticket.slot];
    if (where.node < 0 || !where.Holds(filter) || !where.room.Contains(Extent::Around(center, radius))) {
        ChangeToCircle(ticket, center, radius);
        return Update(ticket, filter);
    }
    // As ChangeToCircle and Update would leave it, but for where its bounds were centred, which only a new room reads.
    Changed(where.layer);
    if (!ChangedInThisPass(ticket.slot)) {
        if (where.circle) {
            NotePlantedCircle(where);
        } else {
            NoteLastPass(ticket.slot);
        }
    }
    where.center = center;
    where.radius = radius;
    where.circle = where.figureBehind = true;
    where.changedInPass = pass;
    // A figure of many pieces at the last pass may have let go of pairs that the circle touches.
    if (where.passManyPieces) newcomers.push_back(ticket);
}

void ColliderIndex::ChangeToCircle(Ticket ticket, Vec2 center, float radius) {
    BeforeChange(ticket.slot);
    Whereabouts& where = whereabouts[ticket.slot];
    where.center = center;
    where.radius = radius;
    where.circle = where.figureBehind = true;
}

// Written where it is kept, field by field: a note made beside it and copied in had its copy wait for the stores that
// made it, at every collider caught up with.
void ColliderIndex::Keep(const Convex& shape) {
    PassShape& kept = passShapes.emplace_back();
    if (shape.IsCircle()) {
        kept.center = shape.Center();
        kept.radius = shape.Radius();
    } else {
        kept.quadrangle = static_cast<uint32_t>(passQuadrangles.size());
        passQuadrangles.push_back(shape);
    }
}

Convex ColliderIndex::KeptShape(const PassShape& kept) const {
    return kept.quadrangle == PassShape::circle ? Convex::Circle(kept.center, kept.radius)
                                                : passQuadrangles[kept.quadrangle];
}

bool ColliderIndex::MatteredInLastPass(int a, int b) const {
    const PassFilter aThen = FilterInLastPass(a), bThen = FilterInLastPass(b);
    return Matters(aThen.kind, aThen.seeks, bThen.kind, bThen.seeks);
}

bool ColliderIndex::OverlappedInLastPass(int a, int b) {
    const auto planted = [this](int slot) {
        return ChangedInThisPass(slot) ? whereabouts[slot].passPlanted : whereabouts[slot].node >= 0;
    };
    if (!planted(a) || !planted(b)) return false;
    const auto kept = [this](int slot) {
        const uint32_t shape = whereabouts[slot].passShape;
        return ChangedInThisPass(slot) && shape != Whereabouts::noShape ? std::optional(KeptShape(passShapes[shape]))
                                                                        : std::nullopt;
    };
    const std::optional<Convex> aThen = kept(a), bThen = kept(b);
    const Figure &aNow = FigureAt(a), &bNow = FigureAt(b);
    if (aThen && bThen) return aThen->Overlaps(*bThen);
    if (aThen) return bNow.Overlaps(*aThen);
    if (bThen) return aNow.Overlaps(*bThen);
    // A figure of many pieces is taken as it is now.
    return aNow.Overlaps(bNow);
}

void ColliderIndex::Update(Ticket ticket, const Filter& filter) {
    Whereabouts& where = whereabouts[ticket.slot];
    where.changedInPass = pass;
    if (!where.circle && entries[ticket.slot].figure.IsEmpty()) return Uproot(ticket.slot);
    if (where.node >= 0) Changed(where.layer);

    const Extent bounds = BoundsAt(ticket.slot);
    const bool planted = where.node >= 0;
    const Vec2 move = planted ? bounds.Center() - centerBefore : Vec2::Zero;
    const bool refiltered = !where.Holds(filter);
    if (planted && !refiltered && where.room.Contains(bounds)) {
        // The pairs of a figure of many pieces that were let go while clear of it may touch it now: it meets its
        // neighbours again, and the pairs that are still kept are taken as they stand.
        if (where.passManyPieces || PieceCountAt(ticket.slot) > 1) newcomers.push_back(ticket);
        return;
    }

    Uproot(ticket.slot);
    Apart& apart = aparts[ticket.slot];
    if (refiltered && !where.passFiltered) {
        apart.passGroup = where.group;
        apart.passSeeks = where.seeks;
        apart.passKind = where.kind;
        where.passFiltered = true;
    }
    where.body = filter.body;
    where.group = filter.group;
    where.seeks = filter.seeks;
    where.layer = filter.layer;
    where.trigger = filter.trigger;
    where.kind = filter.kind;
    std::vector<Grove>& layerGroves = groves[filter.layer.Index()];
    const auto grove = std::ranges::find_if(layerGroves, [&filter](const Grove& each) {
        return each.group == filter.group && each.kind == filter.kind && each.seeks == filter.seeks;
    });
    apart.grove = static_cast<int>(grove - layerGroves.begin());
    if (grove == layerGroves.end()) {
        layerGroves.push_back({.group = filter.group, .kind = filter.kind, .seeks = filter.seeks});
        ++grovesAdded;
    }
    Grove& home = layerGroves[apart.grove];
    // A collider planted before it has moved, as a new shot is, is stretched the way that its body goes, or is about
    // to go: unstretched, the shot would leave its room at its second step.
    const Vec2 lastMove = move != Vec2::Zero || !filter.body ? move : filter.body->Heading() * Time::StepLength();
    where.node = home.rooms.Add(ticket.slot, RoomFor(bounds, lastMove));
    Changed(filter.layer);
    where.room = home.rooms.Padded(where.node);
    ++home.population;
    newcomers.push_back(ticket);
}

void ColliderIndex::FindContacts(std::vector<Contact>& contacts) {
    MeetNewNeighbours();
    // The known pairs and the new ones are merged as they are reviewed, in the order of their pairs. A pair that is
    // in both is taken from the known, and so remembers whether it touches.
    merged.clear();
    auto known = neighbours.cbegin(), fresh = met.cbegin();
    // The pairs lie in the order of their serials, and so their colliders all over the table: each pair asks for
    // what a later one will read, so that the waits for memory overlap.
    constexpr std::ptrdiff_t lookAhead = 8;
    while (known != neighbours.cend() || fresh != met.cend()) {
        if (neighbours.cend() - known > lookAhead) {
            const Neighbours& later = known[lookAhead];
            __builtin_prefetch(&whereabouts[later.firstSlot]);
            __builtin_prefetch(&whereabouts[later.secondSlot]);
            __builtin_prefetch(&entries[later.firstSlot]);
            __builtin_prefetch(&entries[later.secondSlot]);
        }
        Neighbours each;
        if (fresh == met.cend() || (known != neighbours.cend() && known->order < fresh->order)) {
            each = *known++;
        } else if (known != neighbours.cend() && known->order == fresh->order) {
            each = *known++;
            // Met afresh: one side has a new room, or a figure of many pieces has changed.
            each.meetsFigure = false;
            ++fresh;
        } else {
            each = *fresh++;
        }
        if (Review(each, contacts)) merged.push_back(each);
    }
    neighbours.swap(merged);
    ++pass;
    passShapes.clear();
    passQuadrangles.clear();
}

void ColliderIndex::MeetNewNeighbours() {
    met.clear();
    for (Ticket ticket : newcomers) {
        const Whereabouts& where = whereabouts[ticket.slot];
        if (where.serial != ticket.serial || where.node < 0) continue;
        const uint32_t groupBefore = FilterInLastPass(ticket.slot).group;
        found.clear();
        for (const Grove* grove : GrovesMetBy(groves[where.layer.Index()][aparts[ticket.slot].grove], where.layer)) {
            if (grove->population > 0) grove->rooms.Find(where.room, found);
        }
        for (int slot : found) {
            const Whereabouts& other = whereabouts[slot];
            if (slot == ticket.slot ||
                !CanTrigger(where.trigger, where.body, where.group, other.trigger, other.body, other.group))
                continue;
            Neighbours pair = Neighbours::Of(TicketPair::Of(ticket, {other.serial, slot}));
            // A pair that a change of group or kinds brings back carries on from where it stood at the last pass:
            // what overlapped then begins no contact now.
            const bool regrouped = groupBefore != 0 && Grouped(groupBefore, FilterInLastPass(slot).group);
            if (regrouped || !MatteredInLastPass(ticket.slot, slot)) {
                const TicketPair tickets = pair.Pair();
                pair.touching = OverlappedInLastPass(tickets.first.slot, tickets.second.slot);
                pair.regrouped = regrouped;
            }
            met.push_back(pair);
        }
    }
    newcomers.clear();
    const auto same = [](const Neighbours& a, const Neighbours& b) { return a.order == b.order; };
    SortByKey(met, sorting, [](const Neighbours& pair) { return pair.order; });
    met.erase(std::unique(met.begin(), met.end(), same), met.end());
}

// The grids of its own group, and of the colliders whose contacts with it matter to neither side, are passed over
// whole.
const std::vector<const ColliderIndex::Grove*>& ColliderIndex::GrovesMetBy(Grove& grove, Layer layer) {
    if (grove.listedAt == grovesAdded) return grove.meets;
    grove.meets.clear();
    for (auto left = LayerMatrix::Meeting(layer).Bits(); left != 0; left &= left - 1) {
        for (const Grove& other : groves[std::countr_zero(left)]) {
            if (!Grouped(other.group, grove.group) && Matters(grove.kind, grove.seeks, other.kind, other.seeks))
                grove.meets.push_back(&other);
        }
    }
    grove.listedAt = grovesAdded;
    return grove.meets;
}

bool ColliderIndex::Review(Neighbours& each, std::vector<Contact>& contacts) {
    const TicketPair pair = each.Pair();
    const Whereabouts& here = whereabouts[pair.first.slot];
    const Whereabouts& there = whereabouts[pair.second.slot];
    if (here.serial != pair.first.serial || there.serial != pair.second.serial) return false;
    const bool changed = here.changedInPass == pass || there.changedInPass == pass;
    const bool planted = here.node >= 0 && there.node >= 0;
    // Joining one group ends no contact, and nor does a pair's ceasing to matter: the pair is only let go.
    if (changed && planted &&
        (Grouped(here.group, there.group) || !Matters(here.kind, here.seeks, there.kind, there.seeks)))
        return false;
    if (changed && !(planted && here.room.Overlaps(there.room))) {
        if (each.touching) contacts.push_back({pair, Contact::Phase::Exit});
        return false;
    }
    bool near = true;
    if (changed) {
        near = CanTrigger(here.trigger, here.body, here.group, there.trigger, there.body, there.group) &&
               LayerMatrix::Meeting(here.layer).Has(there.layer);
        const bool clear = near && KeepsClear(each);
        const bool touching = near && !clear && FigureAt(pair.first.slot).Overlaps(FigureAt(pair.second.slot));
        // Nor does a change of group end one.
        if (touching != each.touching && !(each.regrouped && !touching)) {
            contacts.push_back({pair, touching ? Contact::Phase::Enter : Contact::Phase::Exit});
        }
        each.touching = touching;
        each.regrouped = false;
        // Until one of them takes a new room or the figure changes, which has them meet again, nothing can touch.
        if (clear) return false;
    }
    if (each.touching) contacts.push_back({pair, Contact::Phase::Stay});
    return near;
}

bool ColliderIndex::KeepsClear(Neighbours& pair) {
    if (pair.meetsFigure) return false;
    const int a = pair.firstSlot, b = pair.secondSlot;
    const bool aHasMore = PieceCountAt(a) > PieceCountAt(b);
    const int many = aHasMore ? a : b;
    const int other = aHasMore ? b : a;
    // Not worth it against a figure that moves.
    if (PieceCountAt(many) < 2 || ChangedInThisPass(many)) return false;
    const Figure& manyFigure = FigureAt(many);
    // A margin, so that no rounding in the tests of the shape itself can find what the room's test did not.
    constexpr float margin = 0.01f;
    const Extent& room = whereabouts[other].room;
    const Vec2 low = room.min - Vec2(margin, margin), high = room.max + Vec2(margin, margin);
    pair.meetsFigure = manyFigure.Overlaps(Convex::Quadrangle({low, {high.x, low.y}, high, {low.x, high.y}}));
    return !pair.meetsFigure;
}
