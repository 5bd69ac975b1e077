#pragma once

#include <array>
#include <string>
#include <string_view>

// Telling the other device, if there is one, of a change to the local player's build.
class BuildMessages {
public:
    // A player's six arcana slots and its reserve, as they are sent to the other device.
    struct SkillChangeInfo {
        static SkillChangeInfo FromJson(std::string_view json);
        std::string Json() const;

        std::array<std::string, 6> id;
        std::array<bool, 6> isSig{};
        // The arcana in reserve, or none: the equipment menus exchange it with a slot.
        std::string reserve;
    };

    static void SocketSendChangeItem(const std::string& item);
    static void SocketSendChangeWardrobe(const std::string& item);
    static void SocketSendChangeSkill();
    // Takes the players to a survival room announced over the older room link.
    static void SocketRecSurvivalRoom();
};
