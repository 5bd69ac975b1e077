// The messages of movement and combat. Each device reports its own player's input, place, casts and falls; the host
// decides every hit.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/motion/fall.h"
#include "core/util/shared.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/physics/body.h"
#include "engine/scene/scene_object.h"
#include "game/flow/next_level_loader.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/ghost.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_state.h"

NET_SENDS(TransportObject, GetCurrentVect, (int number, Vec2 move));
NET_SENDS(TransportObject, GetGhostInput, (const std::string& input));
NET_SENDS(TransportObject, OnCreateEnemyController,
          (Ref<SceneObject> proxy, bool isEnum, const std::string& enemyName));
NET_SENDS(TransportObject, SaveSkillState, (const SocketSkillInfo& cast));

namespace {

// None for an index that names nobody, and for a player that has not set itself up yet.
Player* StartedPlayer(int playerID) {
    Player* player = Roster::ActivePlayer(playerID);
    return player && player->isStarted ? player : nullptr;
}

// The same, but none on the host, which has acted already.
Player* PlayerOnGuest(int playerID) { return BattleServerManager::IsClient() ? StartedPlayer(playerID) : nullptr; }

void Die(Player& player) {
    player.health->AnnounceDeathEvent(&player);
    player.fsm->QueueChangeState(Player::deadStateName);
}

// The host has brought the player back: a ghost, a relic and a stand all reset it there, and this device does the same,
// or its player would stay out of the lists that pickups, enemies and the camera look in.
void Revive(Player& player) {
    player.ResetPlayer(false, false, false, true, 0);
    player.fsm->QueueChangeState("Idle");
}

// False if that leaves it no health.
bool TakeHostHealth(Player& player, int health) {
    player.health->SetCurrentHealthValue(health);
    // A fall that came in this same frame, behind a stalled link, has not been entered yet, and is undone too.
    const bool falling = player.fsm && player.fsm->QueuedStateName() == Player::deadStateName;
    if (health > 0 && (player.IsDead() || falling)) Revive(player);
    return health > 0;
}

// Whether a place reported for the guest's player is one that the host's floor has: its floor or a pit, as only there
// can a player stand. Outside a tier's floors, and while a scene changes, the host has no grid to tell by, but no scene
// reaches as far as the reader takes a place (NetReader::farthestPlace), which a message run here must keep to as well.
bool OnHostsFloor(Vec2 position) {
    constexpr float farthest = NetReader::farthestPlace;
    if (std::abs(position.x) > farthest || std::abs(position.y) > farthest) return false;
    const Shared<TileGrid>& grid = Entity::worldTileGrid;
    if (!grid || !Entity::worldTransform || IsChangingScene() || !NextLevelLoader::InTierScene()) return true;
    const Vec2 offset = position - Entity::worldTransform->Position();
    // A cell is a unit: a place farther off than the grid is wide or tall is off the floor, and its cell would not
    // fit an int.
    if (std::abs(offset.x) > grid->ColCount() + 1 || std::abs(offset.y) > grid->RowCount() + 1) return false;
    return grid->Holds(Math::FloorToInt(-offset.y), Math::CeilToInt(offset.x) - 1, &Tile::IsFloorOrPit);
}

}  // namespace

// A player's movement: each report replaces the last, and none waits behind a loss of what must keep its order.
NET_COMMAND(TransportObject, SetPlayerMove, (Vec2 move, Vec2 lastMove), NetLatest) {
    self.playerMove = move;
    self.playerLastMove = lastMove;
}

NET_RELAY(TransportObject, SetPlayerInputVect, GetPlayerInputVect, (Vec2 input), NetLatest) { self.inputMove = input; }
NET_COMMAND(TransportObject, SetCurrentVect, (Vec2 move), NetLatest) {
    Net::GetCurrentVect(&self, ++self.serverIndex, move);
}

NET_REMOTE_CALL(TransportObject, GetCurrentVect, (int number, Vec2 move), NetLatest) {
    if (std::exchange(self.currentIndex, number) != number) self.currentVect = move;
}

// The guest's copy keeps to the floor: a place in a wall or off the floor is not taken, and the copy waits where it was
// told last.
NET_COMMAND(TransportObject, SetCurrentPos, (Vec2 position), NetLatest) {
    if (self.IsClient && !OnHostsFloor(position)) return;
    self.currentPos = position;
}
NET_COMMAND(TransportObject, SetInteract, (bool trigger)) { self.Interact = trigger; }
// A guest's ghost rises on the host's word: the button that asks for it is passed on only for the sender's own ghost,
// once the host's copy of it has counted the souls that it needs.
NET_COMMAND(TransportObject, SetGhostInput, (const std::string& input)) {
    if (const Player* player = self.SendingPartner(); player && Ghost::AsksToRise(input)) {
        const Ref<Ghost>& ghost = Ghost::currentGhost;
        if (!ghost || ghost->parentPlayer.Get() != player || ghost->soulCount < ghost->soulRequired)
            throw WireError("no ghost of the sender's player has gathered its souls here");
    }
    Net::GetGhostInput(&self, input);
}

NET_REMOTE_CALL(TransportObject, GetGhostInput, (const std::string& input)) {
    // The ghost takes one a frame, and only while there is a ghost: a full queue has been waiting for none.
    constexpr size_t mostQueued = 32;
    std::vector<std::string>& queued = TransportObject::HostObject().emojiList;
    if (queued.size() >= mostQueued) queued.erase(queued.begin());
    queued.push_back(input);
}

NET_RELAY(TransportObject, SetPlayerAttackVect, GetPlayerAttackVect, (Vec2 velocity)) {
    if (Player* player = PlayerOnGuest(1)) player->rigidbody2D->SetVelocity(velocity);
}

NET_RELAY(TransportObject, SetFallState, OnFallState, (int playerID)) {
    self.RequireSendersPlayer(playerID);
    if (Player* player = StartedPlayer(playerID)) player->fsm->QueueChangeState("Fall");
}

NET_RELAY(TransportObject, SetHurtState, OnHurtState, (int playerID)) {
    if (Player* player = PlayerOnGuest(playerID)) player->fsm->QueueChangeState("Hurt");
}

NET_REMOTE_CALL(TransportObject, PlayerSetFallLastPos, (int playerID, Vec3 position)) {
    if (Player* player = StartedPlayer(playerID)) player->fall->preFallPos = position.XY();
}

NET_RELAY(TransportObject, Set1PHealthValue, OnPlayer1HealthChange, (int health)) {
    Player* player = PlayerOnGuest(0);
    if (player && !TakeHostHealth(*player, health) && !player->IsInState("Fall") && !player->IsDead()) Die(*player);
}

NET_RELAY(TransportObject, Set2PHealthValue, OnPlayer2HealthChange, (int health)) {
    Player* player = PlayerOnGuest(1);
    if (!player || (health <= 0 && player->IsDead()) || TakeHostHealth(*player, health)) return;
    if (player->IsInState("Fall")) Log::Info("falling");
    player->paused = false;
    player->SetPosition(player->fall->preFallPos);
    Die(*player);
}

NET_COMMAND(TransportObject, SetSkillInfo, (SocketSkillInfo cast)) {
    if (cast.index < 0 || cast.index >= Player::maxSkillCount) return;
    // The caster is put where it cast from, which must pass as a reported place does; the cast still goes, from where
    // the guest's player was last taken to stand.
    if (self.IsClient && !OnHostsFloor(cast.currentPos.XY()))
        cast.currentPos = SocketSkillInfo::CurrentPos(Vec2(self.currentPos));
    cast.isNetSend = true;
    Net::SaveSkillState(&self, cast);
}

NET_REMOTE_CALL(TransportObject, SaveSkillState, (const SocketSkillInfo& cast)) { self.skillInfo = cast; }

// The copy's ultimate draws what the caster's device drew for it.
NET_RELAY(TransportObject, SetMaxSkill, OnMaxSkill, (uint32_t drawSeed)) {
    if (!self.IsPartner()) return;
    self.isMaxSkill = true;
    const Player* player = self.SendingPartner();
    if (const Ref<Player::SkillState> signature = player ? player->GetSignatureSkill() : nullptr)
        signature->SeedCastDraws(drawSeed);
}

NET_RELAY(TransportObject, SetPlayerOverProgress, GetPlayerOverProgress, (int playerID, float value)) {
    if (Player* player = PlayerOnGuest(playerID); player && StartedPlayer(1)) player->SetOverdriveProgress(value);
}

NET_REMOTE_CALL(TransportObject, SetPlayerOverdriveProgress, (int playerID, float increase)) {
    if (Player* player = StartedPlayer(playerID)) player->SetOverdriveProgress(player->OverdriveProgress() + increase);
}

NET_RELAY(TransportObject, SetPlayersStat, GetPlayersStat, (int playerID, EndStat stat, int value)) {
    Player* player = PlayerOnGuest(playerID);
    if (player && stat >= EndStat::Basic && stat <= EndStat::Spent) player->stats.ModifyValue(stat, value);
}

NET_COMMAND(TransportObject, CreateEnemyController, (bool isEnum, const std::string& enemyName)) {
    // Enemies are the host's alone.
    if (!self.IsClient)
        Net::OnCreateEnemyController(&self, self.Manager()->Spawn(BattleServerManager::Instance()->enemyCtrl), isEnum,
                                     enemyName);
}

NET_REMOTE_CALL(TransportObject, OnCreateEnemyController,
                (Ref<SceneObject> proxy, bool isEnum, const std::string& enemyName)) {
    if (enemyName.empty()) return Log::Warning("<color=#00ffff>!!!!!!!!ERROR</color> ");
    const Ref<NetEnemyController> controller = proxy ? proxy->Get<NetEnemyController>() : nullptr;
    if (!controller) return;
    proxy->SetName(enemyName + "_ctrl");
    controller->trackName = enemyName;
    controller->isTrackType = isEnum;
}
