/*
 * Drives a player's panel at the top of the screen: health, overdrive, portrait and item row.
 * ClaimPlayerStatusBar picks one of two bars made at start-up and binds it to a player through
 * Claim, which also registers the item row in a table shared by both bars. From then on Update
 * reads the player's values each frame and draws them. When the player is gone, Update calls
 * Release, which hides the panel until the next Claim.
 */
#include "ui/hud/player_status_bar.h"

#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/material.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/sound/sounds.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/hurt_bar.h"
#include "ui/hud/item_status_bar.h"
#include "ui/hud/lower_hud.h"

REGISTER_COMPONENT(PlayerStatusBar);
START_UP_OBJECT(Later, 110, "PlayerStatusBar1", "Assets/Templates/UI/PlayerStatusBar.template",
                GameScreens::playerStatusBars[0]);
START_UP_OBJECT(Later, 111, "PlayerStatusBar2", "Assets/Templates/UI/PlayerStatusBar.template",
                GameScreens::playerStatusBars[1]);

Ref<PlayerStatusBar> PlayerStatusBar::ClaimPlayerStatusBar(Player* player) {
    // Player 0 gets the first bar and any other ID the second.
    const Ref<PlayerStatusBar> bar = GameScreens::playerStatusBars[player->playerID == 0 ? 0 : 1];
    if (bar) bar->Claim(player);
    return bar;
}

std::array<Ref<ItemStatusBar>, 2>& PlayerStatusBar::ItemWindows() {
    static std::array<Ref<ItemStatusBar>, 2> windows;
    return windows;
}

ItemStatusBar* PlayerStatusBar::ItemWindowOf(int playerID) {
    if (playerID < 0 || playerID >= static_cast<int>(ItemWindows().size())) return nullptr;
    return ItemWindows()[static_cast<size_t>(playerID)].Get();
}

void PlayerStatusBar::Awake() {
    statusBarBG = Find<Image>("HealthBar/StatusBarBG");
    playerPortrait = Find<Image>("HealthBar/PlayerPortrait");
    HPBarHurtFill = Find<Image>("HealthBar/HPBarHurtFill");
    HPBarFill = Find<Image>("HealthBar/HPBarHurtFill/HPBarFill");
    overdriveBarFill = Find<Image>("HealthBar/OverdriveBarFill");
    HPText = Find<Text>("HealthBar/HPText");
    itemBar = Find<ItemStatusBar>("HealthBar/ItemBar");
    playerPortrait->Get<Button>()->onClick.Add(this, &PlayerStatusBar::OnPressed);
}

void PlayerStatusBar::Claim(Player* newPlayer) {
    // A bar can pass from one player to another, so the pale bar's state starts afresh before the
    // new player's health is read.
    hurtBar.Reset();
    player = newPlayer;
    playerPortrait->GetMaterial().paletteIndex = static_cast<float>(player->outfitColorIndex);
    if (player->playerID > 0) {
        // Clear of the options button in that corner.
        Layout& panel = Layout::Of(*Find("HealthBar"));
        // Pins the panel 30 from the right edge and passes its present width back in, so that only
        // its place changes.
        panel.PinToEdge(Layout::Edge::Right, 30, panel.Size().x);
    }
    ClaimItemWindow();
    Object().SetActive(true);
}

void PlayerStatusBar::ClaimItemWindow() {
    constexpr float secondRowEnd = 76;
    const int id = player->playerID;
    itemBar->playerID = itemBar->itemWindow.playerID = id;
    if (id == 1) {
        // It fills from the right, and ends short of the minimap under the bar's right end.
        Layout& row = Layout::Of(itemBar->Object());
        row.SetPivot({1, 1});
        row.SetAt({secondRowEnd, row.At().y});
        itemBar->itemWindow.Initialize(itemBar->Object(), *itemBar);
    }
    // The table has two entries, so an ID outside 0 and 1 still gets its row but is not
    // registered, and ItemWindowOf returns null for it.
    if (id >= 0 && id < static_cast<int>(ItemWindows().size())) ItemWindows()[static_cast<size_t>(id)] = itemBar;
}

void PlayerStatusBar::Release() {
    player = nullptr;
    Object().SetActive(false);
}

void PlayerStatusBar::OnPressed() const {
    // Only a touch by a player on this device counts; the portrait does nothing for a remote
    // player or in other input modes.
    if (player && player->IsLocal() && ActionsController::Instance().IsTouchMode()) GameUI::P1Hud->IfActiveTouchMes();
}

void PlayerStatusBar::Update() {
    if (!player) return Release();
    HandleHealth();
    HandleOverdrive();
}

void PlayerStatusBar::HandleHealth() {
    const NumVarStat& health = player->health->healthStat;
    HPBarFill->SetFillAmount(player->health->HealthPercentage());
    // A fallen player's pale bar drains at once, rather than reading as health left while the partner plays on.
    HPBarHurtFill->SetFillAmount(hurtBar.Share(health.CurrentValue(), health.ModifiedValue()));
    HPText->SetText(Format("{}/{}", Math::ToInt(health.CurrentValue()), Math::ToInt(health.ModifiedValue())));
    BlinkIfLow(HPBarFill->FillAmount());
}

// The lower the health, the faster.
void PlayerStatusBar::BlinkIfLow(float healthLeft) {
    const bool low = healthLeft > 0 && healthLeft <= healthBlinkThreshold;
    // The phase grows by 22 times the gap below the threshold each second, with the gap taken as
    // at least 0.1. At that least gap it gains 2.2 a second, so white to red and back, a phase of
    // 2, takes about 0.9 seconds; a gap of 0.3 takes about 0.3. Health that is zero or above the
    // threshold resets it to plain white.
    blinkPhase = low ? blinkPhase + std::max(healthBlinkThreshold - healthLeft, 0.1f) * 22 * Time::Delta() : 0;
    statusBarBG->color = playerPortrait->color = Lerp(Color::White, Color::Red, Math::PingPong(blinkPhase, 1));
    // Leaves before the flag is touched, so a warning that falls due during a scene change sounds
    // afterwards if health is still low.
    if (low && IsChangingScene()) return;
    if (low && !healthLowAudioPlayed) Sounds::PlayAudio("HealthLow");
    // The sound plays once per spell of low health; leaving that range, by healing or by falling
    // to zero, arms it again.
    healthLowAudioPlayed = low;
}

void PlayerStatusBar::HandleOverdrive() {
    pulsePhase = player->overdriveReady ? pulsePhase + 2.5f * Time::Delta() : 0;
    overdriveBarFill->SetFillAmount(player->OverdrivePercentage());
    // While overdrive is ready the alpha swings between 1 and 0.4, a full swing of 1.2 at 2.5 a
    // second taking about half a second. Otherwise the phase is 0 and the bar stays opaque.
    overdriveBarFill->color = Color::White.WithAlpha(1 - Math::PingPong(pulsePhase, 0.6f));
    // Passes on the colour just set, so the touch controls pulse in step with the bar; it has to
    // follow that assignment.
    if (player->lowerHUD) ActionsController::Instance().flashing(overdriveBarFill->color);
}
