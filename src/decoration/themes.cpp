// Which decorations each theme uses, in which pass and order.

#include "decoration/catalogue/catalogue.h"
#include "decoration/decorator.h"

namespace {

constexpr std::string_view metalBarrel = "Environment/Lightning/MetalBarrelSmall";

// An entry of the catalogue, and what this theme changes in it.
struct Entry {
    std::string_view name;
    std::optional<float> spawnChance = {}, minDupeDistance = {};
    std::string_view templateObject = {};
};

Decorator::List Entries(std::initializer_list<Entry> entries) {
    Decorator::List list;
    for (const Entry& entry : entries) {
        const std::shared_ptr<Decoration> deco = DecorationCatalogue::MakeIfBuilt(entry.name);
        if (!deco) continue;
        deco->spawnChance = entry.spawnChance.value_or(deco->spawnChance);
        deco->minDupeDistance = entry.minDupeDistance.value_or(deco->minDupeDistance);
        if (!entry.templateObject.empty()) deco->templateObject = entry.templateObject;
        list.push_back(deco);
    }
    return list;
}

// clang-format off
std::shared_ptr<Decorator> AirDecorator() {
    const auto firstPass = Entries({
        {"AirArchwayDeco"}, {"HallwayPitDecoration"}, {"AirWallPillarDeco", 0.25f}});
    const auto rooms = Entries({
        {"DoveDecoration", 0.2f, 8}, {"BenchHorStoneDeco", 0.3f}, {"BannerDecoration", 0.15f}, {"AirShieldDeco"},
        {"AirFloorGrateLargeDeco"}, {"AirTrapDoorDecoSmall"}, {"AirFloorGrateDeco"}, {"PaintingDecoration"},
        {"BarrelHorDecoration"}, {"BarrelVertDecoration"}, {"PotFancyHorDecoration", 0.02f},
        {"PotFancyVertDecoration", 0.02f}, {"AirRugDeco"}, {"BronzeBustDeco"}});
    const auto secondPass = Entries({
        {"LeftWallEdgeDecoration"}, {"RightWallEdgeDecoration"}, {"BenchHorStoneDeco"}, {"AirWindowDeco"},
        {"AirWindowLargeDeco"}, {"AirWallArchDeco"}, {"DoveDecoration"}, {"LeftWallCornerGradientDecoration"},
        {"RightWallCornerGradientDecoration"}, {"AirLargeFloorTileDeco", 0.04f},
        {"AirLargeFloorTileSpecialDeco", 0.04f}, {"AirMidWallDecoFull"}, {"AirMidWallDeco4"}, {"AirMidWallDeco3"},
        {"AirMidWallDeco2"}, {"AirMidWallDeco1"}, {"AirRightWallDecoFull"}, {"AirRightWallDeco4"},
        {"AirRightWallDeco3"}, {"AirRightWallDeco2"}, {"AirRightWallDeco1"}, {"AirLeftWallDecoFull"},
        {"AirLeftWallDeco4"}, {"AirLeftWallDeco3"}, {"AirLeftWallDeco2"}, {"AirLeftWallDeco1"},
        {"AirFlagOverlayDeco"}});
    return std::make_shared<Decorator>(firstPass, rooms, secondPass);
}

std::shared_ptr<Decorator> CastleBaseDecorator() {
    const auto firstPass = Entries({
        {"HallwayPitDecoration"}, {"ArchwayDecoration"}, {"RoomDivNorthDecoration"}, {"RoomDivEastDecoration"},
        {"RoomDivWestDecoration"}, {"RoomDivSouthDecoration"}, {"WallPillarDecoration"}});
    const auto rooms = Entries({
        {"RugDecoration"}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"}, {"PotHorDecoration"},
        {"PotVertDecoration"}, {"ShelfDecoration"}, {"WallTorchDecoration"}, {"PaintingDecoration"},
        {"BannerDecoration"}});
    const auto secondPass = Entries({
        {"LeftWallCornerGradientDecoration"}, {"RightWallCornerGradientDecoration"}, {"LargeFloorTileDecoration"}});
    return std::make_shared<Decorator>(firstPass, rooms, secondPass);
}

std::shared_ptr<Decorator> EarthDecorator() {
    const auto firstPass = Entries({
        {"HallwayPitDecoration"}, {"OverlayVineDecoration"}, {"WallPillarDecoration"}, {"EarthWallArchDeco"},
        {"LeafShootDeco"}, {"RoseBushDeco"}, {"LeafyShrubDeco"}});
    const auto rooms = Entries({
        {"DoveDecoration"}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"}, {"PotHorDecoration"},
        {"PotVertDecoration"}, {"BannerDecoration", 0.15f}, {"ShieldAndSwordsDecoration"}, {"TreeDecoration"},
        {"PlanterDecoration"}, {"BenchHorDecoration"}, {"BenchVertLeftWallDecoration"},
        {"BenchVertRightWallDecoration"}, {"PaintingDecoration"}});
    const auto secondPass = Entries({
        {"EarthArchwayDecoration"}, {"LeftWallEdgeDecoration"}, {"RightWallEdgeDecoration"}, {"EarthWallVineDeco"},
        {"LeftWallCornerGrassDecoration"}, {"RightWallCornerGrassDecoration"}, {"LeftWallCornerGradientDecoration"},
        {"RightWallCornerGradientDecoration"}, {"TallGrassHorDecoration"}, {"TallGrassVertDecoration"},
        {"Grass1x1Decoration"}, {"DirtPath2x2Decoration"}, {"DirtPath1x1Decoration"}, {"EarthSproutDecoration"}});
    return std::make_shared<Decorator>(firstPass, rooms, secondPass);
}

std::shared_ptr<Decorator> FinalBossDecorator() {
    const auto secondPass = Entries({
        {"LeftWallCornerGradientDecoration"}, {"RightWallCornerGradientDecoration"}});
    return std::make_shared<Decorator>(Decorator::List(), Decorator::List(), secondPass);
}

std::shared_ptr<Decorator> FireDecorator() {
    const auto firstPass = Entries({
        {"HallwayPitDecoration"}, {"WallFurnaceDeco"}, {"WallFurnaceSmallDeco"}, {"MineTrackDeco", 0.15f},
        {"MineTrackBotLeftDeco", 0.15f}, {"MineTrackBotRightDeco"}, {"MineTrackTopRightDeco"},
        {"MineTrackTopLeftDeco", 0.15f}, {"WallPillarDecoration", 0.25f}, {"WallTorchDecoration"}});
    const auto rooms = Entries({
        {"WoodenBasketDeco"}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"}, {"PotHorDecoration"},
        {"PotVertDecoration"}, {"FireBannerBurntDecoration", 0.15f}, {"ShieldAndSwordsDecoration"},
        {"ArmorDisplayDecoration"}, {"WeaponRackDeco"}, {"WallTorchDecoration"}, {"PaintingDecoration"}});
    const auto secondPass = Entries({
        {"LeftWallEdgeDecoration"}, {"RightWallEdgeDecoration"}, {"LargeFloorTileDecoration", 0.025f},
        {"FireFloorGrateDecoration"}, {"FireFloorGrateCircularDecoration"}, {"TopWallLavaDecoration"},
        {"LowerWallFurnaceDecoration"}, {"LeftWallCornerGradientDecoration"}, {"RightWallCornerGradientDecoration"},
        {"LavaVarDeco"}});
    return std::make_shared<Decorator>(firstPass, rooms, secondPass);
}

std::shared_ptr<Decorator> HomeDecorator() {
    const auto secondPass = Entries({
        {"HomeLeftWallCornerGradientDecoration"}, {"HomeRightWallCornerGradientDecoration"},
        {"HomeLeftWallEdgeDecoration"}, {"HomeRightWallEdgeDecoration"}});
    return std::make_shared<Decorator>(Decorator::List(), Decorator::List(), secondPass);
}

std::shared_ptr<Decorator> IceDecorator() {
    const auto firstPass = Entries({
        {"HallwayPitDecoration"}, {"IceArchwayDecoration"}, {"IceWallPillarDecoration"}});
    const auto rooms = Entries({
        {"RugDecoration"}, {"IcicleDecoration"}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"},
        {"PotHorDecoration"}, {"PotVertDecoration"}, {"ShelfDecoration"}, {"WallTorchDecoration"},
        {"PaintingDecoration"}, {"IceBannerFrozenDecoration"}, {"IceWindowDeco"}});
    const auto secondPass = Entries({
        {"RoomDivNorthDecoration"}, {"RoomDivEastDecoration"}, {"RoomDivWestDecoration"}, {"RoomDivSouthDecoration"},
        {"LeftWallEdgeDecoration"}, {"RightWallEdgeDecoration"}, {"IceWindowDeco"}, {"IceGrateDeco"},
        {"FloorSnowDecoration"}, {"LeftSideFloorSnowDecoration"}, {"RightSideFloorSnowDecoration"},
        {"FloorFrostDecoration"}, {"LargeFloorTileDecoration"}, {"WallFrostDecoration"}, {"WallIcicleDecoration"},
        {"LeftWallCornerSnowDecoration"}, {"RightWallCornerSnowDecoration"}, {"LeftWallCornerGradientDecoration"},
        {"RightWallCornerGradientDecoration"}, {"OverlayIcicleDecoration"}, {"OverlayIcicleBotLeftWallDeco"},
        {"OverlayIcicleBotRightWallDeco"}});
    return std::make_shared<Decorator>(firstPass, rooms, secondPass);
}

std::shared_ptr<Decorator> LightningDecorator() {
    const auto firstPass = Entries({
        {"LightningArchwayDeco"}, {"HallwayPitDecoration"}, {"AirWallPillarDeco", 0.25f}});
    const auto rooms = Entries({
        {"DoveDecoration", 0.2f, 8}, {"BenchHorBronzeDeco", 0.3f}, {"BannerDecoration", 0.15f},
        {"AirFloorGrateLargeDeco"}, {"AirFloorGrateDeco"}, {"PaintingDecoration"},
        {.name = "BarrelHorDecoration", .templateObject = metalBarrel},
        {.name = "BarrelVertDecoration", .templateObject = metalBarrel}, {"PotFancyHorDecoration", 0.02f},
        {"PotFancyVertDecoration", 0.02f}, {"AirRugDeco"}, {"ArmorKnightSpearDeco"}, {"LightningWallTorchDeco"},
        {"MetalBarrelDeco"}, {"MetalCrateDeco"}, {"ShieldAndSwordsDecoration"}});
    const auto secondPass = Entries({
        {"LeftWallEdgeDecoration"}, {"RightWallEdgeDecoration"}, {"LightningWindowDeco"}, {"LightningWindowLargeDeco"},
        {"LightningWallArchDeco"}, {"DoveDecoration"}, {"LeftWallCornerGradientDecoration"},
        {"RightWallCornerGradientDecoration"}, {"AirLargeFloorTileDeco", 0.04f},
        {"AirLargeFloorTileSpecialDeco", 0.04f}, {"LightningWallTorchDeco"}, {"LightningMidWallDecoFull"},
        {"LightningMidWallDeco4"}, {"LightningMidWallDeco3"}, {"LightningMidWallDeco2"}, {"LightningMidWallDeco1"},
        {"LightningRightWallDecoFull"}, {"LightningRightWallDeco4"}, {"LightningRightWallDeco3"},
        {"LightningRightWallDeco2"}, {"LightningRightWallDeco1"}, {"LightningLeftWallDecoFull"},
        {"LightningLeftWallDeco4"}, {"LightningLeftWallDeco3"}, {"LightningLeftWallDeco2"}, {"LightningLeftWallDeco1"},
        {"LightningRodOverlayDeco"}});
    return std::make_shared<Decorator>(firstPass, rooms, secondPass);
}

std::shared_ptr<Decorator> MuseumDecorator() {
    const auto secondPass = Entries({
        {"MuseumLeftWallCornerGradientDecoration"}, {"MuseumRightWallCornerGradientDecoration"},
        {"HomeLeftWallEdgeDecoration"}, {"HomeRightWallEdgeDecoration"}});
    return std::make_shared<Decorator>(Decorator::List(), Decorator::List(), secondPass);
}

std::shared_ptr<Decorator> PlazaDecorator() {
    const auto secondPass = Entries({
        {"HomeLeftWallCornerGradientDecoration"}, {"HomeRightWallCornerGradientDecoration"},
        {"PlazaLargeFloorTileDecoration"}, {"PlazaHorVertTileDecoration"}, {"PlazaGrassTileDeco"},
        {"PlazaTopWallLargeTileDeco"}, {"PlazaMidWallLargeTileDeco"}, {"PlazaBotWallLargeTileDeco"}});
    return std::make_shared<Decorator>(Decorator::List(), Decorator::List(), secondPass);
}

std::shared_ptr<Decorator> PlainHallwayDecorator() {
    const auto rooms = Entries({
        {"WallTorchDecoration", 0.1f}, {"PaintingDecoration", 0.05f}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"},
        {"PotHorDecoration"}, {"PotVertDecoration"}, {"EastWestSpikeLineDecoration"},
        {"NorthSouthSpikeLineDecoration"}});
    return std::make_shared<Decorator>(Decorator::List(), rooms);
}

std::shared_ptr<Decorator> AirHallwayDecorator() {
    const auto rooms = Entries({
        {"AirFloorHallwayGrateDeco"}, {"PaintingDecoration", 0.15f}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"},
        {"PotFancyHorDecoration", 0.02f}, {"PotFancyVertDecoration", 0.02f}, {"BannerDecoration", 0.02f},
        {"BenchHorStoneDeco", 0.4f}, {"AirWindowDeco"}, {"AirWindowLargeDeco"}, {"BronzeBustDeco"}, {"AirShieldDeco"}});
    return std::make_shared<Decorator>(Decorator::List(), rooms);
}

std::shared_ptr<Decorator> EarthHallwayDecorator() {
    const auto rooms = Entries({
        {"EarthHallwayFloorDecoration"}, {"PaintingDecoration", 0.03f}, {"BarrelHorDecoration"},
        {"BarrelVertDecoration"}, {"PotHorDecoration"}, {"PotVertDecoration"}, {"BenchHorDecoration"},
        {"BenchVertLeftWallDecoration"}, {"BenchVertRightWallDecoration"}, {"BannerDecoration", 0.02f},
        {"ShieldAndSwordsDecoration"}, {"TallGrassVertDecoration", 0.4f}, {"TallGrassHorDecoration", 0.4f}});
    return std::make_shared<Decorator>(Decorator::List(), rooms);
}

std::shared_ptr<Decorator> FireHallwayDecorator() {
    const auto rooms = Entries({
        {"BarrelHorDecoration"}, {"BarrelVertDecoration"}, {"PotHorDecoration"}, {"PotVertDecoration"},
        {"FireBannerBurntDecoration", 0.02f}, {"WallTorchDecoration"}, {"ShieldAndSwordsDecoration"},
        {"PaintingDecoration", 0.03f}});
    return std::make_shared<Decorator>(Decorator::List(), rooms);
}

std::shared_ptr<Decorator> IceHallwayDecorator() {
    const auto rooms = Entries({
        {"WallTorchDecoration", 0.1f}, {"PaintingDecoration", 0.05f}, {"BarrelHorDecoration"}, {"BarrelVertDecoration"},
        {"PotHorDecoration"}, {"PotVertDecoration"}, {"EastWestSpikeLineDecoration"}, {"NorthSouthSpikeLineDecoration"},
        {"IceHallwayFloorDecoration"}, {"IceBannerFrozenDecoration", 0.02f}, {"BarrelHorDecoration"},
        {"BarrelVertDecoration"}, {"PotHorDecoration"}, {"PotVertDecoration"}, {"IcicleDecoration", 0.02f},
        {"WallTorchDecoration"}, {"IceWindowDeco"}, {"PaintingDecoration", 0.03f}});
    return std::make_shared<Decorator>(Decorator::List(), rooms);
}

std::shared_ptr<Decorator> LightningHallwayDecorator() {
    const auto rooms = Entries({
        {"PaintingDecoration", 0.08f}, {.name = "BarrelHorDecoration", .templateObject = metalBarrel},
        {.name = "BarrelVertDecoration", .templateObject = metalBarrel}, {"PotFancyHorDecoration", 0.02f},
        {"PotFancyVertDecoration", 0.02f}, {"BannerDecoration", 0.02f}, {"BenchHorBronzeDeco", 0.4f},
        {"LightningWindowDeco"}, {"LightningWindowLargeDeco"}, {"LightningFloorGrateHorDeco"},
        {"LightningFloorGrateVertDeco"}, {"ArmorKnightSpearDeco"}, {"LightningWallTorchDeco"}, {"MetalBarrelDeco"},
        {"MetalCrateDeco"}, {"ShieldAndSwordsDecoration"}});
    return std::make_shared<Decorator>(Decorator::List(), rooms);
}
// clang-format on

}  // namespace

const Decorator::Table& Decorator::TileSetDecorators() {
    static const Table table = {{"IceTileSet", IceDecorator()},
                                {"EarthTileSet", EarthDecorator()},
                                {"CastleBaseTileSet", CastleBaseDecorator()},
                                {"HomeTileSet", HomeDecorator()},
                                {"FireTileSet", FireDecorator()},
                                {"MuseumTileSet", MuseumDecorator()},
                                {"PlazaTileSet", PlazaDecorator()},
                                {"AirTileSet", AirDecorator()},
                                {"LightningTileSet", LightningDecorator()},
                                {"FinalBossTileSet", FinalBossDecorator()}};
    return table;
}

const Decorator::Table& HallwayDecorator::TileSetHallwayDecorators() {
    static const auto plain = PlainHallwayDecorator();
    static const Decorator::Table table = {{"IceTileSet", IceHallwayDecorator()},
                                           {"EarthTileSet", EarthHallwayDecorator()},
                                           {"CastleBaseTileSet", plain},
                                           {"HomeTileSet", plain},
                                           {"FireTileSet", FireHallwayDecorator()},
                                           {"MuseumTileSet", plain},
                                           {"PlazaTileSet", plain},
                                           {"AirTileSet", AirHallwayDecorator()},
                                           {"LightningTileSet", LightningHallwayDecorator()}};
    return table;
}
