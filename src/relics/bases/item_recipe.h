#pragma once

#include <string>
#include <vector>

#include "engine/base/ordered_map.h"

// The set relics, each of which replaces its ingredients once all of them are held.
class ItemRecipe {
public:
    using IDs = std::vector<std::string>;

    static bool RecipeExists(std::string_view itemID) { return recipes().contains(itemID); }
    static bool RecipeComplete(std::string_view recipeID, const IDs& items);
    // The first set that needs the relic, or ""; and that set's ingredients, or none.
    static std::string SetOf(std::string_view givenID);
    static const IDs* FindRecipe(std::string_view givenID) { return recipes().Find(SetOf(givenID)); }
    // Another ingredient of the relic's recipe, a cursed one first if that is asked for; "" if chance picks none.
    static std::string GetMissingRecipeItem(std::string_view givenID, bool getCursed);

    // The ingredients by the set's id.
    static const OrderedMap<std::string, IDs>& recipes();
};
