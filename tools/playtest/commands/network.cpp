// What two devices see of each other: the room screens, and a key of the floor that both must have built alike.

#include <algorithm>
#include <deque>
#include <iostream>
#include <unordered_set>

#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "level/level.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/rooms/join_room.h"
#include "net/shared_digest.h"
#include "player/ghost.h"
#include "player/player.h"
#include "playtest/script.h"
#include "relics/pickups/currency.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "rooms/boss/boss_room.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/exit/exit_room.h"

namespace {

std::string FarewellName(NetFarewell farewell) {
    constexpr std::array names = {"Lost", "RoomFull", "Refused", "Kicked", "WrongVersion"};
    const auto index = static_cast<size_t>(farewell);
    return index < names.size() ? names[index] : "Unknown";
}

// What the guest had once it had played out all that the host sent before each of its looks, oldest first.
std::deque<std::string> hostLooks;
int framesAtMark = 0;

// Whether a boss's entrance, or the opening of the way on once the exit room is won, still plays. Each runs on the
// guest's own clock from when it hears of the boss or of the win. The last boss sits on her throne from the first,
// and her entrance plays only once the players have come up the aisle.
bool ArenaStillOpening() {
    const Ref<BossRoomEventHandler> arena = Scenes::FindComponent<BossRoomEventHandler>();
    if (arena && arena->boss && arena->Triggered() && !arena->bossSpawned) return true;
    const Ref<ExitRoomEventHandler> exit = Scenes::FindComponent<ExitRoomEventHandler>();
    return exit && exit->CheckCleared() && !exit->exitSpawned;
}

// The guest plays some things out itself from the host's word: its copies glide a share of the way to the host's
// place each frame, and the arenas open on their own clocks. Held at a mark, it takes in nothing new until these have
// caught up with what the host had at its look, which the scripts take only once the host's arenas are open.
bool StillPlayingOut() {
    constexpr int glidingFrames = 30, mostFrames = 600;
    if (framesAtMark < glidingFrames) return true;
    return ArenaStillOpening() && framesAtMark < mostFrames;
}

// This device's own players where they stood as the mark came, by their place in the state's list. The host's copies
// of them stand where they were last reported before its look; the hold plays out what the host moves, and a player
// of this device that a blow still carries on would be units further on by then.
std::vector<std::pair<size_t, Vec2>> ownPlacesAtMark;

Data WithOwnPlacesAtMark(Data state) {
    const Data* players = state.Find("players");
    if (!players || !players->IsList()) return state;
    Data placed = Data::List();
    for (size_t index = 0; index < players->Items().size(); ++index) {
        Data player = players->Items()[index];
        for (const auto& [own, place] : ownPlacesAtMark) {
            if (own != index) continue;
            player.Set("x", place.x);
            player.Set("y", place.y);
        }
        placed.Add(std::move(player));
    }
    state.Set("players", std::move(placed));
    return state;
}

// The enemies that stood on this device as the mark came. The hold plays on the guest's own clock what it times
// itself, and a factory's next copy that comes in it, as a wave's next foe does, is one whose enemy the host made after
// its look: the look leaves it out, as the host's did.
std::unordered_set<int> enemiesAtMark;

Enemy::List EnemiesInOrder() {
    Enemy::List all = Scenes::FindComponents<Enemy>();
    std::ranges::sort(all, {}, &Ref<Enemy>::InstanceId);
    return all;
}

Data WithEnemiesOfTheMark(Data state) {
    const Data* enemies = state.Find("enemies");
    const Enemy::List all = EnemiesInOrder();
    if (!enemies || !enemies->IsList() || enemies->Items().size() != all.size()) return state;
    Data kept = Data::List();
    for (size_t index = 0; index < all.size(); ++index) {
        if (enemiesAtMark.contains(all[index].InstanceId())) kept.Add(enemies->Items()[index]);
    }
    state.Set("enemies", std::move(kept));
    return state;
}

void TakeTheHostsLook() {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    if (!manager || manager->IsServerActive() || !manager->HeldAtMark()) return;
    if (framesAtMark == 0) {
        ownPlacesAtMark.clear();
        const std::vector<Player*> players = Roster::LivePlayers();
        for (size_t index = 0; index < players.size(); ++index) {
            if (players[index]->IsLocal()) ownPlacesAtMark.emplace_back(index, players[index]->Position());
        }
        enemiesAtMark.clear();
        for (const Ref<Enemy>& enemy : EnemiesInOrder()) enemiesAtMark.insert(enemy.InstanceId());
    }
    if (StillPlayingOut()) {
        ++framesAtMark;
        return;
    }
    hostLooks.push_back(WithEnemiesOfTheMark(WithOwnPlacesAtMark(Script::State())).Json());
    Log::Info("held {} frames at the host's look", framesAtMark);
    framesAtMark = 0;
    manager->PassMark();
}
ENGINE_HOOK(Phase::Draw, 1000, TakeTheHostsLook);

// The host tells its guest of each health as the health updates in the frame, which may be before a blow of the same
// frame that the look then sees: the look's health goes out before its mark.
void SendHealthBeforeTheMark() {
    if (!CombatHooks::sendHealth) return;
    for (const Ref<Health>& health : Scenes::FindComponents<Health>()) {
        if (health->playerEntity || health->enemyEntity) CombatHooks::sendHealth(*health);
    }
}

// The host's look waits for the next frame's messages to have been taken in. What the host's own objects tell the
// guest by a command that the host passes on (an enemy's next state, its target) goes out only as the host takes the
// command in, at the start of the next frame: a state that an enemy entered in the frame of the look would otherwise be
// in the host's look and come to the guest after the mark. Taken in, those words go before the mark, and what the host
// does with them, or with what the guest sent, is in its look too.
bool hostLookDue = false;

void LookOnceTakenIn() {
    if (!std::exchange(hostLookDue, false)) return;
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    std::cout << Script::State().Json() << std::endl;
    if (!manager || !manager->HasGuest()) return;
    SendHealthBeforeTheMark();
    manager->TakeOwnMessages();
    manager->PostMark();
}
ENGINE_HOOK(Phase::Input, 1000, LookOnceTakenIn);

}  // namespace

// look: prints `state` at a moment that both devices of a two-device game see alike. The host prints what it has and
// marks the moment in what it sends; the guest prints what it had once it had taken in all that the host sent before
// its matching look, and nothing after, and played it out. Alone it is `state`.
PLAYTEST_COMMAND("look") {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    const bool isGuest = manager && manager->IsClientActive() && !manager->IsServerActive();
    if (!isGuest && !(manager && manager->HasGuest())) {
        std::cout << Script::State().Json() << std::endl;
        return;
    }
    if (!isGuest) {
        hostLookDue = true;
        Script::RunFrames(1);
        return;
    }
    constexpr int patience = 3600;
    if (!Script::RunUntil([] { return !hostLooks.empty(); }, patience))
        throw ScriptFailure("the host has not looked for {} frames", patience);
    std::cout << hostLooks.front() << std::endl;
    hostLooks.pop_front();
}

PLAYTEST_STATE("network room") {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    if (!manager) return;
    const Ref<TransportObject> host = BattleServerManager::Server(), guest = BattleServerManager::Client();
    const Ref<JoinRoom> screen = Scenes::FindComponent<JoinRoom>(Inactive::Include);
    state.Set("room", Data::Map({{"host", host ? Data(host->sdkName.Value()) : Data()},
                                 {"guest", guest ? Data(guest->sdkName.Value()) : Data()},
                                 {"guestReady", guest && guest->IsReady},
                                 {"listed", screen ? static_cast<int>(screen->roomInfoList.size()) : 0},
                                 {"silentFor", manager->PartnerSilence()},
                                 {"farewell", FarewellName(manager->LastFarewell())}}));
}

// On a guest: how many of the host's digests of what both share it has compared with its own, how many differed, and
// the first difference.
PLAYTEST_STATE("network digest") {
    if (!BattleServerManager::IsClient()) return;
    const DigestRecord& record = DigestRecord::OfThisGame();
    state.Set("digest",
              Data::Map({{"compared", record.compared}, {"apart", record.apart}, {"firstApart", record.firstApart}}));
}

PLAYTEST_STATE("network floor") {
    if (!Level::levelContainer) return;
    std::string key;
    for (const PlacedRoom& placed : Level::GridRoomTupleList()) {
        const Vec2 at = placed.room->Position();
        key += Format("{}@{:.0f},{:.0f};", placed.room->name, at.x, at.y);
    }
    state.Set("floorKey", Format("{:08x}", static_cast<uint32_t>(std::hash<std::string>{}(key))));
}

// What stands on the floor to be broken, each thing by its name and whole-unit place, with a count, and what lies there
// to be taken, each with where it comes to rest: the two devices must see the same. A search of every such component,
// kept apart from the parts that conditions test often.
PLAYTEST_STATE("network furniture") {
    if (!Level::levelContainer || !BattleServerManager::IsNetworked()) return;
    std::vector<std::string> furniture;
    for (const Ref<Destructible>& thing : Scenes::FindComponents<Destructible>()) {
        if (!thing->destroyed) furniture.push_back(thing->NetKey());
    }
    std::ranges::sort(furniture);
    Data standing = Data::List();
    for (const std::string& thing : furniture) standing.Add(thing);
    state.Set("furniture", Data::Map({{"count", static_cast<int>(furniture.size())}, {"standing", standing}}));
    // The chests that stand closed within a room's reach of this device's player, which each device reckons from its
    // own player's place.
    constexpr float roomReach = 16;
    int chestsNear = 0;
    for (const Ref<TreasureChest>& chest : Scenes::FindComponents<TreasureChest>()) {
        const auto near = [&](const Player* player) {
            return player->IsLocal() && Distance(player->Position(), chest->Position()) <= roomReach;
        };
        chestsNear += !chest->destroyed && !chest->opened && std::ranges::any_of(Roster::LivePlayers(), near);
    }
    state.Set("chestsNear", chestsNear);
    Data& drops = state.Set("drops", Data::List());
    for (const Ref<PickupItem>& drop : Scenes::FindComponents<PickupItem>()) {
        if (drop->netSpawnId < 0) continue;
        // Money that a player has taken lies on a moment, for its sparkle, and is gone from the floor already: the
        // guest's copy, taken at the host's word, may have sparkled and gone by the look.
        if (const auto coin = drop.As<Currency>(); coin && coin->isCollected) continue;
        // Where it landed, or lands: one that homes in on a player later goes its own way on each device.
        const Vec2 rest = drop->landingSpot;
        drops.Add(Data::Map({{"kind", drop->Object().Name()}, {"x", rest.x}, {"y", rest.y}}));
    }
}

// strike PLAYER DAMAGE: an enemy's hit on that player, decided here as the host decides every hit.
// strike PLAYER DAMAGE, or strike all DAMAGE: every player takes the blow in the same frame.
PLAYTEST_COMMAND("strike") {
    std::vector<Player*> struck;
    if (words.Accept("all")) {
        struck = Roster::LivePlayers();
    } else if (Player* player = Roster::ActivePlayer(words.Int())) {
        struck.push_back(player);
    } else {
        throw ScriptFailure("there is no such player");
    }
    const int damage = words.Int();
    for (Player* player : struck) {
        AttackInfo hit;
        hit.skillCategory = "Enemy";
        hit.damage = damage;
        hit.targetNames->Add(GameNumbers::allyHBStr);
        player->health->TakeDamage(hit);
    }
    Script::RunFrames(1);
}

PLAYTEST_STATE("network ghost") {
    const Ref<Ghost> ghost = Ghost::currentGhost ? Ghost::currentGhost->Get<Ghost>() : nullptr;
    state.Set("ghost", ghost ? Data::Map({{"souls", ghost->soulCount},
                                          {"revives", ghost->resurrect},
                                          {"state", ghost->fsm->CurrentStateName()},
                                          {"needs", ghost->soulRequired},
                                          {"x", ghost->Position().x},
                                          {"y", ghost->Position().y}})
                             : Data());
}

// soul [COUNT]: souls where the ghost of a fallen player floats.
PLAYTEST_COMMAND("soul") {
    if (!Ghost::currentGhost) throw ScriptFailure("there is no ghost");
    const int count = words.AtEnd() ? 1 : words.Int();
    ItemSpawner::Instance()->SpawnItemWithCount(PickupPool::SoulPowerup, Ghost::currentGhost->Position(), count);
    Script::RunFrames(1);
}
