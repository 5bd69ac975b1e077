// Relics that each bring a familiar of one element.

#include "allies/ally_draws.h"
#include "allies/familiars/charge_familiar.h"
#include "core/element_type.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "relics/bases/switched_item.h"
#include "relics/relic_registry.h"

// Gives a player a charge familiar for as long as the relic is switched on, and registers one such
// relic per element. SetModStatus drives it all: it retires a familiar still held, then summons a
// new one if the status is on. The familiar and its holder are tied through the holder's
// playerSummonsList, which Summon adds to and Dismiss erases from.
class Item;

namespace {

class ChargeFamiliarItem : public PlayerItem {
public:
    ChargeFamiliarItem(std::string_view id, ElementType element) : PlayerItem(id), currentElement(element) {}

private:
    void SetModStatus(bool status) override {
        // Dismissing first means that a repeated switch-on replaces the familiar instead of
        // leaving two.
        if (currentFamiliar) Dismiss();
        if (status) Summon();
    }
    void Summon() {
        currentFamiliar =
            Instantiate<ChargeFamiliar>(ChargeFamiliar::Template(), {.position = parentPlayer->Position()});
        SceneObject& object = currentFamiliar->Object();
        object.SetName(parentPlayer->Object().Name() + object.Name());
        currentFamiliar->parentEntity = parentPlayer;
        currentFamiliar->parentTransform = parentPlayer->hurtBoxTransform;
        parentPlayer->playerSummonsList.push_back(object);
        // Points at the player's own list rather than a copy, so the familiar spares itself and
        // also summons added later.
        currentFamiliar->doNotTargetList = &parentPlayer->playerSummonsList;
        // Both devices summon the holder's familiar, each from a seed that names it.
        Rng named(static_cast<uint64_t>(parentPlayer->playerID) << 8 | static_cast<uint64_t>(currentElement));
        // Player 1 with an element of value 3 seeds from 1 << 8 | 3 = 259; seeds stay distinct
        // while element values are below 256.
        currentFamiliar->draws.SeedFrom(named);
        currentFamiliar->HandleElement(currentElement);
    }
    // Needs a familiar to be held, which SetModStatus checks. The member is emptied first and the
    // local reference carries the familiar through its removal from the list and its end.
    void Dismiss() {
        const Ref<ChargeFamiliar> familiar = std::exchange(currentFamiliar, {});
        std::erase(parentPlayer->playerSummonsList, &familiar->Object());
        // It has no states before its first frame.
        familiar->fsm ? familiar->fsm->QueueChangeState("Dead") : familiar->Object().Destroy();
    }

    ElementType currentElement;
    Ref<ChargeFamiliar> currentFamiliar;
};

struct FamiliarRow {
    std::string_view id;
    ElementType element;
    std::source_location where = std::source_location::current();  // Of the row, for the content check.
};

constexpr FamiliarRow familiarRows[] = {
    {"FireChargeFamiliarItem", ElementType::Fire},   {"AirChargeFamiliarItem", ElementType::Air},
    {"EarthChargeFamiliarItem", ElementType::Earth}, {"LightningChargeFamiliarItem", ElementType::Lightning},
    {"WaterChargeFamiliarItem", ElementType::Water},
};

[[maybe_unused]] const bool registered = [] {
    for (const FamiliarRow& row : familiarRows)
        RelicRegistry::Add(
            row.id, [row]() -> Shared<Item> { return Shared<ChargeFamiliarItem>::Make(row.id, row.element); },
            row.where);
    return true;
}();

}  // namespace
