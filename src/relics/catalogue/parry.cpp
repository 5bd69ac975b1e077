// Relics that let their holder parry, and reward each fresh parry.

#include "areaeffects/air/wind_strikes.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/states/movement_states.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

struct AttackInfo;

// The base: while held, the player parries; `OnParry` reacts to each parry.
class OnParryItem : public Item {
public:
    using Item::Item;

    void Activate() override {
        if (SetItemCreated()) return;
        SetHandlers(true);
    }
    void Deactivate() override { SetHandlers(false); }

protected:
    virtual void SetHandlers(bool status) {
        if (!SetParentAsPlayer()) return;
        parentPlayer->SetParryCheckStatus(parryMod, status);
        parentPlayer->parryEventHandlers.Set(status, this, &OnParryItem::OnParryEvent);
    }
    virtual void OnParry(AttackInfo&, Vec2) {}
    // Not one that came straight out of another parry.
    bool IsNewParry() const {
        return parentPlayer && parentPlayer->fsm &&
               parentPlayer->fsm->PreviousStateName() != Player::ParryState::staticID;
    }

private:
    void OnParryEvent(AttackInfo& hit, Vec2 direction) {
        if (IsNewParry()) OnParry(hit, direction);
    }

    BoolVarStatMod parryMod{ID, true, 10};
};

// Each parry fills a quarter of the overdrive.
class ParrySidestep : public OnParryItem {
public:
    static constexpr std::string_view staticID = "ParrySidestep";
    static constexpr float overdriveGain = 25;

    ParrySidestep() : OnParryItem(staticID) {}

private:
    void OnParry(AttackInfo&, Vec2) override {
        parentPlayer->SetOverdriveProgress(std::min(parentPlayer->OverdriveProgress() + overdriveGain, 100.0f));
    }
};

REGISTER_RELIC(ParrySidestep);

// A parry while health is low heals 10.
class ParryHeal : public OnParryItem {
public:
    static constexpr std::string_view staticID = "ParryHeal";
    static constexpr int healAmount = 10;
    static constexpr float lowHealthShare = 0.3f;

    ParryHeal() : OnParryItem(staticID) {}

private:
    void OnParry(AttackInfo&, Vec2) override {
        Health& health = *parentPlayer->health;
        if (health.CurrentHealthValue() > lowHealthShare * health.healthStat.ModifiedValue()) return;
        HealWithEffect(*parentPlayer, healAmount);
    }
};

REGISTER_RELIC(ParryHeal);

// A shove of wind from the holder's hands that stuns what it strikes, with the hits of the relic's row.
void StunBurstAt(Player& player, std::string_view skillID) {
    const auto burst = Spawning::MakeCopy<StunBurst>(StunBurst::Template(), nullptr, player.AttackOrigin());
    if (burst && burst->attack) burst->attack->SetAttackInfo(player.skillCategory, skillID, 1, false);
}

// A curse: every parry bursts out in a stunning shove of wind, but the holder's own stagger lasts three quarters
// longer. With the mender's guard it makes the parrier's pair.
class ParryStun : public OnParryItem {
public:
    static constexpr std::string_view staticID = "ParryStun";

    ParryStun() : OnParryItem(staticID) {}

protected:
    void SetHandlers(bool status) override {
        OnParryItem::SetHandlers(status);
        if (parentEntity && parentEntity->health) parentEntity->health->hitStunModifierStat.Modify(stunMod, status);
    }

private:
    void OnParry(AttackInfo&, Vec2) override { StunBurstAt(*parentPlayer, staticID); }

    NumVarStatMod stunMod = Multiplicative(0.75f);
};

REGISTER_RELIC(ParryStun);

// Each parry heals 15 and bursts out in a stunning shove of wind.
class ParrySet : public OnParryItem {
public:
    static constexpr std::string_view staticID = "ParrySet";
    static constexpr int healAmount = 15;

    ParrySet() : OnParryItem(staticID) {}

private:
    void OnParry(AttackInfo&, Vec2) override {
        HealWithEffect(*parentPlayer, healAmount);
        StunBurstAt(*parentPlayer, staticID);
    }
};

REGISTER_RELIC(ParrySet);

// Each parry heals 20, bursts out in wind and frost, and fills 30 % of the signature meter.
class ParryTrio : public OnParryItem {
public:
    static constexpr std::string_view staticID = "ParryTrio";
    static constexpr int healAmount = 20;
    static constexpr float overdriveGain = 30, iceScale = 2;

    ParryTrio() : OnParryItem(staticID) {}

private:
    void OnParry(AttackInfo&, Vec2) override {
        Player& player = *parentPlayer;
        HealWithEffect(player, healAmount);
        StunBurstAt(player, staticID);
        const Vec2 at = player.AttackOrigin();
        IceBurst::CreateBurst(at, "", "", 1, iceScale);
        Sounds::PlayAudioWithDistance("IceFormQuick", at);
        player.SetOverdriveProgress(std::min(player.OverdriveProgress() + overdriveGain, 100.0f));
    }
};

REGISTER_RELIC(ParryTrio);
