/*
 * Opens a portal from a found place to the floor's start, and keeps one return portal there that
 * is aimed anew rather than made again. The exit flag is tested when a portal is asked for and
 * again when its waiting way opens, since the exit may be found in between. An opened portal is
 * stored by its type and passed to SetLastPortal, which makes the return portal on first use.
 */
#include "level/portal_manager.h"

#include "core/spawning.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/flow/next_level_loader.h"
#include "level/level.h"
#include "level/portal_type.h"
#include "rooms/portals/portal.h"
#include "rooms/portals/way_opening.h"

namespace {

// Where the portal of a place of that kind opens, and its colour.
std::pair<Vec2, Color> DirectedPortalOf(PortalType type) {
    if (type == PortalType::Item) return {Level::itemStorePortalOutPosition, PortalManager::itemColor};
    if (type == PortalType::Skill) return {Level::skillStorePortalOutPosition, PortalManager::skillColor};
    // Whatever is neither Item nor Skill ends here, so callers have to turn Start away first.
    return {Level::miscRoomPortalOutPosition, PortalManager::miscColor};
}

}  // namespace

Ref<Portal> PortalManager::CreatePortal(Vec2 givenSpawn, Vec2 givenTarget, Color givenColor) {
    const Ref<Portal> portal = Spawning::MakeCopy<Portal>(Portal::Template(), nullptr, givenSpawn);
    portal->targetLocation = givenTarget;
    portal->targetSpawnOffset = exitOffset;
    portal->color = givenColor;
    portal->createReturnPortal = false;
    portal->useLocLog = true;
    return portal;
}

void PortalManager::CreateDirectedPortal(PortalType givenType) {
    if (Level::exitFound || !NextLevelLoader::InTierScene() || givenType == PortalType::Start) return;
    const auto [spawn, color] = DirectedPortalOf(givenType);
    WaitingWay::Open(spawn, [givenType, spawn, color] {
        // From the exit's finding on, the exit room keeps the portals.
        if (Level::exitFound) return;
        const Ref<Portal> portal = portDict[givenType] = CreatePortal(spawn, Level::startPosition, color);
        SetLastPortal(portal, spawn);
    });
}

void PortalManager::ForeseeDirectedPortal(PortalType givenType) {
    // The same conditions as in CreateDirectedPortal, so that no way is foreseen where none would
    // be opened.
    if (Level::exitFound || !NextLevelLoader::InTierScene() || givenType == PortalType::Start) return;
    ForeseenWay::At(DirectedPortalOf(givenType).first);
}

void PortalManager::SetLastPortal(Portal* givenPortal, Vec2 givenPosition) {
    // Given the return portal itself, this does nothing, or that portal would be aimed by its own
    // position.
    if (!givenPortal || redirPortal == givenPortal) return;
    if (redirPortal) {
        redirPortal->targetLocation = givenPosition;
        redirPortal->InitColor(givenPortal->color);
    } else {
        redirPortal = CreatePortal(Level::startPosition, givenPosition + exitOffset, givenPortal->color);
    }
}

void PortalManager::ResetDirectedPortals() {
    std::vector<Ref<Portal>> portals = portDict.Values();
    // The return portal is null until a first portal has been set, hence the test in the loop.
    portals.push_back(redirPortal);
    for (const Ref<Portal>& portal : portals) {
        if (portal) portal->SetPortalStatus(false);
    }
}
