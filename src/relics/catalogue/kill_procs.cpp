// Relics that burst into fire or frost where a foe falls, and one that lets its holder's projectiles win every clash.

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/ice/frost_nova.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

NET_SENDS(TransportObject, SetKillBurst, (int playerID, const std::string& relicID, Vec2 position));
NET_SENDS(TransportObject, SetFireBomb,
          (int playerID, const std::string& relicID, const std::string& foeName, Ref<NetEnemyController> proxy,
           Vec2 push));

namespace {

// A relic that rolls at each of its holder's kills for something to break out where the foe fell. On two devices the
// host rolls, for either player, and tells the guest where it broke out, since the guest's own draws are not the
// host's and each device would show a burst that the other does not.
class BurstOnKillChance : public ModWithKills {
public:
    void HandleKillEvent(Entity* entity, AttackInfo&) override {
        if (!entity || !Inventory::JudgesSpending() || Random::Of(Purpose::Relics).Value() >= chance) return;
        const Vec2 at = BurstPlace(*entity);
        Burst(at);
        const Ref<TransportObject> self = BattleServerManager::Self();
        if (self && BattleServerManager::IsHost() && parentPlayer)
            Net::SetKillBurst(self, parentPlayer->playerID, ID, at);
    }
    virtual void Burst(Vec2 at) = 0;

protected:
    BurstOnKillChance(std::string_view id, float chance) : ModWithKills(id), chance(chance) {}
    virtual Vec2 BurstPlace(Entity& fallen) const = 0;

    float chance;
};

// Half of the holder's kills burst in fire.
class ExplosionOnKillChance : public BurstOnKillChance {
public:
    static constexpr std::string_view staticID = "ExplosionOnKillChance";

    ExplosionOnKillChance() : ExplosionOnKillChance(staticID, 0.5f) {}
    std::string ExtraInfo() override { return PercentToStr(chance, "+"); }
    void Burst(Vec2 at) override { CreateExplosion(FlameBurst::burnSkillID, at); }

protected:
    ExplosionOnKillChance(std::string_view id, float chance) : BurstOnKillChance(id, chance) {}
    Vec2 BurstPlace(Entity& fallen) const override { return fallen.HurtBoxPosition(); }

    void CreateExplosion(std::string_view skillID, Vec2 position) const {
        FlameBurst::CreateBurst(position, parentSkillCategory, skillID, 1, explosionRadius, true);
        Sounds::PlayAt("BlazingBlitzEnd", position);
        EmitEffect("SmokeEmitter", {6, position});
        ShakeCamera(0.25f);
    }

    float explosionRadius = 2.5f;
};

REGISTER_RELIC(ExplosionOnKillChance);

// A curse of the hub: every kill of every player bursts in fire a moment later, and every player takes a quarter more
// damage. Nothing is rolled, so each device bursts at the kills that it sees.
class ExplosionOnKill : public ExplosionOnKillChance {
public:
    static constexpr std::string_view staticID = "ExplosionOnKill";
    static constexpr float delay = 0.15f;

    ExplosionOnKill() : ExplosionOnKillChance(staticID, 1) {}
    std::string ExtraInfo() override { return PercentToStr(hurtMod, "+"); }

    void SetModStatus(bool status) override {
        if (status) reached.assign(Roster::activePlayers.begin(), Roster::activePlayers.end());
        const bool shared = status || !PartnerHolds(*this);
        for (const Ref<Player>& player : reached) {
            if (!player) continue;
            if (shared) player->health->damageTakenStat.Modify(hurtMod, status);
            player->absEnemyKillEventHandlers.Set(status, this, &ExplosionOnKill::OnKillEvent);
        }
        if (!status) reached.clear();
    }
    void HandleKillEvent(Entity* entity, AttackInfo&) override {
        if (parentEntity) StartRoutine(DelayedExplosion(Ref<Entity>(entity), entity->HurtBoxPosition()));
    }

private:
    Routine DelayedExplosion(Ref<Entity> fallen, Vec2 position) {
        co_await Seconds(delay);
        CreateExplosion(ID, fallen ? fallen->HurtBoxPosition() : position);
    }

    NumVarStatMod hurtMod = Multiplicative(0.25f);
    std::vector<Ref<Player>> reached;  // Those who were in play when it was taken.
};

REGISTER_RELIC(ExplosionOnKill);

// Half of the holder's kills break into a ring of frost.
class FreezeOnKillChance : public BurstOnKillChance {
public:
    static constexpr std::string_view staticID = "FreezeOnKillChance";
    static constexpr float freezeChance = 0.5f, novaRadius = 6;

    FreezeOnKillChance() : BurstOnKillChance(staticID, freezeChance) {}
    std::string ExtraInfo() override { return PercentToStr(freezeChance, "+"); }

    void Burst(Vec2 position) override {
        if (!SetParentAsPlayer()) return;
        FrostNova::CreateFrostNova(position, novaRadius, parentPlayer->skillCategory, "FrostAura", 1);
        EmitEffect("IcicleFloorBreakEffect", {200, position});
        EmitEffect("IcicleBreakEffect", {50, position + Vec2(0, 1)});
    }

private:
    Vec2 BurstPlace(Entity& fallen) const override { return fallen.Position(); }
};

REGISTER_RELIC(FreezeOnKillChance);

// The holder's projectiles come out of every clash with another projectile whole.
class AlwaysWinProjectiles : public Item {
public:
    static constexpr std::string_view staticID = "AlwaysWinProjectiles";

    AlwaysWinProjectiles() : Item(staticID) {}

    void Activate() override {
        Projectile::projectileShootEvent.Set(true, this, &AlwaysWinProjectiles::SetProjectileWin);
    }
    void Deactivate() override {
        Projectile::projectileShootEvent.Set(false, this, &AlwaysWinProjectiles::SetProjectileWin);
    }

private:
    void SetProjectileWin(Projectile& projectile) {
        if (projectile.attackBox && projectile.attackBox->atkInfo &&
            projectile.attackBox->atkInfo->skillCategory == parentSkillCategory)
            projectile.alwaysWinCollision = true;
    }
};

REGISTER_RELIC(AlwaysWinProjectiles);

// A curse of the hub: every projectile that strikes a wall bursts there in fire that hurts the players' side, the
// holder's own projectiles too.
class ProjectileExplosionOnWall : public Item {
public:
    static constexpr std::string_view staticID = "ProjectileExplosionOnWall";
    static constexpr float burstScale = 1.5f;

    ProjectileExplosionOnWall() : Item(staticID) {}

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        Projectile::globalProjectileWallCollisionEvents.Set(status, this, &ProjectileExplosionOnWall::OnWallHit);
    }
    void OnWallHit(Projectile& projectile) {
        if (!projectile.attackBox || !projectile.attackBox->atkInfo) return;
        const Vec2 at = projectile.Position();
        FlameBurst::CreateBurst(at, "EnemyScaled", "HazardExplosiveBarrel", 1, burstScale, true);
        Sounds::PlayAudioWithDistance("BlazingBlitzEnd", at);
        EmitEffect("SmokeEmitter", {6, at});
        ShakeCamera(0.25f);
    }
};

REGISTER_RELIC(ProjectileExplosionOnWall);

// A tenth of the holder's hits on foes stick a fire bomb to them that bursts 0.8 s later, with the explosive charge's
// blast.
class FireBombChance : public FireBombOnHit {
public:
    static constexpr std::string_view staticID = "FireBombChance", bombSkillID = "UseExplosiveCharge";
    static constexpr float fireBombChance = 0.1f, fuse = 0.8f;

    FireBombChance() : FireBombOnHit(staticID) {}
    void Stick(Entity& foe, Vec2) const override {
        FireBomb::SpawnFireBomb(foe.HurtBoxPosition(), parentPlayer->skillCategory, bombSkillID, &foe, fuse);
    }

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        if (SetParentAsPlayer())
            Health::globalTakeDamageActualHandlers.Set(status, this, &FireBombChance::OnTakeDamage);
    }
    void OnTakeDamage(AttackInfo& hit, Entity* attacker, Entity* hurt) {
        if (hit.skillID == bombSkillID || !dynamic_cast<Enemy*>(hurt) || !dynamic_cast<Player*>(attacker)) return;
        if (!parentPlayer || parentPlayer->skillCategory != hit.skillCategory) return;
        Roll(fireBombChance, *hurt, hit.knockbackVector);
    }
};

REGISTER_RELIC(FireBombChance);

}  // namespace

void FireBombOnHit::Roll(float chance, Entity& foe, Vec2 push) const {
    if (!Inventory::JudgesSpending() || !parentPlayer || Random::Of(Purpose::Relics).Value() > chance) return;
    Stick(foe, push);
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (!self || !BattleServerManager::IsHost()) return;
    const auto* enemy = dynamic_cast<const Enemy*>(&foe);
    Net::SetFireBomb(self, parentPlayer->playerID, ID, foe.Name(), enemy ? enemy->netController : nullptr, push);
}

// The host's word that a kill of either player burst into what that player's relic makes.
NET_REMOTE_CALL(TransportObject, SetKillBurst, (int playerID, const std::string& relicID, Vec2 position), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    if (playerID != 0 && playerID != 1) throw WireError("it names no player");
    Player* player = Roster::ActivePlayer(playerID);
    if (!player || !player->inventory) return;
    const Shared<Item> relic = player->inventory->GetItem(relicID);
    if (auto* burst = dynamic_cast<BurstOnKillChance*>(relic.get())) burst->Burst(position);
}

// The host's word that a hit of either player stuck that player's relic's bomb to a foe: its copy here, by the proxy
// that follows it, or by its name.
NET_REMOTE_CALL(TransportObject, SetFireBomb,
                (int playerID, const std::string& relicID, const std::string& foeName, Ref<NetEnemyController> proxy,
                 Vec2 push),
                NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    if (playerID != 0 && playerID != 1) throw WireError("it names no player");
    Player* player = Roster::ActivePlayer(playerID);
    if (!player || !player->inventory) return;
    const auto* relic = dynamic_cast<const FireBombOnHit*>(player->inventory->GetItem(relicID).get());
    if (!relic) return;
    Ref<Entity> foe = proxy ? proxy->TrackedEntity() : nullptr;
    if (const Ref<SceneObject> named = foe ? nullptr : Scenes::Find(foeName)) foe = named->Get<Entity>();
    if (foe && foe->hurtBoxTransform && !foe->IsInState("Dead")) relic->Stick(*foe, push);
}
