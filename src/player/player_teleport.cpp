// Moving the player without walking: to its partner, to a checkpoint, or out of a wall.

#include <optional>

#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/grid_types.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/flow/next_level_loader.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "rooms/portals/portal.h"
#include "ui/dialog/dialog_manager.h"

namespace {

constexpr float standingRadius = 0.25f;
// Counts the starting cell, so the farthest cell tested lies 11 steps away.
constexpr int floorSearchRange = 12;

// As (row, column), clockwise from up.
constexpr IntVec2 searchSteps[] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

std::optional<IntVec2> FirstFloorAlong(const TileGrid& grid, IntVec2 cell, IntVec2 step) {
    for (int i = 0; i < floorSearchRange; ++i, cell = cell + step) {
        // A cell with no tile is passed over and does not end the search, so floor beyond a gap in
        // the grid is still found.
        if (const Tile* tile = grid.Find(cell); tile && tile->IsFloor() && !tile->obstacle) return cell;
    }
    return {};
}

// Says whether there was one.
bool CloseOpenDialog() {
    if (!DialogManager::IsActive()) return false;
    DialogManager::Deactivate(false);
    return true;
}

}  // namespace

void Player::SpawnAllyPortal(Vec2 spawnPos, float scale, bool shakeCamera) {
    SpawnPortal::Show(spawnPos, SpawnPortal::allyColor, scale, shakeCamera);
}

bool Player::TeleportToArea(Vec2 teleLoc, bool showSpawnPortal, bool randomize, bool excludeOrigin) {
    const Vec2 spot = OwnSpotNear(teleLoc, excludeOrigin, randomize);
    // Vec2::Zero is the sign for no spot: nothing has moved or been shown by then, and callers may
    // try something else.
    if (spot == Vec2::Zero) return false;
    if (showSpawnPortal) SpawnAllyPortal(spot, 1, IsLocal());
    Object().SetPosition(Vec3(spot));
    reqTeleLocation = spot;
    return true;
}

// At the partner's side, as one who joins it comes in: a spot a step round it, as a free spot near a place is, would
// leave the two figures one half over the other. Only where it is hemmed in may it come onto the partner's own spot.
bool Player::TeleportToPartner(int partnerID, bool showSpawnPortal, bool excludeOrigin) {
    if (IsInState(deadStateName)) return false;
    for (const Player* other : Roster::LivePlayers()) {
        // An ID of -1 takes the first living player other than this one; any other value must
        // match exactly.
        const bool isPartner = partnerID == -1 ? other->playerID != playerID : other->playerID == partnerID;
        if (!isPartner) continue;
        const std::optional<Vec2> beside = SpotBeside(other->Position());
        // Settles the call for the partner found: with excludeOrigin set, a hemmed-in partner
        // means no move at all.
        if (!beside) return !excludeOrigin && TeleportToArea(other->Position(), showSpawnPortal, false);
        if (showSpawnPortal) SpawnAllyPortal(*beside, 1, IsLocal());
        Object().SetPosition(Vec3(*beside));
        reqTeleLocation = *beside;
        return true;
    }
    return false;
}

void Player::RequestTeleportMoveToLocation(Vec2 givenLocation, bool useCheck) {
    if (!fsm || IsInState(deadStateName)) return;
    // An open dialog puts the request off: the player is queued for Idle, and the same request is
    // made again two frames later, when it goes on to the steps below if no dialog is open.
    if (IsLocal() && CloseOpenDialog()) {
        fsm->QueueChangeState("Idle");
        StartRoutine(RetryTeleportRequest(givenLocation, useCheck));
        return;
    }
    // Without useCheck the place is taken as given. With it, a place lacking room for a circle of
    // standingRadius is swapped for the last checkpoint.
    const bool isBlocked =
        useCheck && !SpaceQueries::CheckCircle(givenLocation, standingRadius, ChaosCollisions::layerAll);
    // Set before the change of state, so that the target is in place when TeleToLoc is entered.
    reqTeleLocation = isBlocked ? lastCheckpoint : givenLocation;
    fsm->ChangeState("TeleToLoc", true);
}

Routine Player::RetryTeleportRequest(Vec2 givenLocation, bool useCheck) {
    co_await EndOfFrame();
    co_await EndOfFrame();
    RequestTeleportMoveToLocation(givenLocation, useCheck);
}

void Player::ToggleEnemyFloorCollisions(bool status) {
    floorContact->SetLayer(status ? "AllyFloorContact" : "IgnoreEnemyAllyFloorContact");
}

void Player::OnSurvivalRoomEnter(Vec3 checkPointPosition) {
    // Reaches the handlers of both players, not just this one's; empty entries are skipped.
    for (const Ref<Player>& player : Roster::playerScripts) {
        if (player) player->onSurvivalRoomEnterHandlers(checkPointPosition);
    }
}

void Player::RecordTilePos() {
    Entity::RecordTilePos();
    // The running timer spaces the wall checks out. It is started before the check, so a failed
    // rescue also waits for it before the next try.
    if (stuckInWallTimer.IsRunning() || !NextLevelLoader::InTierScene() || IsChangingScene()) return;
    stuckInWallTimer.SetIsRunning(true);
    if (IsStuckInWall()) TeleportToNearestFloor();
}

bool Player::IsStuckInWall() const {
    if (!worldTileGrid) return false;
    const Tile* tile = worldTileGrid->Find(lastTileRow, lastTileCol);
    // A place off the grid counts as stuck even in the air. Over a wall tile, being airborne
    // excuses the player; pits never count, as falling is dealt with elsewhere.
    return !tile || (!tile->IsFloorOrPit() && !airborneStat.CurrentValue());
}

void Player::TeleportToNearestFloor() {
    const IntVec2 here(lastTileRow, lastTileCol);
    std::optional<IntVec2> nearest;
    for (const IntVec2 step : searchSteps) {
        // Needs worldTileGrid. RecordTilePos calls this only after IsStuckInWall, which is false
        // without a grid.
        const std::optional<IntVec2> found = FirstFloorAlong(*worldTileGrid, here, step);
        // The strict comparison keeps the earlier direction on a tie. With floor 3 cells up and 2
        // cells right, right wins; with 2 cells each way, up does, being searched first.
        if (found && (!nearest || IntVec2::Distance(here, *found) < IntVec2::Distance(here, *nearest))) nearest = found;
    }
    // Cell centres are measured from the grid's corner, so the grid's own position is added to get
    // a place in the world.
    const Vec2 corner = worldTransform ? worldTransform->Position() : Vec2::Zero;
    // With no floor in the eight directions the player stays put until the next check.
    if (nearest) TeleportToArea(corner + CellCenter(*nearest), false, false);
}
