/*
 * Runs two characters that trade in chance: a dealer who takes a token or a card, spins its cards
 * and lets the payer pick, and a slot machine whose reels pay out in drops. Both start from a
 * dialog step. Alone, the outcome is drawn on the spot; on two devices the asking side sends a
 * command, the host decides, and a remote call carries the seed or the reels back. Coroutines move
 * the cards, while the reels advance by a timer read in Update. Flags such as shufflingInProgress
 * and isRolling hold back talk until a round is over.
 */
#include "allies/npc/services/chance_npcs.h"

#include "allies/npc/npc.h"
#include "allies/npc/services/service_npc.h"
#include "areaeffects/explosion.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/particles/emitters.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/sound/sounds.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "ui/dialog/dialog_manager.h"

// The Set calls for the shuffle and the roll ask the host, and the On calls carry its decision
// back. Their handlers stand at the end, and the parameter lists must stay alike in both places.
NET_SENDS(TransportObject, SetPlayersStat, (int playerID, EndStat stat, int value));
NET_SENDS(TransportObject, SetSlotsRoll, (int x, int y, int playerID));
NET_SENDS(TransportObject, SetCardShuffle, (int playerID, bool useToken, const std::string& fee));
NET_SENDS(TransportObject, OnCardShuffle, (int playerID, bool useToken, const std::string& fee, uint32_t drawSeed));
NET_SENDS(TransportObject, OnSlotsRoll,
          (int x, int y, int playerID, int reel0, int reel1, int reel2, int resultMessage));

REGISTER_COMPONENT(ShufflerNpc);
REGISTER_COMPONENT(SlotsNpc);

namespace {

constexpr std::string_view shufflerToken = "TokenShuffler";
constexpr float soundRange = 24;
const Wait waitForHideDelay = Seconds(0.5f), waitForGatherDelay = Seconds(0.5f), waitForSpinDelay = Seconds(0.125f);

void PlayNear(std::string_view sound, Vec2 where) { Sounds::PlayAudioWithDistance(sound, where, nullptr, soundRange); }

}  // namespace

// -- Card shuffler

void ShufflerNpc::Awake() {
    Npc::Awake();
    skillItemsTrans = Find("SkillItems");
}

// The cards are made once, here, and lie hidden with no price, light or prompt until ShuffleCards
// shows them. Their places are kept in two arrays: the spread-out layout and the stack that they
// gather into.
void ShufflerNpc::Start() {
    Npc::Start();
    currentPosition = Position();
    for (int i = 0; i < CardCount; ++i) {
        const auto index = static_cast<size_t>(i);
        shuffledVectors[index] = currentPosition + localSpawnVectors[index];
        // Without a SkillItems child the cards hang from the dealer itself.
        const auto card = Spawning::MakeCopy<SkillStoreItem>(
            SkillStoreItem::Template(), skillItemsTrans ? skillItemsTrans.Get() : &Object(), shuffledVectors[index]);
        card->rollRadius = 9999;
        card->anim->Play("Hide");
        card->disablePriceMarker = true;
        card->SetCanvasStatus(false);
        card->SetPromptTriggerStatus(false);
        card->SetLightStatus(false);
        card->isEmpowered = true;
        card->isShufflerItem = true;
        // Removing before adding keeps the handler on the card once, so that one purchase counts
        // as one pick.
        card->buyEventHandlers.Remove(this, &ShufflerNpc::OnCardSelected);
        card->buyEventHandlers.Add(this, &ShufflerNpc::OnCardSelected);
        // Each card by a name of its own, which a purchase on the other device names.
        card->Object().SetName(Format("{}{}", card->Name(), i));
        skillItems[index] = card;
        // The stack is centred one unit below the dealer, with a step of 0.0625 for each card:
        // card 0 lies 1.125 below, card 2 exactly 1 below and card 4 would lie 0.875 below.
        centeredVectors[index] = currentPosition + Vec2(0, -1) + Vec2(0, static_cast<float>(i - 2) * 0.0625f);
    }
    ServiceNpc::SpawnRoomMarker(*this, CompassIndicatorType::SlotsRoom);
}

// Blocks a talk step both while the cards move and while they wait to be picked, since a step
// could otherwise reach the dealing cases again.
void ShufflerNpc::Interacted() {
    if (shufflingInProgress || pickingInProgress) return;
    Npc::Interacted();
}

// While the cards are out the shuffler has nothing to say, and the use button takes a card: only the cards offer it.
void ShufflerNpc::OnTriggerStay(Collider& other) {
    if (shufflingInProgress || pickingInProgress) return;
    Npc::OnTriggerStay(other);
}

// A Ref whose card has been destroyed tests as false, so a card that was bought and removed counts
// as gone. The dealer needs the full set to deal.
bool ShufflerNpc::AnyCardGone() const {
    return std::ranges::any_of(skillItems, [](const Ref<SkillStoreItem>& card) { return !card; });
}

// Index 1 chooses the branch: a token holder stays on 1 and deals at 2, while a player without one
// is moved on to 2 and deals at 3, where a card is the fee. Once a shuffle has begun, index 0
// jumps to 4, and 5 ends the talk. Moving the index before returning false changes which message
// comes next.
bool ShufflerNpc::HandleConditionalInteraction() {
    switch (CurrentDialogIndex()) {
        case 0:
            if (cardShuffleInitiated) SetCurrentDialogIndex(4);
            return false;
        case 1:
            if (AnyCardGone()) {
                SetCurrentDialogIndex(5);
                return false;
            }
            // The answer is kept for InitCardShuffle, which runs at a later step and chooses token
            // or card by it.
            playerHasToken = ServiceNpc::Holds(player, shufflerToken);
            if (!playerHasToken) SetCurrentDialogIndex(2);
            return false;
        case 2:
            if (cardShuffleInitiated || !player) return false;
            InitCardShuffle();
            return ServiceNpc::EndTalk(*this);
        case 3:
            // Without a token the player must own a standard skill that can serve as the fee;
            // otherwise no cards are dealt.
            if (cardShuffleInitiated || !player || !player->GetRandomStandardSkill(true, true)) return false;
            InitCardShuffle();
            return ServiceNpc::EndTalk(*this);
        case 4:
            if (cardShuffleInitiated) return false;
            return ServiceNpc::EndTalk(*this);
        case 5:
            if (!cardShuffleInitiated) return false;
            return ServiceNpc::EndTalk(*this);
        default: return false;
    }
}

// Alone this deals at once. On two devices it only marks the shuffle as begun and sends the
// request; payment and cards wait for OnCardShuffle. The fee is an empty string when a token pays,
// and PayFee then ignores it.
void ShufflerNpc::InitCardShuffle() {
    if (!player) return;
    const std::string fee = playerHasToken ? "" : ServiceNpc::ArcanaFee(*player);
    // Alone, the cards lie as the game's draws for its services say: by a seed drawn from them, which moves them on.
    if (!BattleServerManager::IsNetworked())
        return Deal(*player, playerHasToken, fee, Rng(Random::Of(Purpose::Services).Next()));
    // The host takes the fee and deals, on both devices: the other device's player may have been dealt to already.
    cardShuffleInitiated = true;
    ClearOverheadPrompt();
    if (const auto self = BattleServerManager::Self()) Net::SetCardShuffle(self, player->playerID, playerHasToken, fee);
}

// The host's check before it deals. A dealer that has a shuffledPlayer, is busy or lacks a card
// refuses, so of two requests only the first can succeed. The token or card is looked up on the
// host's own copy of the shopper, not taken on the sender's word.
bool ShufflerNpc::DealsTo(const Player& shopper, bool useToken, std::string_view fee) const {
    if (shuffledPlayer || shufflingInProgress || pickingInProgress || AnyCardGone()) return false;
    return useToken ? ServiceNpc::Holds(&shopper, shufflerToken) : ServiceNpc::TakesAsFee(shopper, fee);
}

// Starts the round on this device. It sets cardShuffleInitiated itself because on two devices it
// also runs where nobody asked, and there the flag is still unset. The shopper must be stored
// before the routine starts, as PayFee and the cards' allowedShopperID read it.
void ShufflerNpc::Deal(Player& shopper, bool useToken, const std::string& fee, Rng draws) {
    cardShuffleInitiated = true;
    shuffledPlayer = &shopper;
    RunData::miscSlotsRoomFound = true;
    Sounds::PlayAudio("Shuffler0");
    ClearOverheadPrompt();
    StartRoutine(ShuffleCards(useToken, fee, draws));
}

// Runs on each device that deals, so that both copies of the shopper lose the same token or skill.
// With the shopper gone nothing is taken.
void ShufflerNpc::PayFee(bool useToken, const std::string& fee) {
    if (!shuffledPlayer) return;
    if (useToken) {
        shuffledPlayer->inventory->RemoveItem(shufflerToken, false, true);
        return;
    }
    shuffledPlayer->RemoveSkill(fee);
}

// Slides the cards from one set of places to another over the time of lerpStopwatch. The arrays
// come by value, so the routine keeps its own copies across frames, whatever later happens to
// shuffledVectors. A card that is gone is skipped, but the others keep their indices.
Routine ShufflerNpc::MoveCards(std::array<Vec2, CardCount> from, std::array<Vec2, CardCount> to) {
    lerpStopwatch.SetIsRunning(true);
    isLerping = true;
    while (isLerping) {
        const float share = Math::Clamp01(lerpStopwatch.TimePercentage());
        for (size_t i = 0; i < skillItems.size(); ++i) {
            if (skillItems[i]) skillItems[i]->SetPosition(from[i] + (to[i] - from[i]) * share);
        }
        // The stopwatch is read after the cards are placed, so the frame that finds it finished
        // has already put them at their last share.
        isLerping = lerpStopwatch.IsRunning();
        if (isLerping) co_await NextFrame();
    }
}

// The whole round in order: pay, show the cards face down, gather, spin, spread out in a new
// order, unflip, open for picking. The fee and the generator are held by value, because the
// routine outlives the call that started it.
Routine ShufflerNpc::ShuffleCards(bool useToken, std::string fee, Rng draws) {
    shufflingInProgress = true;
    PayFee(useToken, fee);
    for (const Ref<SkillStoreItem>& card : skillItems) {
        if (!card) continue;
        card->costStat.AddMod(costOverrideMod);  // free, for the one who paid only
        card->anim->Play("SpawnFlipped");
        // With no shopper left the id is -1 instead of a player's own.
        card->allowedShopperID = shuffledPlayer ? shuffledPlayer->playerID : -1;
    }
    PlayNear("CardSpawn", currentPosition);
    co_await waitForHideDelay;

    Sounds::PlayAudio("CardShuffle");
    co_await MoveCards(shuffledVectors, centeredVectors);
    co_await waitForGatherDelay;

    // The spins overlap: each starts 0.125 seconds after the one before and none of these is
    // awaited. Only the last is, and as every spin takes the same 4 seconds, the earlier ones are
    // done by then.
    for (size_t i = 0; i + 1 < skillItems.size(); ++i) {
        if (skillItems[i]) StartRoutine(SpinCard(&skillItems[i]->Object()));
        co_await waitForSpinDelay;
    }
    const Ref<SkillStoreItem> last = skillItems.back();
    if (last) co_await StartRoutine(SpinCard(&last->Object()));

    // This reorders the places, not the cards: skillItems keeps its order and card i travels to
    // whatever place now stands at i. Devices given the same seed get the same layout, which is
    // why the generator must not be used for anything else before this.
    draws.Shuffle(shuffledVectors);
    co_await MoveCards(centeredVectors, shuffledVectors);

    for (const Ref<SkillStoreItem>& card : skillItems) {
        if (!card) continue;
        card->overheadPromptHeight = 2.25f;
        card->SetPromptTriggerStatus(true);
        card->SetLightStatus(true);
        // The varied start of the animation is drawn from the stream for looks, so it leaves the
        // draws that decide the layout alone.
        card->anim->Play("Unflip", Random::Looks().Range(0.0f, 0.124f));
        Sounds::PlayAudio("CardSelect");
    }
    // Both flags change with no wait between them, so no frame falls in the gap in which the
    // dealer could be talked to.
    shufflingInProgress = false;
    pickingInProgress = true;
}

void ShufflerNpc::SetCardLayers(std::string_view layer) const {
    for (const Ref<SkillStoreItem>& card : skillItems) {
        if (!card) continue;
        for (const Ref<SpriteRenderer>& renderer :
             {card->itemSpriteRenderer, card->itemBGSpriteRenderer, card->standardSR, card->empoweredSR, card->sigSR})
            if (renderer) renderer->SetSortingLayer(layer);
    }
}

// Flies one card round the shuffler in a spiral that widens and narrows again, clicking faster at its height.
Routine ShufflerNpc::SpinCard(Ref<SceneObject> card) {
    // The angles run from minus a quarter turn to 7.5 pi, which is four full turns, so a card ends
    // in the direction it began: straight below the dealer.
    constexpr float startAngle = -1.5707964f, endAngle = 23.561945f, spinTime = 4, maxRadius = 3;
    const float minRadius = card ? -card->LocalPosition().y : 0;
    const int timer = TimerService::Begin(spinTime);
    SetCardLayers("Overlay");
    // The timer is checked before the card is placed, and the loop ends only after that pass, so
    // the end position is still set. A card destroyed in mid-flight ends the loop too.
    for (bool spinning = true; spinning && card;) {
        spinning = !TimerService::Check(timer);
        const float t = Geometry::GetSmoothLerpValue(TimerService::GetTimePercentage(timer));
        const float angle = startAngle + (endAngle - startAngle) * Math::Clamp01(t);
        // A triangle wave with two peaks: 0 at t = 0, 1 at 0.25, 0 at 0.5, 1 at 0.75 and 0 at 1.
        // At t = 0.125 it is 0.5, halfway between minRadius and maxRadius.
        const float pulse = 1 - std::abs(std::fmod(4 * t, 2.0f) - 1);
        float radius = minRadius + (maxRadius - minRadius) * Math::Clamp01(pulse);
        // Between the two peaks the radius would fall back to minRadius; the floor of 0.25 applies
        // to that stretch only, so the start and the end still meet the card's own offset.
        if (t > 0.25f && t < 0.75f) radius = Math::Clamp(radius, 0.25f, maxRadius);
        // The spinning cards share one stopwatch, so they click in turn instead of all at once.
        // The gap is 0.2 seconds at t = 0 and t = 1. At t = 0.5 rise is 2, the clamp gives 1 and
        // the gap is 0.0625.
        if (!audioStopwatch.IsRunning()) {
            const float rise = 1 - std::abs(std::fmod(2 * t, 2.0f) - 1) + 1;
            audioStopwatch.SetDelay(0.2f - 0.1375f * Math::Clamp01(rise * rise - 1), false, true);
            PlayNear("CardSelect", currentPosition);
        }
        card->SetPosition(Vec2(std::cos(angle), std::sin(angle)) * (radius + 1) + currentPosition);
        co_await NextFrame();
    }
    SetCardLayers("Actor");
}

// Runs for each purchase. Until allowedPickCount is reached the cards stay on offer; then the
// unsold ones are hidden, lose their prompt and stop reporting here. Clearing pickingInProgress
// lets the dealer talk again.
void ShufflerNpc::OnCardSelected(Player*, StoreItem*) {
    ++pickCounter;
    Sounds::PlayAudio("Powerup");
    if (pickCounter < allowedPickCount) return;
    pickingInProgress = false;
    for (const Ref<SkillStoreItem>& card : skillItems) {
        if (!card || card->IsSold()) continue;
        card->buyEventHandlers.Remove(this, &ShufflerNpc::OnCardSelected);
        card->SetPromptTriggerStatus(false);
        card->anim->Play("Hide");
    }
}

// -- Slot machine

void SlotsNpc::Bind(Fields& f) {
    Npc::Bind(f);
    f("goldSprite", goldSprite)("healthSprite", healthSprite)("skillSprite", skillSprite);
    f("itemSprite", itemSprite)("jackpotSprite", jackpotSprite);
    f("costToRoll", costToRoll)("chanceToMatchTwo", chanceToMatchTwo)("stopWaitTime", stopWaitTime);
}

// The windows are found by child names RollSprite0, RollSprite1 and so on. One that is missing
// stays null, and the roll goes on without showing its symbol.
void SlotsNpc::Awake() {
    Npc::Awake();
    for (size_t i = 0; i < rollSpriteRenderers.size(); ++i)
        rollSpriteRenderers[i] = Find<SpriteRenderer>(Format("RollSprite{}", i));
    rollSpriteDict = {{RollType::Gold, goldSprite},
                      {RollType::Health, healthSprite},
                      {RollType::Skill, skillSprite},
                      {RollType::Item, itemSprite},
                      {RollType::Jackpot, jackpotSprite}};
}

void SlotsNpc::Start() {
    Npc::Start();
    rollTypeListCount = static_cast<int>(rollTypeList.size());
}

void SlotsNpc::SpawnCompassTrigger() { ServiceNpc::SpawnRoomMarker(*this, CompassIndicatorType::SlotsRoom); }

void SlotsNpc::InteractEvent() {
    if (anim) anim->Play("Idle");
}

void SlotsNpc::OnTriggerStay(Collider& other) {
    // Nobody is bound while the reels turn.
    if (!isRolling) Npc::OnTriggerStay(other);
}

// At index 1 a purse that is too small lets the message show, and index 2 then ends the talk. With
// enough gold the roll is requested and the talk ends at once, even on a guest whose roll is yet
// to come back.
bool SlotsNpc::HandleConditionalInteraction() {
    switch (CurrentDialogIndex()) {
        case 1:
            if (Player::goldWallet->balance < costToRoll) return false;
            RequestRoll();
            playerLeavingDialog = true;
            RunData::miscSlotsRoomFound = true;
            return false;
        case 2: playerLeavingDialog = true; return false;
        default: return false;
    }
}

// A guest's purse follows the host's, and its drops never fall: its pull is a request, and its reels wait for the
// host's roll.
void SlotsNpc::RequestRoll() {
    if (!BattleServerManager::IsClient()) {
        TakeRoll(player.Get());
    } else if (const auto self = BattleServerManager::Self(); self && player) {
        const auto [x, y] = NetPlace();
        Net::SetSlotsRoll(self, x, y, player->playerID);
    }
}

// Pays for and starts a roll on the device that decides. Withdraw comes last in the test, so a
// machine that is turning or switched off takes no gold. A null payer still pays and rolls, but no
// spending is recorded, and the roll counts as one of this device's.
bool SlotsNpc::TakeRoll(Player* payer) {
    if (isRolling || !IsActiveAndEnabled() || !Player::goldWallet->Withdraw(costToRoll)) return false;
    waitingPayerID = -1;
    const auto self = BattleServerManager::Self();
    if (payer) {
        payer->stats.ModifyValue(EndStat::Spent, costToRoll);
        if (self && BattleServerManager::IsHost())
            Net::SetPlayersStat(self, payer->playerID, EndStat::Spent, costToRoll);
    }
    payerIsHere = !payer || payer->IsLocal();
    if (payerIsHere) Sounds::PlayAudio("MenuBuy");
    LetTalkerGo();
    InitRoll();
    // This must follow InitRoll, which fills in the results that are sent. Symbols travel as the
    // integer value of RollType, and ShowRoll uses that number as an index into rollTypeList, so
    // the two orders must agree.
    if (self && BattleServerManager::IsHost()) {
        const auto [x, y] = NetPlace();
        Net::OnSlotsRoll(self, x, y, payer ? payer->playerID : -1, static_cast<int>(rollResults[0]),
                         static_cast<int>(rollResults[1]), static_cast<int>(rollResults[2]), dialogOverrideVal);
    }
    return true;
}

// A pull that reaches the host while its reels still turn is remembered, not refused, and Payout
// takes it up. There is room for one payer: a later pull replaces the earlier.
void SlotsNpc::TakeGuestsRoll(Player& payer) {
    if (isRolling && IsActiveAndEnabled()) {
        waitingPayerID = payer.playerID;
    } else {
        TakeRoll(&payer);
    }
}

// Shows a roll decided elsewhere, without drawing or paying. The reels and the message are checked
// before anything changes, so a false return leaves the machine as it was. Messages 2 to 6 are the
// ones that SetRollResults can produce.
bool SlotsNpc::ShowRoll(const std::array<int, rollCount>& reels, int resultMessage, const Player* payer) {
    std::array<RollType, rollCount> symbols{};
    for (size_t reel = 0; reel < symbols.size(); ++reel) {
        if (reels[reel] < 0 || reels[reel] >= std::ssize(rollTypeList)) return false;
        symbols[reel] = rollTypeList[static_cast<size_t>(reels[reel])];
    }
    if (resultMessage < 2 || resultMessage > 6) return false;
    payerIsHere = payer && payer->IsLocal();
    if (payerIsHere) Sounds::PlayAudio("MenuBuy");
    LetTalkerGo();
    SetResults(symbols, resultMessage);
    TurnReels();
    return true;
}

// The reels hold a talk still while they turn, and the payout closes the machine's words: a player of this device who
// talked with the machine as the other device's player pulled it stood held once the reels had stopped. Any talk ends
// as the reels begin, as the payer's own does.
void SlotsNpc::LetTalkerGo() {
    if (player && DialogManager::IsActive() && DialogManager::currentDialogID == myDialogID) playerLeavingDialog = true;
}

// Names the machine on the wire by its rounded position: one at (12.4, -3.6) is (12, -4) on both
// devices, even if the exact positions differ slightly. Two active machines that round to the same
// place could not be told apart.
std::array<int, 2> SlotsNpc::NetPlace() const {
    return {Math::RoundToInt(Position().x), Math::RoundToInt(Position().y)};
}

Ref<SlotsNpc> SlotsNpc::AtNetPlace(int x, int y) {
    for (const Ref<SlotsNpc>& machine : Scenes::FindComponents<SlotsNpc>())
        if (machine->IsActiveAndEnabled() && machine->NetPlace() == std::array{x, y}) return machine;
    return nullptr;
}

void SlotsNpc::InitRoll() {
    SetRollResults();
    TurnReels();
}

void SlotsNpc::TurnReels() {
    rollCounter = 0;
    isRolling = true;
    rollComplete = false;
    rollStopwatchID = noTimer;  // the first reel stops at once
}

// The reels turn on the device that decides the roll, at a moment of its own, so on two devices they come from the
// host's own numbers, not the services' stream, which both devices keep in step. Alone they are the services'.
namespace {

Rng& RollDraws() { return BattleServerManager::IsNetworked() ? OwnDraws() : Random::Of(Purpose::Services); }

}  // namespace

// Draws each reel, then with chanceToMatchTwo copies the first onto the second, on top of matches
// that came by themselves. The message is 2 for three alike, 3 or 4 when the first two match and 5
// or 6 otherwise. Gold, Health, Gold is thus no match: the third reel counts only after the first
// two agree.
void SlotsNpc::SetRollResults() {
    Rng& draws = RollDraws();
    std::array<RollType, rollCount> reels{};
    for (RollType& reel : reels) reel = rollTypeList[static_cast<size_t>(draws.Range(0, rollTypeListCount))];
    if (draws.Value() < chanceToMatchTwo) reels[1] = reels[0];
    const bool two = reels[0] == reels[1];
    SetResults(reels, two && reels[2] == reels[1] ? 2 : (two ? 3 : 5) + (draws.Value() < 0.5f ? 0 : 1));
}

// Shared by the deciding and the showing device, so both derive matchTwo and prizeWon from the
// symbols by the same rule. The windows are blanked here and filled again one by one in
// StopNextReel.
void SlotsNpc::SetResults(const std::array<RollType, rollCount>& reels, int resultMessage) {
    rollResults = reels;
    for (const Ref<SpriteRenderer>& window : rollSpriteRenderers)
        if (window) window->sprite = nullptr;
    matchTwo = rollResults[0] == rollResults[1];
    prizeWon = matchTwo && rollResults[2] == rollResults[1];
    if (prizeWon) prizeType = rollResults[0];
    dialogOverrideVal = resultMessage;
}

void SlotsNpc::Update() {
    // While the reels turn the usual talk handling rests, except when a talk is due to end:
    // without that exception a player let go by LetTalkerGo would stay held until the payout.
    if (!isRolling || playerLeavingDialog) Npc::Update();
    // Each time the timer runs out one stage follows: a reel stops, then the result is announced,
    // then it is paid. Without a match three reels stop at about 0, 0.5 and 1 second, the message
    // comes at 1.5 and the payout stopWaitTime later.
    if (!isRolling || !TimerService::Check(rollStopwatchID)) return;
    if (rollCounter < rollCount) return StopNextReel();
    if (!rollComplete) {
        rollComplete = true;
        rollStopwatchID = TimerService::Begin(stopWaitTime);
        anim->Play("Stop");
        // The message shows only on the payer's device, and not over a dialog that is already
        // open.
        if (payerIsHere && !DialogManager::dialogInProgress)
            DialogManager::DisplayDialog(myDialogID, dialogOverrideVal, {}, {}, {}, true);
        return;
    }
    Payout();
}

void SlotsNpc::StopNextReel() {
    const auto reel = static_cast<size_t>(rollCounter);
    // This is the wait before the next stage, not before this reel. When the first two reels
    // match, rollDelay sets the pace in place of the even half second.
    rollStopwatchID = TimerService::Begin(matchTwo ? rollDelay[reel] : 0.5f);
    anim->Play(rollAnimNames[reel]);
    if (rollSpriteRenderers[reel]) rollSpriteRenderers[reel]->sprite = rollSpriteDict[rollResults[reel]];
    ++rollCounter;
}

// Clears isRolling first, since TakeRoll refuses while it is set. After a prize SpawnReward has
// switched the machine off, so a waiting payer's TakeRoll fails before any gold is withdrawn.
void SlotsNpc::Payout() {
    isRolling = false;
    anim->Play("Idle");
    if (prizeWon) SpawnReward(prizeType);
    // Another character's dialog may be open by now, so only the machine's own is reset and
    // closed.
    if (DialogManager::currentDialogID == myDialogID) {
        DialogManager::ResetDialog(myDialogID, 0);
        DialogManager::Deactivate(false);
    }
    const int waiting = std::exchange(waitingPayerID, -1);
    if (waiting < 0 || BattleServerManager::IsClient()) return;
    if (Player* payer = Roster::ActivePlayer(waiting)) TakeRoll(payer);
}

// Drops the prize for three alike, then switches the machine off, so a machine pays one prize and
// AtNetPlace no longer finds it. The jackpot gives less gold and health than those symbols do
// alone, but adds a skill or an item at even odds.
void SlotsNpc::SpawnReward(RollType symbol) {
    const Vec2 spot = Position();
    switch (symbol) {
        case RollType::Gold: LootManager::DropGold(spot, 300); break;
        case RollType::Health: LootManager::DropHealth(spot, 5); break;
        case RollType::Skill: LootManager::DropSkill(spot, 1, {}, 0, 0, false, true); break;
        case RollType::Item: LootManager::DropItem(spot, 2, {}, true, 0.1f); break;
        case RollType::Jackpot:
            LootManager::DropGold(spot, 100);
            LootManager::DropHealth(spot, 1);
            if (RollDraws().Value() < 0.5f) {
                LootManager::DropSkill(spot, 1, {}, 0, 0, false, false);
            } else {
                LootManager::DropItem(spot, 1, {}, true, 0.1f);
            }
            break;
    }
    PlayNear("TreasureFare", spot);
    if (const auto confetti = PoolManager::GetPoolItem<ConfettiEffect>())
        confetti->EmitSingle({.particleCount = 75, .position = spot});
    Spawning::MakeCopy<Explosion>(Explosion::Template(), Object().Parent().Get(), spot)->Explode(1);
    Object().SetActive(false);
}

// -- The card dealer and the slot machine on two devices

// A player's fee for the card dealer: the host deals only where it has yet to deal and the player can pay, and tells
// both devices how the cards lie.
NET_COMMAND(TransportObject, SetCardShuffle, (int playerID, bool useToken, const std::string& fee), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    const Player* shopper = Roster::ActivePlayer(playerID);
    const Ref<ShufflerNpc> dealer = shopper ? CharacterBy<ShufflerNpc>(*shopper) : nullptr;
    // The host's own dealer took its player's word already.
    if (!dealer || (self.IsPartner() && dealer->cardShuffleInitiated) || !dealer->DealsTo(*shopper, useToken, fee))
        throw WireError("no card dealer here deals to the player");
    // Begun here at once, as the host's own is: an ask that comes before this one's word has come back is too late.
    dealer->cardShuffleInitiated = true;
    // The host does not deal here: it sends one seed, and each device deals in OnCardShuffle, so
    // the cards land alike on both.
    Net::OnCardShuffle(&self, playerID, useToken, fee, OwnDraws().Next());
}

NET_REMOTE_CALL(TransportObject, OnCardShuffle,
                (int playerID, bool useToken, const std::string& fee, uint32_t drawSeed), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    Player* shopper = Roster::ActivePlayer(playerID);
    const Ref<ShufflerNpc> dealer = shopper ? CharacterBy<ShufflerNpc>(*shopper) : nullptr;
    if (!dealer) throw WireError("no card dealer here deals to the player");
    dealer->Deal(*shopper, useToken, fee, Rng(drawSeed));
}

// A pull on the guest: the host pays for it from the party's purse and rolls, where its copy of the player stands at
// the machine, as the guest's player stands to talk with it.
NET_COMMAND(TransportObject, SetSlotsRoll, (int x, int y, int playerID), NetOfFloor) {
    self.RequireSendersPlayer(playerID);
    Player* payer = Roster::ActivePlayer(playerID);
    if (!payer) throw WireError("it names no player");
    const Ref<SlotsNpc> machine = SlotsNpc::AtNetPlace(x, y);
    // A machine that has paid its prize is inactive and not found, so a pull that arrives too late
    // is dropped without an error and costs nothing.
    if (!machine) return;
    if (Distance(machine->Position(), payer->Position()) > reachOfACopy)
        throw WireError("the player does not stand at the slot machine");
    machine->TakeGuestsRoll(*payer);
}

// The host's roll, which the guest's reels show. Its prize falls on the host, and reaches the guest as any drop does.
NET_REMOTE_CALL(TransportObject, OnSlotsRoll,
                (int x, int y, int playerID, int reel0, int reel1, int reel2, int resultMessage), NetOfFloor) {
    // The host started its own reels in TakeRoll before sending this, so only the guest acts on
    // it. A machine that is not found is passed over, while a roll that ShowRoll rejects is an
    // error.
    if (!BattleServerManager::IsClient()) return;
    const Ref<SlotsNpc> machine = SlotsNpc::AtNetPlace(x, y);
    if (machine && !machine->ShowRoll({reel0, reel1, reel2}, resultMessage, Roster::ActivePlayer(playerID)))
        throw WireError("it names a symbol or a result that the machine has not");
}
