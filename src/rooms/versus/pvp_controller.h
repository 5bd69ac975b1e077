#pragma once

#include <string>
#include <string_view>

#include "core/element_type.h"
#include "engine/scene/component.h"

// The versus arena's match: best of five rounds between the two players in the element room that the lobby's portal
// named. Both devices run their own; the host alone drops arcana, and the devices meet at every round end through the
// flags of each player's synchronisation object. Outside network play there is no second device, so its flags count
// as set and the match goes on without waiting for them.
//
// What is here so far: the match's rules and the meeting of the two devices. The arena's scene, its rounds and its
// prompt are still to come.
class PvpController : public Component {
public:
    enum class PvPMode { Round };

    // The buffs that a room's name asks for. Only one of Air, Earth and Fire is applied, in that order.
    struct RoomBuffs {
        bool forceEmpowerDrop = false, applyAirRoomBuffs = false, applyEarthRoomBuffs = false,
             applyFireRoomBuffs = false;
    };

    static inline std::string selectedRoomName;
    static constexpr std::string_view PvpModID = "PVPRoomModID";
    // The overdrive gained from damage dealt is multiplied by it.
    static inline float pvpOverdriveIncrementModifier = 1.0f;

    static int WinsNeeded(int maxRoundCount) { return static_cast<int>(maxRoundCount * 0.5f + 1); }
    static RoomBuffs RoomBuffsOf(std::string_view roomName);
    static float LightIntensityOf(ElementType element);
    // The next drop place: never the last one, when there is more than one.
    static int NextSkillSpawnIndex(int index, int count);
    // The text key of the announcement before a round.
    static std::string_view RoundAnnouncementKey(int roundCounter, int maxRoundCount) {
        return roundCounter == maxRoundCount ? "pvp-finalRound" : "pvp-round";
    }

    // Whether both devices have finished the round end: on one device, always.
    static bool BothDevicesOver();
    // This device's round-end and spawn flags: through its synchronisation object in network play, and kept here
    // otherwise.
    static void SetLocalOver(bool over);
    static void SetLocalCreat(bool created);
    static bool LocalCreat();

    int numberOfPlayers = 2;
    int maxRoundCount = 5;
    float skillSpawnTime = 5;
    float empoweredRate = 0.25f;
    PvPMode pvpMode = PvPMode::Round;

private:
    static inline bool localOver = false, localCreat = true;
};
