/*
 * Bakes room sources and checks both sides of the rules: what a turned room yields in the
 * database, map and template, and which error each malformed room raises.
 */
#include "bake/driver/content.h"
#include "bake/kit/node.h"
#include "bake_fixture.h"

namespace bake {
namespace {

using testing::HasSubstr;

TEST_F(Baking, ATurnedRoomTakesItsDoorwaysAndMarksAlong) {
    Bake({{"Rooms/a.rooms", R"(
_Nook: {type: End, scale: 4, map: "^. ~t", marks: {t: {name: Torch, offset: [0.5, 0]}}}
end_ge_Nook: {like: _Nook, turn: 90}
Hub: {standalone: true, map: "..."}
)"},
          {"Scenes/Hub.scene", "children: {Room: {base: Rooms/Hub}}"}});
    EXPECT_EQ(Baked("Data/Rooms/RoomDB.json"),
              R"({"name":"end_ge_Nook","type":11,"width":8,"height":8,"element":5,"optionalConnections":2,)"
              R"("requiredConnections":0,"givenDirection":0}!=-=!)"
              "\n");
    EXPECT_THAT(Baked("Data/Rooms/Maps/end_ge_Nook.xml"), HasSubstr("12,12,12,12,9,9,9,9,"));
    // A quarter turn clockwise takes t from the right of the bottom row to its left, a block of 4
    // whose middle is (2, -6). The mark's offset of 0.5 is then added as written, not turned with
    // the map.
    const Node torch = Json("Templates/Rooms/end_ge_Nook.template")["children"].At(1)["children"].At(0);
    EXPECT_EQ(torch["position"].Floats(), std::vector<float>({2.5f, -6, 0}));
    EXPECT_THAT(Baked("Scenes/Hub.scene"), HasSubstr("Data/Rooms/Maps/Hub.xml"));
}

TEST_F(Baking, ARoomThatCouldNotJoinAFloorIsRefused) {
    const std::pair<const char*, const char*> faults[] = {
        {"a_ge_b: {scale: 3, map: '^'}", "multiples of 4"},
        {"a_ge_b: {scale: 2, map: '.^^. ....'}", "whole blocks"},
        {"a_ge_b: {scale: 4, map: '. ^'}", "on the edge"},
        {"a_ge_b: {scale: 4, map: '^?'}", "nor one of the marks"},
        {"Store: {type: ItemStore, scale: 4, map: '^'}", "every side"},
        {"Nameless: {scale: 4, map: '^'}", "tier's code"}};
    // Each source overwrites the same file, so the fault before it is gone; other errors may stand
    // beside the expected one.
    for (const auto& [source, cause] : faults)
        EXPECT_THAT(Bake({{"Rooms/a.rooms", source}}).errors, testing::Contains(HasSubstr(cause))) << source;
}

}  // namespace
}  // namespace bake
