// Relics that ward their holder: a bubble that sends one projectile back, a deeper shield, a reward for every
// projectile turned aside, and answers to a blow that the holder takes: a ring of vines, a crack of lightning.

#include <array>
#include <numbers>

#include "areaeffects/air/wind_strikes.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/wards/projectile_negate_shield.h"
#include "areaeffects/waves/earth_waves.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/objects/shields.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

class Collider;

namespace {

// A bubble round the holder that sends one projectile back where it came from, breaks, and forms again 30 s later.
class ReflectProjectileShield : public Item {
public:
    static constexpr std::string_view staticID = "ReflectProjectileShield";
    static constexpr float refreshTime = 30;

    ReflectProjectileShield() : Item(staticID) {}

    void Activate() override {
        if (!parentEntity) return;
        SetHandlers(true);
        Entity& owner = *parentEntity;
        currentReflectShield =
            Spawning::MakeCopy<ReflectShield>(ReflectShield::Template(), &owner.Object(), owner.HurtBoxPosition());
        if (!currentReflectShield) return;
        currentReflectShield->parentEntity = &owner;
        currentReflectShield->parentObject = &owner.Object();
        currentReflectShield->followTrans =
            owner.hurtBoxTransform ? owner.hurtBoxTransform : Ref<SceneObject>(&owner.Object());
        currentReflectShield->skillCategory = parentSkillCategory;
        currentReflectShield->shieldScale = 1;
        currentReflectShield->useReflectCount = true;
        currentReflectShield->availableReflectCount = 1;
        currentReflectShield->useDuration = false;
        currentReflectShield->useRefreshTimer = true;
        currentReflectShield->refreshTime = refreshTime;
    }
    void Deactivate() override {
        SetHandlers(false);
        if (currentReflectShield) currentReflectShield->Object().Destroy();
        currentReflectShield = nullptr;
    }

private:
    void SetHandlers(bool status) {
        Player::playerHideEventHandlers.Set(status, this, &ReflectProjectileShield::HideEventHandler);
        Player::playerShowEventHandlers.Set(status, this, &ReflectProjectileShield::ShowEventHandler);
    }
    void HideEventHandler(Player* player) {
        if (currentReflectShield && player && parentEntity && player == &*parentEntity)
            currentReflectShield->SetActiveStatus(false);
    }
    void ShowEventHandler(Player* player) {
        if (currentReflectShield && player && parentEntity && player == &*parentEntity)
            currentReflectShield->SetActiveStatus(true);
    }

    Ref<ReflectShield> currentReflectShield;
};

REGISTER_RELIC(ReflectProjectileShield);

// A ward of frost about the holder that ends every hostile projectile that flies into it, for as long as it is held.
class ProjectileNegateShieldItem : public Item {
public:
    static constexpr std::string_view staticID = "ProjectileNegateShield";

    ProjectileNegateShieldItem() : Item(staticID) {}

    void Activate() override {
        if (!SetParentAsPlayer()) return;
        Player& player = *parentPlayer;
        curShield = Instantiate<ProjectileNegateShield>(
            ProjectileNegateShield::Template(),
            {.position = player.HurtBoxPosition(), .parent = &*player.playerObjTrans});
        SceneObject* follow = player.hurtBoxTransform ? &*player.hurtBoxTransform : &player.Object();
        if (curShield) curShield->Initialize(player.skillCategory, follow);
    }
    void Deactivate() override {
        if (curShield) curShield->Destroy();
        curShield = nullptr;
    }

private:
    Ref<ProjectileNegateShield> curShield;
};

REGISTER_RELIC(ProjectileNegateShieldItem);

// Every projectile that the holder's side turns aside or sends back, and every clash of projectiles that the holder's
// own wins or draws within 10 damage, fills 15 % of the signature meter.
class BuffOnProjectileNegate : public Item {
public:
    static constexpr std::string_view staticID = "BuffOnProjectileNegate";
    static constexpr float overdriveGain = 15;
    static constexpr int drawMargin = 10;

    BuffOnProjectileNegate() : Item(staticID) {}

    void Activate() override { SetHandlers(true); }
    void Deactivate() override { SetHandlers(false); }

private:
    void SetHandlers(bool status) {
        if (!SetParentAsPlayer()) return;
        NegateProjectiles::globalNegateEventHandlers.Set(status, this, &BuffOnProjectileNegate::OnNegate);
        NegateProjectiles::globalReflectEventHandlers.Set(status, this, &BuffOnProjectileNegate::OnNegate);
        Projectile::globalProjectileCollisionEvents.Set(status, this, &BuffOnProjectileNegate::OnCollision);
    }
    void Gain() const {
        if (parentPlayer) parentPlayer->SetOverdriveProgress(parentPlayer->OverdriveProgress() + overdriveGain);
    }
    void OnNegate(NegateProjectiles&, Collider&, Projectile&, const std::string& negatorCategory) {
        if (negatorCategory == parentSkillCategory) Gain();
    }
    static std::string CategoryOf(const Projectile& projectile) {
        return projectile.attackBox && projectile.attackBox->atkInfo ? projectile.attackBox->atkInfo->skillCategory
                                                                     : std::string();
    }
    bool Beats(const Projectile& mine, const Projectile& theirs) const {
        return CategoryOf(mine) == parentSkillCategory &&
               (mine.calculatedDamage > theirs.calculatedDamage ||
                std::abs(mine.calculatedDamage - theirs.calculatedDamage) <= drawMargin);
    }
    void OnCollision(Projectile& a, Projectile& b) {
        if (Beats(a, b) || Beats(b, a)) Gain();
    }
};

REGISTER_RELIC(BuffOnProjectileNegate);

// The base of the answers to a blow: each blow that costs health sets one off, and then it rests 16 s.
class HurtAnswerItem : public OnTakeDamageItem {
public:
    static constexpr float cooldown = 16;

    explicit HurtAnswerItem(std::string_view id) : OnTakeDamageItem(id) { activateOnActual = true; }

    void SetHandlers(bool status) override {
        if (!parentEntity) return;
        OnTakeDamageItem::SetHandlers(status);
        itemHeld = status;
        if (status) return UpdateItemBar(cooldownStopwatch.IsRunning() ? ItemState::Disabled : ItemState::Active);
        RemoveFromItemBar();
    }
    void OnTakeDamageActual(AttackInfo&, Entity*) override {
        if (!parentEntity || cooldownStopwatch.IsRunning()) return;
        Answer(*parentEntity);
        StartRoutine(Cooldown());
    }

protected:
    virtual void Answer(Entity& owner) = 0;

private:
    Routine Cooldown() {
        cooldownStopwatch.SetIsRunning(true);
        if (itemHeld) UpdateItemBar(ItemState::Disabled);
        co_await WhileRunning(cooldownStopwatch);
        if (itemHeld) UpdateItemBar(ItemState::Active);
    }

    Stopwatch cooldownStopwatch{cooldown};
    bool itemHeld = false;
};

// The crack of the shock shield strikes with the strongest of its five levels.
SKILL_LEVELS(ShockLevel, spark, crackle, jolt, surge, storm);
READS_SKILL_LEVELS("ShockShield", ShockLevel);

// A blow on the holder is answered with a crack of lightning all round.
class ShockShield : public HurtAnswerItem {
public:
    static constexpr std::string_view staticID = "ShockShield";
    static constexpr float burstScale = 2.75f;

    ShockShield() : HurtAnswerItem(staticID) {}

private:
    void Answer(Entity& owner) override {
        LightningBurst::CreateBurst(owner.HurtBoxPosition(), owner.skillCategory, staticID, ShockLevel::storm,
                                    burstScale);
    }
};

REGISTER_RELIC(ShockShield);

// A blow on the holder is answered with fifteen vines that spring up in two rings round where it stood.
class RootShield : public HurtAnswerItem {
public:
    static constexpr std::string_view staticID = "RootShield";
    static constexpr int spawnCount = 5;
    static constexpr float innerRange = 1.75f, outerRange = 3.25f, groupDelay = 0.0625f, freeRadius = 0.25f;

    RootShield() : HurtAnswerItem(staticID) {}

    // Five groups of three: a point of the inner ring, one of the outer ring beyond it, and the outer point across.
    static const std::array<Vec2, spawnCount * 3>& SpawnOffsets() {
        static const std::array<Vec2, spawnCount* 3> offsets = [] {
            std::array<Vec2, spawnCount * 3> points{};
            for (int k = 0; k < spawnCount; ++k) {
                const float angle = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / spawnCount;
                const Vec2 direction(std::sin(angle), std::cos(angle));
                points[static_cast<size_t>(3 * k)] = direction * innerRange;
                points[static_cast<size_t>(3 * k + 1)] = direction * outerRange;
                points[static_cast<size_t>(3 * k + 2)] = -direction * outerRange;
            }
            return points;
        }();
        return offsets;
    }

private:
    void Answer(Entity& owner) override { StartRoutine(SpawnTraps(owner.Position(), parentSkillCategory)); }
    static Routine SpawnTraps(Vec2 centre, std::string category) {
        const auto& offsets = SpawnOffsets();
        for (size_t i = 0; i < offsets.size(); ++i) {
            if (i % 3 == 0) co_await Seconds(groupDelay);
            PlaceTrap(centre + offsets[i], category);
        }
    }
    static void PlaceTrap(Vec2 at, const std::string& category) {
        if (Physics::OverlapCircle(at, freeRadius, ChaosCollisions::layerAll)) return;
        const Ref<VineTrap> trap = Spawning::MakeCopy<VineTrap>(VineTrap::Template(), nullptr, at);
        if (!trap) return;
        if (const auto attack = trap->GetInChildren<Attack>(Inactive::Include))
            attack->SetAttackInfo(category, staticID, 1, false);
        trap->useLifeTime = true;
    }
};

REGISTER_RELIC(RootShield);

// A blow on a player holder is answered with a shove of wind from its hands that stuns, and a shower of sparkles.
class StunShield : public HurtAnswerItem {
public:
    static constexpr std::string_view staticID = "StunShield";

    StunShield() : HurtAnswerItem(staticID) {}

    void SetHandlers(bool status) override {
        if (SetParentAsPlayer()) HurtAnswerItem::SetHandlers(status);
    }

private:
    void Answer(Entity&) override {
        if (!parentPlayer) return;
        const Vec2 at = parentPlayer->AttackOrigin();
        const auto burst = Spawning::MakeCopy<StunBurst>(StunBurst::Template(), nullptr, at);
        if (burst && burst->attack) burst->attack->SetAttackInfo(parentSkillCategory, staticID, 1, false);
        EmitEffect("SparkleAura", {7, at});
        for (int i = 0; i < 2; ++i) EmitEffect("SparkleAura", {3, at + Random::Looks().InsideUnitCircle() * 2.0f});
    }
};

REGISTER_RELIC(StunShield);

// A deeper shield: 25 more at most, and 25 of it filled as it is taken up.
class ShieldUp : public Item {
public:
    static constexpr std::string_view staticID = "ShieldUp";
    static constexpr float shieldIncrease = 25;

    ShieldUp() : Item(staticID) {}

    void Activate() override { ApplyMod(); }
    void Deactivate() override { RemoveMod(); }

    virtual void ApplyMod() {
        if (!parentEntity || !parentEntity->health) return;
        Health& health = *parentEntity->health;
        health.shieldStat.AddMod(shieldMod);
        health.SetCurrentShieldValue(health.CurrentShieldValue() + static_cast<int>(shieldIncrease));
    }
    virtual void RemoveMod() {
        if (parentEntity && parentEntity->health) parentEntity->health->shieldStat.RemoveMod(shieldMod);
    }

private:
    NumVarStatMod shieldMod = Additive(shieldIncrease);
};

REGISTER_RELIC(ShieldUp);

}  // namespace
