// Relics that add to the basic attack: a projectile of an element with a swing now and then, and an echo of each hit.

#include "arcana/bases/melee_states.h"
#include "attacks/projectiles/air/twister.h"
#include "attacks/projectiles/earth/earth_drill.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/lightning/ball_lightning.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/water_bounce.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "fx/elements/fire_effects.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

namespace {

// The base of the swing relics: each swing of a basic combo may loose the relic's projectile along it. The chance is
// spread over the combo, so that a whole combo looses about one in `activationChance`.
class OnBasicUseItem : public Item {
public:
    static constexpr std::string_view groupID = "OnBasicUseGroupItem";
    static constexpr float defaultChance = 0.45f;

    OnBasicUseItem(std::string_view id, float chance = defaultChance) : Item(id), activationChance(chance) {}

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

    // The chance of one swing of the state's combo.
    float SwingChance(const Player::MeleeAttackState& state) const {
        return activationChance / (static_cast<float>(state.maxComboCount) + 0.5f);
    }

protected:
    // Both devices run the swing for its player, so the roll and where the projectile starts come from the swing's
    // own draws, which the caster's device seeded.
    virtual bool CheckActivationChance(Player::MeleeAttackState* state) {
        return state && state->CastDraws().Value() < SwingChance(*state);
    }
    // Notes where the swing starts and where it goes; a relic then makes its projectile there.
    virtual void CreateItemEffect(Player::MeleeAttackState& state) {
        currentPosition = parentPlayer->Position();
        currentAtkPosition = parentPlayer->AttackOrigin();
        currentVector = state.inputVector == Vec2::Zero ? Vec2::Down : state.inputVector.Normalized();
    }
    // Arms what the relic made with the hits of `skillID` from its holder's table.
    void Arm(Projectile& projectile, std::string_view skillID) const {
        projectile.parentObject = &parentPlayer->Object();
        projectile.parentEntity = &*parentPlayer;
        projectile.attackBox->SetAttackInfo(parentPlayer->skillCategory, skillID, 1, false);
        projectile.attackBox->knockbackOverwriteVector = currentVector;
        projectile.UpdateCalculatedDamage(true);
    }
    Quat Aim() const { return Geometry::GetRotationQuaternion(currentVector); }

    float activationChance;
    Player::MeleeAttackState* currentState = nullptr;
    Vec2 currentPosition, currentAtkPosition, currentVector;

private:
    void SetStatus(bool status) {
        if (status && GroupItemCreated(groupID)) return;
        if (!SetParentAsPlayer()) return;
        parentPlayer->skillExecEventHandlers.Set(status, this, &OnBasicUseItem::OnSkillExec);
        if (!status) currentState = nullptr;
    }
    void OnSkillExec(Player::SkillState* state) {
        currentState = dynamic_cast<Player::MeleeAttackState*>(state);
        if (CheckActivationChance(currentState)) CreateItemEffect(*currentState);
    }
};

// Two fire arcs, one weaving out to each side.
class OnBasicFireArcItem : public OnBasicUseItem {
public:
    static constexpr std::string_view staticID = "OnBasicFireArcItem";

    OnBasicFireArcItem() : OnBasicUseItem(staticID) {}

private:
    void CreateItemEffect(Player::MeleeAttackState& state) override {
        OnBasicUseItem::CreateItemEffect(state);
        CreateFireArc(true);
        CreateFireArc(false);
    }
    void CreateFireArc(bool positiveApproach) {
        currentFireArc = Projectile::CreateProjectile<FireArc>(&*parentPlayer, FireArc::Template(),
                                                               currentAtkPosition + currentVector, Aim());
        if (!currentFireArc) return;
        Arm(*currentFireArc, "ShootFireArc");
        currentFireArc->targetVector = currentVector;
        currentFireArc->positiveApproach = positiveApproach;
        currentFireArc->arcRange = 5;
        currentFireArc->flyTime = 0.75f;
        if (const Ref<FireBurst> burst = PoolManager::GetPoolItem<FireBurst>("FireBurst"))
            burst->EmitSingle({.particleCount = 3,
                               .position = currentAtkPosition,
                               .localEulerAngles = Geometry::GetRotationVector(currentVector)});
    }

    Ref<FireArc> currentFireArc;
};

// A drill of rock that spins off the swing and grinds into the first foe.
class OnBasicEarthDrillItem : public OnBasicUseItem {
public:
    static constexpr std::string_view staticID = "OnBasicEarthDrillItem";

    OnBasicEarthDrillItem() : OnBasicUseItem(staticID) {}

private:
    void CreateItemEffect(Player::MeleeAttackState& state) override {
        OnBasicUseItem::CreateItemEffect(state);
        const Vec2 spot = currentAtkPosition + state.CastDraws().InsideUnitCircle() * 0.25f;
        currentEarthDrillProjectile = Projectile::CreateProjectile<EarthDrillProjectile>(
            &*parentPlayer, EarthDrillProjectile::Template(), spot, Aim());
        if (!currentEarthDrillProjectile) return;
        Arm(*currentEarthDrillProjectile, staticID);
        currentEarthDrillProjectile->moveVector = currentVector;
    }

    Ref<EarthDrillProjectile> currentEarthDrillProjectile;
};

// A ball of water that leaps on from foe to foe.
class OnBasicWaterShotItem : public OnBasicUseItem {
public:
    static constexpr std::string_view staticID = "OnBasicWaterShotItem";
    static constexpr int ricochets = 3;

    OnBasicWaterShotItem() : OnBasicUseItem(staticID) {}

private:
    void CreateItemEffect(Player::MeleeAttackState& state) override {
        OnBasicUseItem::CreateItemEffect(state);
        currentWaterBounceProjectile = Projectile::CreateProjectile<WaterBounceProjectile>(
            &*parentPlayer, WaterBounceProjectile::Template(), currentAtkPosition, Aim());
        if (!currentWaterBounceProjectile) return;
        currentWaterBounceProjectile->targetGroup = &Roster::enemies;
        currentWaterBounceProjectile->moveSpeed = 20;
        currentWaterBounceProjectile->ricochetAmount = ricochets;
        Arm(*currentWaterBounceProjectile, staticID);
        currentWaterBounceProjectile->moveVector = currentVector;
        currentWaterBounceProjectile->Show();
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({3, currentAtkPosition, WaterDropEmitter::MedWaterExplosionOverride});
    }

    Ref<WaterBounceProjectile> currentWaterBounceProjectile;
};

// A little twister that spins off the swing, half as far as the arcana's own.
class OnBasicAirTwisterItem : public OnBasicUseItem {
public:
    static constexpr std::string_view staticID = "OnBasicAirTwisterItem";

    OnBasicAirTwisterItem() : OnBasicUseItem(staticID) {}

private:
    void CreateItemEffect(Player::MeleeAttackState& state) override {
        OnBasicUseItem::CreateItemEffect(state);
        currentTwister = Projectile::CreateProjectile<Twister>(&*parentPlayer, Twister::Template(),
                                                               currentAtkPosition + currentVector, Aim());
        if (!currentTwister) return;
        Arm(*currentTwister, "UseTwister");
        currentTwister->moveVector = currentVector;
        currentTwister->flyTime *= 0.5f;
        const float turn = Random::Looks().Range(-30.0f, 30.0f) + (Random::Looks().Value() < 0.5f ? 180.0f : 0.0f);
        EmitEffect("DashAirBurst", {.particleCount = 1,
                                    .position = currentAtkPosition,
                                    .overrides = ParticleEffectOverrides::FlipX,
                                    .localEulerAngles = Vec3(0, 0, turn)});
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(30, 0.05f, -1, -1, currentPosition);
    }

    Ref<Twister> currentTwister;
};

// A ball of lightning, fully charged, loosed along the swing.
class OnBasicLightningStrikeItem : public OnBasicUseItem {
public:
    static constexpr std::string_view staticID = "OnBasicLightningStrikeItem";
    static constexpr int fullCharge = 5;

    OnBasicLightningStrikeItem() : OnBasicUseItem(staticID) {}

private:
    void CreateItemEffect(Player::MeleeAttackState& state) override {
        OnBasicUseItem::CreateItemEffect(state);
        currentBallLightning = Projectile::CreateProjectile<BallLightning>(&*parentPlayer, BallLightning::Template(),
                                                                           currentAtkPosition, Aim());
        if (!currentBallLightning) return;
        currentBallLightning->isUltimate = false;
        currentBallLightning->maxCharge = fullCharge;
        currentBallLightning->currentCharge = fullCharge;
        Arm(*currentBallLightning, staticID);
        currentBallLightning->moveVector = currentVector;
        currentBallLightning->released = true;
    }

    Ref<BallLightning> currentBallLightning;
};

REGISTER_RELIC(OnBasicFireArcItem);
REGISTER_RELIC(OnBasicEarthDrillItem);
REGISTER_RELIC(OnBasicWaterShotItem);
REGISTER_RELIC(OnBasicAirTwisterItem);
REGISTER_RELIC(OnBasicLightningStrikeItem);

const bool groupRegistered = [] {
    RelicRegistry::Add(OnBasicUseItem::groupID,
                       []() -> Shared<Item> { return Shared<GroupItem>::Make(OnBasicUseItem::groupID); });
    return true;
}();

// Now and then a basic hit sticks a fire bomb to its foe that bursts half a second later, pushing along the hit.
class FireBombChanceOnBasic : public FireBombOnHit {
public:
    static constexpr std::string_view staticID = "FireBombChanceOnBasic";
    static constexpr float BombChance = 0.08f, fuse = 0.5f;

    FireBombChanceOnBasic() : FireBombOnHit(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(BombChance, "+"); }
    void Stick(Entity& foe, Vec2 push) const override {
        FireBomb::SpawnFireBomb(foe.HurtBoxPosition(), parentPlayer->skillCategory, staticID, &foe, fuse, false, push);
    }

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        if (SetParentAsPlayer())
            Health::globalTakeDamageActualHandlers.Set(status, this, &FireBombChanceOnBasic::OnTakeDamage);
    }
    void OnTakeDamage(AttackInfo& hit, Entity*, Entity* hurt) {
        if (!parentPlayer || !hurt || hit.skillCategory != parentPlayer->skillCategory) return;
        const Ref<Player::SkillState>* skill = parentPlayer->skillsDict.Find(hit.skillID);
        if (skill && *skill && (*skill)->isBasic) Roll(BombChance, *hurt, hit.knockbackVector);
    }
};

REGISTER_RELIC(FireBombChanceOnBasic);

// Every hit of a basic arcana strikes again a moment later, with a quarter of what it dealt and no push.
class DoubleAttackChance : public Item {
public:
    static constexpr std::string_view staticID = "DoubleAttackChance";
    static constexpr float echoShare = 0.25f, echoDelay = 0.1f;

    DoubleAttackChance() : Item(staticID) {}

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        itemAtkID = parentSkillCategory + std::string(staticID);
        Health::globalTakeDamageEnterHandlers.Set(status, this, &DoubleAttackChance::HandleDoubleAttack);
    }
    void HandleDoubleAttack(AttackInfo& hit, Entity* attacker, Entity* hurt) {
        if (!parentPlayer || !hurt || !hurt->health || attacker != &*parentPlayer || hit.attacker == itemAtkID) return;
        const Ref<Player::SkillState>* skill = parentPlayer->skillsDict.Find(hit.skillID);
        if (!skill || !*skill || !(*skill)->isBasic) return;
        // The record that the target is working on: by the echo, it holds what the hit dealt.
        const Shared<AttackInfo> record = hurt->health->currentAtkInfo;
        if (!record || &*record != &hit) return;
        StartRoutine(ExecuteDoubleAttack(record, Ref<Entity>(hurt), parentPlayer, itemAtkID));
    }
    Routine ExecuteDoubleAttack(Shared<AttackInfo> record, Ref<Entity> hurt, Ref<Player> owner, std::string echoID) {
        co_await Seconds(echoDelay);
        if (!hurt || !hurt->health || !owner) co_return;
        itemAtkInfo = Shared<AttackInfo>::Make(*record);
        itemAtkInfo->damage = Math::CeilToInt(echoShare * static_cast<float>(record->damage));
        itemAtkInfo->knockbackVector = Vec2::Zero;
        itemAtkInfo->attacker = std::move(echoID);
        hurt->health->TakeDamage(*itemAtkInfo, &*owner, false);
    }

    std::string itemAtkID;
    Shared<AttackInfo> itemAtkInfo;
};

REGISTER_RELIC(DoubleAttackChance);

}  // namespace
