#pragma once

#include "engine/base/vector.h"

class Rng;

// What this device draws for its own player alone, in two-device play: where it climbs out of a pit, lands from a
// teleport or rises by its ghost. The other device puts its copy where this one reports, so these draws stay out of
// the game's generator, which both devices keep in step for what both must draw alike. Alone, they are the game's.
Rng& OwnDraws();
// A free spot by the origin (itself first, unless excluded), one of them drawn at random if asked; zero if none.
Vec2 OwnSpotNear(Vec2 origin, bool excludeOrigin = false, bool randomize = true);
