// What the foundation asks of the game: it knows the players, the screen, the sound and the other device only through
// these hooks (core/feedback.h, core/combat/combat_hooks.h, core/world_hooks.h), and this file answers them as the
// game's library loads.

#include "attacks/projectiles/projectile.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/damage_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/feedback.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown_manager.h"
#include "core/spawning.h"
#include "core/status/status_look.h"
#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "core/world_hooks.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/overhead_number.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/status/status_visuals.h"
#include "fx/status/stun_effect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/level_generator.h"
#include "level/pathfinding/pathfinder.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/udp/udp_message_layer.h"
#include "net/udp/udp_socket.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "player/player_hud.h"
#include "player/skills/skill_state.h"
#include "relics/catalogue/prescriptions.h"
#include "relics/inventory.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/versus/pvp_controller.h"
#include "services/start/loading_screen.h"
#include "ui/hud/camera_hurt_effect.h"
#include "ui/hud/world_bars.h"

// The type is only passed on by reference in planPath, so a declaration is enough.
class NodeMap;

// Each of these lines gives a function in Net that takes the object the message goes through first
// and then the listed values, as the calls below show.
NET_SENDS(TransportObject, Set1PHealthValue, (int health));
NET_SENDS(TransportObject, SetPlayerAttackVect, (Vec2 velocity));
NET_SENDS(TransportObject, PlayerSetFallLastPos, (int playerID, Vec3 position));
NET_SENDS(TransportObject, SetFallState, (int playerID));
NET_SENDS(NetEnemyController, SetNextState, (const std::string& stateName, uint32_t drawSeed, int volleysLoosed));
NET_SENDS(TransportObject, Set2PHealthValue, (int health));
NET_SENDS(TransportObject, SetPlayerOverdriveProgress, (int playerID, float increase));
NET_SENDS(TransportObject, SetPlayersStat, (int playerID, EndStat stat, int value));
NET_SENDS(TransportObject, SetTakeDamage,
          (const std::string& targetName, const std::string& json, Ref<NetEnemyController> proxy));
NET_SENDS(TransportObject, SetEvasion,
          (const std::string& targetName, bool playersBlow, Ref<NetEnemyController> proxy));

namespace {

// The cast gives null both for null and for an entity that is not a player, so callers test the
// result instead of asking beforehand.
Player* AsPlayer(Entity* entity) { return dynamic_cast<Player*>(entity); }
const Player* AsPlayer(const Entity* entity) { return dynamic_cast<const Player*>(entity); }

// Functions whose parameters already fit are assigned directly. The lambdas are there where
// arguments have to be reordered, filled in or unpacked.
void AnswerFeedback() {
    FeedbackHooks& hooks = Feedback::hooks;
    hooks.playSound = [](std::string_view id, float pitch, float percentageVolume) {
        Sounds::PlayAudio(id, pitch, false, -1, percentageVolume);
    };
    hooks.playSoundAt = [](std::string_view id, Vec2 at) { Sounds::PlayAt(id, at); };
    hooks.playSoundOn = [](std::string_view id, SceneObject& origin) { Sounds::PlayAt(id, origin); };
    hooks.playSoundFromAfar = [](std::string_view id, Vec2 at) { Sounds::PlayAudioWithDistance(id, at); };
    hooks.shakeCamera = &ShakeCamera;
    hooks.showNumber = [](const RisingNumber& number) {
        OverheadNumberPool::DisplayOverheadNumber(number.text, number.from, number.color, number.border, number.at,
                                                  number.over, number.size, number.critical, number.icon,
                                                  number.critType);
    };
    hooks.uiText = &TextManager::GetUIText;
    hooks.emit = [](std::string_view pool, int count, Vec2 at) { EmitEffect(pool, {count, at}); };
}

// A hit's part in the run's statistics: a player's blow at an enemy, or an enemy's at a player.
void CountHit(const Health& target, const AttackInfo& hit, Entity* attacker) {
    // The local statistics change on whichever device runs this, and the host also sends the
    // change. The message carries the damage of this one hit, not the player's new total.
    const auto count = [&](Player& player, PlayerEndStats::Stat stat) {
        player.stats.ModifyValue(stat, hit.damage);
        const auto self = BattleServerManager::Self();
        if (self && BattleServerManager::IsHost()) Net::SetPlayersStat(self, player.playerID, stat, hit.damage);
    };
    // The attacker may be null, and the cast then sends the hit on to the second test. A player's
    // blow at another player fails here too, since the target has no enemy entity, and is counted
    // as taken only if its category contains Enemy.
    if (Player* player = AsPlayer(attacker); player && target.enemyEntity) {
        // The text of the skill's ID decides: one that contains Basic counts as a basic attack,
        // and all others count as spells.
        count(*player, Contains(hit.skillID, "Basic") ? PlayerEndStats::Stat::Basic : PlayerEndStats::Stat::Spell);
    } else if (const auto player = target.playerEntity.As<Player>(); player && Contains(hit.skillCategory, "Enemy")) {
        count(*player, PlayerEndStats::Stat::Taken);
    }
}

void GrantOverdrive(Entity& attacker, float amount) {
    // The cast is to a reference and throws for an attacker that is not a player. hasOverdriveRoom
    // answers false for such an attacker, so it has to be asked first.
    Player& player = dynamic_cast<Player&>(attacker);
    // Off the host the new total is set directly: a value of 0.5 and an amount of 0.25 ask for
    // 0.75. The host sends the amount alone and leaves the value unchanged at this point.
    if (!BattleServerManager::IsHost()) return player.SetOverdriveProgress(player.overdriveValue + amount);
    if (const auto self = BattleServerManager::Self()) Net::SetPlayerOverdriveProgress(self, player.playerID, amount);
}

// The proxy by which the guest finds its copy of a host enemy, which may be named otherwise there.
Ref<NetEnemyController> ProxyOf(const Health& target) {
    // Null for a target that is not an Enemy, such as a player; the message then has only the
    // target's name to go by.
    const auto enemy = target.enemyEntity.As<Enemy>();
    return enemy ? enemy->netController : nullptr;
}

void SendHit(const Health& target, const Health::DamageInfo& report) {
    // Without a transport object nothing is sent. The report is turned into JSON, so the message
    // itself needs to know nothing of its fields.
    if (const Ref<TransportObject> self = BattleServerManager::Self())
        Net::SetTakeDamage(self, target.Name(), report.ToJson(), ProxyOf(target));
}

void SendEvasion(const Health& target, bool playersBlow) {
    if (const Ref<TransportObject> self = BattleServerManager::Self())
        Net::SetEvasion(self, target.Name(), playersBlow, ProxyOf(target));
}

// The host keeps its guest up to date.
void SendHealth(const Health& owner) {
    // A player's health goes out as a message, with a separate one for each of the two players. An
    // enemy's is written to the field of its proxy instead, and an enemy without a proxy is passed
    // over.
    if (const auto player = owner.playerEntity.As<Player>()) {
        const auto self = BattleServerManager::Self();
        if (!self) return;
        // ID 0 is the first player; any other ID is reported as the second.
        player->playerID == 0 ? Net::Set1PHealthValue(self, owner.CurrentHealthValue())
                              : Net::Set2PHealthValue(self, owner.CurrentHealthValue());
    } else if (const auto enemy = owner.enemyEntity.As<Enemy>()) {
        if (enemy->netController) enemy->netController->HealthValue = owner.CurrentHealthValue();
    }
}

void SendDeathToRoom(const std::string& name) {
    if (!UdpSocket::Instance()) return;
    // Player p1 speaks through the server and the other through the client, so the same death
    // takes a different sender on each side.
    if (UdpSocket::Instance()->currentPlayer == Player_type::p1)
        UdpServer::Instance().ServerSend(CMD_type::dead, name, true);
    else
        UdpClient::Instance().ClientSend(CMD_type::dead, name, true);
}

// Water splashes for direct hits and status effects alike, lightning only for direct hits, and the
// remaining elements show nothing here.
void ShowElementSplash(ElementType subElement, bool isStatusEffect, Vec2 from, Vec2 at) {
    if (subElement == ElementType::Water) {
        // The direction runs from the point of impact back to the source: a blow from (3, 0) that
        // lands at (1, 0) gives (2, 0), so the splash is turned towards the attacker.
        PoolManager::GetPoolItem<WaterHitEffect>()->EmitSingle({1, at, {}, Geometry::GetRotationVector(from - at)});
    } else if (subElement == ElementType::Lightning && !isStatusEffect) {
        EmitEffect("LightningHitEffect", {3, at});
    }
}

void ShowHitSpark(HitSparkType type, Vec2 from, Vec2 at, bool onPlayer) {
    ParticleSystemOverride look;
    // Only the start colour is overridden, and only on a player; for other targets the look is
    // passed on with its defaults.
    if (onPlayer) look.startColor = Color::FromBytes(214, 11, 11);
    PoolManager::GetPoolItem<HitSparkEmitter>()->EmitSingle(type, from, at, look);
}

void ShowSecondaryStatus(const Entity& target, ElementType element) {
    // This burst is a fresh copy, not a pool item. It is made at the hurt box and then given the
    // transform to follow, so that it begins in the right place and moves with the target.
    const auto burst =
        Spawning::MakeCopy<ElementalStatusEffect>("Effects/ElementalStatusEffect", nullptr, target.HurtBoxPosition());
    burst->followTrans = target.hurtBoxTransform;
    burst->element = element;
}

void AnswerCombat() {
    CombatHooks::player = [](int playerID) -> Entity* { return Roster::playerScripts.at(playerID).Get(); };
    CombatHooks::playerID = [](const Entity& entity) {
        const Player* player = AsPlayer(&entity);
        // Player IDs start at 0, so -1 can stand for an entity that is not a player.
        return player ? player->playerID : -1;
    };
    CombatHooks::isVersus = [] { return Roster::pvp; };
    CombatHooks::versusOverdriveFactor = [] { return PvpController::pvpOverdriveIncrementModifier; };
    CombatHooks::enemyHealthFactor = [] {
        // The counter, which EasyModeSet puts at 0.8 for easy mode, matters only while the setting
        // is on. Otherwise the neutral 1 is given and the counter keeps its value unused.
        return GameDataManager::gameSettings.ifHealth ? RunCounters::healthModifiedValue : 1.0f;
    };
    CombatHooks::enemyDamageFactor = [] {
        // This follows the same rule as the health factor, with its own setting: easy mode's 0.5
        // has no effect while ifAttackDmg is off.
        return GameDataManager::gameSettings.ifAttackDmg ? RunCounters::enemyDamageVal : 1.0f;
    };
    CombatHooks::alwaysCritical = [](const Entity& attacker) {
        const Player* player = AsPlayer(&attacker);
        return player && HoldsPlacebo(player->playerID);
    };
    CombatHooks::countHit = &CountHit;
    CombatHooks::hasOverdriveRoom = [](const Entity& attacker) {
        const Player* player = AsPlayer(&attacker);
        // False both for a player whose overdrive is ready and for an attacker who is no player,
        // which keeps the latter away from the cast in GrantOverdrive.
        return player && !player->overdriveReady;
    };
    CombatHooks::grantOverdrive = &GrantOverdrive;
    CombatHooks::sendHit = &SendHit;
    CombatHooks::sendEvasion = &SendEvasion;
    CombatHooks::sendHealth = &SendHealth;
    CombatHooks::sendDeathToRoom = &SendDeathToRoom;
    CombatHooks::showElementSplash = &ShowElementSplash;
    CombatHooks::showHitSpark = &ShowHitSpark;
    CombatHooks::showSecondaryStatus = &ShowSecondaryStatus;
    CombatHooks::flashHurtBorder = [](int playerID, float startTime) {
        // The effect belongs to the camera and may not exist, in which case the flash is dropped.
        if (const auto border = CameraController::cameraHurtEffect) border->FlashRed(playerID, startTime);
    };
    CombatHooks::loading = [] { return LoadingScreen::loading; };
    CombatHooks::tintPoison = [](BaseEffect& look, PoisonType type) {
        // The foundation knows the look only as a BaseEffect. One of another kind is left as it
        // is, without an error.
        if (auto* cloud = dynamic_cast<PoisonEffect*>(&look)) cloud->poisonType = type;
    };
    CombatHooks::markScales = [](BaseEffect& look, bool isBuff) {
        if (auto* scales = dynamic_cast<BabylonScalesEffect*>(&look)) scales->isBuff = isBuff;
    };
    CombatHooks::splashDrops = [](Vec2 at) {
        // One emitter serves all three bursts, eleven drops in total: five at the point itself and
        // three each a unit above and below it.
        const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>();
        drops->Emit({5, at});
        drops->Emit({3, at + Vec2::Up});
        drops->Emit({3, at + Vec2::Down});
    };
    CombatHooks::encaseInIce = [](SceneObject& actor) {
        // The overlay is returned so that the caller can hold on to it and hand it back to
        // letIceGo when the ice ends.
        const Ref<FrozenOverlay> ice = PoolManager::GetPoolItem<FrozenOverlay>();
        ice->Freeze(&actor);
        return ice;
    };
    CombatHooks::letIceGo = [](FrozenOverlay& ice, bool refreeze) { ice.LetItGo(refreeze); };
    CombatHooks::showStars = [](SceneObject& actor, float seconds, Vec2 offset) {
        const Ref<StunEffect> stars = PoolManager::GetPoolItem<StunEffect>();
        // A pool item may still carry the length of its last use, so the new one is set before
        // Play.
        stars->duration = seconds;
        stars->Play(noTimer, &actor, offset);
        return stars;
    };
    CombatHooks::restretchStars = [](StunEffect& stars, float seconds) { stars.Readjust(seconds); };
    CombatHooks::hideStars = [](StunEffect& stars, bool recover) { stars.Stop(recover); };
    CombatHooks::pushGuest = [](Vec2 knockback) {
        if (const auto self = BattleServerManager::Self()) Net::SetPlayerAttackVect(self, knockback);
    };
    CombatHooks::charm = [](Entity& entity, bool charmed, bool resetCooldowns) {
        auto* enemy = dynamic_cast<Enemy*>(&entity);
        // False tells the caller that the entity is not an Enemy and that nothing was changed.
        if (!enemy) return false;
        // The flag is the reverse of the charm: charming passes false, and ending the charm passes
        // true.
        enemy->SetAffiliation(!charmed);
        if (resetCooldowns) enemy->cooldownManager->ResetCooldowns();
        return true;
    };
}

// The generated floor or, in a hand-made scene, its first room.
void FindFloor(Ref<SceneObject>& container, Shared<TileGrid>& grid) {
    // A generated floor comes before any room, and the rooms are not searched while there is one.
    if (Level::levelContainer) {
        container = Level::levelContainer;
        grid = Level::tileGrid;
        return;
    }
    // The grid is cleared at the start of the search but the container is not, so after a failed
    // search the container still holds its old value. Callers should judge by the grid.
    grid = nullptr;
    // Each actor asks in each frame until it finds one: a scene without a room is not walked for it.
    if (Room::Live() == 0) return;
    for (const Ref<SceneObject>& object : Scenes::FindAllWithTag("Room")) {
        const Ref<Room> room = object->Get<Room>();
        // Rooms that are switched off are passed over, so the first active one in the order of the
        // search wins.
        if (!room || !room->IsActiveAndEnabled()) continue;
        container = object;
        grid = room->tileGrid;
        return;
    }
}

// Chests, bosses and elites stand firm; other actors and shots are pulled.
bool CanBePulled(const Body& body) {
    // The exceptions have to come before the last line, which accepts any body that has an Entity.
    if (body.Get<TreasureChest>() || body.Get<Boss>()) return false;
    if (body.Get<MiniBoss>()) return false;
    if (body.Get<Projectile>()) return true;
    return body.Get<Entity>() != nullptr;
}

// An enemy's draws are seeded from its own sequence, so that the game's numbers are drawn as they would be on one
// device; the host's word of its next state carries the seed and how many the state that it left made.
void StateEntered(Component& owner) {
    // The next number of the enemy's own sequence becomes the seed for the state that it enters.
    // Owners that are not enemies draw nothing.
    if (auto* enemy = dynamic_cast<Enemy*>(&owner)) enemy->SeedDraws(enemy->Draws().Next());
}

void StateStarted(Component& owner, std::string_view state) {
    auto* enemy = dynamic_cast<Enemy*>(&owner);
    // An enemy without a proxy has nobody to tell, and its volley count is then left untouched.
    if (!enemy || !enemy->netController) return;
    // The count is used up as it is read: 3 is sent as 3 and leaves -1 behind. If no new count is
    // set before the next state, the -1 is raised to 0, so an old count is not sent twice.
    const int volleys = std::max(std::exchange(enemy->volleysOnLeaving, -1), 0);
    Net::SetNextState(enemy->netController, std::string(state), enemy->DrawSeed(), volleys);
}

void AnswerWorld() {
    // This and the next hook give the address of the roster's own list, not a copy, so callers see
    // later additions and removals.
    WorldHooks::allies = [] { return &Roster::allies; };
    WorldHooks::enemies = [] { return &Roster::enemies; };
    WorldHooks::addEnemy = [](SceneObject& object) { Enemy::AddEnemy(&object); };
    WorldHooks::camera = []() -> SceneObject* {
        return GameScreens::cameraController ? &GameScreens::cameraController->Object() : nullptr;
    };
    // Null until a controller has gone through Awake, so a caller needs to check before it starts
    // a routine on it.
    WorldHooks::routineHost = []() -> Component* { return GameController::instance.Get(); };
    WorldHooks::planPath = [](NodeMap& map, Vec2 start, Vec2 end, LayerMask layers) {
        const auto path = Pathfinder::GetPath(map, start, end, layers);
        // A failed search gives an empty list, so the caller gets no null to deal with.
        return path ? path->pathVecList : std::vector<Vec2>{};
    };
    WorldHooks::canBePulled = &CanBePulled;
    WorldHooks::stateEntered = &StateEntered;
    WorldHooks::stateStarted = &StateStarted;
    WorldHooks::floorElement = [] { return Level::element; };
    WorldHooks::findFloor = &FindFloor;
    WorldHooks::followFloors = [](Entity& entity) {
        LevelGenerator::levelGeneratedEventHandlers.Add(&entity, &Entity::OnLevelGenerated);
    };
    WorldHooks::makeInventory = [](Entity& owner) { return Shared<Inventory>::Make(&owner); };
    WorldHooks::isPit = [](const TileGrid& grid, int row, int col) {
        const Tile* tile = grid.Find(row, col);
        // A cell without a tile does not count as a pit.
        return tile && tile->terrain == Tile::TerrainType::Pit;
    };
    WorldHooks::beyondFloor = [](Vec2 point) {
        // Without a generated floor no point counts as beyond it, so hand-made scenes answer false
        // everywhere.
        if (!Level::levelContainer || !Level::tileGrid) return false;
        const Vec2 offset = point - Level::levelContainer->Position();
        // Rows grow downwards from the container while y grows upwards, hence the minus. With the
        // container at (10, 20), the point (12.5, 17.5) has the offset (2.5, -2.5) and falls in
        // row 2, column 2. On a border the two roundings differ: an offset x of 3 still belongs to
        // column 2, but an offset y of -3 already belongs to row 3.
        const Tile* tile = Level::tileGrid->Find(Math::FloorToInt(-offset.y), Math::CeilToInt(offset.x) - 1);
        // A gap in the grid and a tile whose terrain is not visible both count as beyond the
        // floor.
        return !tile || !tile->IsVisibleTerrain();
    };
    WorldHooks::skillLevel = [](const IState& state) {
        const auto* skill = dynamic_cast<const Player::SkillState*>(&state);
        // A state that is not a player's skill has no level and gives -1.
        return skill ? skill->currentLevel : -1;
    };
    WorldHooks::pingHud = [](Entity& player, std::string_view sign) {
        // A player may be without a HUD, so it is tested here and in the two air walk hooks below.
        if (auto* owner = AsPlayer(&player); owner && owner->hud) owner->hud->MiscPing(sign);
    };
    WorldHooks::showAirWalk = [](Entity& player, int timerID) {
        if (auto* owner = AsPlayer(&player); owner && owner->hud) owner->hud->castBar->StartCast(timerID);
    };
    WorldHooks::endAirWalk = [](Entity& player) {
        if (auto* owner = AsPlayer(&player); owner && owner->hud) owner->hud->castBar->EndCast();
    };
    WorldHooks::showAirStep = [](Vec2 tile) { PoolManager::GetPoolItem<AirWalkEmitter>()->EmitSingle({1, tile}); };
    WorldHooks::recordSafeGround = [](int playerID, Vec2 position) {
        // The position is only sent; nothing is recorded on this device here, and without a
        // transport object the call does nothing.
        if (const auto self = BattleServerManager::Self()) Net::PlayerSetFallLastPos(self, playerID, position);
    };
    WorldHooks::sendFall = [](int playerID) {
        if (const auto self = BattleServerManager::Self()) Net::SetFallState(self, playerID);
    };
}

// Initialising this constant is what runs the three functions as the library loads. Initialisers
// in other files may run earlier, so they must not count on the hooks being set.
[[maybe_unused]] const bool answered = [] {
    AnswerFeedback();
    AnswerCombat();
    AnswerWorld();
    return true;
}();

}  // namespace
