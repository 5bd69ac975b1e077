#include "level/portal_manager.h"

#include "core/globals.h"
#include "engine/base/log.h"
#include "game/flow/next_level_loader.h"
#include "level/level.h"
#include "rooms/portals/portal.h"

Ref<Portal> PortalManager::CreatePortal(Vec2 givenSpawn, Vec2 givenTarget, Color givenColor) {
    const Ref<Portal> portal = Globals::ChaosInst<Portal>(Portal::Template(), nullptr, givenSpawn);
    portal->targetLocation = givenTarget;
    portal->targetSpawnOffset = exitOffset;
    portal->color = givenColor;
    portal->createReturnPortal = false;
    portal->useLocLog = true;
    return portal;
}

void PortalManager::CreateDirectedPortal(PortalType givenType) {
    if (Level::exitFound || !NextLevelLoader::InTierScene() || givenType == PortalType::Start) return;
    const auto [spawn, color] = givenType == PortalType::Item ? std::pair(Level::itemStorePortalOutPosition, itemColor)
                                : givenType == PortalType::Skill
                                    ? std::pair(Level::skillStorePortalOutPosition, skillColor)
                                    : std::pair(Level::miscRoomPortalOutPosition, miscColor);
    const Ref<Portal> portal = portDict[givenType] = CreatePortal(spawn, Level::startPosition, color);
    SetLastPortal(portal, spawn);
}

void PortalManager::SetLastPortal(Portal* givenPortal, Vec2 givenPosition) {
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
    portals.push_back(redirPortal);
    for (const Ref<Portal>& portal : portals) {
        if (portal) portal->SetPortalStatus(false);
    }
}
