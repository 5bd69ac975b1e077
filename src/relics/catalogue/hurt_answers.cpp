// Relics that answer a blow on their holder as it lands: a glass charm that turns a few of them aside, and a mask
// that charms whoever struck.

#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "fx/particles/particle_effect.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/bases/headgear.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

namespace {

// Guards the next blow, and every blow for 2 s after it; five such guards, and then the charm is spent.
class LimitedGuard : public Item {
public:
    static constexpr std::string_view staticID = "LimitedGuard";
    static constexpr float windowTime = 2;

    LimitedGuard() : Item(staticID) {}
    std::string ExtraInfo() override { return std::to_string(guardCount); }

    void Activate() override { SetHandlers(true); }
    void Deactivate() override { SetHandlers(false); }

private:
    void SetHandlers(bool status) {
        if (!SetParentAsPlayer()) return;
        parentPlayer->health->takeDamageEnterHandlersWithHurtEntity.Set(status, this,
                                                                        &LimitedGuard::OnTakeDamageEnterPlus);
        if (status) return UpdateItemBar(ItemState::Ready);
        RemoveFromItemBar();
        parentPlayer->inventory->ShowNotice(*this, false);
    }
    void OnTakeDamageEnterPlus(AttackInfo& hit, Entity*, Entity*) {
        if (Roster::pvp || !parentPlayer) return;
        Health& health = *parentPlayer->health;
        if (health.guardNextAtk || hit.damage < 1) return;
        health.guardNextAtk = true;
        if (activeStopwatch.IsRunning()) return;
        --guardCount;
        StartRoutine(Window(parentPlayer));
        const Vec2 at = parentPlayer->Position();
        EmitEffect("GlassBreakEffect", {20, at});
        Sounds::PlayAudioWithDistance("Shatter", at);
    }
    Routine Window(Ref<Player> owner) {
        activeStopwatch.SetIsRunning(true);
        UpdateItemBar(ItemState::Active);
        co_await WhileRunning(activeStopwatch);
        if (guardCount >= 1) co_return UpdateItemBar(ItemState::Ready);
        if (owner && owner->inventory) owner->inventory->SpendItem(ID);
    }

    int guardCount = 5;
    Stopwatch activeStopwatch{windowTime};
};

REGISTER_RELIC(LimitedGuard);

// A blow on the wearer may charm the foe that dealt it, which then fights for the wearer's side for 8 s.
class MindControlOnHurt : public HeadgearItem {
public:
    static constexpr std::string_view staticID = "MindControlOnHurt";
    static constexpr float charmDuration = 8, charmChance = 0.3f;

    MindControlOnHurt() : HeadgearItem(staticID, "Headgear/TeddyBearMask") {}
    std::string ExtraInfo() override { return PercentToStr(charmChance); }

    void Activate() override {
        HeadgearItem::Activate();
        SetHandlers(true);
    }
    void Deactivate() override {
        HeadgearItem::Deactivate();
        SetHandlers(false);
    }

private:
    void SetHandlers(bool status) {
        if (parentEntity && parentEntity->health)
            parentEntity->health->takeDamageActualHandlers.Set(status, this, &MindControlOnHurt::OnTakeDamageActual);
    }
    // The guest sees the host's blows again, and would roll again: the host alone charms.
    void OnTakeDamageActual(AttackInfo&, Entity* attacker) {
        if (!Inventory::JudgesSpending() || Random::Of(Purpose::Relics).Value() > charmChance) return;
        auto* enemy = dynamic_cast<Enemy*>(attacker);
        if (!enemy || dynamic_cast<Boss*>(enemy) || dynamic_cast<MiniBoss*>(enemy) || !enemy->dotManager) return;
        enemy->dotManager->AddDot<MindControlCloudDotEffect>(enemy, charmDuration);
        const Vec2 at = enemy->HurtBoxPosition();
        Sounds::PlayAudioWithDistance("Charm", at);
        EmitEffect("HeartEffect", {10, at});
    }
};

REGISTER_RELIC(MindControlOnHurt);

}  // namespace
