// Relics that let their holder parry, and reward each fresh parry.

#include "player/states/movement_states.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/relic.h"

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
