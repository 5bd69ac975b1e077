/*
 * Joins a sheet's path and a name, looks the sprite up, and hands back the fallback when the name
 * is empty or nothing is found.
 */
#include "ui/hud/icon_manager.h"

#include <array>

#include "engine/base/strings.h"
#include "engine/render/sprite.h"

namespace {

// The fallback is an argument, so nested calls look it up first, even when the name itself is then
// found.
const Sprite* FromSheet(std::string_view sheet, std::string_view name, const Sprite* fallback = nullptr) {
    const Sprite* sprite = name.empty() ? nullptr : Sprite::Find(Format("{}/{}", sheet, name));
    return sprite ? sprite : fallback;
}

}  // namespace

const Sprite* IconManager::GetSkillIcon(std::string_view skillID) {
    // A picture in the external sheet wins over one of the same id in the inner sheet.
    return FromSheet("UI/Skills_External", skillID,
                     FromSheet("UI/Skills", skillID, Sprite::Find("UI/Skills/RandomSkill")));
}

const Sprite* IconManager::GetItemIcon(std::string_view itemID) {
    return FromSheet("Items/ItemIcons", itemID, Sprite::Find("Items/ItemIcons/UnknownItem"));
}

const Sprite* IconManager::GetPainting(std::string_view paintingID) {
    return FromSheet("Environment/Paintings", paintingID, FromSheet("Environment/Paintings", "Unknown"));
}

const Sprite* IconManager::GetRelicUISprite(std::string_view id) {
    return FromSheet("UI/RelicUI", id, GetItemIcon(""));
}
// There is no fallback here, so an index without a picture gives null.
const Sprite* IconManager::GetBGSprite(int index) { return FromSheet("UI/TitleScreen", Format("Background{}", index)); }

const Sprite* IconManager::GetCDBorder(int kind, bool filled) {
    // The bar of arcana slots asks for each slot's frame in every frame; the sprites stay as long as the program.
    static const auto frames = [] {
        // The first index is the kind and the second whether it is filled, with false as 0 and
        // true as 1.
        std::array<std::array<const Sprite*, 2>, 3> found{};
        for (const bool full : {false, true}) {
            found[0][full] = FromSheet("UI/CooldownUI", full ? "InactiveCooldownPanelFilled" : "InactiveCooldownPanel");
            for (const int own : {1, 2})
                found[own][full] = FromSheet(
                    "UI/CooldownUI", Format("{}Panel{}", own == 1 ? "Teal" : "Gold", full ? "Filled" : "Unfilled"));
        }
        return found;
    }();
    // A kind other than 1 or 2, such as -1 or 7, takes the first row, which keeps the index within
    // the array.
    return frames[kind == 1 || kind == 2 ? kind : 0][filled];
}
