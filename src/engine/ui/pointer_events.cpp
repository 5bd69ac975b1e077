/*
 * Turns the state of every pointer into calls on handler components, and answers which graphics
 * lie under a screen position. Each input phase, Follow takes one pointer at a time: it finds the
 * graphic below, then deals with hovering, a press or a drag, a release and the wheel, in that
 * order. What must last between frames is in a Track per pointer id, while the selected widget,
 * the click count and the on/off switch are shared by all pointers. Casting goes through the
 * canvases in draw order and reverses the hits, so the foremost comes first.
 */
#include "engine/ui/pointer_events.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/flat_pose.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets/widget.h"

namespace {

// In units of a screen canvas.
constexpr float dragThreshold = 4;
constexpr float doubleClickTime = 0.3f;

// One pointer's dealings with the interface.
struct Track {
    PointerEvent event;
    // The hovered object and all those above it, innermost first, as the last Hover left them.
    std::vector<Ref<SceneObject>> entered;
    // Found apart at the press, so they may be different objects; either is null where no handler
    // was found.
    Ref<SceneObject> pressTarget, dragTarget;
    bool dragging = false;
};

struct InterfaceState {
    std::map<int, Track> tracks;
    Ref<Widget> selected;
    bool enabled = true;

    // These belong to no single pointer: a touch loses its Track when it lifts, and a second tap
    // must still count as a double click.
    Ref<SceneObject> lastPressTarget;
    float lastPressTime = 0;
    int clickCount = 0;
} state;

template <class Handler>
bool Handles(Component* component) {
    // The handler classes are not Components, so this casts sideways from one base of the object
    // to another.
    return component && component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component);
}

template <class Handler>
SceneObject* FindHandler(SceneObject* object) {
    while (object && std::ranges::none_of(object->AllComponents(), Handles<Handler>)) object = object->Parent();
    return object;
}

// Handlers may add, disable and destroy components.
template <class Handler, class Call>
void ForHandlers(SceneObject* object, Call call) {
    if (!object) return;
    for (const Ref<Component>& component : object->GetAll<Component>()) {
        // Asked again just before each call, so that a component which an earlier handler switched
        // off is passed over.
        if (!Handles<Handler>(component)) continue;
        Guarded(component->ClassName(), [&] { call(dynamic_cast<Handler&>(*component)); });
    }
}

template <class Handler>
void Send(SceneObject* object, void (Handler::*method)(const PointerEvent&), const PointerEvent& event) {
    ForHandlers<Handler>(object, [&](Handler& handler) { (handler.*method)(event); });
}

void Hover(Track& track, SceneObject* object) {
    // If nothing is hovered but objects are still listed as entered, this goes on, so that they
    // get their exit.
    if (track.event.hovered == object && (object || track.entered.empty())) return;
    track.event.hovered = object;
    std::vector<Ref<SceneObject>> chain;
    for (; object; object = object->Parent()) chain.emplace_back(object);
    // The new chain is stored before any handler runs, and both loops use local lists. Going from
    // one button to another in the same panel sends an exit to the first and an enter to the
    // second; the panel is in both chains and hears nothing.
    const std::vector<Ref<SceneObject>> before = std::exchange(track.entered, chain);
    for (const Ref<SceneObject>& left : before) {
        if (std::ranges::count(chain, left) == 0) Send(left, &PressHandler::OnPointerExit, track.event);
    }
    for (const Ref<SceneObject>& reached : chain) {
        if (std::ranges::count(before, reached) == 0) Send(reached, &PressHandler::OnPointerEnter, track.event);
    }
}

void Press(Track& track) {
    PointerEvent& event = track.event;
    event.pressPosition = event.position;
    event.pressed = event.hovered;
    track.pressTarget = FindHandler<PressHandler>(event.hovered);
    track.dragTarget = FindHandler<DragHandler>(event.hovered);

    // The time runs from the previous press, not the first: presses on one target at 1.0, 1.2 and
    // 1.4 seconds count 1, 2 and 3.
    const bool again =
        track.pressTarget == state.lastPressTarget && Time::Real() - state.lastPressTime < doubleClickTime;
    event.clickCount = state.clickCount = again ? state.clickCount + 1 : 1;
    state.lastPressTarget = track.pressTarget;
    state.lastPressTime = Time::Real();

    // Set before the handlers hear of the press, so that one which selects another widget has the
    // last word.
    state.selected = track.pressTarget ? track.pressTarget->Get<Widget>() : nullptr;
    Send(track.pressTarget, &PressHandler::OnPointerDown, event);
}

void Drag(Track& track) {
    const PointerEvent& event = track.event;
    if (!track.dragTarget || event.delta == Vec2::Zero) return;
    if (!track.dragging) {
        // The threshold is in canvas units: at a screen scale of 3 the pointer must get 12 pixels
        // from where it was pressed. Once the drag has begun this is not asked again, so moving
        // back does not end it.
        if (Distance(event.position, event.pressPosition) < dragThreshold * Canvas::ScreenScale()) return;
        track.dragging = true;
        // A drag that belongs to another object takes the press away, and with it the click: a
        // list scrolled by one of its buttons does not press the button. An object that handles
        // both keeps its press.
        if (track.pressTarget != track.dragTarget) {
            Send(std::exchange(track.pressTarget, nullptr), &PressHandler::OnPointerUp, event);
        }
        Send(track.dragTarget, &DragHandler::OnBeginDrag, event);
    }
    Send(track.dragTarget, &DragHandler::OnDrag, event);
}

void Release(Track& track) {
    // Both targets are taken out of the track before any handler is called, so the track already
    // counts as released while they run.
    const Ref<SceneObject> pressTarget = std::exchange(track.pressTarget, nullptr);
    const Ref<SceneObject> dragTarget = std::exchange(track.dragTarget, nullptr);
    // Compares handlers, not graphics, so letting go over another part of the same button is a
    // click. It is decided before OnPointerUp, which may change what lies there.
    const bool isClick = pressTarget == FindHandler<PressHandler>(track.event.hovered);
    Send(pressTarget, &PressHandler::OnPointerUp, track.event);
    if (isClick) Send(pressTarget, &PressHandler::OnPointerClick, track.event);
    if (std::exchange(track.dragging, false)) Send(dragTarget, &DragHandler::OnEndDrag, track.event);
}

void TurnWheel(const PointerEvent& event) {
    bool handled = false;
    // All handlers on one object hear the turn, even after one has taken it; only then does the
    // walk stop. The object is tested again before its parent is asked for, as a handler may have
    // destroyed it.
    for (Ref<SceneObject> object = event.hovered; object && !handled; object = object ? object->Parent() : nullptr) {
        ForHandlers<DragHandler>(object, [&](DragHandler& handler) { handled |= handler.OnWheel(event); });
    }
}

void Follow(const Pointer& pointer) {
    Track& track = state.tracks[pointer.id];
    track.event.pointerId = pointer.id;
    track.event.position = pointer.position;
    track.event.delta = pointer.delta;
    track.event.wheel = pointer.IsMouse() ? Input::MouseWheel() : 0;

    // A mouse that has never moved, as on a phone, points at nothing.
    const bool isThere = !pointer.IsMouse() || pointer.position != Vec2::Zero;
    const Ref<Graphic> graphic = isThere ? Interface::GraphicAt(pointer.position) : nullptr;
    Hover(track, graphic ? &graphic->Object() : nullptr);
    if (pointer.contact.WasPressed()) {
        Press(track);
    } else {
        Drag(track);
    }
    // Not an alternative to the press above: a tap that begins and ends within one frame gets
    // both.
    if (pointer.contact.WasReleased()) Release(track);
    if (track.event.wheel != 0) TurnWheel(track.event);
    // A lifted finger hovers over nothing, so its objects get their exit after the click. Erasing
    // must come last, because `track` refers into the map.
    if (pointer.contact.WasReleased() && !pointer.IsMouse()) {
        Hover(track, nullptr);
        state.tracks.erase(pointer.id);
    }
}

void SendPointerEvents() {
    for (const Pointer& pointer : Input::Pointers()) Follow(pointer);
}

void ResetInterface() { state = {}; }

[[maybe_unused]] const bool widgetTestSet = [] {
    // Runs during static initialization; the constant exists only to make that happen.
    Input::SetWidgetTest([](Vec2 position) { return Interface::GraphicAt(position) != nullptr; });
    return true;
}();

auto DrawOrderOf(const Canvas* canvas) {
    // Compared from left to right: canvases in the world come before those on the screen, then the
    // layer's rank decides, then the order within the layer.
    return std::tuple(canvas->IsOnScreen(), SortingLayerId::Named(canvas->SortingLayer())->Rank(),
                      canvas->SortingOrder());
}

bool IsHit(const Graphic& graphic, const GraphicContext& context, Vec2 point) {
    if (!graphic.hitTest || !context.hitTest || (context.clip && !context.clip->Contains(point))) return false;
    const FlatPose pose = PoseOf(graphic.Object());
    const float determinant = Cross(pose.right, pose.up);
    const Vec2 offset = point - pose.origin;
    // Solves offset = a * right + b * up for the point in the graphic's own space. With right (2,
    // 0), up (0, 2) and offset (6, 4) the determinant is 4, so a = 12 / 4 = 3 and b = 8 / 4 = 2. A
    // pose squashed flat has determinant 0 and is never hit; that test must precede the division.
    return determinant != 0 &&
           context.area.Contains(Vec2(Cross(offset, pose.up), Cross(pose.right, offset)) / determinant);
}

}  // namespace

ENGINE_HOOK(Phase::Input, -5, SendPointerEvents);
ENGINE_HOOK(Phase::Reset, 0, ResetInterface);

Vec2 PointerEvent::WorldPosition(const SceneObject& object) const {
    const Ref<Canvas> canvas = object.GetInParents<Canvas>(Inactive::Include);
    return canvas ? canvas->ScreenToWorld(position) : position;
}

Vec2 PointerEvent::LocalPosition(const SceneObject& object) const { return object.ToLocal(WorldPosition(object)); }

std::vector<Ref<Graphic>> Interface::RayCast(Vec2 position, const Canvas* within) {
    // Static only to reuse its memory; it is filled anew at each call.
    static std::vector<Canvas*> canvases;
    canvases.assign(Canvas::All().begin(), Canvas::All().end());
    // The instance id settles ties, so that equal canvases keep the same order from call to call.
    std::ranges::sort(canvases, {}, [](const Canvas* c) { return std::pair(DrawOrderOf(c), c->InstanceId()); });

    std::vector<Ref<Graphic>> hits;
    for (const Canvas* canvas : canvases) {
        const Vec2 point = canvas->ScreenToWorld(position);
        if (!canvas->IsOnScreen() && !canvas->Bounds().Contains(point)) continue;
        WalkCanvas(*canvas, [&](Graphic& graphic, const GraphicContext& context) {
            if (IsHit(graphic, context, point)) hits.emplace_back(graphic);
        });
    }
    if (within) std::erase_if(hits, [&](const Ref<Graphic>& hit) { return !hit->Object().IsUnder(within->Object()); });
    std::ranges::reverse(hits);
    return hits;
}

Ref<Graphic> Interface::GraphicAt(Vec2 position) {
    // While off, every pointer hovers over nothing: entered objects get their exit, and a press
    // under way ends with OnPointerUp but no click.
    if (!state.enabled) return nullptr;
    for (const Ref<Graphic>& hit : RayCast(position)) {
        // Any other graphic lets the pointer through to what lies behind it, such as a decoration
        // with no handler on or above it.
        if (hit->blocks || FindHandler<PressHandler>(&hit->Object()) || FindHandler<DragHandler>(&hit->Object()))
            return hit;
    }
    return nullptr;
}

Ref<SceneObject> Interface::PressTargetAt(Vec2 position) {
    const Ref<Graphic> graphic = GraphicAt(position);
    return graphic ? FindHandler<PressHandler>(&graphic->Object()) : nullptr;
}

Ref<SceneObject> Interface::PressTargetOf(SceneObject& object) { return FindHandler<PressHandler>(&object); }

Vec2 Interface::ScreenCenterOf(const SceneObject& object) {
    const Vec2 center = object.ToWorld(Layout::AreaOf(object).Center());
    const Ref<Canvas> canvas = object.GetInParents<Canvas>(Inactive::Include);
    return canvas ? canvas->WorldToScreen(center) : center;
}

Ref<Widget> Interface::Selected() { return state.selected; }
void Interface::Select(Widget* widget) { state.selected = widget; }
bool Interface::Enabled() { return state.enabled; }
void Interface::SetEnabled(bool value) { state.enabled = value; }
