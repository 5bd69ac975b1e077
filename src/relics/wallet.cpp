/*
 * Keeps a currency's balance within its bounds and in step on two devices. The device that does
 * not follow the host books a change and sends it as a WalletData record, whose Apply books it on
 * the other side without sending it on. A guest's mirrored wallet only announces or answers, and
 * its balance moves when the record arrives.
 */
#include "relics/wallet.h"

#include "engine/base/data.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/wallet_type.h"

NET_SENDS(TransportObject, SetWalletCost, (const std::string& json));
NET_SENDS(TransportObject, SetWalletDis, (const std::string& json));

std::string WalletData::ToJson() const {
    return Data::Map({{"cost", cost}, {"walletType", static_cast<int>(walletType)}}).Json();
}

WalletData WalletData::FromJson(std::string_view json) {
    const Data record = ParseNetRecord(json);
    // A missing type reads as -1 and is refused below, so the cast never sees a value outside the
    // two currencies.
    const int type = record["walletType"].Int(-1);
    if (type != static_cast<int>(WalletType::gold) && type != static_cast<int>(WalletType::plat))
        throw WireError("it names no currency");
    return {record["cost"].Int(), static_cast<WalletType>(type)};
}

static Wallet* WalletOf(WalletType type) {
    if (type == WalletType::gold) return Player::goldWallet.get();
    return Player::platWallet.get();
}

void WalletData::Apply() const {
    // The false keeps the record from being sent back, and lets it past the test that stops a
    // guest's own deposits.
    if (Wallet* wallet = WalletOf(walletType)) wallet->Deposit(cost, false);
}

bool Wallet::Withdraw(int withdrawAmount) {
    if (balance < withdrawAmount) return false;
    // A guest returns true with its balance unchanged. The host's withdrawal of 30 reaches it as a
    // deposit of -30.
    if (!FollowsHost()) {
        CostSocketSend(-withdrawAmount);
        balance -= withdrawAmount;
    }
    AnnounceWithdrawEvent(withdrawAmount);
    return true;
}

bool Wallet::WithdrawIfAny(int withdrawAmount) {
    if (balance < 1) return false;
    // Takes what there is: asked for 10 with a balance of 3, it withdraws 3.
    if (!FollowsHost()) return Withdraw(std::min(balance, withdrawAmount));
    AnnounceWithdrawEvent(withdrawAmount);
    return true;
}

bool Wallet::Deposit(int depositAmount, bool ifSend) {
    // The host pays in whatever a guest's player earns, and the guest books it at the host's word.
    if (ifSend && FollowsHost()) return balance != maxBalance || depositAmount <= 0;
    AnnouncePreDepositEvent(depositAmount);
    if (balance == maxBalance && depositAmount > 0) return false;
    // Sends the amount before clamping, as each device clamps against its own balance.
    if (ifSend) DisSocketSend(depositAmount);
    // Wide enough for what a relic makes of the amount, and for a balance that was loaded out of bounds.
    const int64_t room = int64_t{maxBalance} - balance;
    // With 95 of 100, a deposit of 20 books 5; with 10, a deposit of -30 books -10. A balance of
    // 120 gives a room of -20, so the next deposit brings it back to 100.
    const auto booked = static_cast<int>(std::clamp(int64_t{depositAmount}, -int64_t{std::max(balance, 0)}, room));
    balance += booked;
    AnnounceDepositEvent(booked);
    return true;
}

bool Wallet::FollowsHost() const { return mirrored && BattleServerManager::IsClient(); }

void Wallet::CostSocketSend(int amount) const {
    const auto self = BattleServerManager::Self();
    if (!mirrored || !self) return;
    Net::SetWalletCost(self, WalletData{amount, type}.ToJson());
}

void Wallet::DisSocketSend(int amount) const {
    if (const auto self = BattleServerManager::Self(); self && mirrored)
        Net::SetWalletDis(self, WalletData{amount, type}.ToJson());
}
