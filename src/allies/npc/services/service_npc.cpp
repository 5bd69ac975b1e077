/*
 * Supplies shared steps for characters that offer a service: emotes, a compass marker, a relic
 * check, the choice and check of an arcana paid as a fee, a voice line and the end of a talk. The
 * functions keep no state of their own and work on the character or player passed in. ArcanaFee
 * names a skill by its ID, and TakesAsFee tests such an ID against what the player has at that
 * later moment.
 */
#include "allies/npc/services/service_npc.h"

#include "allies/npc/npc.h"
#include "core/pools/pool_manager.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/markers/emote_emitter.h"
#include "game/sound/sounds.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"

void ServiceNpc::Emote(const Npc& npc, EmoteType type, float height) {
    if (type == EmoteType::None) return;
    if (const auto emitter = PoolManager::GetPoolItem<EmoteEmitter>())
        emitter->Emit(type, {.particleCount = 1, .position = npc.Position() + Vec2(0, height)});
}

void ServiceNpc::SpawnRoomMarker(Npc& npc, CompassIndicatorType type) {
    CompassIndicatorTrigger::Spawn(type, npc.Position(), &npc.Object(), 1, -1);
}

bool ServiceNpc::Holds(const Player* player, std::string_view relicID) {
    return player && player->inventory && player->inventory->ContainsItem(relicID);
}

std::string ServiceNpc::ArcanaFee(const Player& player) {
    Ref<Player::SkillState> fee = player.GetRandomStandardSkill(false, true);
    if (!fee) fee = player.GetRandomStandardSkill(true, true);
    // No pick at all becomes an empty ID, which TakesAsFee turns down without looking up a skill.
    return fee ? fee->skillID : "";
}

bool ServiceNpc::TakesAsFee(const Player& player, std::string_view skillID) {
    const Ref<Player::SkillState> skill = skillID.empty() ? nullptr : player.GetSkill(skillID);
    return skill && player.HasSkill(skillID) && skill->IsStandard();
}

void ServiceNpc::PlayVoice(std::string_view first, std::string_view second) {
    // A draw of 0.3 plays the first line; exactly 0.5 plays the second.
    Sounds::PlayAudio(Random::Looks().Value() < 0.5f ? first : second);
}

bool ServiceNpc::EndTalk(Npc& npc) {
    npc.playerLeavingDialog = true;
    return true;
}
