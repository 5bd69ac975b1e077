#include "engine/physics/standing_layers.h"

#include <array>
#include <memory>

#include "engine/base/vector.h"
#include "engine/physics/physics.h"
#include "engine/physics/still_layers.h"
#include "engine/scene/layer.h"

namespace {

// A picture is filed once its layers' number has stood for this many lines: filing a floor's walls costs about as much
// as sixty casts, so layers that change within fewer lines than this are never filed, and those that stand for longer
// pay for the filing several times over.
constexpr uint32_t standingLines = 256;

struct Standing {
    LayerMask layers;
    uint64_t changes = ~uint64_t{0};  // Never a layer's.
    uint32_t linesSince = 0;          // Asked since `changes` was last seen to move.
    uint64_t lastAsked = 0;
    std::unique_ptr<StillLayers> picture;
};

// A fight asks of two or three sets of layers. Another set takes the place of the one asked longest ago.
std::array<Standing, 4> standing;
uint64_t asked = 0;

Standing& StandingOf(LayerMask layers) {
    Standing* oldest = &standing.front();
    for (Standing& each : standing) {
        if (each.picture && each.layers == layers) return each;
        if (each.lastAsked < oldest->lastAsked) oldest = &each;
    }
    *oldest = {.layers = layers, .picture = std::make_unique<StillLayers>(layers)};
    return *oldest;
}

}  // namespace

bool StandingLayers::LineIsClear(Vec2 from, Vec2 to, LayerMask layers, uint64_t changes) {
    Standing& each = StandingOf(layers);
    each.lastAsked = ++asked;
    if (each.changes != changes) {
        each.changes = changes;
        each.linesSince = 0;
    }
    if (each.linesSince < standingLines) {
        ++each.linesSince;
        return Physics::LineIsClear(from, to, layers);
    }
    return each.picture->LineIsClear(from, to);
}
