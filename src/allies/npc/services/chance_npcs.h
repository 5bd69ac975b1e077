#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "allies/npc/npc.h"
#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Fields;
class Player;
class Rng;
class Routine;
class SceneObject;
class SkillStoreItem;
class Sprite;
class SpriteRenderer;
class StoreItem;

// The card shuffler: for one standard arcana (or a "TokenShuffler") it lays out five face-down empowered arcana,
// spins and shuffles them, and lets that player take two of the five for free.
class ShufflerNpc : public Npc {
public:
    static constexpr int CardCount = 5;

    void Awake() override;
    void Start() override;
    void Interacted() override;
    void OnTriggerStay(Collider& other) override;

    void InitCardShuffle();
    void OnCardSelected(Player* player, StoreItem* item);
    // Whether it has yet to deal, and the player can pay its fee: the token, or the arcana that it would take.
    bool DealsTo(const Player& shopper, bool useToken, std::string_view fee) const;
    // Deals the cards to that player, who pays its fee, the cards lying as those draws shuffle them: on both devices,
    // at the host's word in a two-device game.
    void Deal(Player& shopper, bool useToken, const std::string& fee, Rng draws);

    std::array<Ref<SkillStoreItem>, CardCount> skillItems;
    int allowedPickCount = 2;
    int pickCounter = 0;
    bool shufflingInProgress = false, pickingInProgress = false, cardShuffleInitiated = false;
    Ref<Player> shuffledPlayer;
    bool playerHasToken = false;

protected:
    bool HandleConditionalInteraction() override;

private:
    static constexpr std::array<Vec2, CardCount> localSpawnVectors{Vec2{-3, -1}, Vec2{-1.5f, -1}, Vec2{0, -1},
                                                                   Vec2{1.5f, -1}, Vec2{3, -1}};

    bool AnyCardGone() const;
    // Moves every card from one set of places towards the other as the stopwatch runs.
    Routine MoveCards(std::array<Vec2, CardCount> from, std::array<Vec2, CardCount> to);
    Routine ShuffleCards(bool useToken, std::string fee, Rng draws);
    Routine SpinCard(Ref<SceneObject> card);
    void SetCardLayers(std::string_view layer) const;
    void PayFee(bool useToken, const std::string& fee);

    Ref<SceneObject> skillItemsTrans;
    std::array<Vec2, CardCount> shuffledVectors{}, centeredVectors{};
    NumVarStatMod costOverrideMod{"IgnoreCost", 0, 10, VarStatModType::Override};
    Vec2 currentPosition;
    Stopwatch lerpStopwatch{0.5f};
    bool isLerping = false;
    Stopwatch audioStopwatch{0.0625f};
};

// The slot machine: 25 gold a roll, three reels of five symbols, and three of a kind pays out, after which the machine
// is gone.
class SlotsNpc : public Npc {
public:
    NESTED_ENUM(RollType, Gold, Health, Skill, Item, Jackpot);

    static constexpr int rollCount = 3;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    void SetRollResults();
    void SpawnReward(RollType symbol);
    // Starts a roll without payment.
    void InitRoll();

    // On two devices the host decides a roll: a guest's pull asks it, and it takes the payment from the party's purse,
    // rolls and tells both devices what the reels show. False, and nothing taken, while the reels still turn, once the
    // machine is gone or when the purse is short.
    bool TakeRoll(Player* payer);
    // A guest's pull, on the host. The guest pulls once its own reels have stopped, and these start later than the
    // host's and so stop later too, unless the host's frames fall behind: a pull that comes while the reels here still
    // turn is kept and taken as they stop, as the guest's player meant it.
    void TakeGuestsRoll(Player& payer);
    // Turns the reels to the host's roll, for the payer if it plays on this device. False for a symbol or a result
    // message that the machine has not.
    bool ShowRoll(const std::array<int, rollCount>& reels, int resultMessage, const Player* payer);
    // How the two devices name a machine: its place in whole units, as no two machines of a floor share one.
    std::array<int, 2> NetPlace() const;
    static Ref<SlotsNpc> AtNetPlace(int x, int y);

    int rollCounter = 0;
    std::array<RollType, rollCount> rollResults{};
    int costToRoll = 25;
    float chanceToMatchTwo = 0.5f;
    bool matchTwo = false;
    bool isRolling = false, rollComplete = false;
    float stopWaitTime = 1.25f;
    bool prizeWon = false;
    RollType prizeType = RollType::Gold;
    int dialogOverrideVal = 0;

protected:
    void SpawnCompassTrigger() override;
    void InteractEvent() override;
    bool HandleConditionalInteraction() override;

private:
    static constexpr std::array<std::string_view, rollCount> rollAnimNames{"Roll3", "Roll2", "Roll1"};
    static constexpr std::array<float, rollCount> rollDelay{0.5f, 0.5f, 1.0f};
    int waitingPayerID = -1;  // a guest's pull that came while the reels turned, or -1
    static constexpr std::array<RollType, 5> rollTypeList{RollType::Gold, RollType::Health, RollType::Skill,
                                                          RollType::Item, RollType::Jackpot};

    // Asks for a roll where the device decides it, and starts it here when it does.
    void RequestRoll();
    void SetResults(const std::array<RollType, rollCount>& reels, int resultMessage);
    // Ends a talk with the machine and lets its player go.
    void LetTalkerGo();
    void TurnReels();
    void StopNextReel();
    void Payout();

    // Whether the player whose roll turns plays on this device, which alone shows it the result.
    bool payerIsHere = true;
    std::array<Ref<SpriteRenderer>, rollCount> rollSpriteRenderers;
    int rollStopwatchID = noTimer;
    int rollTypeListCount = 0;
    const Sprite* goldSprite = nullptr;
    const Sprite* healthSprite = nullptr;
    const Sprite* skillSprite = nullptr;
    const Sprite* itemSprite = nullptr;
    const Sprite* jackpotSprite = nullptr;
    std::map<RollType, const Sprite*> rollSpriteDict;
};
