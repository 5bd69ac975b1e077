#pragma once

#include "engine/base/ref.h"
#include "relics/stores/store_item.h"

class Fields;
class OutfitMerchantNpc;
class Player;
class Sprite;
class Template;

// The stand that unlocks one outfit for platinum. Once sold, only its bare mannequin is left.
class OutfitStoreItem : public StoreItem {
public:
    static const ::Template* Template();
    static void SpawnWardrobeNpc();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    bool Buy(Player* player) override;

    // Shows the outfit, or sells out if there is no such outfit.
    void Refresh();
    void WriteTexts() override;
    void Sellout();

    std::string outfitID;
    Ref<OutfitMerchantNpc> outfitMerchant;
    int currentIndex = 0;

    static inline bool wardrobeNpcSpawned = false;

private:
    const Sprite* soldOutSprite = nullptr;
};
