#include "relics/wallet.h"

#include "engine/engine.h"
#include "net/player_sync.h"
#include "player/player.h"

std::string WalletData::ToJson() const {
    return Data::Map({{"cost", cost}, {"walletType", static_cast<int>(walletType)}}).Json();
}

WalletData WalletData::FromJson(std::string_view json) {
    const Data record = ParseNetRecord(json);
    return {record["cost"].Int(), static_cast<WalletType>(record["walletType"].Int())};
}

void WalletData::Apply() const {
    if (walletType == WalletType::gold && Player::goldWallet) Player::goldWallet->Deposit(cost, false);
    if (walletType == WalletType::plat && Player::platWallet) Player::platWallet->Deposit(cost, false);
}

bool Wallet::Withdraw(int withdrawAmount) {
    if (balance < withdrawAmount) return false;
    if (!FollowsHost()) {
        CostSocketSend(-withdrawAmount);
        balance -= withdrawAmount;
    }
    AnnounceWithdrawEvent(withdrawAmount);
    return true;
}

bool Wallet::WithdrawIfAny(int withdrawAmount) {
    if (balance < 1) return false;
    if (!FollowsHost()) return Withdraw(std::min(balance, withdrawAmount));
    AnnounceWithdrawEvent(withdrawAmount);
    return true;
}

bool Wallet::Deposit(int depositAmount, bool ifSend) {
    AnnouncePreDepositEvent(depositAmount);
    if (balance == maxBalance && depositAmount > 0) return false;
    if (ifSend) DisSocketSend(depositAmount);
    const int booked = std::min(depositAmount, maxBalance - balance);
    balance += booked;
    AnnounceDepositEvent(booked);
    return true;
}

bool Wallet::FollowsHost() const { return mirrored && BattleServerManager::IsClient(); }

void Wallet::CostSocketSend(int amount) const {
    const auto self = BattleServerManager::Self();
    if (!mirrored || !self) return;
    Log::Info("{}同步发费---------{}", type == WalletType::gold ? "gold" : "plat", amount);
    self->SetWalletCost(WalletData{amount, type}.ToJson());
}

void Wallet::DisSocketSend(int amount) const {
    if (const auto self = BattleServerManager::Self(); self && mirrored)
        self->SetWalletDis(WalletData{amount, type}.ToJson());
}
