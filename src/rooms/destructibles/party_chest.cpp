/*
 * Fills a treasure chest with a themed handful of skills and relics, and some health. Start only
 * prepares the look and the name; the contents are settled when the chest breaks and DropContents
 * runs. There one set is picked from a fixed table, stripped of what cannot drop, cut to a small
 * random number and handed to LootManager. One generator from Draws feeds each of these choices in
 * turn, so adding, removing or moving a draw changes whatever is drawn after it.
 */
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/scene/component.h"
#include "game/roster.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "rooms/destructibles/treasure_chest.h"

REGISTER_COMPONENT(TreasureChestParty);

namespace {

using IDs = std::vector<std::string_view>;

// The ids are views into string literals, which live as long as the program, so sets can be copied
// and cut down freely. Ids built at run time would need storage that outlives the views.
struct DropSet {
    IDs arcana, relics;
};

const std::vector<DropSet>& DropSets() {
    // Built on the first call and then shared. An id may stand in several sets, as
    // ArmorUpWithPlatCount does, and either list of a set may be empty. A set that has both lists
    // gives its arcana first and fills what room is left with relics.
    static const std::vector<DropSet> dropSets = {
        {{"ShootFireArc", "UseDragonBreath", "UseDragonStomp", "UseShockDragon", "UseAquaDragon"}, {}},
        {{"SummonHomingMissiles", "UseVortexOrbital", "SummonBoulderShield", "UseVoltSplinter", "SummonSwordStorm"},
         {}},
        {{"UseFlameReturner", "SwordThrow", "UseEarthBoomerang", "UseShockBoomerang", "UseIceBoomerang"}, {}},
        {{"UseVacuumFlame", "UseWindBall", "UseExplodingBoulder", "ShootBallLightning", "UseWaterBall"}, {}},
        {{"UseFlamePunch", "UseSlicingBarrage", "UseEarthRebound", "UseAquaBlitz", "TeleStrike"}, {}},
        {{"UseCircleBurner", "SummonTornado", "UseSpikeRing", "UseShockNova", "CircleStrike"}, {}},
        {{},
         {"OnBasicFireArcItem", "OnBasicAirTwisterItem", "OnBasicEarthDrillItem", "OnBasicLightningStrikeItem",
          "OnBasicWaterShotItem"}},
        {{}, {"FireAura", "WindAuraItem", "PoisonAura", "LightningAura", "FrostAura"}},
        {{},
         {"HealthUp", "MaxHealthUpOnHeal", "MaxHealthUpOnTakeDamage", "HealthUpWithEmpowered", "HealthUpWithMoveArcana",
          "HealthUpWithDefRelics"}},
        {{},
         {"HealOnPlatPickup", "HealOnCrit", "HealWithPitKill", "HealWithMapReveal", "OverdriveToHealth",
          "ArmorUpWithPlatCount", "RetributionHeal", "PotionPack"}},
        {{}, {"EvadeUpOnHurt", "InvulnerableOnMultiHurt", "StunShield", "RootShield", "ShockShield"}},
        {{},
         {"FireChargeFamiliarItem", "AirChargeFamiliarItem", "EarthChargeFamiliarItem", "LightningChargeFamiliarItem",
          "WaterChargeFamiliarItem"}},
        {{},
         {"FireArcanaCountItem", "AirArcanaCountItem", "EarthArcanaCountItem", "LightningArcanaCountItem",
          "WaterArcanaCountItem"}},
        {{},
         {"DamageUpWithPlatCount", "ArmorUpWithPlatCount", "PlatFinderItem", "GradCap", "PortableTreasure",
          "TokenBanker"}},
        {{},
         {"DamageUpWithGold", "ArmorUpWithGold", "GoldUp", "GoldOnTakeDamage", "GoldOnKillStreak",
          "NoPlatinumAllGold"}},
        {{},
         {"CapDamageItem", "BuyWithHP", "StoreRestock", "RelicDiscount", "SpellDiscount", "FreePurchaseChance",
          "MaxHPDownRegenAtLowHP"}},
        {{}, {"DamageUpWithMapReveal", "ArmorUpWithInventoryCount", "HealWithMapReveal", "StageMap"}},
        {{},
         {"DamageCritUpWithCursedRelics", "ArmorHPUpWithCursedRelics", "ReduceCDWithCursedRelics", "TokenCursed",
          "CursedSeal"}},
        {{}, {"DoubleTrouble", "DoubleToil", "EvadeUpEnemyDamageUp"}},
        {{},
         {"OverdriveDurationUp", "OverdriveBuildDecayDown", "ODIncreaseOnUse", "WanderersFigurine",
          "OverdriveMaxAtLowHealth", "OverdriveGainUp"}},
        {{"FlameStrikeBasic", "UseAirStreakBasic", "UseEarthAxeBasic", "UseLightningFistBasic",
          "UseIceChargeSwordBasic"},
         {"AutoBasicCombo", "ReduceBasicChargeTime", "MeleeBasicNegatesProjectiles"}},
        {{"UseFlameLeap", "UseWindSlam", "UseEarthJump", "UseThunderDrop", "UseWaterSlam", "UseRisingDragon",
          "UseHeroicLeap", "UseWhirlpool"},
         {"BaseJumpSkillDamageUp", "MovementSkillDamageUp", "SpeedBoostOnSurvivalClear"}},
        {{"UseFlameWolf", "UseTornadoKick", "UseEarthDrill", "UsePiercingShock", "FreezingLunge"},
         {"MovementSkillDamageUp", "SpeedBoostOnSurvivalClear", "DamageUpWithDash"}},
        {{"Berserk", "UseWindDefense", "UseEarthEnhance", "UseElectricAura", "UseAquaCooling"},
         {"IncreaseBuffDuration", "EmpowerBasicItem", "ExtraBasicCombo", "AutoBasicCombo", "DoubleAttackChance",
          "BasicDamageUpOtherDamageDown"}},
        {{"UseFireMinion", "UseWindMinion", "UseEarthMinion", "UseLightningMinion", "UseWaterMinion"},
         {"SummonDamageItem", "SummonHealthItem", "SummonCDItem", "SummonDurationItem", "SummonCountItem",
          "SummonVampiricItem"}},
        {{"UseFlameSeekers", "UseWindSeekers", "UseEarthSeekers", "UseThunderSeekers", "SummonIceSeekers"},
         {"SummonDamageItem", "SummonCDItem", "SummonCountItem", "SummonVampiricItem"}},
        {{"UseFlameSlash", "UseAeroRipple", "UsePoisonBolas", "UseThunderFan", "UseFrostFan"},
         {"DamageUpWithCC", "BurnLevelUp", "PoisonLevelUp", "ShockLevelUp", "AoEStatusEffects"}},
        {{"UseFireWard", "UseWindWard", "UseEarthWard", "UseLightningWard", "UseWaterWard"},
         {"HealOnCrit", "OutOfCombatCrit", "SummonVampiricItem", "SuperCritChance", "Vampiricism"}},
        {{"ShootFireball", "UseThrowBoulder", "UseShockSpear", "ThrowIceLance", "UseAirSentry"},
         {"AlwaysWinProjectiles", "ProjectileDamageUp", "BuffOnProjectileNegate"}},
    };
    return dropSets;
}

// What can drop of a set: that which is built, and which no player holds.
DropSet Offered(DropSet set) {
    // An id in the table that the loot manager does not know is dropped here without complaint, so
    // a misspelt one never turns up as loot. The set came in by value, so the erasing leaves the
    // shared table whole.
    std::erase_if(set.arcana, [](std::string_view id) { return !Contains(LootManager::completeSkillList, id); });
    std::erase_if(set.relics, [](std::string_view id) { return !LootManager::completeItemDict().contains(id); });
    for (const Player* player : Roster::LivePlayers()) {
        // One holder among the living players is enough to rule an id out for everybody. A set may
        // come out of this loop with one list or both empty.
        std::erase_if(set.arcana, [&](std::string_view id) { return player->HasSkill(id); });
        std::erase_if(set.relics, [&](std::string_view id) { return player->inventory->ContainsItem(id); });
    }
    return set;
}

// Three to five of them.
IDs Draw(IDs ids, size_t most, Rng& draws) {
    // The order given here decides what drops, because the resize below keeps the front of the
    // list and cuts off the tail.
    draws.OrderByID(ids);
    // The upper bound of Range is exclusive, so it yields 3, 4 or 5. The smallest of the three
    // numbers wins: with 2 ids left, room for 5 and a draw of 4, both ids drop and no more. Range
    // is called even for an empty list, so the generator moves on all the same.
    ids.resize(std::min({ids.size(), most, static_cast<size_t>(draws.Range(3, 6))}));
    return ids;
}

}  // namespace

// TreasureChest::Start is not called, so no roll can turn this chest into another kind; it is
// itself one of the results of that roll.
void TreasureChestParty::Start() {
    // Must come before Appear, which builds the name of its animation clip from the type.
    chestType = TreasureChestType::Party;
    Appear();
    SendInfo();
}

void TreasureChestParty::DropContents() {
    Rng draws = Draws("Contents");
    const DropSet set = Offered(draws.Pick(DropSets()));
    const IDs arcana = Draw(set.arcana, maxDropCount, draws);
    // Each skill takes one further draw, for its chance of being empowered, before the relics are
    // drawn.
    for (const std::string_view id : arcana)
        LootManager::DropSkill(Position(), 1, id, 0, 0, false, draws.Value() < empChance);
    // Draw never returns more than maxDropCount arcana, so the unsigned subtraction cannot wrap.
    // If the arcana fill the whole allowance, the room is 0 and no relic drops.
    for (const std::string_view id : Draw(set.relics, maxDropCount - arcana.size(), draws))
        LootManager::DropItem(Position(), 1, id);
    // Health drops even when both lists came out empty.
    LootManager::DropHealth(Position(), healthDropCount);
}
