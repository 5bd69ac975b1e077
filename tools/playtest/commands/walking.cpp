// Walking the local player somewhere with the virtual stick, as a player's thumb would, to a drop, to the partner or
// off the places of the ways out, so that a partner's device sees the walk as it sees any other.

#include <algorithm>
#include <optional>
#include <vector>

#include "core/collisions.h"
#include "core/fsm/fsm.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "player/player.h"
#include "playtest/bot/route.h"
#include "playtest/script.h"
#include "relics/pickups/floor_drops.h"
#include "rooms/exit/exit_room.h"
#include "rooms/portals/portal.h"

namespace {

// A relic or an arcana that waits for the button, within sight of the player.
Ref<FloorDrop> NearestDropInSight(Vec2 from) {
    constexpr float sightRange = 12;
    Ref<FloorDrop> nearest;
    float range = sightRange;
    for (const Ref<FloorDrop>& drop : Scenes::FindComponents<FloorDrop>()) {
        if (!drop->Enabled() || !drop->requireInteract) continue;
        if (const float distance = Distance(drop->Position(), from); distance < range) nearest = drop, range = distance;
    }
    return nearest;
}

// A place where a way out stands or will open, and how far off a walker stands clear of it.
struct WayPlace {
    Vec2 at;
    float clearance = 0;
};

// Each portal, shown or hidden, and the middle of each exit room, where its way on opens. An exit room hides its
// portals back while its guard is fought and shows them again as its way on opens, and either carries off whoever
// stands on it then, though that player never stepped onto it.
std::vector<WayPlace> WayPlaces() {
    // Each trigger's radius (a portal's, and that of the way on, which is yet to come), the walker's body and a berth
    // as wide, for a walker that is jostled.
    constexpr float portalClearance = 0.55f + 1, wayOnClearance = 1.2f + 1;
    std::vector<WayPlace> places;
    for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>(Inactive::Include))
        places.push_back({portal->Position(), portalClearance});
    for (const Ref<ExitRoomEventHandler>& room : Scenes::FindComponents<ExitRoomEventHandler>())
        places.push_back({room->Position(), wayOnClearance});
    return places;
}

bool ClearOf(const std::vector<WayPlace>& places, Vec2 spot) {
    return std::ranges::none_of(places, [&](const WayPlace& way) { return Distance(way.at, spot) < way.clearance; });
}

// The nearest spot in a straight walk from the player that stands clear of every way, on open ground.
std::optional<Vec2> NearestClearSpot(const std::vector<WayPlace>& places, Vec2 from) {
    constexpr float step = 0.25f, farthest = 4, body = 0.4f;
    std::optional<Vec2> nearest;
    float range = farthest;
    for (float x = -farthest; x <= farthest; x += step) {
        for (float y = -farthest; y <= farthest; y += step) {
            const Vec2 spot = from + Vec2(x, y);
            const float distance = Distance(spot, from);
            if (distance >= range || !ClearOf(places, spot)) continue;
            if (Physics::OverlapCircle(spot, body, ChaosCollisions::layerAll) ||
                Physics::CircleCast(from, body, spot - from, distance, ChaosCollisions::layerAll))
                continue;
            nearest = spot, range = distance;
        }
    }
    return nearest;
}

// Within reach of where it walks, the player lets go of the stick and comes to a stand: whether it has now stood still
// for `frames` frames, counted in `still`.
bool SettlesThere(const Player& player, InputDevice& pad, int& still, int frames) {
    pad.SetLeftStick({});
    still = player.rigidbody2D->Velocity() == Vec2::Zero ? still + 1 : 0;
    return still >= frames;
}

}  // namespace

// step-off-ways [N]: walks the player, if it stands on or beside a portal, shown or hidden, or where an exit room's way
// on opens, to the nearest spot clear of them all, and waits until it stands still there; fails if there is none within
// a few steps or it is not there within N frames (120 by default).
PLAYTEST_COMMAND("step-off-ways") {
    constexpr float reach = 0.2f;
    constexpr int settleFrames = 3;
    const int patience = words.AtEnd() ? 120 : words.Int();
    Player& player = Script::LocalPlayer();
    const std::vector<WayPlace> places = WayPlaces();
    if (ClearOf(places, player.Position())) return;
    const std::optional<Vec2> spot = NearestClearSpot(places, player.Position());
    if (!spot) throw ScriptFailure("no spot within a few steps of the player stands clear of the ways");
    Log::Info("{}: the player steps off the ways, from ({}, {}) to ({}, {})", Time::Frame(), player.Position().x,
              player.Position().y, spot->x, spot->y);
    InputDevice& pad = InputFeed::VirtualPad();
    int still = 0;
    const bool arrived = Script::RunUntil(
        [&] {
            const Vec2 way = *spot - player.Position();
            if (way.Length() <= reach) return SettlesThere(player, pad, still, settleFrames);
            still = 0;
            pad.SetLeftStick(way.Normalized());
            return false;
        },
        patience);
    pad.SetLeftStick({});
    // What held it, where that is not plain: where it stands and how it moves, and in what state.
    const Vec2 velocity = player.rigidbody2D->Velocity();
    if (!arrived)
        throw ScriptFailure(
            "the player did not step clear of the ways in {} frames: it stands at ({}, {}), {}, moving "
            "({}, {})",
            patience, player.Position().x, player.Position().y,
            player.fsm ? player.fsm->CurrentStateName() : "in no state", velocity.x, velocity.y);
}

// walk-to-drop [N]: to the nearest relic or arcana on the floor, by a short way round what is in the way, until the
// player stands still on it; fails if there is none in sight or it is not reached within N frames.
PLAYTEST_COMMAND("walk-to-drop") {
    // Well inside the drop's pick-up circle; a full stick covers an eighth of a unit a frame, so it cannot step over.
    constexpr float reach = 0.25f;
    constexpr int replanFrames = 30, settleFrames = 3;
    const int patience = words.AtEnd() ? 600 : words.Int();
    Player& player = Script::LocalPlayer();
    const Ref<FloorDrop> drop = NearestDropInSight(player.Position());
    if (!drop) throw ScriptFailure("no relic or arcana lies in sight of the player");
    InputDevice& pad = InputFeed::VirtualPad();
    Route route;
    int frame = 0, still = 0;
    const bool arrived = Script::RunUntil(
        [&] {
            if (!drop || !drop->Enabled()) throw ScriptFailure("the drop went before the player reached it");
            const Vec2 way = drop->Position() - player.Position();
            if (way.Length() <= reach) return SettlesThere(player, pad, still, settleFrames);
            still = 0;
            if (frame++ % replanFrames == 0) route.Plan(player.Position(), drop->Position(), reach);
            const Vec2 heading = route.Heading(player.Position());
            pad.SetLeftStick(heading == Vec2::Zero || way.Length() < 1 ? way.Normalized() : heading);
            return false;
        },
        patience);
    pad.SetLeftStick({});
    if (!arrived) throw ScriptFailure("the player did not reach the drop in {} frames", patience);
}

// walk-to-player ID [N]: to that player's side, by a short way round what is in the way, as one walks over to a
// partner; fails if it is not there within N frames (600 by default).
PLAYTEST_COMMAND("walk-to-player") {
    constexpr float beside = 1.5f;
    // A few frames' walk.
    constexpr float lookAhead = 0.4f;
    constexpr int replanFrames = 30;
    const Player* other = Roster::ActivePlayer(words.Int());
    const int patience = words.AtEnd() ? 600 : words.Int();
    Player& player = Script::LocalPlayer();
    if (!other || other == &player) throw ScriptFailure("there is no other such player");
    InputDevice& pad = InputFeed::VirtualPad();
    Route route;
    int frame = 0;
    const bool arrived = Script::RunUntil(
        [&] {
            const Vec2 way = other->Position() - player.Position();
            if (way.Length() <= beside) return true;
            if (frame++ % replanFrames == 0) route.Plan(player.Position(), other->Position(), beside);
            Vec2 heading = route.Heading(player.Position());
            if (heading == Vec2::Zero) heading = way.Normalized();
            // A teleporter there would carry the walker off, as a partner beside one may have the straight way cross
            // it: it stops short, and seeks a way round from where it stands.
            if (Route::TouchesATeleporter(player.Position() + heading * lookAhead)) {
                heading = Vec2::Zero;
                frame = 0;
            }
            pad.SetLeftStick(heading);
            return false;
        },
        patience);
    pad.SetLeftStick({});
    Script::RunFrames(1);
    if (!arrived) throw ScriptFailure("the player did not reach player {} in {} frames", other->playerID, patience);
}
