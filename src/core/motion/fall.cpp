#include "core/motion/fall.h"

#include "core/core.h"
#include "engine/physics/physics.h"
#include "fx/particles/emitters.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "ui/hud/world_bars.h"

NET_SENDS(TramsportObject, PlayerSetFallLastPos, (int playerID, Vec3 position));
NET_SENDS(TramsportObject, SetFallState, (int playerID));

REGISTER_COMPONENT(Fall);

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
    selfPlayer = Get<Player>();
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
    if (selfPlayer && BattleServerManager::IsHost()) {
        if (const auto self = BattleServerManager::Self())
            Net::PlayerSetFallLastPos(self, selfPlayer->playerID, Position());
    } else {
        preFallPos = Position();
    }
}

void Fall::WalkOnAir() {
    const Vec2 tile(IntVec2(entityScript->lastTileCol, -entityScript->lastTileRow));
    PoolManager::GetPoolItem<AirWalkEmitter>()->EmitSingle({1, tile});
    if (!std::exchange(ignoreFallStarted, true)) {
        ignoreFallStopwatchID = VodezUzavaduzu::Begin(ignoreFallDuration);
        if (playerHUD) playerHUD->castBar->StartCast(ignoreFallStopwatchID);
    } else if (VodezUzavaduzu::Check(ignoreFallStopwatchID)) {
        EndWalkOnAir();
        TransitionToFall();
    }
}

void Fall::EndWalkOnAir() {
    if (std::exchange(ignoreFallStarted, false) && playerHUD) playerHUD->castBar->EndCast();
}

bool Fall::IsAirborne() const { return entityScript && entityScript->airborneStat.CurrentValue(); }

bool Fall::CheckOnPit() const { return fallCol && Physics::OverlapPoint(fallCol->Center(), ChaosCollisions::layerPit); }

bool Fall::CheckForFall() const {
    return IsReady() && !disableFallTransition && !ignoreFall.CurrentValue() && CheckOnPit();
}

void Fall::TransitionToFall() {
    const Ref<FSM> fsm = ParentFSM();
    if (!fsm || !fsm->HasState("Fall")) return;
    if (!selfPlayer || !BattleServerManager::IsNetworked()) return fsm->QueueChangeState("Fall");
    if (fsm->IsIn("Death")) return;
    // Each device decides for its own player, and the host then makes both fall.
    const auto self = BattleServerManager::Self();
    if (self && BattleServerManager::IsLocalPlayer(selfPlayer->playerID)) Net::SetFallState(self, selfPlayer->playerID);
}
