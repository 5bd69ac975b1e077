#pragma once

#include <string_view>

class Sprite;

// Pictures by name, each kind with a stand-in for a name that it lacks.
class IconManager {
public:
    static const Sprite* GetSkillIcon(std::string_view skillID);
    static const Sprite* GetItemIcon(std::string_view itemID);
    static const Sprite* GetPainting(std::string_view paintingID);
    static const Sprite* GetRelicUISprite(std::string_view id);
    static const Sprite* GetBGSprite(int index);
    // Kind 1 is the empowered frame and 2 the signature one.
    static const Sprite* GetCDBorder(int kind, bool filled);
};
