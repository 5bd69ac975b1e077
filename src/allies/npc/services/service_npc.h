#pragma once

#include <string>
#include <string_view>

#include "fx/markers/emote_emitter.h"
#include "level/minimap/compass_indicator_type.h"

class Npc;
class Player;

// What the characters who sell and serve have in common.
namespace ServiceNpc {

// The height at which their bubbles show: these ignore the character's own emote offset.
constexpr float emoteHeight = 2.75f;

void Emote(const Npc& npc, EmoteType type, float height = emoteHeight);
// The marker of the room that the character stands in.
void SpawnRoomMarker(Npc& npc, CompassIndicatorType type);
bool Holds(const Player* player, std::string_view relicID);
// The arcana that a player pays a fee with: a standard one that is not empowered, else any standard one; none if it
// has none.
std::string ArcanaFee(const Player& player);
// Whether the player holds that arcana, and it is of those that a fee takes: not the basic attack, the dash or the
// signature.
bool TakesAsFee(const Player& player, std::string_view skillID);
// Ends the talk on the next frame, showing nothing more: a talk step's answer for "end".
bool EndTalk(Npc& npc);
// One of two voice lines, with equal chance.
void PlayVoice(std::string_view first, std::string_view second);

}  // namespace ServiceNpc
