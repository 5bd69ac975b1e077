/*
 * Decides in each Update whether an actor stands on firm ground, walks over a pit for a while, or
 * falls. Firm ground is recorded as the place to return to and ends a walk over a pit. The pit
 * test is the costly part, so it goes through two caches: one for the exact point and one for a
 * pit-free disc around an earlier point. Both are tied to the pit layer's change count, so a
 * changed pit makes them void.
 */
#include "core/motion/fall.h"

#include <bit>

#include "core/collisions.h"
#include "core/combat/combat_hooks.h"
#include "core/device_role.h"
#include "core/entity/component_base.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/grid_types.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/world_hooks.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Fall);

void Fall::Bind(Fields& f) {
    f("ignoreFall", ignoreFall)("ignoreFallDuration", ignoreFallDuration)("disableFallTransition",
                                                                          disableFallTransition);
}

void Fall::Start() {
    ComponentBase::Start();
    // Compared with lower-cased child names, so these must stay in lower case.
    const char* feetName = entityScript && entityScript->disablePreventFallCollider ? "floorcontact" : "preventfall";
    for (SceneObject* child : Object().ChildList()) {
        if (!Contains(ToLower(child->Name()), feetName)) continue;
        floorContact = child;
        fallCol = child->Get<Collider>();
        // The first matching child wins. If it has no collider, fallCol is null, IsReady fails and
        // Update does nothing.
        break;
    }
    const Ref<Entity> own = Get<Entity>();
    selfPlayer = own && own->entityKind == EntityKind::Player ? own : nullptr;
}

void Fall::Update() {
    if (!IsReady() || disableFallTransition || IsAirborne()) return;
    if (entityScript->IsInState("Fall") || entityScript->IsInState("Dead")) return;
    // A velocity of (12, 16) has a squared length of 400, which is just fast enough to cross.
    // Leaving here also records no safe position, so a place passed at that speed is not taken for
    // firm ground.
    if (rigidbody2D && rigidbody2D->Velocity().LengthSquared() >= minSqrVelocityToNotFall) return;

    if (!CheckOnPit()) {
        RecordSafePosition();
        EndWalkOnAir();
    } else if (!ignoreFall.CurrentValue()) {
        TransitionToFall();
    } else if (hasIgnorePitsItem) {
        WalkOnAir();
    }
}

void Fall::RecordSafePosition() {
    // On the host a player's safe ground goes to the world hook and preFallPos stays as it was;
    // everyone else's is kept here.
    if (selfPlayer && DeviceRole::IsHost()) {
        if (WorldHooks::recordSafeGround)
            WorldHooks::recordSafeGround(CombatHooks::PlayerID(selfPlayer.Get()), Position());
    } else {
        preFallPos = Position();
    }
}

void Fall::WalkOnAir() {
    // Rows grow southwards while y grows upwards, hence the minus: row 3, column 5 is the point
    // (5, -3).
    const Vec2 tile(IntVec2(entityScript->lastTileCol, -entityScript->lastTileRow));
    if (WorldHooks::showAirStep) WorldHooks::showAirStep(tile);
    // The first frame over the pit only starts the timer; later frames check it, and the walk
    // turns into a fall once it has run out.
    if (!std::exchange(ignoreFallStarted, true)) {
        ignoreFallStopwatchID = TimerService::Begin(ignoreFallDuration);
        if (selfPlayer && WorldHooks::showAirWalk) WorldHooks::showAirWalk(*selfPlayer, ignoreFallStopwatchID);
    } else if (TimerService::Check(ignoreFallStopwatchID)) {
        EndWalkOnAir();
        TransitionToFall();
    }
}

void Fall::EndWalkOnAir() {
    // Update calls this in each frame on firm ground; the exchange lets the hook hear of the end
    // only once for each walk.
    if (std::exchange(ignoreFallStarted, false) && selfPlayer && WorldHooks::endAirWalk)
        WorldHooks::endAirWalk(*selfPlayer);
}

bool Fall::IsAirborne() const { return entityScript && entityScript->airborneStat.CurrentValue(); }

bool Fall::CheckOnPit() const {
    if (!fallCol) return false;
    const Vec2 point = fallCol->Center();
    // The bits are compared rather than the floats, so the kept answer serves only exactly the
    // same point.
    const uint64_t at = std::bit_cast<uint64_t>(point);
    const uint64_t changes = Physics::Changes(ChaosCollisions::layerPit);
    if (underfoot.at != at || underfoot.changes != changes)
        underfoot = {at, changes, OverPit(point, changes) || BeyondFloor(point)};
    return underfoot.onPit;
}

bool Fall::OverPit(Vec2 point, uint64_t changes) const {
    // A pit under a point within the disc would lie nearer its centre than its radius; the margin is far wider than
    // the queries' rounding.
    constexpr float reach = 1.5f, margin = 0.01f;
    // With a clear disc around (0, 0), a point 1 unit away is within 1.49 and needs no query.
    if (clear.changes == changes && Distance(point, clear.around) < reach - margin) return false;
    // After a failed search the disc is not sought again within 0.75 of that place while the pits
    // are unchanged; the single point query below answers instead.
    if (clear.soughtChanges != changes || Distance(point, clear.sought) >= reach / 2) {
        clear.sought = point;
        clear.soughtChanges = changes;
        if (!Physics::OverlapCircle(point, reach, ChaosCollisions::layerPit)) {
            clear.around = point;
            clear.changes = changes;
            return false;
        }
    }
    // A pit within reach of the disc need not lie under the point itself, so the point decides.
    return static_cast<bool>(Physics::OverlapPoint(point, ChaosCollisions::layerPit));
}

// An actor pushed or thrown past the floor's edge would stand for ever where nothing reaches it, and a locked room
// would wait on it: it falls. A player is brought back onto the floor instead, as one stuck in a wall is.
bool Fall::BeyondFloor(Vec2 point) const {
    return !selfPlayer && WorldHooks::beyondFloor && WorldHooks::beyondFloor(point);
}

bool Fall::StandsFirm() const {
    // An equal preFallPos shows that Update has already recorded this very place, so running it
    // again would change nothing. Players are left out because their ground may be recorded
    // through a hook instead.
    return IsReady() && !selfPlayer && !ignoreFallStarted &&
           std::bit_cast<uint64_t>(preFallPos) == std::bit_cast<uint64_t>(Position()) && !CheckOnPit();
}

bool Fall::CheckForFall() const {
    return IsReady() && !disableFallTransition && !ignoreFall.CurrentValue() && CheckOnPit();
}

void Fall::TransitionToFall() {
    const Ref<FSM> fsm = ParentFSM();
    // An actor whose state machine has no "Fall" state stays where it is, even over a pit.
    if (!fsm || !fsm->HasState("Fall")) return;
    // Without a network, or for an actor that is no player, the change is queued here directly.
    if (!selfPlayer || !DeviceRole::IsNetworked()) return fsm->QueueChangeState("Fall");
    if (fsm->IsIn("Death")) return;
    // Each device decides for its own player, and the host then makes both fall.
    const int playerID = CombatHooks::PlayerID(selfPlayer.Get());
    if (DeviceRole::IsLocalPlayer(playerID) && WorldHooks::sendFall) WorldHooks::sendFall(playerID);
}
