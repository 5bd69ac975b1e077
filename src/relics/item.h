#pragma once

#include <memory>

#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "player/player.h"
#include "relics/item_category.h"

class Entity;
class StatData;

// A relic: a passive object in an entity's inventory that changes numbers or reacts to events while it is held.
// docs/adding-a-relic.md is the guide. Every acquisition makes a new instance.
class Item : public Referable, public std::enable_shared_from_this<Item> {
public:
    using Category = ItemCategory;

    // Takes its category, flags, group and set from the relic tables, if they know the id.
    explicit Item(std::string_view id = "UnnamedItem");

    // A new instance; empty for a relic that is not registered.
    static Shared<Item> CreateItem(std::string_view givenID);
    static bool IsCursedItem(std::string_view itemID);
    // With `setUnlocked`, a locked relic is unlocked for good, and the game saved.
    static bool IsUnlocked(const std::string& givenID, bool setUnlocked = false);

    // The numbers that show under its description, and those as a coloured line.
    virtual std::string ExtraInfo() { return {}; }
    virtual std::string FormattedExtraInfo();
    // Only the inventory calls these, and the owner links are set during both.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Refreshes `parentPlayer`, and says whether the owner is a player.
    virtual bool SetParentAsPlayer();
    virtual void UpdateItemBar(ItemState givenState);
    virtual void RemoveFromItemBar();

    void SetParentSkillCategory();
    // For a member that is being activated. True if it has just founded its group with another held member: a fresh
    // copy inside the group then carries the effect, and this one must not apply it.
    bool GroupItemCreated(std::string_view givenID);
    // For an ingredient that is being activated. True if it has just completed its set, which has replaced it.
    bool SetItemCreated();

    // "+ 12.5 %" for (0.125, "+"); the value's sign is dropped.
    static std::string PercentToStr(float givenValue, std::string_view prefix = {});
    static std::string PercentToStr(const NumVarStatMod& givenMod, std::string_view prefix = {});

    // -- Conditions for StatManager::ModifyAllStatData. Each leaves out what it names.

    static bool IgnoreStatusConditional(StatData& data);
    static bool BasicAndStatusConditional(StatData& data);
    static bool IgnoreBasicDashAndStatusCond(StatData& data);

    // -- Conditions for Player::ModifySkills. An empty slot meets none.

    static bool IsEmpowered(Player::SkillState* skill);
    static bool IsNotEmpowered(Player::SkillState* skill);
    // A basic arcana that strikes in melee.
    static bool IsBasicSkill(Player::SkillState* skill);
    static bool IsDashSkill(Player::SkillState* skill);
    static bool IsMovementSkill(Player::SkillState* skill);
    static bool IsJumpSkill(Player::SkillState* skill);
    static bool IsMeleeSkill(Player::SkillState* skill);
    static bool IsProjectileSkill(Player::SkillState* skill);
    static bool IsSummonSkill(Player::SkillState* skill);
    static bool IsNegBasicSkill(Player::SkillState* skill);
    static bool IsMinionSkill(Player::SkillState* skill);

    std::string ID;
    Ref<Player> parentPlayer;
    Ref<Entity> parentEntity;
    std::string parentSkillCategory;
    std::string parentCombineID;  // The set of which it is an ingredient.
    std::string parentGroupID;
    Category category = Category::Misc;
    bool isCursed = false;     // Only force removes it.
    bool hubOnly = false;      // A run modifier that the hub sells.
    bool notForSale = false;   // No draw offers it.
    bool combineOnly = false;  // Only combining, or a character, gives it.
    bool isGroupItem = false;
    bool destroyOnDrop = false;
    bool useSimpleInfo = false;  // Its info line has no brackets.

protected:
    // Modifiers under the relic's id.
    NumVarStatMod Additive(float value) const { return {ID, value}; }
    NumVarStatMod Multiplicative(float value) const {
        return {ID, value, varStatDefaultPriority, VarStatModType::Multiplicative};
    }
    // Puts a modifier on one field of the owner's skills, or takes it off.
    void ModifySkillStat(const NumVarStatMod& mod, std::string_view field, bool status,
                         const StatManager::ModApplyConditional& condition = IgnoreStatusConditional) const;
    // Runs on the owner, and keeps the relic alive. It goes on after the relic is removed, when the owner links are
    // empty: keep what it needs to undo its work in locals.
    RoutineHandle StartRoutine(Routine routine);
};
