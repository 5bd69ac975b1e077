#pragma once

#include <string_view>

class Sprite;

// The icons of arcana and relics, by id. An id without one gets a stand-in.
class IconManager {
public:
    static const Sprite* GetSkillIcon(std::string_view givenID);
    static const Sprite* GetItemIcon(std::string_view givenID);
};
