/*
 * Scrolls content inside its parent, which serves as the viewport, and keeps a bar's handle in
 * step with it. Dragging, the wheel, Reveal and SetScrollPosition all shift the content through
 * Move, with Correction measuring how far it would pass an end. LateUpdate then either measures
 * the speed of a drag or lets the content coast and spring back. ScrollBar keeps no position of
 * its own: it reads the view's each frame and writes it back when dragged.
 */
#include "engine/ui/widgets/scroll_view.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/widget.h"

REGISTER_COMPONENT(ScrollView);
REGISTER_COMPONENT(ScrollBar);

namespace {

// The share of its speed that coasting content has left after a second.
constexpr float speedKept = 0.05f;
// In units per second. The decay alone only approaches zero, so Coast stops the content below this
// speed.
constexpr float stoppingSpeed = 2;
// The share of an overshoot that is taken back each second, as a rate.
constexpr float springRate = 14;
// How much of a drag past the end the content follows.
constexpr float overshootShare = 0.35f;

constexpr float Vec2::*axes[] = {&Vec2::x, &Vec2::y};

}  // namespace

void ScrollView::Bind(Fields& f) {
    f("content", content)("horizontal", horizontal)("vertical", vertical);
    f("inertia", inertia)("elastic", elastic)("wheelStep", wheelStep);
}

Rect ScrollView::Viewport() const { return Layout::AreaOf(*content->Object().Parent()); }

// In the viewport's coordinates, and never smaller than the viewport, which Correction relies on
// for its limits. With a view 100 high, content 60 high and a pivot at the top, the spare 40 is
// added below.
Rect ScrollView::ContentArea() const {
    // Content smaller than the viewport counts as filling it, and rests on the side of its pivot.
    const Rect area = content->Area();
    const Vec2 view = Viewport().Size();
    const Vec2 spare(std::max(0.0f, view.x - area.width), std::max(0.0f, view.y - area.height));
    const Vec2 min = content->Object().LocalPosition() + area.Min() - spare * content->Pivot();
    return Rect::FromCorners(min, min + area.Size() + spare);
}

// The further move needed after `shift` to keep the viewport filled. For a view from 0 to 100 and
// content from 0 to 300, the content may move by -200 to 0, so a shift of 30 gives -30.
Vec2 ScrollView::Correction(Vec2 shift) const {
    const Rect view = Viewport(), area = ContentArea();
    const Vec2 least = view.Max() - area.Max() - shift, most = view.Min() - area.Min() - shift;
    return AlongAxes({Math::Clamp(0.0f, least.x, most.x), Math::Clamp(0.0f, least.y, most.y)});
}

void ScrollView::Move(Vec2 shift) {
    if (AlongAxes(shift) != Vec2::Zero) content->SetAt(content->At() + AlongAxes(shift));
}

Vec2 ScrollView::ScrollPosition() const {
    const Rect view = Viewport(), area = ContentArea();
    Vec2 position = content->Pivot();
    for (const auto axis : axes) {
        const float range = (area.Size() - view.Size()).*axis;
        // With nothing to scroll, the pivot stands in for the position, which avoids dividing by a
        // range near zero.
        if (range > 1e-3f) position.*axis = (view.Min() - area.Min()).*axis / range;
    }
    return position;
}

void ScrollView::SetScrollPosition(Vec2 position) {
    const Rect view = Viewport(), area = ContentArea();
    // The inverse of ScrollPosition: with 200 units of range, a position of 0.25 puts the
    // content's minimum 50 below the viewport's.
    Move(view.Min() - (area.Size() - view.Size()) * position - area.Min());
    StopMovement();
}

Vec2 ScrollView::VisibleShare() const {
    const Vec2 view = Viewport().Size(), area = ContentArea().Size();
    return {area.x > 0 ? view.x / area.x : 1, area.y > 0 ? view.y / area.y : 1};
}

void ScrollView::Reveal(const SceneObject& item) {
    // The areas measured below depend on the layout being up to date.
    Layout::Refresh(content->Object(), Inactive::Skip);
    const SceneObject& window = *content->Object().Parent();
    const Rect view = Viewport(), area = Layout::AreaOf(item);
    // The shifts that bring the item's lower and upper edges level with the viewport's. An item
    // from 120 to 150 in a view from 0 to 100 needs -50; one already inside needs none.
    const Vec2 least = view.Min() - window.ToLocal(item.ToWorld(area.Min()));
    const Vec2 most = view.Max() - window.ToLocal(item.ToWorld(area.Max()));
    const Vec2 shift(Math::Clamp(0.0f, least.x, most.x), Math::Clamp(0.0f, least.y, most.y));
    Move(shift + Correction(shift));
    StopMovement();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    grip = content->At() - event.LocalPosition(*content->Object().Parent());
    StopMovement();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!grip) return;
    // Measured from where the drag began rather than from the last event, so the damping below
    // does not build up. Pulled 100 past the end, elastic content stands 35 past it however many
    // events arrive.
    const Vec2 shift = *grip + event.LocalPosition(*content->Object().Parent()) - content->At();
    Move(shift + Correction(shift) * (elastic ? 1 - overshootShare : 1));
}

void ScrollView::OnEndDrag(const PointerEvent&) { grip.reset(); }

bool ScrollView::OnWheel(const PointerEvent& event) {
    const Vec2 shift = (vertical ? Vec2::Down : Vec2::Right) * (event.wheel * wheelStep);
    Move(shift + Correction(shift));
    StopMovement();
    return true;
}

void ScrollView::OnDisable() {
    grip.reset();
    StopMovement();
}

void ScrollView::Coast(float seconds) {
    // Raising to the power of the elapsed time makes the slowdown independent of the frame rate.
    velocity *= std::pow(speedKept, seconds);
    if (!inertia || velocity.Length() < stoppingSpeed) StopMovement();
    Move(velocity * seconds);

    const Vec2 correction = Correction();
    // Without elasticity, or within 0.1 of the end, the whole overshoot is taken back at once.
    // Otherwise a frame of 0.02 seconds takes back 0.28 of it, and the speed on that axis drops by
    // the same share.
    const float share = elastic && correction.Length() > 0.1f ? Math::Clamp01(springRate * seconds) : 1;
    Move(correction * share);
    for (const auto axis : axes) {
        if (correction.*axis != 0) velocity.*axis *= 1 - share;
    }
}

void ScrollView::LateUpdate() {
    const float seconds = Time::UnscaledDelta();
    // A zero time step would divide by zero in the speed below.
    if (!content || seconds <= 0) return;
    if (grip) {
        // Blends in 30 percent of the newest speed each frame, so that a single uneven frame does
        // not decide how the content coasts after release.
        velocity = Lerp(velocity, (content->At() - lastAt) / seconds, 0.3f);
    } else {
        Coast(seconds);
    }
    // Compares with the position at the last update, so a move from any source is reported, at
    // most once a frame.
    if (std::exchange(lastAt, content->At()) != content->At()) onScrolled(ScrollPosition());
}

void ScrollBar::Bind(Fields& f) {
    Widget::Bind(f);
    f("view", view)("handle", handle)("horizontal", horizontal);
}

float ScrollBar::HandleShare() const {
    constexpr float leastShare = 0.15f;
    // The lower limit keeps the handle large enough to grab when the content is very long.
    return Math::Clamp(Along(view->VisibleShare()), leastShare, 1.0f);
}

float ScrollBar::PointerShare(const PointerEvent& event) const {
    const Rect area = Layout::AreaOf(Object());
    return Math::InverseLerp(Along(area.Min()), Along(area.Max()), Along(event.LocalPosition(Object())));
}

void ScrollBar::LateUpdate() {
    if (!view || !handle) return;
    // The handle travels only over what its own length leaves free: at length 0.25 and position
    // 0.5 it spans 0.375 to 0.625. The clamp keeps it on the bar while the content overshoots.
    const float length = HandleShare(), low = Math::Clamp01(Along(view->ScrollPosition())) * (1 - length);
    handle->Object().SetActive(length < 0.999f);
    handle->SetAnchor(horizontal ? Anchor{{low, 0}, {low + length, 1}} : Anchor{{0, low}, {1, low + length}});
}

void ScrollBar::OnPointerDown(const PointerEvent& event) {
    Widget::OnPointerDown(event);
    grip = PointerShare(event) - Along(handle->GetAnchor().min);
    // A press beside the handle takes it by its middle, so the OnDrag below brings it under the
    // pointer at once.
    if (grip < 0 || grip > HandleShare()) grip = HandleShare() / 2;
    OnDrag(event);
}

void ScrollBar::OnDrag(const PointerEvent& event) {
    // A handle that fills the bar has no travel, and the division below would be by zero.
    if (!Interactable() || HandleShare() >= 1) return;
    // Starts from the current position so that the other axis keeps its value, then undoes the
    // mapping of LateUpdate.
    Vec2 position = view->ScrollPosition();
    (horizontal ? position.x : position.y) = Math::Clamp01((PointerShare(event) - grip) / (1 - HandleShare()));
    view->SetScrollPosition(position);
}
