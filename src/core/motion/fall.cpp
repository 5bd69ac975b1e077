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

namespace {

// Whether the points asked about lately lie over a pit, each kept in a slot by its place with the pits' changes when
// it was tested: most actors stand still for a while, over pits that stay as they were. A point is tested again once
// it has moved by a bit or a pit has come, gone, moved or changed its shape.
class PitsUnderfoot {
public:
    bool Under(Vec2 point) {
        const uint64_t at = std::bit_cast<uint64_t>(point);
        const uint64_t changes = Physics::Changes(ChaosCollisions::layerPit);
        Kept& kept = slots[SlotOf(at)];
        if (kept.at != at || kept.changes != changes)
            kept = {at, changes, static_cast<bool>(Physics::OverlapPoint(point, ChaosCollisions::layerPit))};
        return kept.onPit;
    }

private:
    struct Kept {
        uint64_t at = 0;
        uint64_t changes = ~uint64_t{0};  // Never the pits'.
        bool onPit = false;
    };

    static constexpr int slotBits = 8;
    static size_t SlotOf(uint64_t at) { return static_cast<size_t>((at * 0x9e3779b97f4a7c15u) >> (64 - slotBits)); }

    std::array<Kept, size_t{1} << slotBits> slots{};
};

constinit PitsUnderfoot pitsUnderfoot;

}  // namespace

void Fall::Bind(Fields& f) {
    f("ignoreFall", ignoreFall)("ignoreFallDuration", ignoreFallDuration)("disableFallTransition",
                                                                          disableFallTransition);
}

void Fall::Start() {
    ComponentBase::Start();
    const char* feetName = entityScript && entityScript->disablePreventFallCollider ? "floorcontact" : "preventfall";
    for (SceneObject* child : Object().ChildList()) {
        if (!Contains(ToLower(child->Name()), feetName)) continue;
        floorContact = child;
        fallCol = child->Get<Collider>();
        break;
    }
    const Ref<Entity> own = Get<Entity>();
    selfPlayer = own && own->entityKind == EntityKind::Player ? own : nullptr;
}

void Fall::Update() {
    if (!IsReady() || disableFallTransition || IsAirborne()) return;
    if (entityScript->IsInState("Fall") || entityScript->IsInState("Dead")) return;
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
    if (selfPlayer && DeviceRole::IsHost()) {
        if (WorldHooks::recordSafeGround)
            WorldHooks::recordSafeGround(CombatHooks::PlayerID(selfPlayer.Get()), Position());
    } else {
        preFallPos = Position();
    }
}

void Fall::WalkOnAir() {
    const Vec2 tile(IntVec2(entityScript->lastTileCol, -entityScript->lastTileRow));
    if (WorldHooks::showAirStep) WorldHooks::showAirStep(tile);
    if (!std::exchange(ignoreFallStarted, true)) {
        ignoreFallStopwatchID = TimerService::Begin(ignoreFallDuration);
        if (selfPlayer && WorldHooks::showAirWalk) WorldHooks::showAirWalk(*selfPlayer, ignoreFallStopwatchID);
    } else if (TimerService::Check(ignoreFallStopwatchID)) {
        EndWalkOnAir();
        TransitionToFall();
    }
}

void Fall::EndWalkOnAir() {
    if (std::exchange(ignoreFallStarted, false) && selfPlayer && WorldHooks::endAirWalk)
        WorldHooks::endAirWalk(*selfPlayer);
}

bool Fall::IsAirborne() const { return entityScript && entityScript->airborneStat.CurrentValue(); }

bool Fall::CheckOnPit() const { return fallCol && pitsUnderfoot.Under(fallCol->Center()); }

bool Fall::CheckForFall() const {
    return IsReady() && !disableFallTransition && !ignoreFall.CurrentValue() && CheckOnPit();
}

void Fall::TransitionToFall() {
    const Ref<FSM> fsm = ParentFSM();
    if (!fsm || !fsm->HasState("Fall")) return;
    if (!selfPlayer || !DeviceRole::IsNetworked()) return fsm->QueueChangeState("Fall");
    if (fsm->IsIn("Death")) return;
    // Each device decides for its own player, and the host then makes both fall.
    const int playerID = CombatHooks::PlayerID(selfPlayer.Get());
    if (DeviceRole::IsLocalPlayer(playerID) && WorldHooks::sendFall) WorldHooks::sendFall(playerID);
}
