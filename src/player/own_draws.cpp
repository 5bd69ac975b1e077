#include "player/own_draws.h"

#include "core/entity/entity.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "net/battle_server_manager.h"

Rng& OwnDraws() {
    static Rng own(0x0dd5eed);
    return BattleServerManager::IsNetworked() ? own : Random::Of(Purpose::Casts);
}

Vec2 OwnSpotNear(Vec2 origin, bool excludeOrigin, bool randomize) {
    return Entity::GetAvailableNearbyLocation(origin, randomize ? &OwnDraws() : nullptr, excludeOrigin);
}
