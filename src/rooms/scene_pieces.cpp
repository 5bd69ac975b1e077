/*
 * Small pieces set into rooms: two act when a collider enters their trigger, one refreshes its
 * children each frame, and one sets out its stock at the start. The triggers test who touched
 * them, and then a flag keeps a repeated touch from doing the work again. For music that flag is
 * the trigger's own; for characters it belongs to the store item classes, so spawners with the
 * same speaker share it.
 */
#include "rooms/scene_pieces.h"

#include "allies/npc/npc.h"
#include "core/spawning.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "player/player.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "relics/stores/outfit_stand.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"

class Template;

REGISTER_COMPONENT(BgmChanger);
REGISTER_COMPONENT(EasySelection);
REGISTER_COMPONENT(NPCSpawner);
REGISTER_COMPONENT(ItemMerchant);

void BgmChanger::Bind(Fields& f) {
    f("triggerBgmName", triggerBgmName)("autoDisable", autoDisable)("targetName", targetName)("targetTag", targetTag);
}

bool BgmChanger::IsTarget(const Collider& other) const {
    return other.Name() == targetName && other.Tag() == targetTag;
}

void BgmChanger::OnTriggerEnter(Collider& other) {
    // Once the target has entered, further entries are ignored until its exit clears `triggered`.
    if (triggered || !IsTarget(other)) return;
    triggered = true;
    SoundManager::PlayBGM(triggerBgmName);
    if (autoDisable) Object().SetActive(false);
}

void BgmChanger::OnTriggerExit(Collider& other) {
    if (IsTarget(other)) triggered = false;
}

void EasySelection::Update() {
    const bool hard = GameDataManager::gameSettings.isHardMode, easy = GameDataManager::gameSettings.isEasyMode;
    // Hard mode wins if both flags are set, so exactly one of the three children is shown.
    Find("DifficultySelectionSprite")->SetActive(hard);
    Find("EasySelectionSprite")->SetActive(easy && !hard);
    Find("NormalSelectionSprite")->SetActive(!easy && !hard);
}

void NPCSpawner::OnTriggerEnter(Collider& other) {
    if (!Player::CheckForPlayer(other)) return;
    const auto bringIn = [&](std::string_view id, bool& spawned, void (*spawn)()) {
        // A speakerID that matches none of the three names below passes through every call without
        // effect.
        if (speakerID != id || spawned) return;
        spawn();
        spawned = true;
    };
    bringIn("SpellBook", SkillStoreItem::spellBookNpcSpawned, SkillStoreItem::SpawnSpellBookNpc);
    bringIn("Mimic", ItemStoreItem::mimicNpcSpawned, ItemStoreItem::SpawnMimicNpc);
    bringIn("Wardrobe", OutfitStoreItem::wardrobeNpcSpawned, OutfitStoreItem::SpawnWardrobeNpc);
}

const OrderedMap<std::string, const Template*>& ItemMerchant::TemplateDict() {
    static const OrderedMap<std::string, const Template*> templates = [] {
        OrderedMap<std::string, const Template*> made;
        made["ItemStoreItem"] = ItemStoreItem::Template();
        made["HealStoreItem"] = HealStoreItem::Template();
        return made;
    }();
    return templates;
}

void ItemMerchant::Start() {
    if (const Ref<SceneObject> merchant = Find("Merchant")) currentNPC = merchant->Get<Npc>();
    // The stands are laid out from the merchant, or from this object if there is none. With a
    // merchant at (10, 5) the relic stands run from (5.5, 3) to (14.5, 3), and the heal stand is
    // at (3.5, 6.5), or at (12, 7) in the final scene.
    currentPosition = currentNPC ? currentNPC->Position() : Position();
    for (const Vec2 offset : spawnPosArr) SpawnStoreItem(currentPosition + offset, "ItemStoreItem");
    SpawnStoreItem(currentPosition + (isFinalScene ? healPotionFinal : healPotionLoc), "HealStoreItem");
}

void ItemMerchant::SpawnStoreItem(Vec2 position, const std::string& key) {
    const Template* const* source = TemplateDict().Find(key);
    // The first test catches an unknown key, the second a known key whose template is null; either
    // way no stand appears.
    if (!source || !*source) return;
    const auto stand = Spawning::MakeCopy<StoreItem>(*source, &Object(), position);
    if (stand) stand->parentNpc = currentNPC;
}
