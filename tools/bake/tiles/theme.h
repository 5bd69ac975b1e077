#pragma once

#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/tiles/brush.h"

namespace bake {

enum class WallRow { Top, Middle, Lower };

// The materials of one theme, and the tiles that are made of them. Each `seed` gives another variant.
class Theme {
public:
    explicit Theme(const Node& source);

    // floors.cpp. The sides are those on which the floor meets a wall, a pit, or the paving round a path.
    Image Floor(int seed, Sides walls = {}) const;
    Image WornFloor(int seed) const;
    Image Rim(int seed, Sides pits, Sides walls = {}) const;
    Image Path(int seed, Sides paving) const;
    Image PitCover(int seed) const;

    // walls.cpp. The sides of a cap are those on which the room lies open. Beyond the caps lies the dark, or for a
    // theme in the open air a hedge, whose tiles all join, or nothing at all, where the stage's sky shows.
    Image Wall(int seed, WallRow row) const;
    Image Cap(int seed, Sides open) const;
    Image Beyond(int seed) const;

    // pits.cpp. A cliff has the rows 0 to 2. The sides of lava are those on which it meets rock.
    Image Cliff(int seed, int row) const;
    Image Lava(int seed, Sides rock = {}) const;
    // Black water, under sheets of ice that part along dark leads; with a seed of 0, water alone.
    Image IcedWater(int seed) const;
    // A still, murky pool of poison with a scum that gathers in patches and a bubble here and there.
    Image PoisonPool(int seed) const;
    // The open sky far below, with banks of cloud drifting across it.
    Image CloudSea(int seed) const;
    // A charged dark far below, where arcs of light crackle between sparks.
    Image ChargedVoid(int seed) const;

    Ramp floor, wall, cap, trim, rock, path;  // six tones each: see Tone
    Ramp accent;                              // five tones: embers, moss, cloth
    Ramp lava;                                // five tones, or none for a theme whose pits are dark
    Ramp ice;                                 // five tones, or none: the water, the sheets on it, the rime on the caps
    Ramp poison;                              // five tones, or none: the depths, the pool, its scum, bubbles, glints
    Ramp cloud;   // five tones, or none: the deep sky, the sky, cloud shade, cloud, its light
    Ramp charge;  // five tones, or none: the void, its haze, the halo of an arc, the arc, its white core

private:
    void CastShadows(Image& tile, Sides walls) const;
    // The hedge's tone at a pixel; a seed of 0 gives the pattern that every variant has along its border.
    Rgba Hedge(int x, int y, int seed) const;
    Image Masonry(int seed, WallRow row) const;
    Image Panelling(int seed, WallRow row) const;
    void GrowRoot(Image& tile, int seed, WallRow row) const;
    void LayRail(Image& tile, int seed) const;

    Bond floorBond, wallBond;
    bool panelled;
    bool hedged;   // a hedge grows behind the walls
    bool thorny;   // the hedge is a bramble, with thorns in its gaps
    bool openSky;  // nothing lies beyond the walls, and the stage's sky shows through
    bool rooted;   // roots have grown through the joints of the walls
    float shadow;  // how dark the foot of a wall is, from 0 to 1
};

}  // namespace bake
