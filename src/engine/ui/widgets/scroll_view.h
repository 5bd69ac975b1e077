#pragma once

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widgets/widget.h"

class Fields;
class Layout;
class SceneObject;

// Moves its content within the content's parent, which usually has a Mask, by dragging and by the wheel. It coasts and
// springs back in real time.
class ScrollView : public Component, public DragHandler {
public:
    void Bind(Fields& f) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnWheel(const PointerEvent& event) override;

    // 0 shows the content's left or bottom end and 1 its right or top end. Setting it stops any coasting.
    Vec2 ScrollPosition() const;
    void SetScrollPosition(Vec2 position);
    // The share of the content that is in view, at most 1.
    Vec2 VisibleShare() const;
    // Scrolls just far enough to show an object of the content.
    void Reveal(const SceneObject& item);
    void StopMovement() { velocity = Vec2::Zero; }

    Ref<Layout> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    bool elastic = true;
    float wheelStep = 20;
    // With the scroll position, in any frame in which the content has moved.
    Event<Vec2> onScrolled;

private:
    // Both in the space of the content's parent.
    Rect Viewport() const;
    Rect ContentArea() const;
    // The move that would bring the content back within its ends after a move by `shift`.
    Vec2 Correction(Vec2 shift = {}) const;
    Vec2 AlongAxes(Vec2 v) const { return {horizontal ? v.x : 0, vertical ? v.y : 0}; }
    void Move(Vec2 shift);
    void Coast(float seconds);

    Vec2 velocity;
    Vec2 lastAt;
    // From the pointer to the content, during a drag.
    std::optional<Vec2> grip;
};

// Shows where a scroll view is, and moves it. The handle is hidden while all the content is in view.
class ScrollBar : public Widget, public DragHandler {
public:
    void Bind(Fields& f) override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    Ref<ScrollView> view;
    Ref<Layout> handle;
    bool horizontal = false;

private:
    float Along(Vec2 v) const { return horizontal ? v.x : v.y; }
    float HandleShare() const;
    float PointerShare(const PointerEvent& event) const;

    // Where the handle is held, as a share of the bar from the handle's low end.
    float grip = 0;
};
