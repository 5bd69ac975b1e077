#pragma once

#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "level/portal_type.h"

class Portal;

// Gives each store and the misc room, once found, a portal to the floor's start, and keeps one portal there that leads
// back to the room last found or left. Finding the exit switches them all off.
class PortalManager {
public:
    static constexpr Color itemColor{0, 1, 0, 1}, skillColor{1, 0, 1, 1}, miscColor{0.6f, 0, 0, 1},
        startColor{0, 1, 1, 1};
    // From a portal's target to where its travellers arrive.
    static constexpr Vec2 exitOffset{0, -1.5f};

    // Does nothing outside a tier's floor, or once the exit is found. Where the view frames the portal's place under
    // the interface, it opens once the camera has cleared it.
    static void CreateDirectedPortal(PortalType givenType);
    // On a guest, once a player has reached a place of that kind here: the host's word of its finding is on its way,
    // and the portal that it opens is kept clear of the interface as a way about to open.
    static void ForeseeDirectedPortal(PortalType givenType);
    static void ResetDirectedPortals();
    // Aims the return portal at this one.
    static void SetLastPortal(Portal* givenPortal, Vec2 givenPosition);
    static Ref<Portal> CreatePortal(Vec2 givenSpawn, Vec2 givenTarget, Color givenColor);

private:
    static inline OrderedMap<PortalType, Ref<Portal>> portDict;
    static inline Ref<Portal> redirPortal;
};
