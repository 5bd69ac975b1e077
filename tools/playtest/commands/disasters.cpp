// The cursed almanac's disasters, on demand.

#include "core/util/shared.h"
#include "engine/base/named_enum.h"
#include "player/player.h"
#include "playtest/script.h"
#include "relics/catalogue/random_disasters.h"
#include "relics/inventory.h"

class Item;

// disaster Blizzard|Boulders|Meteors|PressureWaves|ThunderBlast: strikes around the camera at once, through the
// local player's almanac.
PLAYTEST_COMMAND("disaster") {
    const std::string name = words.Word();
    const auto kind = ParseEnum<RandomDisasters::Disaster>(name);
    if (!kind) throw ScriptFailure("there is no disaster {}", name);
    const Shared<Item> held = Script::LocalPlayer().inventory->GetItem(RandomDisasters::staticID);
    const auto almanac = std::dynamic_pointer_cast<RandomDisasters>(std::shared_ptr<Item>(held));
    if (!almanac) throw ScriptFailure("the local player holds no {}", RandomDisasters::staticID);
    almanac->SpawnDisaster(*kind);
}
