#pragma once

#include <optional>

#include "engine/base/vector.h"

class Rng;

// What this device draws for its own player alone, in two-device play: where it climbs out of a pit, lands from a
// teleport or rises by its ghost. The other device puts its copy where this one reports, so these draws stay out of
// the game's generator, which both devices keep in step for what both must draw alike. Alone, they are the game's.
Rng& OwnDraws();
// A free spot by the origin (itself first, unless excluded), one of them drawn at random if asked; zero if none.
Vec2 OwnSpotNear(Vec2 origin, bool excludeOrigin = false, bool randomize = true);
// A free spot at a partner's side, far enough off for the two figures not to overlap where there is room, on open floor
// that the partner could walk to, or else any free spot a step off; none where it is hemmed in. It draws nothing, so
// both devices find the same one.
std::optional<Vec2> SpotBeside(Vec2 partner);
