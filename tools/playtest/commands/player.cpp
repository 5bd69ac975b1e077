// Setting up the local player, and the players' part of the state.

#include "player/player.h"
#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/input/input_device.h"
#include "engine/net/net_message.h"
#include "fx/sprites/elemental_variants.h"
#include "game/build_messages.h"
#include "game/roster.h"
#include "game/run/player_build.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/outfits/outfit.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_state.h"
#include "playtest/bot/bot.h"
#include "playtest/commands/lists.h"
#include "playtest/script.h"

NET_SENDS(TransportObject, SetPlayerOverdriveProgress, (int playerID, float increase));

Player& Script::LocalPlayer() {
    for (Player* player : Roster::LivePlayers()) {
        if (player->IsLocal() && player->isStarted) return *player;
    }
    throw ScriptFailure("nobody is playing");
}

// arcana SLOT ID [empowered] [signature]; the id "" empties the slot.
PLAYTEST_COMMAND("arcana") {
    Player& player = Script::LocalPlayer();
    const int slot = words.Int();
    const std::string id = words.Word();
    const bool empowered = words.Accept("empowered"), signature = words.Accept("signature");
    const Ref<Player::SkillState> skill = player.GetSkill(id);
    if (slot < 0 || slot >= Player::maxSkillCount) throw ScriptFailure("there is no slot {}", slot);
    if (!skill && !id.empty()) throw ScriptFailure("there is no arcana {}", id);

    if (skill && skill->SetSkillSlot() >= 0) player.AssignSkillSlot(skill->skillSlot, "");
    if (const auto old = player.GetSignatureSkill(); old && signature)
        player.AssignSkillSlot(old->skillSlot, old->skillID, true, false);
    player.AssignSkillSlot(slot, id, true, signature);
    if (skill && empowered) skill->SetEmpowered(true, EmpowerStatMods::DefaultEmpowerMod());
    player.RefreshCooldownEntries();
    // As the spell book does as it closes: the other device's copy of the player takes the slots too.
    BuildMessages::SocketSendChangeSkill();
}

// On two devices the host fills its player's meter on both, as it grants overdrive; a guest's fills only its own.
PLAYTEST_COMMAND("overdrive") {
    Player& player = Script::LocalPlayer();
    if (const Ref<TransportObject> self = BattleServerManager::Self(); self && BattleServerManager::IsHost()) {
        Net::SetPlayerOverdriveProgress(self, player.playerID, Player::overdriveMaxValue);
        Script::RunFrames(2);
        return;
    }
    player.SetOverdriveProgress(Player::overdriveMaxValue);
    Script::RunFrames(1);
}

// invulnerable [off] [PLAYER]: every player of this device, or that one; the host decides the hits on both. A second
// player who joins this device later is kept as the first is.
PLAYTEST_COMMAND("invulnerable") {
    const bool on = !words.Accept("off");
    if (words.AtEnd()) {
        Script::LocalPlayer();
        for (Player* player : Roster::LivePlayers())
            if (player->IsLocal()) KeepFromHarm(*player->health, on);
        return;
    }
    Player* player = Roster::ActivePlayer(words.Int());
    if (!player) throw ScriptFailure("there is no such player");
    KeepFromHarm(*player->health, on);
}

PLAYTEST_COMMAND("outfit") {
    const std::string id = words.Word();
    if (id == Outfit::normalID) Outfit::SetNormal();
    if (!Outfit::OutfitExists(id)) throw ScriptFailure("there is no outfit {}", id);
    Outfit::UnlockOutfit(id);
    Script::LocalPlayer().EquipOutfit(id);
}

PLAYTEST_COMMAND("teleport") { Script::LocalPlayer().SetPosition(words.Pair()); }

PLAYTEST_LIST("arcana", ArcanaRegistry::BuiltIDs);

namespace {

// The device that the player read last, or "none" while its own pad is unplugged.
std::string DeviceOf(const Player& player) {
    const InputDevice* device = player.inputDevice ? player.inputDevice->LastDevice() : nullptr;
    return device && !player.inputDevice->WaitsForPad() ? device->Name() : "none";
}

}  // namespace

PLAYTEST_STATE("2 players") {
    Data& players = state.Set("players", Data::List());
    for (Player* player : Roster::LivePlayers()) {
        const PlayerBuild build = PlayerBuild::Of(*player);
        players.Add(Data::Map({{"x", player->Position().x},
                               {"y", player->Position().y},
                               {"health", player->health->CurrentHealthValue()},
                               {"maxHealth", Math::ToInt(player->health->healthStat.ModifiedValue())},
                               {"state", player->fsm ? player->fsm->CurrentStateName() : ""},
                               {"facing", EnumName(player->facingDirection)},
                               {"overdrive", player->OverdriveProgress()},
                               {"arcana", Data::ListOf(build.SlotIDs())},
                               {"relics", Data::ListOf(build.relicIDs)},
                               {"outfit", player->equippedOutfit ? player->equippedOutfit->outfitID : ""},
                               {"device", DeviceOf(*player)},
                               {"felled", player->stats.GetStatValue(EndStat::Enemies)},
                               {"runFelled", player->stats.GetStatValue(EndStat::Enemies, true)}}));
    }
}
