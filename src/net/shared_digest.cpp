#include "net/shared_digest.h"

#include <algorithm>

#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "relics/wallet.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/knockback_wall.h"
#include "services/start/loading_screen.h"

NET_SENDS(TransportObject, OnSharedDigest, (int hostFrame, const std::string& digest));

namespace {

// How often the host sends its digest, in real seconds of play.
constexpr float digestEvery = 1;
// Differences that a guest writes to the log in a game; the rest it counts.
constexpr int apartLinesLogged = 8;
// A part that differs is apart only if it still differs once this device has run this many frames since: a word that
// came just after the host's digest, or what the guest plays out on its own clock, may part them for a moment.
constexpr int settlingFrames = 30;

std::string JoinSorted(std::vector<std::string> items, std::string_view between) {
    std::ranges::sort(items);
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : std::string(between)) + item;
    return joined;
}

std::string PlayersPart() {
    std::string text;
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (!player || !player->health) continue;
        std::string arcana;
        for (const Ref<Player::SkillState>& skill : player->assignedSkills)
            arcana += (skill ? skill->skillID + (skill->isSignature ? "*" : "") : "-") + ",";
        const std::string reserve = player->stockSkill ? player->stockSkill->skillID : "-";
        text += Format("{}: {}/{} {} reserve {}; ", player->playerID, player->health->CurrentHealthValue(),
                       Math::ToInt(player->health->healthStat.ModifiedValue()), arcana, reserve);
    }
    return text;
}

std::string RelicsPart() {
    std::string text;
    for (const Ref<Player>& player : Roster::activePlayers) {
        if (!player || !player->inventory) continue;
        text += Format("{}: {} ({}); ", player->playerID, JoinSorted(player->inventory->GetItemIDList(), ","),
                       player->designatedItemID);
    }
    return text;
}

std::string EnemiesPart() {
    std::vector<std::string> proxies;
    for (const Ref<NetEnemyController>& proxy : Scenes::FindComponents<NetEnemyController>()) {
        // A fallen enemy's proxy goes at the host's word, and lies on here until the frame's end.
        if (proxy->HealthValue <= 0) continue;
        proxies.push_back(Format("{}:{}:{}", proxy->NetId(), proxy->hostEnemyName.Value(), proxy->HealthValue.Value()));
    }
    return Format("{} {}", proxies.size(), JoinSorted(std::move(proxies), ","));
}

// Money is each device's own sparkle until the host's word of who took it, and a soul lives its own time.
std::string DropsPart() {
    std::vector<std::string> drops;
    if (const Ref<ItemSpawner> spawner = ItemSpawner::Instance()) {
        for (const auto& [pool, entry] : spawner->itemPoolDict) {
            if (pool == PickupPool::Gold || pool == PickupPool::Platinum || pool == PickupPool::SoulPowerup) continue;
            for (const Ref<PickupItem>& drop : entry.itemArray) {
                if (drop && drop->Object().IsActive() && drop->netSpawnId >= 0)
                    drops.push_back(Format("{}#{}", static_cast<int>(pool), drop->netSpawnId));
            }
        }
    }
    return Format("{} {}", drops.size(), JoinSorted(std::move(drops), ","));
}

// Many props stand on a floor: their count, and a digest of which. A guest breaks what the host's words name in its
// frame's update, after the digest has come: a word that has come counts as taken. A prop that a scene puts away
// unbroken, as the last hall's candelabras go as its arena rises, still stands: each device plays that entrance on its
// own clock. The walls that the Earth boss raises are in no part, since its copy raises and moves them on the guest's.
std::string PropsPart() {
    std::vector<std::string> named;
    for (const Ref<TransportObject>& object : {BattleServerManager::Server(), BattleServerManager::Client()}) {
        if (!object) continue;
        for (const auto& [scene, key] : object->scene_breakName) named.push_back(key);
    }
    std::vector<std::string> standing;
    for (const Ref<Destructible>& thing : Scenes::FindComponents<Destructible>(Inactive::Include)) {
        if (!thing->destroyed && !thing->Get<KnockbackWall>() &&
            std::ranges::find(named, thing->NetKey()) == named.end())
            standing.push_back(thing->NetKey());
    }
    const size_t count = standing.size();
    return Format("{} standing, {:016x}", count, StableHash(JoinSorted(std::move(standing), ";")));
}

std::string PursesPart() {
    const auto balance = [](const auto& wallet) { return wallet ? wallet->balance : 0; };
    return Format("{} gold, {} platinum", balance(Player::goldWallet), balance(Player::platWallet));
}

std::string ProgressPart() {
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    return Format("{}, floor {}", Scenes::Active(), manager ? manager->Floor() : 0);
}

// Whether both devices are in a scene that they have built, and neither is on its way to the next.
bool BothInPlay() {
    const Ref<TransportObject> host = BattleServerManager::Server(), guest = BattleServerManager::Client();
    return host && guest && host->isLoadedScene && guest->isLoadedScene && !IsChangingScene() &&
           !LoadingScreen::loading;
}

// The host's, once a second of play: every health goes out as it stands, and every changed variable, before it.
void SendDigestOnceASecond() {
    static float dueAt = 0;
    const Ref<BattleServerManager> manager = BattleServerManager::Instance();
    if (!manager || !manager->HasGuest() || !BothInPlay()) {
        dueAt = Time::Real() + digestEvery;
        return;
    }
    // What it has still to take in of its own would reach the guest after the digest.
    if (Time::Real() < dueAt || manager->HasOwnMessagesQueued()) return;
    dueAt = Time::Real() + digestEvery;
    if (CombatHooks::sendHealth) {
        for (const Ref<Health>& health : Scenes::FindComponents<Health>()) {
            if (health->playerEntity || health->enemyEntity) CombatHooks::sendHealth(*health);
        }
    }
    // A player's health is a command to this device, whose call to the guest goes out only as it is taken in.
    manager->TakeOwnMessages();
    manager->SettleStates();
    Net::OnSharedDigest(BattleServerManager::Server(), Time::Frame(), SharedDigest::Take().ToText());
}

}  // namespace

// After the frame's messages are taken in, so that what the host did with them is in it.
ENGINE_HOOK(Phase::Input, 900, SendDigestOnceASecond);

SharedDigest SharedDigest::Take() {
    SharedDigest digest;
    digest.parts = {PlayersPart(), EnemiesPart(), DropsPart(), PropsPart(), PursesPart(), RelicsPart(), ProgressPart()};
    return digest;
}

std::string SharedDigest::ToText() const {
    std::string text;
    for (const std::string& part : parts) text += part + "\n";
    return text;
}

SharedDigest SharedDigest::FromText(std::string_view text) {
    SharedDigest digest;
    for (std::string& part : digest.parts) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) throw WireError("it is no digest of every shared part");
        part = std::string(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) throw WireError("it is no digest of every shared part");
    return digest;
}

std::vector<SharedDigest::Part> SharedDigest::PartsApart(const SharedDigest& other) const {
    std::vector<Part> apart;
    for (int part = 0; part < PartCount; ++part) {
        if (parts[part] != other.parts[part]) apart.push_back(static_cast<Part>(part));
    }
    return apart;
}

DigestRecord& DigestRecord::OfThisGame() {
    static DigestRecord record;
    return record;
}

void DigestRecord::Compare(int hostFrame, const SharedDigest& hosts, const SharedDigest& own) {
    ++compared;
    std::vector<Apart> stillApart;
    for (const SharedDigest::Part part : own.PartsApart(hosts)) {
        const auto earlier = std::ranges::find(unsettled, part, &Apart::part);
        if (earlier == unsettled.end() || Time::Frame() - earlier->ownFrame < settlingFrames) {
            stillApart.push_back(earlier == unsettled.end() ? Apart{part, hostFrame, Time::Frame()} : *earlier);
            continue;
        }
        // Apart a second time, once this device has played out what it was told since.
        const std::string line = Format(
            "the devices differ from the host's frame {} (this device's {}) in the {}: the host has \"{}\", "
            "this device \"{}\"",
            earlier->hostFrame, earlier->ownFrame, SharedDigest::partNames[part], hosts.parts[part], own.parts[part]);
        if (firstApart.empty()) firstApart = line;
        if (apart < apartLinesLogged) Log::Warning("{}", line);
        ++apart;
    }
    unsettled = std::move(stillApart);
}

// On the guest, which has taken in all that the host sent before it. A device that is on its way to another scene
// compares nothing, and so does one on another floor (the message layer's rule).
NET_REMOTE_CALL(TransportObject, OnSharedDigest, (int hostFrame, const std::string& digest), NetOfFloor) {
    if (!BattleServerManager::IsClient() || !BothInPlay()) return;
    DigestRecord::OfThisGame().Compare(hostFrame, SharedDigest::FromText(digest), SharedDigest::Take());
}
