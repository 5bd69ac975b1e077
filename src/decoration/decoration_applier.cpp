/*
 * Writes the marks of a named decoration into a tile grid at the cell where a hand-placed object
 * stands. ApplyAllDecorations walks the appliers under a parent and calls Apply on them, which
 * looks up the key in the shared table from Decorations, works out the cell from the object's
 * position, and runs the decoration's CanPlace and Place there. The table is built once and
 * outlives a floor, and appliers with the same key share one instance, so Apply has to clear the
 * instance's spawn records before it uses it.
 */
#include "decoration/decoration_applier.h"

#include "core/game_numbers.h"
#include "core/grid_types.h"
#include "decoration/catalogue/catalogue.h"
#include "decoration/decoration.h"
#include "decoration/rules/grid_test.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

class Room;
class TileGrid;

namespace {

// Every entry of the catalogue whose name begins so is a key.
constexpr std::string_view markFamilies[] = {"Obstacle",  "FloorDoodad",         "FloorClear",   "WallDoodad",
                                             "WallClear", "OverlayAndWallDeco5", "LowerWallDeco"};

// Keys for props that the generator places too, or that share a spacing group with such. They are applied untested.
struct Prop {
    // An entry without a spacingGroup keeps whatever group the catalogue's decoration came with.
    std::string_view key, name, spacingGroup = {};
};

constexpr Prop props[] = {{"Pillar", "PillarDecoration"},
                          {"StaticFloorSpike", "StaticFloorSpikeDecoration"},
                          {"WallTorch", "WallTorchDecoration"},
                          {"Banner", "BannerDecoration"},
                          {"BenchHor", "BenchHorDecoration"},
                          {"BenchVert", "BenchVertLeftWallDecoration"},
                          {"WallFurnaceDeco", "WallFurnaceDeco"},
                          {"WallFurnaceSmallDeco", "WallFurnaceSmallDeco"},
                          {"ForgeToolsWallDeco", "ForgeToolsWallDeco"},
                          {"WaterTankDeco", "FloorDoodadAll1x2Deco", "WaterTank"},
                          {"FireGrateDeco", "FloorDoodadAll2x2Deco", "FireGrate"},
                          {"FireGrateCircularDeco", "FloorDoodadAll4x4Deco", "FireGrate"},
                          {"HazardFireDeco", "ObstacleNoTestDeco2x2", "FireGrate"},
                          {"Tree", "TreeDecoration"},
                          {"EarthWallVine", "EarthWallVineDeco"},
                          {"EarthWindow", "EarthWindowDeco"},
                          {"LightningFloorGrateHorDeco", "LightningFloorGrateHorDeco"},
                          {"LightningFloorGrateVertDeco", "LightningFloorGrateVertDeco"},
                          {"LightningWallTorchDeco", "LightningWallTorchDeco"},
                          {"LightningWallArchDeco", "LightningWallArchDeco"}};

}  // namespace

REGISTER_COMPONENT(DecorationApplier);

const OrderedMap<std::string, std::shared_ptr<Decoration>>& DecorationApplier::Decorations() {
    // Built on the first call. The map is const, but the decorations behind its pointers are not,
    // which is how Apply can clear and place them.
    static const auto decorations = [] {
        OrderedMap<std::string, std::shared_ptr<Decoration>> table;
        for (const std::string& name : DecorationCatalogue::Names()) {
            if (std::ranges::any_of(markFamilies, [&](std::string_view family) { return name.starts_with(family); }))
                table[name] = DecorationCatalogue::Make(name);
        }
        for (const auto& [key, name, spacingGroup] : props) {
            const std::shared_ptr<Decoration> deco = DecorationCatalogue::MakeIfBuilt(name);
            // A prop whose decoration is not built gets no key, so an applier that names it ends
            // at the error in Apply.
            if (!deco) continue;
            deco->placementTests.clear();
            deco->minDupeDistance = 0;
            // The object itself already stands in the scene, so the decoration must not bring a
            // template of its own.
            deco->spawnTemplate = false;
            // FireGrateDeco, FireGrateCircularDeco and HazardFireDeco are three decorations, but
            // all get the group FireGrate here.
            if (!spacingGroup.empty()) deco->globalSpawnGroup = spacingGroup;
            // Appliers use the key, which can differ from the catalogue's name: BenchVert leads to
            // BenchVertLeftWallDecoration.
            table[std::string(key)] = deco;
        }
        return table;
    }();
    return decorations;
}

void DecorationApplier::ApplyAllDecorations(SceneObject& parentTrans, const TileGrid& tileGrid, const Room* room) {
    for (const Ref<DecorationApplier>& applier : parentTrans.GetAllInChildren<DecorationApplier>()) {
        if (!Contains(applier->Object().Name(), GameNumbers::generatedPostfix))
            applier->Apply(parentTrans, tileGrid, room);
    }
}

void DecorationApplier::Bind(Fields& f) {
    f("decorationToApply", decorationToApply)("decorationOffsetX", decorationOffsetX)("decorationOffsetY",
                                                                                      decorationOffsetY);
}

void DecorationApplier::Apply(SceneObject& worldTransform, const TileGrid& worldTileGrid, const Room* room) {
    // An empty name is passed over quietly, while an unknown one is logged.
    if (decorationToApply.empty()) return;
    const auto* found = Decorations().Find(decorationToApply);
    if (!found) return Log::Error("Failed to find decoration to apply: {}", decorationToApply);
    Decoration& decoration = **found;

    // Rows count downwards and columns rightwards from the parent, so y is negated, and the offset
    // is added to y but taken from x. With a templateWorldOffset of (0.5, 0.5), an object at (3.5,
    // -2.5) from the parent gives row 2, column 3; with decorationOffsetX 1 and decorationOffsetY
    // 2 as well, row 0, column 2.
    const Vec2 offset = decoration.templateWorldOffset + Vec2(IntVec2(decorationOffsetX, decorationOffsetY));
    const Vec2 local = Position() - worldTransform.Position();
    const IntVec2 cell(-Math::FloorToInt(local.y + offset.y), Math::FloorToInt(local.x - offset.x));
    decoration.spawnPositions.clear();
    decoration.spawnOrigins.clear();
    // The prop is there whatever the answer; asking settles the footprint.
    const DecoSite site{worldTileGrid, cell, &worldTransform, room};
    decoration.CanPlace(site);
    decoration.Place(site);
}
