#pragma once

#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "relics/wallet_type.h"

// A change of balance, as it is told to the other device. A withdrawal is a negative amount.
struct WalletData {
    std::string ToJson() const;
    // Throws WireError for a currency that the game has not.
    static WalletData FromJson(std::string_view json);
    // Makes the change in this device's wallet of that type, without sending it back.
    void Apply() const;

    int cost = 0;
    WalletType walletType = WalletType::gold;
};

// A currency account. The players of a device share three, on Player. In two-device play the host makes every change
// of the party's purse and tells the guest, whose own deposits and withdrawals book nothing. A refused operation raises
// no event.
class Wallet {
public:
    using WithdrawEventHandler = Event<int>;
    using DepositEventHandler = Event<int>;
    using PreDepositEventHandler = Event<int&>;

    Wallet(int newBalance, int newMaxBalance) : balance(newBalance), maxBalance(newMaxBalance) {}
    virtual ~Wallet() = default;

    virtual bool Withdraw(int withdrawAmount);
    // Takes what there is, up to the amount. False if there is nothing.
    virtual bool WithdrawIfAny(int withdrawAmount);
    // False if it is full. The amount may be negative; the balance stays between none and the most. A deposit that is
    // not sent is the other device's, told to this one.
    virtual bool Deposit(int depositAmount, bool ifSend = true);

    void AnnounceWithdrawEvent(int amount) const { withdrawEventHandlers(amount); }
    void AnnounceDepositEvent(int amount) const { depositEventHandlers(amount); }
    void AnnouncePreDepositEvent(int& amount) const { preDepositEventHandlers(amount); }

    int balance;
    int maxBalance;
    WithdrawEventHandler withdrawEventHandlers;
    DepositEventHandler depositEventHandlers;
    PreDepositEventHandler preDepositEventHandlers;  // May change the amount.
    WalletType type = WalletType::gold;

protected:
    bool mirrored = true;  // Kept in step with the other device's.

private:
    bool FollowsHost() const;
    void CostSocketSend(int amount) const;
    void DisSocketSend(int amount) const;
};

// The gold of the run.
class GoldWallet : public Wallet {
public:
    static constexpr int capacity = 9999;

    explicit GoldWallet(int startBalance = 0) : Wallet(startBalance, capacity) {}
};

// Gold that is owed. It stays on its device: the other would book its changes as gold.
class DebtWallet : public GoldWallet {
public:
    explicit DebtWallet(int startBalance = 0) : GoldWallet(startBalance) { mirrored = false; }
};

// Platinum, which lasts from run to run.
class PlatWallet : public Wallet {
public:
    static constexpr int capacity = 999;

    explicit PlatWallet(int startBalance = 0) : Wallet(startBalance, capacity) { type = WalletType::plat; }
};
