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
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/status/auras.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/minimap.h"
#include "net/battle_server_manager.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/interact_prompt.h"
#include "relics/pickups/pickup_item.h"
#include "relics/relic_registry.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/makes_way.h"

REGISTER_COMPONENT(ItemDrop);
REGISTER_COMPONENT(SkillDrop);
REGISTER_COMPONENT(RelicDrop);

// Once the animation has bobbed the pictures for the frame, and the camera has moved, and before the interface makes
// way for what lies under it.
ENGINE_HOOK(Phase::Animate, 10, FloorDrop::KeepPicturesClear);

namespace {

constexpr float fadingShareOfLife = 0.75f;
// What a picture keeps between itself and the interface, and how fast it moves out from under it and back, in world
// units: as the view follows the players a picture held at a panel's edge keeps pace with it, and one that can no
// longer be held clear, or need not be, slides back to its place within a few frames rather than leaping there.
constexpr float pictureMargin = 0.1f, pictureSpeed = 24;
// How much nearer than its reach a picture must come to clear the interface to be taken out from under it again, once
// it has gone back for want of reach: more than the bob of a card on the floor, which took one that stood at the end
// of its reach out and back under the bar with every bob.
constexpr float pictureRetake = 0.25f;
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
    mark = Find("Canvas");
}

void FloorDrop::OnDisable() {
    PictureAtHome();
    wentBack = false;
    LeaveLive();
}

struct FloorDrop::Interface {
    const Camera& camera;
    std::vector<Rect> parts;
    std::vector<ClearOfHud::Disc> discs;
    Rect screen;
};

void FloorDrop::KeepPicturesClear() {
    if (FloorDrop::AllLive().empty()) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || camera->PixelsPerUnit() <= 0) return;
    const float gap = pictureMargin * camera->PixelsPerUnit();
    // A part that makes way for a picture is reckoned where it stands, faded or not, as the camera reckons it: a
    // picture that went back under a part that then faded out would otherwise find itself clear, and the part would
    // come back over it, the picture stand aside again, and the part fade once more.
    Interface hud{*camera, ClearOfHud::EdgeBoxes(ClearOfHud::Reckoned::asKept), ClearOfHud::OnScreenControls(),
                  Rect::FromCorners(Vec2::Zero, Screen::Size())};
    if (const Ref<Minimap> corner = Minimap::Instance()) {
        if (const std::optional<Rect> area = corner->ShownArea()) hud.parts.push_back(*area);
    }
    // A part that makes way judges what lies under it by its whole place, which may reach past what it draws, as the
    // box of a panel round its round portrait: a picture clear of what is drawn but under that place would make it
    // go out. An on-screen button is kept clear of as its disc.
    for (const Ref<MakesWay>& part : Scenes::FindComponents<MakesWay>()) {
        if (!part->Object().IsActive() || part->IsButton()) continue;
        if (const std::optional<Rect> place = part->Place()) hud.parts.push_back(*place);
    }
    for (Rect& part : hud.parts) part = Grown(part, gap);
    for (ClearOfHud::Disc& disc : hud.discs) disc.radius += gap;
    for (FloorDrop* drop : FloorDrop::AllLive()) drop->KeepPictureClear(hud);
}

void FloorDrop::PictureAtHome() {
    if (!itemIcon) return;
    SceneObject& icon = itemIcon->Object();
    // An axis that the animation wrote afresh holds the picture's place; one left as it was put holds the move too.
    const Vec2 at = icon.LocalPosition();
    icon.SetLocalPosition(
        Vec2(at.x == placed.x ? at.x - clearing.x : at.x, at.y == placed.y ? at.y - clearing.y : at.y));
    placed = icon.LocalPosition();
    if (mark) mark->SetLocalPosition(mark->LocalPosition() - clearing);
    clearing = Vec2::Zero;
}

void FloorDrop::KeepPictureClear(const Interface& hud) {
    const Vec2 was = clearing;
    PictureAtHome();
    // Where nothing within reach clears it, it goes back to its place: it is hidden enough there for the part over it
    // to make way.
    Vec2 wanted = Vec2::Zero;
    const float pixelsPerUnit = hud.camera.PixelsPerUnit();
    if (const std::optional<Rect> drawn = Drawn()) {
        const Rect card =
            Rect::FromCorners(hud.camera.WorldToScreen(drawn->Min()), hud.camera.WorldToScreen(drawn->Max()));
        const Vec2 reach =
            card.Size() / 2 + Vec2::One * (pictureMargin - (wentBack ? pictureRetake : 0)) * pixelsPerUnit;
        if (card.Overlaps(hud.screen) && reach.x > 0 && reach.y > 0) {
            // It may reach past the screen's edge by up to half its size, as in a corner where a panel's end leaves
            // too little room beside it.
            const std::optional<Vec2> move =
                ClearOfHud::MoveOff(card, hud.parts, hud.discs, hud.screen, Rect::FromCorners(-reach, reach),
                                    was * pixelsPerUnit, card.Size() / 2);
            wanted = move.value_or(Vec2::Zero) / pixelsPerUnit;
            wentBack = move ? false : wentBack || was != Vec2::Zero;
        }
    }
    const float step = pictureSpeed * Time::UnscaledDelta();
    const Vec2 by = wanted - was;
    clearing = by.Length() <= step ? wanted : was + by * (step / by.Length());
    if (clearing == Vec2::Zero) return;
    SceneObject& icon = itemIcon->Object();
    icon.SetLocalPosition(icon.LocalPosition() + clearing);
    placed = icon.LocalPosition();
    if (mark) mark->SetLocalPosition(mark->LocalPosition() + clearing);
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
