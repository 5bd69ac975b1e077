/*
 * Creates the markers of places and carries out what follows when one is discovered. A spawned
 * marker joins a list shared by all markers and waits until a revealer touches its box, or a
 * caller activates it for a map. Either way its icon goes on, but only the touch also switches the
 * box off and leads to portals, through found flags kept in Level so that a repeat opens nothing
 * new. In a networked game the host sends the discovery on, while a client merely prepares for it.
 */
#include "level/minimap/compass_indicator_trigger.h"

#include "core/util/collections.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/minimap_section.h"
#include "level/portal_manager.h"
#include "level/portal_type.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "rooms/exit/exit_room.h"
#include "ui/hud/compass.h"

NET_SENDS(TransportObject, SetPlaceFound, (int place));

REGISTER_COMPONENT(CompassIndicatorTrigger);

namespace {

// These show on the minimap only.
constexpr CompassIndicatorType compassIgnoreArray[] = {
    CompassIndicatorType::Arcana,   CompassIndicatorType::Relic,     CompassIndicatorType::HealthPowerup,
    CompassIndicatorType::MiscRoom, CompassIndicatorType::StartRoom, CompassIndicatorType::TreasureChest};

}  // namespace

void MinimapIcon::Bind(Fields& f) { f("indicatorType", indicatorType)("minimapSprite", minimapSprite); }

Ref<CompassIndicatorTrigger> CompassIndicatorTrigger::Spawn(CompassIndicatorType indicatorType, Vec2 position,
                                                            SceneObject* parentTrans, float scaleOverride,
                                                            float colliderScale) {
    const auto trigger = Instantiate<CompassIndicatorTrigger>("UI/CompassIndicatorTrigger");
    SceneObject& object = trigger->Object();
    object.SetParent(parentTrans);
    object.SetPosition(Vec3(position, cameraZPos));
    object.SetName(Format("CompassIndicatorTrigger ({})", indicatorType));
    trigger->indicatorType = indicatorType;
    trigger->iconRenderer->Object().SetLocalScale(Vec2::One * scaleOverride);
    if (colliderScale != -1) trigger->revealCol->SetSize(trigger->revealCol->Size() * colliderScale);

    // The list is static and outlives the markers, so references to destroyed ones are dropped
    // before the new one goes to the end.
    RemoveNullValues(triggers);
    triggers.push_back(trigger);
    // A second marker of a kind takes the first one's place here, though both stay in the list.
    Level::ctDict[indicatorType] = trigger;
    if (IsMiscRoomType(indicatorType)) Level::miscType = indicatorType;
    return trigger;
}

std::vector<Ref<CompassIndicatorTrigger>> CompassIndicatorTrigger::Triggers() {
    RemoveNullValues(triggers);
    return triggers;
}

void CompassIndicatorTrigger::Bind(Fields& f) {
    f("minimapIcons", minimapIcons)("iconRenderer", iconRenderer)("revealCol", revealCol);
}

void CompassIndicatorTrigger::OnTriggerEnter(Collider& other) {
    if (other.Name() == minimapRevealerName) Activate(false);
}

// A place that has been reached on foot gets its portal; from the exit on, the exit room keeps them all.
void CompassIndicatorTrigger::NoteDiscovery(CompassIndicatorType place) {
    using enum CompassIndicatorType;
    // MiscRoom itself is not among the misc types, so it opens nothing and is not sent.
    const bool opensWays = place == Exit || place == ItemMerchant || place == SpellMerchant || IsMiscRoomType(place);
    if (const auto self = BattleServerManager::Self(); self && opensWays && BattleServerManager::IsHost())
        Net::SetPlaceFound(self, static_cast<int>(place));
    // The exchange sets the flag and hands back its old value: the first call gets false and
    // creates the portal, a later one gets true and does nothing.
    const auto open = [](bool& found, PortalType portal) {
        if (!std::exchange(found, true)) PortalManager::CreateDirectedPortal(portal);
    };
    if (place == CompassIndicatorType::ItemMerchant) open(Level::itemStoreFound, PortalType::Item);
    if (place == CompassIndicatorType::SpellMerchant) open(Level::skillStoreFound, PortalType::Skill);
    if (IsMiscRoomType(place)) open(Level::miscRoomFound, PortalType::Misc);
    if (place == CompassIndicatorType::Exit && !std::exchange(Level::exitFound, true))
        PortalManager::ResetDirectedPortals();
}

// Reads the found flags but leaves them unset, so that a later NoteDiscovery for the same place
// still opens its portal.
void CompassIndicatorTrigger::ForeseeDiscovery() const {
    using enum CompassIndicatorType;
    const auto foresee = [](bool found, PortalType portal) {
        if (!found) PortalManager::ForeseeDirectedPortal(portal);
    };
    if (indicatorType == ItemMerchant) foresee(Level::itemStoreFound, PortalType::Item);
    if (indicatorType == SpellMerchant) foresee(Level::skillStoreFound, PortalType::Skill);
    if (IsMiscRoomType(indicatorType)) foresee(Level::miscRoomFound, PortalType::Misc);
    if (indicatorType == Exit) {
        if (const Ref<ExitRoomEventHandler> room = GetInParents<ExitRoomEventHandler>()) room->ForeseePortalsBack();
    }
}

void CompassIndicatorTrigger::Activate(bool revealedByStageMapVal) {
    iconRenderer->sprite = Icon();
    iconRenderer->SetEnabled(true);
    revealed = true;
    revealedByStageMap = revealedByStageMapVal;
    // Shown by a map, the marker keeps its box as it was. Walking into an ItemMerchant that a map
    // has shown thus calls this again with false, and only then, unless on a client, is
    // itemStoreFound set and the portal created.
    if (!revealedByStageMap) {
        revealCol->SetEnabled(false);
        if (!BattleServerManager::IsClient()) {
            NoteDiscovery(indicatorType);
        } else {
            ForeseeDiscovery();
        }
    }
    if (!Contains(compassIgnoreArray, indicatorType)) Compass::Activate(indicatorType, Position());
}

// The found flags in Level stay set, so reaching the place again shows the icon but opens no
// second portal.
void CompassIndicatorTrigger::Deactivate() {
    iconRenderer->SetEnabled(false);
    revealCol->SetEnabled(true);
    revealed = revealedByStageMap = false;
    if (!Contains(compassIgnoreArray, indicatorType)) Compass::Deactivate(indicatorType);
}

void CompassIndicatorTrigger::SetIconOverride(const Sprite* newIcon) {
    iconOverride = newIcon;
    iconRenderer->sprite = Icon();
    iconRenderer->SetEnabled(false);
}

// The first entry for the kind counts; a kind without one gives null, which then becomes the
// renderer's sprite.
const Sprite* CompassIndicatorTrigger::Icon() const {
    if (iconOverride) return iconOverride;
    const auto found = std::ranges::find(minimapIcons, indicatorType, &MinimapIcon::indicatorType);
    return found == minimapIcons.end() ? nullptr : found->minimapSprite;
}
