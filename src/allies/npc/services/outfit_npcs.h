#pragma once

#include <array>
#include <string>
#include <vector>

#include "allies/npc/npc.h"
#include "core/util/shared.h"
#include "engine/base/vector.h"
#include "game/player_count.h"

class Outfit;
class OutfitModStat;
class Player;
class Template;

// The hub's outfit merchant. It lays out stands that unlock outfits for platinum and lends its own cloak, Corlen's,
// to wear for the rest of the run: until the player changes outfit.
class OutfitMerchantNpc : public Npc {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadOutfitItems();
    bool ConditionalRequirementMet(std::string_view outfitID) const;
    void CreateOutfitStoreItem(Vec2 position, const std::string& id);
    // On the host, a cloak that either device's player asks for: the player has none on loan yet, and the party pays
    // the host's own price. Throws WireError for one that it turns down.
    void ChargeFor(const Player& buyer);
    // The purchase that the host took, on both devices.
    void OnNetOutfitMerchantNpc(int playerID);

    static void PlayerDestroyEvent(Player* player);
    static void PlayerOutfitEquipEvent(Player* player, const std::string& outfitID);

    bool wardrobeUnlocked = false;
    bool noOutfitsAvailable = false;
    static inline std::array<bool, maxPlayerCount> playerBuffed{};
    int outfitsOnSaleCount = 3;
    int availableOutfitCount = 0;
    std::vector<std::string> lockedOutfitIDList;
    Vec2 spawnOrigin;
    std::array<Vec2, 3> spawnPositions{Vec2{-2, 0}, Vec2{0, 0}, Vec2{2, 0}};
    int cost = 5;
    int endDialogIndex = 4;

protected:
    bool HandleConditionalInteraction() override;

private:
    static constexpr std::array<std::string_view, 5> bossNameList = {"EarthBoss", "FireBoss", "IceBoss", "AirBoss",
                                                                     "LightningBoss"};
    void LendCloak(Player& buyer);
    void DressInCloak(Player& buyer);
};

// Strengthens the outfit a player wears by half, once for each player and outfit: for gold and health, or a token.
class TailorNpc : public Npc {
public:
    static const ::Template* SparkleTemplate();

    void Start() override;
    void OnDestroy() override;

    void HandleUpgradeOutfit(bool useToken, bool isNotNet);
    // The service, as the host relays it to both devices: to the host's player, or the guest's.
    void NetHandleUpgradeOutfit(bool useToken, bool is1P);
    // Whether she would serve that player, standing within `reach` of her, with the token or for the gold: as the host
    // checks a guest's word of a service that its own device asked for.
    bool Serves(const Player& player, bool useToken, float reach) const;
    void UpgradePlayerOutfit();

    static void PlayerDestroyEvent(Player* player);
    static void PlayerOutfitEquipEvent(Player* player, const std::string& outfitID);

    static inline std::array<bool, maxPlayerCount> playerBuffed{};
    static inline int goldCost = 100;
    static inline int healthCost = 100;
    static inline float upgradeValue = 1.5f;

    Shared<Outfit> currentOutfit;
    int currentHealth = 0;

protected:
    bool HandleConditionalInteraction() override;

private:
    static void Strengthen(OutfitModStat& line);
};

// Whether that slot holds a player who is in the game.
bool IsActivePlayerID(int playerID);
