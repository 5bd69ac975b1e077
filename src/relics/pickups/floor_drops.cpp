#include "relics/pickups/floor_drops.h"

#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/status/auras.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/interact_prompt.h"
#include "relics/pickups/pickup_item.h"
#include "relics/relic_registry.h"
#include "ui/hud/icon_manager.h"

REGISTER_COMPONENT(ItemDrop);
REGISTER_COMPONENT(SkillDrop);
REGISTER_COMPONENT(RelicDrop);

namespace {

constexpr float fadingShareOfLife = 0.75f;
constexpr Color cursedGlow{0.4f, 0, 0, 1};

// Each takes the marker off the text, if it is there.
bool TakePrefix(std::string_view& text, std::string_view marker) {
    if (!text.starts_with(marker)) return false;
    text.remove_prefix(marker.size());
    return true;
}

bool TakeSuffix(std::string_view& text, std::string_view marker) {
    if (!text.ends_with(marker)) return false;
    text.remove_suffix(marker.size());
    return true;
}

}  // namespace

void FloorDrop::Bind(Fields& f) {
    PickupItem::Bind(f);
    f("spawnEnableTime", spawnEnableTime);
}

void FloorDrop::Awake() {
    PickupItem::Awake();
    autoPickupDelay = 0.3f;
    itemIcon = Find<SpriteRenderer>("ItemIcon");
    pictures = itemIcon->GetAllInChildren<SpriteRenderer>(Inactive::Include);
    itemLight = Find<Light>("ItemLight");
    itemLightInitIntensity = itemLight->intensity;
    spriteInitAlpha = itemIcon->color.a;
    fadeoutStartVal = fadingShareOfLife * lifeTime;
}

std::optional<Rect> FloorDrop::Drawn() const {
    if (!itemIcon || !itemIcon->sprite) return {};
    std::optional<Rect> drawn;
    for (const Ref<SpriteRenderer>& picture : pictures) {
        if (!picture || !picture->Enabled() || !picture->sprite || !picture->Object().IsActive()) continue;
        drawn = drawn ? drawn->Joined(picture->Bounds()) : picture->Bounds();
    }
    return drawn;
}

void FloorDrop::Present(const Sprite* icon, CompassIndicatorType markerType) {
    enableStopwatchID = TimerService::Begin(spawnEnableTime);
    pickupCollider->SetEnabled(false);
    noPickUpMode = true;

    itemLight->intensity = itemLightInitIntensity;
    itemIcon->sprite = icon;
    itemIcon->color.a = spriteInitAlpha;

    if (!compassTrigger) compassTrigger = CompassIndicatorTrigger::Spawn(markerType, Position(), &Object(), 8);
    compassTrigger->SetIconOverride(icon);
    compassTrigger->Activate(false);
}

void FloorDrop::Update() {
    PickupItem::Update();
    if (noPickUpMode && TimerService::Check(enableStopwatchID)) {
        pickupCollider->SetEnabled(true);
        noPickUpMode = false;
    }
    if (useLifeTime && LifeTimeRemaining() < fadeoutStartVal) FadeOut();
    if (finishedMoving) itemFloorCollider->SetEnabled(true);
}

// Over the fading time the glow loses half its strength, and the icon all of its.
void FloorDrop::FadeOut() {
    const float share = Time::Delta() / fadeoutStartVal;
    itemLight->intensity -= itemLightInitIntensity * share / 2;
    itemIcon->color.a = std::max(itemIcon->color.a - spriteInitAlpha * share, faintestAlpha);
}

void FloorDrop::OnTriggerStay(Collider& other) {
    const Ref<Player> player = PlayerOf(other);
    if (noPickUpMode || !player || !player->IsLocal() || !IsOfUseTo(*player)) return;
    if (!requireInteract) return OnInteract(player);
    prompt.Show(Object(), *player, overheadPromptHeight);
    AddUnique(players, player);
}

const Template* ItemDrop::Template() { return ::Template::Find("Items/ItemDrop"); }

void ItemDrop::Bind(Fields& f) {
    FloorDrop::Bind(f);
    f("itemID", itemID);
}

void ItemDrop::Awake() {
    FloorDrop::Awake();
    if (itemID.empty()) return Reset();
    finishedMoving = true;
    if (!BattleServerManager::IsNetworked()) return Activate();
    // Only a pooled drop is known to both devices.
    Disable();
    LootManager::DropItem(Position(), 1, itemID);
}

void ItemDrop::Activate(bool) {
    FloorDrop::Activate();
    Present(IconManager::GetItemIcon(itemID), CompassIndicatorType::Relic);
    const bool cursed = Item::IsCursedItem(itemID);
    itemLight->color = cursed ? cursedGlow : Color::White;
    if (!cursed) return;
    itemLight->intensity = 4;
    PoolManager::GetPoolItem<CursedAura>()->Play(&Object(), {0, -0.25f});
}

bool ItemDrop::IsOfUseTo(const Player& player) const { return !player.inventory->ContainsItem(itemID); }

void ItemDrop::OnInteract(Player* player) { Claim(player, PickupPool::ItemDrop, itemID); }

void ItemDrop::OnNetInteract(Player* player) {
    isNetSent = false;
    // Taking it may put another relic on the floor, and the pool may hand out this very drop for that.
    const int ownSpawnId = netSpawnId;
    const std::string id = itemID;
    if (!player->inventory->AddItem(id, true)) return;
    if (netSpawnId == ownSpawnId) Disable();
}

SkillDrop::SkillDrop() {
    overheadPromptHeight = 2.5f;
    spawnEnableTime = 0.25f;
    faintestAlpha = 0.2f;
}

void SkillDrop::Bind(Fields& f) {
    FloorDrop::Bind(f);
    f("skillID", skillID)("startActivated", startActivated)("isSignature", isSignature)("isEmpowered", isEmpowered);
    f("standardSR", standardSR)("empoweredSR", empoweredSR)("sigSR", sigSR);
}

void SkillDrop::Awake() {
    FloorDrop::Awake();
    newSkillIndicator = Find("Canvas/TopText");
    if (!startActivated || skillID.empty()) return Reset();
    finishedMoving = true;
    Activate();
}

void SkillDrop::SetFromMarkedID(std::string_view markedID) {
    lockedSkillSelected = TakePrefix(markedID, "New");
    isSignature = TakeSuffix(markedID, "Signature");
    isEmpowered = TakeSuffix(markedID, "Empowered");
    skillID = markedID;
    if (skillID.empty()) Log::Info("ERROR____________SKILLDROP{}", netSpawnId);
}

void SkillDrop::Activate(bool) {
    FloorDrop::Activate();
    Present(IconManager::GetSkillIcon(skillID), CompassIndicatorType::Arcana);
    if (isEmpowered) itemLight->intensity *= 2;
    newSkillIndicator->SetActive(lockedSkillSelected);
    sigSR->SetEnabled(isSignature);
    empoweredSR->SetEnabled(!isSignature && isEmpowered);
    standardSR->SetEnabled(!isSignature && !isEmpowered);
}

void SkillDrop::Reset() {
    FloorDrop::Reset();
    isSignature = isEmpowered = lockedSkillSelected = false;
    skillID.clear();
}

void SkillDrop::OnInteract(Player* player) { Claim(player, PickupPool::SkillDrop, skillID); }

void SkillDrop::OnNetInteract(Player* player) {
    // Off the floor first: the arcana that it replaces may be dropped as this very object.
    const std::string id = skillID;
    const bool signature = isSignature, empowered = isEmpowered;
    Disable();
    player->PickUpSkill(id, signature, empowered);
}

void RelicDrop::Bind(Fields& f) { f("itemID", itemID)("cursedChance", cursedChance); }

void RelicDrop::Start() {
    BattleServerManager::IsNetworked() ? LootManager::DropItem(Position(), 1, itemID, true, cursedChance) : LayDown();
    DestroyObject();
}

void RelicDrop::LayDown() const {
    const std::string id = itemID.empty() ? LootManager::GetAvailableItemID(cursedChance) : itemID;
    if (!RelicRegistry::IsBuilt(id)) return;
    const auto drop =
        Instantiate<ItemDrop>(ItemDrop::Template(), {.position = Position(), .parent = Object().Parent()});
    drop->itemID = id;
    drop->useLifeTime = false;
    drop->finishedMoving = true;
    drop->Activate(true);
}
