/*
 * Turns a collider's fields and its object's matrix into a figure placed in the world, and lets
 * the physics world know when that figure is out of date. Setters and object events only raise
 * flags and queue the collider's ticket; they shape nothing themselves. A queue entry needs a
 * ticket, which lasts from OnEnable to OnDisable. Queries read the figure that the world's index
 * holds under that ticket, or shape a temporary one while there is none.
 */
#include "engine/physics/collider.h"

#include "engine/base/keeper_flag.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider_kinds.h"
#include "engine/physics/geometry/convex.h"
#include "engine/physics/geometry/figure.h"
#include "engine/physics/geometry/trapezoids.h"
#include "engine/physics/world/collider_index.h"
#include "engine/physics/world/contact.h"
#include "engine/physics/world/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(CircleCollider);
REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(PolygonCollider);

namespace {

// The absolute value lets mirrored axes through. Half axes (1, 0) and (0, 0.5) give 0.5 and pass;
// with one axis scaled to 0 the product is 0, and the caller clears the figure.
bool SpansAnArea(Vec2 a, Vec2 b) { return std::abs(Cross(a, b)) > 1e-9f; }

}  // namespace

void Collider::Bind(Fields& f) { f("trigger", trigger)("offset", offset); }

void Collider::OnEnable() {
    WatchObject();
    ticket = PhysicsWorld::Get().Add(*this);
    // A new ticket seeks everything until it is told otherwise, and takes its kind at its first catching up, but for
    // one that a pulse switches on again, which keeps what it was told.
    if (!(std::exchange(toldHolds, false) && pulsing)) {
        seeking = ColliderKinds::all;
        kind = 0;
        kindTold = false;
        keeper.Clear();
    }
    // Has to come before Reshape: a collider switched off with an entry still pending has the flag
    // up, and Queue would return early and never file the new ticket.
    queued = false;
    bodyIsStale = true;
    Reshape();
}

void Collider::OnDisable() {
    // With the ticket emptied, Queue does nothing and the queries shape their own figure.
    PhysicsWorld::Get().Remove(std::exchange(ticket, {}));
    toldHolds = pulsing && kindTold;
    if (!toldHolds) keeper.Clear();
}

// The flag is up only around SetEnabled, which is how OnDisable and OnEnable tell a pulse from a
// plain switch. After a pulse off, a plain switch-on still resets what was told.
void Collider::Pulse(bool on) {
    pulsing = true;
    SetEnabled(on);
    pulsing = false;
}

void Collider::OnParentChanged() {
    bodyIsStale = true;
    Reshape();
}

// Runs outside a pulse, so a kind told earlier is forgotten. A collider that was off ends up
// switched on.
void Collider::Rearm() {
    SetEnabled(false);
    SetEnabled(true);
}

// Marked even if an entry is already queued, so that a pending move becomes a reshaping too.
void Collider::Reshape() {
    reshaped = true;
    Queue();
}

void Collider::Queue() {
    if (queued || ticket.serial == 0) return;
    queued = true;
    PhysicsWorld::Get().Queue(ticket, *this, Object());
}

// A body that is switched off is passed over and the search goes on upwards, so a collider can
// belong to a grandparent's body while its parent's is off.
Ref<Body> Collider::AttachedBody() const {
    for (const SceneObject* object = &Object(); object; object = object->Parent()) {
        const Ref<Body> found = object->Get<Body>();
        if (found && found->Enabled()) return found;
    }
    return nullptr;
}

// The matrix is read an axis at a time, as it was written when it has just been worked out: read in longer pieces,
// each read waited for every write that it spanned.
Affine Collider::ShapePlacement() const {
    const Affine& matrix = Object().WorldMatrix();
    // The axes stay as they are and only the origin shifts: an offset of (1, 0) on an unrotated
    // object at (5, 2) with scale 2 puts it at (7, 2).
    return {matrix.xAxis, matrix.yAxis, matrix.zAxis, matrix.Point(offset)};
}

// The result may refer to `spare` itself, so the caller has to keep that alive for as long as it
// reads the figure.
const Figure& Collider::CurrentFigure(Figure& spare) const {
    if (ticket.serial != 0) return PhysicsWorld::Get().CurrentIndex().FigureOf(ticket);
    Shape(spare, ShapePlacement());
    return spare;
}

Vec2 Collider::Center() const { return Bounds().Center(); }

Rect Collider::Bounds() const {
    Figure spare;
    const Figure& figure = CurrentFigure(spare);
    // An empty figure has no extent to report, so the offset point stands in with no size.
    if (figure.IsEmpty()) return Rect::FromCenter(Object().ToWorld(offset), Vec2::Zero);
    return Rect::FromCorners(figure.Bounds().min, figure.Bounds().max);
}

bool Collider::Contains(Vec2 point) const {
    Figure spare;
    return CurrentFigure(spare).Overlaps(Convex::Circle(point, 0.0f));
}

Vec2 Collider::NearestPoint(Vec2 point) const {
    Figure spare;
    return CurrentFigure(spare).Nearest(point);
}

bool Collider::Overlaps(const Collider& other) const {
    Figure spare, otherSpare;
    return CurrentFigure(spare).Overlaps(other.CurrentFigure(otherSpare));
}

void CircleCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f("radius", radius);
}

void CircleCollider::Shape(Figure& figure, const Affine& placement) const {
    const auto [center, scaled] = PhysicsWorld::CircleOf(*this, placement);
    scaled > 0.0f ? figure.SetCircle(center, scaled) : figure.Clear();
}

void BoxCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f("size", size);
}

void BoxCollider::Shape(Figure& figure, const Affine& placement) const {
    const Vec2 center = placement.origin.XY();
    // Half the sides as world vectors, so rotation and scale are already in them. A scale that
    // mirrors the box reverses the order of the corners below, which Quadrangle puts right.
    const Vec2 right = placement.xAxis.XY() * (size.x / 2), up = placement.yAxis.XY() * (size.y / 2);
    if (!SpansAnArea(right, up)) return figure.Clear();
    figure.Set(
        Convex::Quadrangle({center - right - up, center + right - up, center + right + up, center - right + up}));
}

// Defined here, where Convex is a whole type, as the vector of pieces needs it to be.
PolygonCollider::PolygonCollider() = default;
PolygonCollider::~PolygonCollider() = default;

void PolygonCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f("paths", paths)("points", points);
}

void PolygonCollider::OnFieldsSet() {
    // Emptying `points` matters: SetPaths comes through here as well, and leftover points would
    // overwrite the paths it has just set.
    if (!points.empty()) paths = {std::exchange(points, {})};
    // Cut once in the collider's own space; Shape only places the pieces, so a move cuts nothing
    // again.
    pieces = CutIntoTrapezoids(paths);
    Reshape();
}

void PolygonCollider::SetPaths(std::vector<Outline> value) {
    paths = std::move(value);
    OnFieldsSet();
}

void PolygonCollider::Shape(Figure& figure, const Affine& placement) const {
    SpansAnArea(placement.xAxis.XY(), placement.yAxis.XY()) ? figure.Set(pieces, placement) : figure.Clear();
}
