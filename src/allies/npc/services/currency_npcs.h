#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "allies/npc/npc.h"
#include "engine/base/ref.h"

class Player;
class Rng;
class RelicWell;
class Routine;

// Turns all of the party's gold into platinum, once per visit of its room. A "TokenBanker" raises the rate, and pays a
// bonus to the player who holds it and trades.
class BankerNpc : public Npc {
public:
    void Start() override;
    // Trades for the player who talks with it; a guest's device asks the host to.
    void TradeGold(bool givenBonus);
    // The money of the trade, and the token's bonus: on the host, or on a device alone.
    void PayOut(Player* trader, bool givenBonus);
    // Whether it has yet to trade, and the player has the token for the bonus or the party has gold to trade.
    bool TradesWith(const Player& trader, bool givenBonus) const;
    // On a guest, the host's word of a trade by the banker nearest that player: it has traded, and the floor's and the
    // run's tallies count the platinum, as the host's do.
    static void TakeHostsTrade(const Player& trader, int platinum);

    bool goldTraded = false;
    bool useBonus = false;
    int bonusAmount = 19;

protected:
    bool HandleConditionalInteraction() override;

private:
    static constexpr float rate = 0.09f, tokenRate = 0.125f;
};

// Sells gold for platinum in the hub, once per visit.
class JewelerNpc : public Npc {
public:
    void Start() override;

    int cost = 20;
    int goldReturn = 200;
    int endDialogIndex = 3;
    // Shared by every jeweler, across scene loads, until the hub's next reset.
    static inline bool goldTraded = false;

protected:
    bool HandleConditionalInteraction() override;

private:
    void Sell();
};

// Takes one arcana (or a "TokenDoctor") for heal drops and a relic of the doctor's own.
class DoctorNpc : public Npc {
public:
    void Start() override;
    void WritePrescription(bool useToken);
    // Whether it has yet to serve, and the player holds the token or the arcana that it names as the fee.
    bool ServesTo(const Player& patient, bool useToken, std::string_view fee) const;
    // The relic that it gives the player, drawn from those draws, or none where the player holds them all.
    std::string RelicFor(const Player& patient, Rng& draws) const;
    // Serves the player, who pays the fee, with the heal drops and that relic: on both devices, at the host's word in a
    // two-device game. False where the player's inventory turned the relic down.
    bool Prescribe(Player& patient, bool useToken, const std::string& fee, const std::string& relic);

    static std::vector<std::string>& ItemList();
    // The list without "DoctorDiscount".
    static std::vector<std::string>& AltList();

    int healthDropCount = 3;
    bool prescriptionWritten = false;

protected:
    bool HandleConditionalInteraction() override;
};

// Remarks on the relics that players throw into its well.
class CollectorNpc : public Npc {
public:
    void Start() override;
    void OnRelicCollect(int givenCost);

    Ref<RelicWell> relicWell;
    int dialogResponseVal = 0;

protected:
    void SpawnCompassTrigger() override;
    bool HandleConditionalInteraction() override;

private:
    Routine DialogResponse(int givenCost);
};
