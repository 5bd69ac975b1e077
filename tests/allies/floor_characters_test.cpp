#include "allies/npc/npc.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "rooms/portals/portal.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

using FloorCharacters = GameTest;

// The characters of the stores and of the special room put up their markers. Walking up to one opens the portal
// that leads there from the start.
TEST_F(FloorCharacters, EveryStoreAndTheSpecialRoomGetsItsMarkerAndItsPortal) {
    EnterScene("Fire");
    using enum CompassIndicatorType;
    struct Place {
        CompassIndicatorType marker;
        bool* found;
    };
    ASSERT_TRUE(IsMiscRoomType(Level::miscType)) << "no special room's character put up its marker";
    const Place places[] = {{ItemMerchant, &Level::itemStoreFound},
                            {SpellMerchant, &Level::skillStoreFound},
                            {Level::miscType, &Level::miscRoomFound}};
    for (const Place& place : places) {
        const Ref<CompassIndicatorTrigger>* trigger = Level::ctDict.Find(place.marker);
        ASSERT_TRUE(trigger && *trigger) << EnumName(place.marker);
        // The pinata is the one special room's keeper that is no character: it hangs its marker among the foes.
        if (place.marker != PinataRoom)
            EXPECT_TRUE((*trigger)->Object().Parent()->Get<Npc>())
                << EnumName(place.marker) << ": a character carries it";
        EXPECT_FALSE(*place.found);
        const size_t portals = Scenes::FindComponents<Portal>().size();
        (*trigger)->Activate(false);
        RunFrames(2);
        EXPECT_TRUE(*place.found) << EnumName(place.marker);
        EXPECT_GT(Scenes::FindComponents<Portal>().size(), portals) << EnumName(place.marker);
    }
}
