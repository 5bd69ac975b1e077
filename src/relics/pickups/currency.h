#pragma once

#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "net/records.h"
#include "relics/pickups/pickup_item.h"

class Animator;
class Collider;
class Fields;
class ParticleSystem;
class Player;
class SpriteRenderer;

NAMED_ENUM(CoinType, Bronze, Silver, Gold);

// Money on the floor. Any player's touch pays it in; its clip "Pickup" then sparkles and disables it.
class Currency : public PickupItem {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Reset() override;
    void OnTriggerStay(Collider& other) override;
    // The host's word that a player took it: on the guest, it goes with the look of being taken, and pays nothing in,
    // as the host's purse is the one that counts; the floor's and the run's tallies count it, as the host's do.
    void OnNetInteract(Player* player) override;

    virtual void Pickup() = 0;

    bool isCollected = false;

protected:
    virtual void PayIn() = 0;
    // The number and the sound of a payment, without the payment.
    virtual void ShowTaken() const = 0;
    // Adds it to the floor's and the run's tallies of money taken, which the summaries show.
    virtual void Count() const = 0;
    virtual PickupPool Pool() const = 0;
    void ShowAmount(int amount, Color color) const;

    Ref<Animator> anim;
    Ref<SpriteRenderer> sprite;
    Ref<ParticleSystem> particleSystem;
    Ref<Player> taker;  // Who took it, once it is taken.

private:
    void Vanish() { Disable(); }
};

// A coin. It pays off debt first.
class Gold : public Currency {
public:
    static constexpr int bronzeCoinValue = 1, silverCoinValue = 5, goldCoinValue = 10;
    static constexpr Color goldTextColor{0.9f, 0.85f, 0, 1};

    Gold() { autoPickupDelay = 0.5f; }
    void Bind(Fields& f) override;
    void Activate(bool disableActivationSFX = false) override;
    void Pickup() override;
    void SetValue(CoinType coinType = CoinType::Bronze);

    int value = 0;  // Once collected, what went into the wallet.

private:
    void PayIn() override;
    void ShowTaken() const override;
    void Count() const override;
    PickupPool Pool() const override { return PickupPool::Gold; }
    void PayOffDebt();

    Color bronzeColor, silverColor, goldColor;
};

// A gem that is worth one platinum.
class Platinum : public Currency {
public:
    static constexpr Color platinumColor{0.8f, 1, 1, 1};

    Platinum() { autoPickupDelay = 0.75f; }
    void Activate(bool disableActivationSFX = false) override;
    void Pickup() override;

private:
    void PayIn() override;
    void ShowTaken() const override;
    void Count() const override;
    PickupPool Pool() const override { return PickupPool::Platinum; }
};
