/*
 * Takes in relics that touch it, holds each for a moment, draws it to the centre and pays gold for
 * it. OnTriggerEnter adds a relic to itemsInRange, Update moves every entry on through Pull, and
 * Pull calls CollectRelic once the relic is close enough. Each entry carries its own timers, so
 * relics dropped at different times do not disturb one another.
 */
#include "areaeffects/relic_well.h"

#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/util/collections.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/floor_drops.h"

const ::Template* RelicWell::Template() { return ::Template::Find("AreaEffects/RelicWell"); }

REGISTER_COMPONENT(RelicWell);

namespace {

constexpr std::string_view relicHitBoxName = "ItemHitBox", collectorToken = "TokenCollector";
constexpr int tokenSelfFactor = 3, tokenHeldFactor = 2;

}  // namespace

void RelicWell::Start() { lootDropLocation = Position(); }

void RelicWell::OnTriggerEnter(Collider& other) {
    if (other.Name() != relicHitBoxName) return;
    const Ref<SceneObject> parent = other.Object().Parent();
    const Ref<ItemDrop> relic = parent ? parent->Get<ItemDrop>() : nullptr;
    if (!relic) return;
    // A relic may enter again while it is being drawn in; a second entry would pull it twice and
    // could pay for it twice.
    if (std::ranges::any_of(itemsInRange, [&](const RelicInRange& held) { return held.item == relic; })) return;
    itemsInRange.push_back({.item = relic, .startPos = relic->Position()});
}

void RelicWell::Update() {
    if (itemsInRange.empty()) return;
    // Relics destroyed elsewhere must go first, because Pull uses the item without checking it.
    std::erase_if(itemsInRange, [](const RelicInRange& relic) { return !relic.item; });
    // Selling raises an event whose handlers may do anything, so the sold ones go after the walk.
    std::vector<Ref<ItemDrop>> sold;
    for (RelicInRange& relic : itemsInRange) {
        if (Pull(relic)) sold.push_back(relic.item);
    }
    std::erase_if(itemsInRange, [&](const RelicInRange& relic) { return Contains(sold, relic.item); });
}

bool RelicWell::Pull(RelicInRange& relic) {
    if (relic.relicRangeDuration < attractDelay) {
        relic.relicRangeDuration += Time::Delta();
        return false;
    }
    if (!relic.relicTimer.IsRunning()) {
        // A pull that ran out before the relic arrived starts again from where it lay.
        relic.relicTimer.SetIsRunning(true);
        return false;
    }
    relic.relicRangeDuration += Time::Delta();
    // Tested before moving, so a relic that glides inside the radius is sold on a later update.
    // One that already lay inside is sold without gliding.
    if (Distance(relic.item->Position(), Position()) <= sellRadius) {
        CollectRelic(relic.item.Get());
        return true;
    }
    const float share = Math::Clamp01(Geometry::GetSmoothLerpValue(relic.relicTimer.TimePercentage()));
    // Measured from where the relic first lay, not from where it is now, so the path does not
    // drift. From (4, 0) to a well at (0, 0), a share of 0.25 puts it at (3, 0).
    const Vec2 spot = relic.startPos + (Position() - relic.startPos) * share;
    if (relic.item->body) {
        relic.item->body->MoveTo(spot);
    } else {
        relic.item->SetPosition(spot);
    }
    return false;
}

void RelicWell::CollectRelic(ItemDrop* item) {
    if (!item || item->itemID.empty()) return;
    // Rounded up before any factor: a price of 101 gives 40.4, so 41 gold. That becomes 123 if the
    // relic is the token itself, or 82 if a player holds the token.
    goldValue = Math::CeilToInt(costModifier * static_cast<float>(LootManager::GetPrice(item->itemID)));
    if (item->itemID == collectorToken) {
        // The factors exclude each other, so selling a token while another is held pays three
        // times and not six.
        goldValue *= tokenSelfFactor;
    } else if (Inventory::EitherPlayerHasItem(collectorToken)) {
        goldValue *= tokenHeldFactor;
    }
    LootManager::DropGold(lootDropLocation, goldValue);
    Sounds::PlayAudio("MenuBuy");
    // Switched off before the event is raised, so handlers find the relic already gone from the
    // floor.
    item->Object().SetActive(false);
    collectRelicEventHandler(goldValue);
}
