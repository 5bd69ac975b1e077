// Relics that tip the balance of a fight for both sides, or against the bosses: sharper criticals for all, bosses that
// shrug off blows, longer stuns, and health bars over every foe.

#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/health.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/uniques/training_dummy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "game/roster.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/relic_registry.h"
#include "ui/hud/world_bars.h"

// A curse: the owner's arcana strike critically more often, and every foe's skills twice as much more often again.
class PlayerEnemyCritChanceUp : public Item {
public:
    static constexpr std::string_view staticID = "PlayerEnemyCritChanceUp";
    static constexpr std::string_view critFieldStr = StatData::critChStr;

    PlayerEnemyCritChanceUp() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(playerCritMod, "+"); }
    void Activate() override { SetModStatus(true); }
    void Deactivate() override { SetModStatus(false); }

private:
    void SetModStatus(bool status) {
        ModifySkillStat(playerCritMod, critFieldStr, status);
        if (!status && PartnerHolds(*this)) return;
        StatManager::ModifyAllStatData(enemyCritMod, Enemy::globalEnemySkillCategory, critFieldStr,
                                       IgnoreStatusConditional, status);
    }

    NumVarStatMod playerCritMod = Additive(0.15f), enemyCritMod = Additive(0.3f);
};

REGISTER_RELIC(PlayerEnemyCritChanceUp);

// A curse: bosses that arrive while it is held are never staggered by blows, but the owner's cooldowns are a third as
// long.
class BossIgnoresHurt : public PlayerItem {
public:
    static constexpr std::string_view staticID = "BossIgnoresHurt";

    BossIgnoresHurt() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(cdMod, "-"); }

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(cdMod, StatData::cdStr, status);
        MiniBoss::globalMiniBossSpawnEventHandlers.Set(status, this, &BossIgnoresHurt::OnMiniBossSpawn);
        Boss::globalBossSpawnEventHandlers.Set(status, this, &BossIgnoresHurt::OnBossSpawn);
    }
    void Harden(Enemy* boss) const {
        if (boss && boss->health) boss->health->ignoreHurtVarStat.AddMod(hurtMod);
    }
    void OnMiniBossSpawn(MiniBoss* boss) { Harden(boss); }
    void OnBossSpawn(Boss* boss) { Harden(boss); }

    NumVarStatMod cdMod = Multiplicative(-0.66f);
    BoolVarStatMod hurtMod{ID, true, 1};
};

REGISTER_RELIC(BossIgnoresHurt);

// Bosses stay staggered longer. Shared by both players: it stays while either holds one.
class BossStunDurationUp : public Item {
public:
    static constexpr std::string_view staticID = "BossStunDurationUp";

    BossStunDurationUp() : Item(staticID) {}
    void Activate() override { Boss::BaseHurtDurationMultiplier().AddMod(durationMod); }
    void Deactivate() override {
        if (!PartnerHolds(*this)) Boss::BaseHurtDurationMultiplier().RemoveMod(durationMod);
    }

private:
    NumVarStatMod durationMod = Additive(0.14f);
};

REGISTER_RELIC(BossStunDurationUp);

// The owner's hits stun for longer.
class StunDurationUp : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "StunDurationUp";

    StunDurationUp() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override { ModifySkillStat(stunMod, StatData::stunDurStr, status); }

    NumVarStatMod stunMod = Multiplicative(0.25f);
};

REGISTER_RELIC(StunDurationUp);

// Hands a health bar to each ordinary foe that comes into view on a tier's floors. It lives for the whole process, and
// its bars are handed out in turn, so the longest-held bar moves on to the newest foe.
class EnemyHPBarActivator : public Component {
public:
    static constexpr int maxHPBarCount = 25;

    static Ref<EnemyHPBarActivator> Instance() {
        if (!instance) {
            const Ref<SceneObject> holder = SceneObject::Create("EnemyHPBarActivator");
            holder->SurviveLoads();
            instance = holder->Add<EnemyHPBarActivator>();
        }
        return instance;
    }

    void Update() override {
        if (!enabled || !NextLevelLoader::InTierScene()) {
            inView.clear();
            return;
        }
        std::set<const Enemy*> nowInView;
        for (const Ref<SceneObject>& object : Roster::enemies) {
            const Ref<Enemy> enemy = object ? object->Get<Enemy>() : nullptr;
            if (!enemy || !enemy->health || !IsOrdinary(*enemy) || !InView(enemy->Position())) continue;
            nowInView.insert(&*enemy);
            if (!inView.contains(&*enemy)) GiveBar(*enemy);
        }
        inView = std::move(nowInView);
    }
    void OnSceneLoaded(const std::string&) override { inView.clear(); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void HideAll() {
        for (const Ref<HealthBar>& bar : bars) {
            if (!bar) continue;
            bar->parentHealth = nullptr;
            bar->SetBarVisible(false);
        }
        inView.clear();
    }

    bool enabled = false;

private:
    static bool IsOrdinary(const Enemy& enemy) {
        return !dynamic_cast<const MiniBoss*>(&enemy) && !dynamic_cast<const Boss*>(&enemy) &&
               !dynamic_cast<const TrainingDummy*>(&enemy);
    }
    // Within the camera's sight, with a margin.
    static bool InView(Vec2 position) {
        const Vec2 offset = position - CameraController::V2Position();
        const float halfHeight = CameraController::originalCameraSize + 1, halfWidth = halfHeight * 16 / 9;
        return std::abs(offset.x) <= halfWidth && std::abs(offset.y) <= halfHeight;
    }
    void GiveBar(Enemy& enemy) {
        if (bars.empty()) {
            for (int index = 0; index < maxHPBarCount; ++index) {
                const Ref<HealthBar> bar = Instantiate<HealthBar>(HealthBar::Template(), {});
                bar->Object().SurviveLoads();
                bar->destroyOnNullParent = false;
                bar->SetBarVisible(false);
                bars.push_back(bar);
            }
        }
        const Ref<HealthBar> bar = bars[next];
        next = (next + 1) % bars.size();
        if (!bar) return;
        bar->parentTrans = &enemy.Object();
        bar->parentHealth = enemy.health;
        bar->SetBarDimensions(0.44f, 0.56f, 0.45f, 0.46f);
        bar->SetBarVisible(true);
    }

    static inline Ref<EnemyHPBarActivator> instance;
    std::vector<Ref<HealthBar>> bars;
    size_t next = 0;
    std::set<const Enemy*> inView;
};

REGISTER_COMPONENT(EnemyHPBarActivator);

// Health bars over every ordinary foe, and a little more damage.
class EnemyHPBars : public PlayerItem {
public:
    static constexpr std::string_view staticID = "EnemyHPBars";

    EnemyHPBars() : PlayerItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        if (!status && PartnerHolds(*this)) return;
        const Ref<EnemyHPBarActivator> activator = EnemyHPBarActivator::Instance();
        activator->enabled = status;
        if (!status) activator->HideAll();
    }

    NumVarStatMod damageMod = Multiplicative(0.05f);
};

REGISTER_RELIC(EnemyHPBars);
