/*
 * Polls whether a place has come clear of the interface, and lets the wait run out by the real
 * clock. WaitingWay puts the question to its own WayOpening in each Update until it says yes,
 * while ForeseenWay watches the list of ways instead. Both mark their place through ClearOfHud and
 * take the mark off when the wait ends.
 */
#include "rooms/portals/way_opening.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_controller.h"
#include "net/battle_server_manager.h"
#include "ui/hud/clear_of_hud.h"

bool WayOpening::ClearNow(Vec2 place) {
    const Ref<CameraController> camera = CameraController::Instance();
    return !camera || BattleServerManager::IsClient() || camera->WayClearAt(place);
}

bool WayOpening::Ready(const Component& owner, Vec2 offset) {
    if (!ClearNow(owner.Position() + offset)) {
        if (!since) {
            since = Time::Real();
            ClearOfHud::MarkComingWay(owner, true, offset);
        }
        // A place found covered at 10.0 and still covered gives false until 11.0; then the call
        // falls through and returns true.
        if (Time::Real() - *since < longest) return false;
    }
    Cancel(owner, offset);
    return true;
}

void WayOpening::Cancel(const Component& owner, Vec2 offset) {
    // The exchange empties `since`, so the mark comes off once per wait and a call without a wait
    // does nothing.
    if (std::exchange(since, std::nullopt)) ClearOfHud::MarkComingWay(owner, false, offset);
}

void WaitingWay::Open(Vec2 place, std::function<void()> open) {
    if (WayOpening::ClearNow(place)) return open();
    const Ref<SceneObject> object = SceneObject::Create("WaitingWay");
    object->SetPosition(place);
    const Ref<WaitingWay> way = object->Add<WaitingWay>();
    way->open = std::move(open);
    // Asked at once, so that the mark stands before the first Update.
    std::ignore = way->opening.Ready(*way);
}

void WaitingWay::Update() {
    if (!opening.Ready(*this)) return;
    // Taken into a local first, so that the call below does not lean on a member of an object
    // already given up.
    const std::function<void()> opens = std::exchange(open, {});
    DestroyObject();
    SetEnabled(false);
    if (opens) opens();
}

void ForeseenWay::At(Vec2 place) {
    const Ref<SceneObject> object = SceneObject::Create("ForeseenWay");
    object->SetPosition(place);
    const Ref<ForeseenWay> way = object->Add<ForeseenWay>();
    way->since = Time::Real();
    ClearOfHud::MarkComingWay(*way, true);
}

void ForeseenWay::Update() {
    // A way is there once one stands within a hair of the place.
    const bool opened = std::ranges::any_of(
        ClearOfHud::Ways(), [&](const Ref<SceneObject>& way) { return Distance(way->Position(), Position()) < 0.01f; });
    if (!opened && Time::Real() - since < longest) return;
    ClearOfHud::MarkComingWay(*this, false);
    SetEnabled(false);
    DestroyObject();
}
