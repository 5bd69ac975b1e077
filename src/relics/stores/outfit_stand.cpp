/*
 * Sells one outfit for platinum and leaves an empty stand behind. Start shows the outfit through
 * Refresh, which sells out at once if the dictionary does not know outfitID. Buy unlocks the
 * outfit, saves, and ends in the same Sellout, which takes away the picture, the prompt and
 * finally this component.
 */
#include "relics/stores/outfit_stand.h"

#include "allies/npc/services/outfit_npcs.h"
#include "core/util/shared.h"
#include "engine/base/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "relics/stores/store_item.h"
#include "ui/hud/unlock_notifier.h"

REGISTER_COMPONENT(OutfitStoreItem);

const Template* OutfitStoreItem::Template() { return ::Template::Find("Items/OutfitStoreItem"); }

void OutfitStoreItem::SpawnWardrobeNpc() { BringInCharacter("Npcs/WardrobeNpc", {21.75f, 27.5f}, 2); }

void OutfitStoreItem::Bind(Fields& f) {
    StoreItem::Bind(f);
    f("outfitID", outfitID)("soldOutSprite", soldOutSprite);
}

void OutfitStoreItem::Awake() {
    StoreItem::Awake();
    overheadPromptHeight = 2.75f;
    // The flag is shared, so each stand that wakes clears it for all of them.
    wardrobeNpcSpawned = false;
}

void OutfitStoreItem::Start() {
    StoreItem::Start();
    Refresh();
    constexpr int numberedStands = 4;
    // The numbers run from 1 to 4, and a fifth stand keeps 0. A stand that has just sold out in
    // Refresh still takes a number, so the count does not depend on which outfits exist.
    if (int& counter = GameController::Instance()->outfitIndex; counter < numberedStands) currentIndex = ++counter;
    // The outfit tells the stands apart on both devices.
    Object().SetName(Name() + outfitID);
}

void OutfitStoreItem::Refresh() {
    const Shared<Outfit>* outfit = Outfit::OutfitDict().Find(outfitID);
    if (!outfit) return Sellout();
    // The material's palette sets the outfit's colours; the sprite itself is not changed here.
    itemSpriteRenderer->GetMaterial().paletteIndex = static_cast<float>((*outfit)->outfitColorIndex);
    WriteTexts();
}

void OutfitStoreItem::WriteTexts() {
    const Shared<Outfit>* outfit = Outfit::OutfitDict().Find(outfitID);
    if (!outfit) return;
    itemText->SetText(TextManager::GetOutfitName(outfitID));
    descText->SetText(Trim((*outfit)->GetDescription()));
}

void OutfitStoreItem::Sellout() {
    MarkSold();
    itemText->SetText({});
    ToggleItemInfo(false);
    itemBGSpriteRenderer->sprite = soldOutSprite;
    itemSpriteRenderer->DestroyObject();
    promptTrigger->DestroyObject();
    // A stand may have no merchant. The last one to sell out takes the available count from 1 to
    // 0, and that tells the merchant that nothing is left.
    if (outfitMerchant) {
        --outfitMerchant->outfitsOnSaleCount;
        if (--outfitMerchant->availableOutfitCount < 1) outfitMerchant->noOutfitsAvailable = true;
    }
    // Comes last, as the steps above still use the fields of this component.
    DestroyComponent();
}

bool OutfitStoreItem::Buy(Player*) {
    if (IsSold() || !BuyWithPlat()) return false;
    Outfit::UnlockOutfit(outfitID);
    GameDataManager::Save();
    if (GameScreens::unlockNotifier) {
        GameScreens::unlockNotifier->Notify(outfitID, UnlockNotifier::NoticeType::Outfit);
    }
    AchievementManager::UnlockAchievement(Achievement::UnlockAllOutfits);
    // Cleared only now, because the unlock and the notice need the id.
    outfitID.clear();
    Sellout();
    // The flag and the function are both static, so neither needs the component that Sellout has
    // just destroyed.
    if (!std::exchange(wardrobeNpcSpawned, true)) SpawnWardrobeNpc();
    return true;
}
