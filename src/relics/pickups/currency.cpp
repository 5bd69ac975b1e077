/*
 * Carries coins and gems from their spawn to the purse. A player's touch pays the money in and
 * starts the closing clip, and the host then reports who took it. A copy marked heldByHost ignores
 * touches and waits for that report, which shows and tallies the money but leaves the wallets
 * alone. Gold and Platinum fill in the payment, the display and the tally, while isCollected keeps
 * one piece from being taken twice until Reset clears it.
 */
#include "relics/pickups/currency.h"

#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/overhead_number.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "relics/pickups/pickup_item.h"
#include "relics/wallet.h"

REGISTER_COMPONENT(Gold);
REGISTER_COMPONENT(Platinum);

void Currency::Bind(Fields& f) {
    PickupItem::Bind(f);
    // The clip reaches both methods by these names, so the strings must stay in step with it.
    f.Method("Pickup", this, &Currency::Pickup).Method("Vanish", this, &Currency::Vanish);
}

void Currency::Awake() {
    PickupItem::Awake();
    anim = Get<Animator>();
    sprite = GetInChildren<SpriteRenderer>();
    particleSystem = Find<ParticleSystem>("Particle System");
    // A guest makes its coins as its pool grows, at moments of its own: there the speed comes from this device's own
    // numbers, and the loot's, which both devices keep in step, stay put. Alone and on the host, from the loot's.
    Rng& draws = BattleServerManager::IsClient() ? OwnDraws() : Random::Of(Purpose::Loot);
    // Drawn once as the object is made, so a reused coin keeps its speed.
    movement->moveSpeedStat.SetInitialBaseValue(draws.Range(12.0f, 15.0f));
    Reset();
}

void Currency::Reset() {
    PickupItem::Reset();
    isCollected = false;
    taker = nullptr;
}

void Currency::OnTriggerStay(Collider& other) {
    // This is called again and again while the touch lasts, so a player already standing there
    // gets the coin once the delay has run out, and isCollected stops a second payment.
    if (heldByHost || autoPickupDelayTimer > 0 || isCollected || other.Tag() != "Player") return;
    isCollected = true;
    taker = PlayerOf(other);
    // Moved before the payment, since ShowAmount puts its number at the coin's position. The taker
    // is set earlier for the same reason.
    SetPosition(other.Position());
    PayIn();
    anim->Play("Pickup", 0);
    // The guest's copy goes as this one does.
    if (BattleServerManager::IsHost()) SocketSend(Pool(), {}, taker ? taker->playerID : 0);
}

void Currency::OnNetInteract(Player* player) {
    if (!heldByHost || isCollected) return;
    isCollected = true;
    taker = player;
    // Without a known player the coin stays where it lies, but is still shown and tallied.
    if (player) SetPosition(player->Position());
    ShowTaken();
    Count();
    anim->Play("Pickup", 0);
}

// Over the figure of the player who took it, from behind which it rises, and apart from the numbers of the blows that
// the player takes, which are over the player itself.
void Currency::ShowAmount(int amount, Color color) const {
    SceneObject* figure = taker && taker->spriteRenderer ? &taker->spriteRenderer->Object() : nullptr;
    OverheadNumberPool::DisplayOverheadNumber(Format("+{}", amount), Position(), color,
                                              OverheadNumber::defaultBorderColor, Position(), figure);
}

void Gold::Bind(Fields& f) {
    Currency::Bind(f);
    f("bronzeColor", bronzeColor)("silverColor", silverColor)("goldColor", goldColor);
}

void Gold::Activate(bool disableActivationSFX) {
    Currency::Activate();
    // Each activation starts as bronze, which also restores a value that debt used up earlier. For
    // silver or gold, SetValue has to be called again after this.
    SetValue();
    if (!disableActivationSFX) Sounds::PlayAudio("GoldSpawn");
}

void Gold::SetValue(CoinType coinType) {
    switch (coinType) {
        case CoinType::Bronze: value = bronzeCoinValue, sprite->color = bronzeColor; break;
        case CoinType::Silver: value = silverCoinValue, sprite->color = silverColor; break;
        case CoinType::Gold: value = goldCoinValue, sprite->color = goldColor; break;
    }
    // The random number comes from the stream for looks, so the loot's draws are not shifted.
    anim->Play("Spin", Random::Looks().Value());
}

void Gold::Pickup() {
    // The sparks take on the tint that SetValue gave the coin.
    particleSystem->color = sprite->color;
    particleSystem->Emit(6);
}

void Gold::PayIn() {
    // Debt comes first because it lowers value, and the tally, the deposit and the number shown
    // below use what is left.
    PayOffDebt();
    // A coin that went wholly to debt is neither tallied nor deposited.
    if (value == 0) return;
    Count();
    Player::goldWallet->Deposit(value);
    ShowAmount(value, goldTextColor);
    Sounds::PlayAudio("Coin");
}

void Gold::ShowTaken() const {
    ShowAmount(value, goldTextColor);
    Sounds::PlayAudio("Coin");
}

void Gold::Count() const {
    RunCounters::levelGold += value;
    RunCounters::totalGold += value;
}

void Gold::PayOffDebt() {
    const int debt = Player::goldDebtWallet->balance;
    if (debt < 1) return;
    // A coin smaller than the debt will be used up, and PayIn then stops before its own display,
    // so the number is shown here, while value is still whole.
    if (value < debt) {
        Sounds::PlayAudio("CoinDebt");
        ShowAmount(value, goldTextColor);
    }
    // With a debt of 7, a coin of 10 repays 7 and leaves 3 for the wallet; a coin of 5 is spent
    // whole and leaves a debt of 2.
    const int repaid = std::min(value, debt);
    Player::goldDebtWallet->Withdraw(repaid);
    value -= repaid;
}

void Platinum::Activate(bool disableActivationSFX) {
    Currency::Activate();
    anim->Play("Spin", Random::Looks().Value());
    if (!disableActivationSFX) Sounds::PlayAudio("GemSpawn");
}

void Platinum::Pickup() { particleSystem->Emit(50); }

void Platinum::ShowTaken() const {
    ShowAmount(1, platinumColor);
    Sounds::PlayAudio("Gem");
}

void Platinum::Count() const {
    ++RunCounters::levelPlat;
    ++RunCounters::totalPlat;
}

// Gems take no notice of debt: the whole gem goes into the wallet.
void Platinum::PayIn() {
    Count();
    Player::platWallet->Deposit(1);
    ShowAmount(1, platinumColor);
    Sounds::PlayAudio("Gem");
}
