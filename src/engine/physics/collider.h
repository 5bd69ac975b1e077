#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/base/keeper_flag.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/world/contact.h"
#include "engine/scene/component.h"

class Body;
class Convex;  // IWYU pragma: keep (a list of pieces, whole only where it is destroyed)
class Fields;
class Figure;

// A closed line of points.
using Outline = std::vector<Vec2>;

// An area that follows its object's position, rotation and scale, on its object's layer. A solid one stops bodies; a
// trigger only reports what it touches. One of no size touches nothing.
//
// Switching a collider or its object off forgets its contacts without an exit. Switching it on brings a fresh enter, in
// the next physics step, for everything that it overlaps: off and on again is how a hit box strikes twice.
class Collider : public Component {
public:
    static constexpr bool wakesFirst = true;

    void Bind(Fields& f) override;
    void OnFieldsSet() override { Reshape(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnMoved() override { Queue(); }
    void OnLayerChanged() override { Queue(); }
    void OnParentChanged() override;

    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value) { Change(trigger, value); }
    // From the object's origin, in its own space.
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value) { Change(offset, value); }
    // Off and on again.
    void Rearm();
    // SetEnabled for a hit box that its keeper switches off and on in pulses, each switch-on striking afresh as
    // SetEnabled's does. Switched on again, it keeps what it was told before it was switched off, and its keeper's flag
    // stands, unless it was told otherwise while off: the keeper need not tell it again, nor look at whether to.
    void Pulse(bool on);
    // Its object was renamed: it takes the new name's kind, unless it was told one, and the pairs that this makes or
    // lets go carry on as a change of its kinds' does.
    void OnRenamed() {
        bodyIsStale = true;
        keeper.Clear();
        Queue();
    }
    // Triggers of one group other than 0 are never told of each other, and cost nothing together: for a crowd of
    // things whose meetings matter to no one, such as the shots of one side. A change of group begins and ends no
    // contact: what it brings back together carries on as it stood at the last step, as if it had been followed.
    uint32_t Group() const { return group; }
    void SetGroup(uint32_t value) {
        if (std::exchange(group, value) == value) return;
        keeper.Clear();
        Queue();
    }
    // SetGroup and ColliderKinds::Tell at once, for a collider told the same at every step, as a flying shot's are: one
    // that holds all of it already is left as it is once its own fields say so.
    void Keep(uint32_t value, ColliderKinds::Mask ownKind, ColliderKinds::Mask kinds) {
        if (ticket.serial != 0 && kindTold && group == value && kind == ColliderKinds::IndexOf(ownKind) &&
            seeking == (kinds | ColliderKinds::plain))
            return;
        SetGroup(value);
        ColliderKinds::Tell(*this, ownKind, kinds);
    }
    // Keep, and then the keeper's flag stands until the collider forgets what it was told (it is switched off or on)
    // or is told otherwise, by anyone: a keeper whose flag stands need not tell it again, nor read it to learn that.
    // A collider that is off holds only its group, which it keeps as it is switched on, and forgets the rest then.
    void Keep(uint32_t value, ColliderKinds::Mask ownKind, ColliderKinds::Mask kinds, const Referable& keeperOf,
              bool& stands) {
        Keep(value, ownKind, kinds);
        keeper.Hold(keeperOf, stands);
    }

    // The enabled body on this object or on its nearest ancestor that has one.
    Ref<Body> AttachedBody() const;

    // These are in the world, and work whether or not the collider is on.
    Vec2 Center() const;
    Rect Bounds() const;
    bool Contains(Vec2 point) const;
    // The point itself if it lies inside.
    Vec2 NearestPoint(Vec2 point) const;
    bool Overlaps(const Collider& other) const;

protected:
    // `placement` includes the offset.
    virtual void Shape(Figure& figure, const Affine& placement) const = 0;
    // The edges that bodies slide along, if they are not simply those of the shape's pieces.
    virtual std::span<const Outline> Outlines() const { return {}; }

    void Reshape();
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        Reshape();
    }

private:
    friend class PhysicsWorld;
    friend class Solver;

    void Queue();
    Affine ShapePlacement() const;
    // The figure that the world holds or else, shaped anew, `spare`.
    const Figure& CurrentFigure(Figure& spare) const;

    // In an order that leaves no gaps, the first in the room that the component's own fields leave.
    bool trigger = false;
    Vec2 offset;
    uint32_t group = 0;
    Ticket ticket;
    // The world's note of the kinds that it seeks and, below, of its kind, kept here as well: a hit box told at every
    // step to seek what it already seeks, and a move caught up with, read no table for them.
    ColliderKinds::Mask seeking = ColliderKinds::all;
    // What the world has yet to catch up with.
    bool queued = false, reshaped = false, bodyIsStale = false;
    uint8_t kind = 0;
    bool kindTold = false;  // Its kind was told, not taken from its object's name.
    // Switched off by Pulse, with what it was told then still standing: a Pulse on takes it up again.
    bool toldHolds = false;
    bool pulsing = false;  // Within Pulse.
    Ref<Body> body;
    // Of the one that Keeps it, if any.
    KeeperFlag keeper;
};

// What a solid collider is told about touching another.
struct Collision {
    Collider& own;
    Collider& other;
    Vec2 point;
    // Away from the other collider.
    Vec2 normal;
};

// Stays a circle under any scale: the larger axis counts.
class CircleCollider : public Collider {
public:
    void Bind(Fields& f) override;

    float Radius() const { return radius; }
    void SetRadius(float value) { Change(radius, value); }

private:
    void Shape(Figure& figure, const Affine& placement) const override;

    float radius = 0.5f;
};

// A rectangle around the offset.
class BoxCollider : public Collider {
public:
    void Bind(Fields& f) override;

    Vec2 Size() const { return size; }
    void SetSize(Vec2 value) { Change(size, value); }

private:
    void Shape(Figure& figure, const Affine& placement) const override;

    Vec2 size = Vec2::One;
};

// The filled area inside any number of paths, which may be concave and may run either way round. A path inside another
// is a hole. Paths may touch but not cross. In a template: `points: [[0, 0], [2, 0], [1, 3]]`, or several as `paths`.
class PolygonCollider : public Collider {
public:
    PolygonCollider();
    ~PolygonCollider() override;

    void Bind(Fields& f) override;
    void OnFieldsSet() override;

    const std::vector<Outline>& Paths() const { return paths; }
    void SetPaths(std::vector<Outline> value);
    void SetPoints(Outline value) { SetPaths({std::move(value)}); }

private:
    void Shape(Figure& figure, const Affine& placement) const override;
    std::span<const Outline> Outlines() const override { return paths; }

    std::vector<Outline> paths;
    Outline points;  // Only on its way from a template into `paths`.
    std::vector<Convex> pieces;
};
