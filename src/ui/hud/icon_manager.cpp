#include "ui/hud/icon_manager.h"

#include "engine/base/strings.h"
#include "engine/render/sprite.h"

namespace {

const Sprite* FindIn(std::string_view sheet, std::string_view id) { return Sprite::Find(Format("{}/{}", sheet, id)); }

}  // namespace

const Sprite* IconManager::GetSkillIcon(std::string_view givenID) {
    for (const std::string_view sheet : {"UI/Skills_External", "UI/Skills"}) {
        if (const Sprite* icon = FindIn(sheet, givenID)) return icon;
    }
    return Sprite::Find("UI/Skills/RandomSkill");
}

const Sprite* IconManager::GetItemIcon(std::string_view givenID) {
    const Sprite* icon = FindIn("Items/ItemIcons", givenID);
    return icon ? icon : Sprite::Find("Items/ItemIcons/UnknownItem");
}
