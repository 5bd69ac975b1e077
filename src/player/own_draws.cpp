#include "player/own_draws.h"

#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/space_queries.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "net/battle_server_manager.h"

namespace {

constexpr float standingRadius = 0.25f;  // As in the search for a free spot.

// Side by side first, far enough apart for the two figures not to overlap, then below and above, then the diagonals,
// then a step closer in the same order, for a partner who stands in a corridor or a corner.
constexpr float besideGap = 1.5f, closeGap = 1;
constexpr Vec2 besideDirections[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

// Open floor that the partner can walk to in a straight line: not in a wall or a pit, nor behind one.
bool IsOpenBeside(Vec2 partner, Vec2 spot) {
    return SpaceQueries::CheckCircle(spot, standingRadius, ChaosCollisions::layerAll) &&
           Physics::LineIsClear(partner, spot, ChaosCollisions::layerAll);
}

}  // namespace

Rng& OwnDraws() {
    static Rng own(0x0dd5eed);
    return BattleServerManager::IsNetworked() ? own : Random::Of(Purpose::Casts);
}

Vec2 OwnSpotNear(Vec2 origin, bool excludeOrigin, bool randomize) {
    return Entity::GetAvailableNearbyLocation(origin, randomize ? &OwnDraws() : nullptr, excludeOrigin);
}

std::optional<Vec2> SpotBeside(Vec2 partner) {
    for (const float gap : {besideGap, closeGap}) {
        for (const Vec2 direction : besideDirections) {
            const Vec2 spot = partner + direction.Normalized() * gap;
            if (IsOpenBeside(partner, spot)) return spot;
        }
    }
    const Vec2 free = Entity::GetAvailableNearbyLocation(partner, nullptr, true);
    if (free == Vec2::Zero) return std::nullopt;
    return free;
}
