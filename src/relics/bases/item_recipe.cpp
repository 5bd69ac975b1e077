/*
 * Answers questions about sets of relics: whether one is complete, which one a relic belongs to,
 * and which other ingredient to offer to the holder of one.
 */
#include "relics/bases/item_recipe.h"

#include "core/util/collections.h"
#include "engine/base/random.h"
#include "relics/item.h"

bool ItemRecipe::RecipeComplete(std::string_view recipeID, const IDs& items) {
    const IDs* ingredients = recipes().Find(recipeID);
    return ingredients && std::ranges::all_of(*ingredients, [&](const std::string& id) { return Contains(items, id); });
}

std::string ItemRecipe::SetOf(std::string_view givenID) {
    for (const auto& [setID, ingredients] : recipes()) {
        if (Contains(ingredients, givenID)) return setID;
    }
    return {};
}

std::string ItemRecipe::GetMissingRecipeItem(std::string_view givenID, bool getCursed) {
    const IDs* ingredients = FindRecipe(givenID);
    if (!ingredients) return {};
    // Walks from the last ingredient to the first, with a roll for each ordinary candidate. Of
    // three ingredients with the last one given, the chance is 1 / 2: the middle one is returned
    // about half the time, and otherwise the first, which needs no roll.
    const float chance = 1 / std::max(static_cast<float>(ingredients->size()) - 1, 1.0f);
    for (size_t i = ingredients->size(); i-- > 0;) {
        const std::string& id = (*ingredients)[i];
        if (id == givenID) continue;
        if (i == 0 || (getCursed && Item::IsCursedItem(id)) || Random::Of(Purpose::Loot).Value() <= chance) return id;
    }
    return {};
}
