// Relics against the foes' projectiles: one that slows them all, one that sweeps them away when one strikes home, and
// one that lets the swings of the basic attack cut them down.

#include "arcana/bases/melee_states.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/timers/stopwatch.h"
#include "core/util/object_tools.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/routine.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

// Relics that hook shared events while they are active and change or end projectiles from there.
// Three of them listen to the static projectileShootEvent, so they hear of shots whoever fired
// them, and Activate and Deactivate add and remove the same handler. Two rewrite the projectile as
// it is shot; the third only gathers the foes' shots, and resets them once a projectile hurts its
// holder and its cooldown is over. The last waits for the holder's own skills and switches on the
// negating script of a melee swing.
class Entity;

namespace {

// A foe's projectile is known only by the text "Enemy" in its skill category. One without an
// attack box or attack info counts as not hostile, and both are tested first because the category
// is read through them.
bool IsEnemyProjectile(const Projectile& projectile) {
    return projectile.attackBox && projectile.attackBox->atkInfo &&
           Contains(projectile.attackBox->atkInfo->skillCategory, "Enemy");
}

// Every projectile of the foes flies at 70 % of its speed.
class SlowEnemyProjectiles : public Item {
public:
    static constexpr std::string_view staticID = "SlowEnemyProjectiles";
    static constexpr float speedMultiplier = 0.7f;

    SlowEnemyProjectiles() : Item(staticID) {}

    void Activate() override { Projectile::projectileShootEvent.Set(true, this, &SlowEnemyProjectiles::OnShoot); }
    void Deactivate() override { Projectile::projectileShootEvent.Set(false, this, &SlowEnemyProjectiles::OnShoot); }

private:
    void OnShoot(Projectile& projectile) {
        // Multiplies the speed in place, so it adds up with SlowProjectiles: a foe's shot at speed
        // 10 flies at 7 with this relic alone and at 2.8 with both, whichever handler runs first.
        if (IsEnemyProjectile(projectile)) projectile.moveSpeed *= speedMultiplier;
    }
};

REGISTER_RELIC(SlowEnemyProjectiles);

// A curse of the hub: every projectile, the holder's own too, flies at 40 % of its speed for twice as long.
class SlowProjectiles : public Item {
public:
    static constexpr std::string_view staticID = "SlowProjectiles";
    static constexpr float speedMultiplier = 0.4f, timeMultiplier = 2;

    SlowProjectiles() : Item(staticID) {}

    void Activate() override { Projectile::projectileShootEvent.Set(true, this, &SlowProjectiles::OnShoot); }
    void Deactivate() override { Projectile::projectileShootEvent.Set(false, this, &SlowProjectiles::OnShoot); }

private:
    // Speed and time change together: a shot at speed 10 for 2 s would cover 20 units, and now
    // flies at 4 for 4 s and covers 16. RefreshFlightTime comes last, when both times already hold
    // their new values.
    static void Slow(Projectile& projectile) {
        projectile.moveSpeed *= speedMultiplier;
        projectile.lifeTime *= timeMultiplier;
        projectile.flyTime *= timeMultiplier;
        projectile.RefreshFlightTime();
    }
    void OnShoot(Projectile& projectile) { Slow(projectile); }
};

REGISTER_RELIC(SlowProjectiles);

// When a projectile costs the holder health, every foe's projectile shot since the last time leaves play; then it rests
// for 16 s.
class DestroyEnemyProjectilesOnHit : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "DestroyEnemyProjectilesOnHit";
    static constexpr float cooldown = 16;

    DestroyEnemyProjectilesOnHit() : OnTakeDamageItem(staticID) { activateOnActual = true; }

    void Activate() override {
        if (!parentEntity) return;
        OnTakeDamageItem::Activate();
        itemHeld = true;
        // Deactivate leaves the stopwatch alone, so a relic put down and taken up again in
        // mid-cooldown shows as disabled at first.
        UpdateItemBar(cdStopwatch.IsRunning() ? ItemState::Disabled : ItemState::Active);
        Projectile::projectileShootEvent.Set(true, this, &DestroyEnemyProjectilesOnHit::OnShoot);
    }
    void Deactivate() override {
        if (!parentEntity) return;
        OnTakeDamageItem::Deactivate();
        itemHeld = false;
        RemoveFromItemBar();
        // Forgets the gathered shots, so that a later activation starts from an empty list.
        enemyProjectiles.clear();
        Projectile::projectileShootEvent.Set(false, this, &DestroyEnemyProjectilesOnHit::OnShoot);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        // A hit during the cooldown leaves the list as it is, and OnShoot goes on filling it. The
        // first sweep after the rest therefore also takes shots fired during those 16 s.
        if (!parentEntity || !itemHeld || cdStopwatch.IsRunning()) return;
        // The object that struck may be a child of the projectile, so its parents are searched
        // too. Hits from anything else, such as a melee blow, neither sweep nor start the
        // cooldown.
        if (!hit.gameObject || !GetOnSelfOrParent<Projectile>(*hit.gameObject)) return;
        for (const Ref<Projectile>& projectile : enemyProjectiles) {
            // A projectile may be gone since it was listed, which leaves its reference empty.
            if (projectile) projectile->ResetProjectile();
        }
        enemyProjectiles.clear();
        StartRoutine(Cooldown());
    }

private:
    void OnShoot(Projectile& projectile) {
        if (IsEnemyProjectile(projectile)) enemyProjectiles.emplace_back(&projectile);
    }
    Routine Cooldown() {
        cdStopwatch.SetIsRunning(true);
        UpdateItemBar(ItemState::Disabled);
        co_await WhileRunning(cdStopwatch);
        UpdateItemBar(ItemState::Active);
    }

    std::vector<Ref<Projectile>> enemyProjectiles;
    Stopwatch cdStopwatch{cooldown};
    bool itemHeld = false;
};

REGISTER_RELIC(DestroyEnemyProjectilesOnHit);

// The swings of the holder's melee basic attacks end the projectiles that they meet.
class MeleeBasicNegatesProjectiles : public Item {
public:
    static constexpr std::string_view staticID = "MeleeBasicNegatesProjectiles";

    MeleeBasicNegatesProjectiles() : Item(staticID) {}

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        // The event belongs to the player, so parentPlayer has to be set before the handler can be
        // added or removed.
        if (!SetParentAsPlayer()) return;
        parentPlayer->skillExecEventHandlers.Set(status, this, &MeleeBasicNegatesProjectiles::OnSkillExec);
    }
    void OnSkillExec(Player::SkillState* skill) {
        // The cast gives null for any skill that is not a melee attack. The negator hangs on the
        // attack object of the current swing, which is why this runs at each skill execution and
        // not once at activation.
        auto* melee = dynamic_cast<Player::MeleeAttackState*>(skill);
        if (!melee || !melee->isBasic || !melee->isMeleeSkill || !melee->currentAttackObject) return;
        const Ref<NegateProjectiles> negator = melee->currentAttackObject->negateScript;
        if (!negator) return;
        negator->SetEnabled(true);
        negator->skillCategory = parentSkillCategory;
    }
};

REGISTER_RELIC(MeleeBasicNegatesProjectiles);

}  // namespace
