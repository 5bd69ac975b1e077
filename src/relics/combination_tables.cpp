// Which relics go together, and which do not.

#include "relics/bases/group_item.h"
#include "relics/bases/item_recipe.h"
#include "relics/loot/loot_manager.h"

const OrderedMap<std::string, std::vector<std::string>> GroupItemManager::groupsDict = {
    {"StatusChanceUpGroupItem",
     {"DamageUpWithCC", "BurnChanceUp", "SlowChanceUp", "PoisonChanceUp", "ShockChanceUp", "FreezeChanceUp"}},
    {"OnBasicUseGroupItem",
     {"OnBasicFireArcItem", "OnBasicAirTwisterItem", "OnBasicEarthDrillItem", "OnBasicLightningStrikeItem",
      "OnBasicWaterShotItem"}},
    {"ChargeFamiliarGroupItem",
     {"FireChargeFamiliarItem", "AirChargeFamiliarItem", "EarthChargeFamiliarItem", "LightningChargeFamiliarItem",
      "WaterChargeFamiliarItem"}},
    {"AuraGroupItem", {"FireAura", "WindAuraItem", "PoisonAura", "LightningAura", "FrostAura"}},
    {"ResistanceUpGroupItem",
     {"FireResistanceUp", "AirResistanceUp", "EarthResistanceUp", "LightningResistanceUp", "WaterResistanceUp"}},
    {"ImmuneGroupItem", {"BurnImmune", "SlowImmune", "PoisonImmune", "ShockImmune", "FreezeImmune"}},
    {"DiscountGroupItem", {"SpellDiscount", "RelicDiscount", "DoctorDiscount", "FreePurchaseChance", "StoreRestock"}},
    {"WithCursedRelicsGroupItem",
     {"DamageCritUpWithCursedRelics", "ArmorHPUpWithCursedRelics", "ReduceCDWithCursedRelics"}},
    {"RoomLocatorGroupItem", {"ItemStoreLocatorItem", "SkillStoreLocatorItem", "MiscRoomLocatorItem"}},
    {"GoldGroupItem", {"DamageUpWithGold", "ArmorUpWithGold", "GoldUp", "GoldOnTakeDamage", "GoldOnKillStreak"}},
    {"ArcanaCountGroupItem",
     {"FireArcanaCountItem", "AirArcanaCountItem", "EarthArcanaCountItem", "LightningArcanaCountItem",
      "WaterArcanaCountItem"}},
    {"SummonGroupItem",
     {"SummonDamageItem", "SummonHealthItem", "SummonCDItem", "SummonDurationItem", "SummonCountItem",
      "SummonVampiricItem"}},
};

const OrderedMap<std::string, ItemRecipe::IDs> ItemRecipe::recipes = {
    {"FrostFlameStanza", {"FireStanza", "IceStanza"}},
    {"WanderersSet", {"WanderersDoll", "WanderersFigurine"}},
    {"GradSet", {"GradBouquet", "GradCap"}},
    {"MagicianSet", {"MagicianWand", "MagicianHat"}},
    {"VampireSet", {"Vampiricism", "HealOnCrit"}},
    {"MaxHealthUpRegen", {"MaxHPDownRegenAtLowHP", "MaxHealthUpOnTakeDamage"}},
    {"UnicornMask", {"RainbowTrail", "HorseMaskItem"}},
    {"ParrySet", {"ParryStun", "ParryHeal"}},
    {"ParryTrio", {"ParrySidestep", "ParrySet"}},
    {"PerfectRoomLocatorItem",
     {"ExitRoomLocatorItem", "ItemStoreLocatorItem", "SkillStoreLocatorItem", "MiscRoomLocatorItem"}},
};

const std::vector<LootManager::IDs> LootManager::mutuallyExclusiveItems = {
    {"PlateEnemyPreventSkills", "LeatherEnemyPreventSkills", "ClothEnemyPreventSkills"},
    {"TokenCursed", "TokenShuffler", "TokenDoctor", "TokenTailor", "TokenCollector", "TokenBanker", "TokenPinata"},
};
