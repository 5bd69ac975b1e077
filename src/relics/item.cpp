/*
 * Gives a relic its table data, its links to the owner, and the helpers that concrete relics call
 * as they switch on and off. The constructor settles flags, group and set from the id; the owner
 * comes later, so the methods that need one test for it first. During activation a relic may ask
 * whether it completes a set or founds a group. Both questions can change the owner's inventory on
 * the spot, so a caller must heed the result before it applies its own effect.
 */
#include "relics/item.h"

#include "arcana/bases/melee_states.h"
#include "arcana/bases/summon_states.h"
#include "core/entity/entity.h"
#include "core/globals.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "game/records/game_data.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/bases/item_recipe.h"
#include "relics/inventory.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"
#include "ui/hud/item_status_bar.h"

namespace {

// Looks at the text of the id, not at a flag, so the filters built on it depend on how ids are
// spelled.
bool IdContains(StatData& data, std::string_view part) {
    return Contains(data.GetValue<std::string>(StatData::idStr), part);
}

// The pointer is taken by value, so it lives in the coroutine's frame and holds the relic until
// the inner routine ends or the frame is destroyed.
Routine KeepAlive([[maybe_unused]] std::shared_ptr<Item> relic, Routine routine) { co_await routine; }

}  // namespace

Item::Item(std::string_view id)
    : ID(id), parentCombineID(ItemRecipe::SetOf(id)), parentGroupID(GroupItemManager::GroupOf(id)) {
    // An id without a row keeps the default category and flags, though its set and group were
    // already looked up above.
    const RelicRow* row = RelicRegistry::FindRow(id);
    if (!row) return;
    using enum RelicRow::Source;
    category = row->category;
    hubOnly = row->source == HubCursed;
    // Reads hubOnly, so it must come after it: a HubCursed row sets both flags, a Cursed row only
    // this one.
    isCursed = hubOnly || row->source == Cursed;
    combineOnly = row->source == Combined || row->source == Group;
    notForSale = row->notForSale;
}

Shared<Item> Item::CreateItem(std::string_view givenID) { return RelicRegistry::Create(givenID); }

// Asks the registered prototype, so no instance is made. An unknown id counts as not cursed.
bool Item::IsCursedItem(std::string_view itemID) {
    const Shared<Item>* prototype = RelicRegistry::Prototypes().Find(itemID);
    return prototype && (*prototype)->isCursed;
}

bool Item::IsUnlocked(const std::string& givenID, bool setUnlocked) {
    if (GameDataManager::gameData.CheckItemDataEntry(givenID)) return true;
    if (!setUnlocked) return false;
    // Recorded before the save, so that the save contains it. An id that already has its entry
    // returned earlier and causes no second save.
    GameDataManager::gameData.UpdateItemDataEntry(givenID, true);
    GameDataManager::Save();
    AchievementManager::UnlockAchievement(Achievement::UnlockHalfRelics);
    AchievementManager::UnlockAchievement(Achievement::UnlockAllRelics);
    return true;
}

std::string Item::FormattedExtraInfo() {
    const std::string info = ExtraInfo();
    // Without this, a relic with no numbers would show an empty pair of brackets on a line of its
    // own.
    if (info.empty()) return {};
    if (useSimpleInfo) return Format("\n<color=#00dddd>{}</color>", info);
    return Format("\n<color=#009999>( </color><color=#00dddd>{}</color><color=#009999> )</color>", info);
}

bool Item::SetParentAsPlayer() {
    // Assigned on every call, also when the owner is no player, so a link to an earlier player
    // does not linger.
    parentPlayer = parentEntity.As<Player>();
    return parentPlayer != nullptr;
}

void Item::UpdateItemBar(ItemState givenState) {
    if (!SetParentAsPlayer()) return;
    ItemStatusBar::UpdateItem(parentPlayer->playerID, ID, givenState);
}

void Item::RemoveFromItemBar() {
    if (!SetParentAsPlayer()) return;
    ItemStatusBar::RemoveItem(parentPlayer->playerID, ID);
}

// With no owner the previous category stays. ModifySkillStat filters by this stored value, so call
// this before it.
void Item::SetParentSkillCategory() {
    if (parentEntity) parentSkillCategory = parentEntity->skillCategory;
}

bool Item::GroupItemCreated(std::string_view givenID) {
    if (!SetParentAsPlayer() || !RelicRegistry::IsBuilt(givenID)) return false;
    Inventory& inventory = *parentPlayer->inventory;
    const auto* members = GroupItemManager::groupsDict().Find(givenID);
    if (inventory.ContainsItem(givenID) || !members || !Contains(*members, ID)) return false;

    // Leaves out this relic's own id, which would otherwise count as its own partner. With members
    // A and B, A alone founds nothing; B, activated while A is held, does.
    const auto isHeldPartner = [&](const std::string& id) { return id != ID && inventory.ContainsItem(id); };
    if (std::ranges::none_of(*members, isHeldPartner)) return false;
    // Ignores the limit, so founding the group works in a full inventory too.
    inventory.AddItem(givenID, false, true);
    return true;
}

bool Item::SetItemCreated() {
    if (!parentEntity || !RelicRegistry::IsBuilt(parentCombineID)) return false;
    // Held as a local reference because the removals below include this relic, whose owner links
    // may be empty afterwards.
    Inventory& inventory = *parentEntity->inventory;
    if (!ItemRecipe::RecipeComplete(parentCombineID, inventory.GetItemIDList())) return false;
    inventory.AddItem(parentCombineID, false, true);
    // Forced, so that cursed ingredients go as well. This relic is among them; the inventory keeps
    // what it released alive for the frame, which lets this call finish.
    for (const std::string& id : ItemRecipe::recipes().at(parentCombineID)) inventory.RemoveItem(id, true);
    return true;
}

std::string Item::PercentToStr(float givenValue, std::string_view prefix) {
    return Globals::PercentToStr(givenValue, prefix);
}

std::string Item::PercentToStr(const NumVarStatMod& givenMod, std::string_view prefix) {
    return Globals::PercentToStr(givenMod, prefix);
}

void Item::ModifySkillStat(const NumVarStatMod& mod, std::string_view field, bool status,
                           const StatManager::ModApplyConditional& condition) const {
    if (parentEntity) StatManager::ModifyAllStatData(mod, parentSkillCategory, field, condition, status);
}

// Without an owner the routine never starts and the handle is empty. The relic must already be
// held by a shared pointer, so a constructor cannot call this.
RoutineHandle Item::StartRoutine(Routine routine) {
    if (!parentEntity) return {};
    return parentEntity->StartRoutine(KeepAlive(shared_from_this(), std::move(routine)));
}

bool Item::IgnoreStatusConditional(StatData& data) { return StatManager::IsNotStatusEffect(data); }
// Each filter narrows the one before: an id with "Dash" but not "Basic" can pass here and still
// fails the next.
bool Item::BasicAndStatusConditional(StatData& data) {
    return !IdContains(data, "Basic") && IgnoreStatusConditional(data);
}
bool Item::IgnoreBasicDashAndStatusCond(StatData& data) {
    return BasicAndStatusConditional(data) && !IdContains(data, "Dash");
}

bool Item::IsEmpowered(Player::SkillState* skill) { return skill && skill->IsEmpowered(); }
// Not the plain opposite of IsEmpowered: an empty slot fails both.
bool Item::IsNotEmpowered(Player::SkillState* skill) { return skill && !skill->IsEmpowered(); }
bool Item::IsDashSkill(Player::SkillState* skill) { return skill && skill->isDash; }
bool Item::IsMovementSkill(Player::SkillState* skill) { return skill && skill->isMovementSkill; }
bool Item::IsJumpSkill(Player::SkillState* skill) { return skill && skill->isJumpSkill; }
bool Item::IsMeleeSkill(Player::SkillState* skill) { return skill && skill->isMeleeSkill; }
bool Item::IsProjectileSkill(Player::SkillState* skill) { return skill && skill->isProjectileSkill; }
bool Item::IsSummonSkill(Player::SkillState* skill) { return skill && skill->isSummonSkill; }

bool Item::IsBasicSkill(Player::SkillState* skill) {
    // The cast yields null for an empty slot as well, so isBasic is read only from a real skill.
    return dynamic_cast<Player::MeleeAttackState*>(skill) && skill->isBasic;
}

bool Item::IsNegBasicSkill(Player::SkillState* skill) { return dynamic_cast<Player::NegMeleeState*>(skill); }

bool Item::IsMinionSkill(Player::SkillState* skill) { return dynamic_cast<Player::UseBaseMinion*>(skill); }
