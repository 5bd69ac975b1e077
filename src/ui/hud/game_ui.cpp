#include "ui/hud/game_ui.h"

#include "core/combat/health.h"
#include "core/globals.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/net/net_message.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/flow/start_up.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "relics/pickups/item_spawner.h"
#include "relics/wallet.h"
#include "services/widgets/my_button.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/play_interface.h"
#include "ui/hud/player_status_bar.h"
#include "ui/menus/notices.h"
#include "ui/options/options_menu.h"

NET_SENDS(TransportObject, LevelChange, (const std::string& levelName));

REGISTER_COMPONENT(GameUI);
START_UP_OBJECT(Core, 120, "GameUI", "Assets/Templates/UI/GameUI.template", GameScreens::gameUI);

namespace {

// What a scripted scene has hidden, to be shown again.
std::vector<Ref<Canvas>> hiddenCanvases;
bool hudPutAway = false;

// A second player's panel takes the skip button's place beside the pause button; the button then stands under the
// pause button, below the panel and clear of the relics that the panel lists under itself towards the middle.
void PlaceSkipButton(SceneObject& skip) {
    constexpr float gap = 3, pauseButtonMargin = 4;
    Layout& place = Layout::Of(skip);
    static const Vec2 besidePauseButton = place.At();  // as the template has it, before any move
    const Ref<PlayerStatusBar> second = GameScreens::playerStatusBars[1];
    const Ref<SceneObject> panel = second && second->Object().IsActive() ? second->Object().Find("HealthBar") : nullptr;
    const Vec2 at = panel ? Vec2{-pauseButtonMargin, Layout::Of(*panel).OffsetMin().y - gap} : besidePauseButton;
    if (place.At() != at) place.SetAt(at);
}

}  // namespace

// The builds for development check the standard library's assertions, and the one that players get does not.
#ifdef _GLIBCXX_ASSERTIONS
bool GameUI::developmentBuild = true;
#else
bool GameUI::developmentBuild = false;
#endif

void GameUI::Bind(Fields& f) { f("btnBack", btnBack); }

void GameUI::Awake() {
    if (instance) return DestroyObject();
    instance = this;
    Object().SurviveLoads();
    money = Find("MoneyCount");
    goldText = Find<Text>("MoneyCount/GoldText");
    platinumText = Find<Text>("MoneyCount/PlatinumText");
    notice = Find<Text>("NoticeBox/Text");
    noticeColor = notice->color;
    noticeOutline = notice->outlineColor;
    TextManager::AddUIRef("", notice);
    TextManager::AddUIRef("gameUI-skip", btnBack->Find<Text>("Text"));
    P1Hud = Find<LowerHUD>("P1LowerHUD");
    btnBack->OnPointerDownEvent.Add(this, &GameUI::AskToSkip);
    IfShowBack(false);
}

void GameUI::Update() {
    PlayInterface::Tidy();
    HandleDeveloperShortcuts();
    UpdateNotice();
    const bool showsMoney = moneyStatus && Player::goldWallet && Player::platWallet && !PlayInterface::CoversMoney();
    money->SetActive(showsMoney);
    if (showsMoney) UpdateWalletCount();
    ChangeGamePadHandle();
    // Also while a talk covers the bar, whose panel is then switched off.
    if (P1Hud && P1Hud->player && P1Hud->player->inputDevice) P1Hud->SkipTutorial();
    if (btnBack->Object().Parent()->IsActive()) PlaceSkipButton(*btnBack->Object().Parent());
}

// While this device hosts a game of two, one key a frame: Z and X bring a player to 1 health, C, V and B drop a soul,
// mana or health pickup.
void GameUI::HandleDeveloperShortcuts() {
    if (!developmentBuild || !BattleServerManager::IsHost()) return;
    Player* first = Roster::ActivePlayer(0);
    if (!first) return;
    using enum KeyCode;
    if (Keyboard::WasPressed(Z)) return first->health->SetCurrentHealthValue(1);
    if (Keyboard::WasPressed(X)) {
        if (Player* second = Roster::ActivePlayer(1)) second->health->SetCurrentHealthValue(1);
        return;
    }
    for (const auto& [key, pool] :
         {std::pair{C, PickupPool::SoulPowerup}, {V, PickupPool::ManaPowerup}, {B, PickupPool::HealthPowerup}}) {
        if (!Keyboard::WasPressed(key)) continue;
        ItemSpawner::Instance()->SpawnItem(pool, first->Position(), {.randomRange = 1.5f, .randomizeMovement = true});
        return;
    }
}

void GameUI::UpdateWalletCount() {
    if (!instance || !Player::goldWallet || !Player::platWallet) return;
    instance->goldText->SetText(std::to_string(Player::goldWallet->balance));
    instance->platinumText->SetText(std::to_string(Player::platWallet->balance));
}

void GameUI::BroadcastNoticeMessage(std::string text, float seconds) {
    noticeText = std::move(text);
    noticeStopwatchID = TimerService::Begin(seconds);
}

void GameUI::EndNotice(std::string_view text) {
    if (noticeText.empty() || noticeText != text) return;
    noticeText.clear();
    if (instance) instance->SetNoticeText(noticeText);
}

std::optional<Rect> GameUI::NoticeArea() {
    return instance ? ClearOfHud::ShownArea(&instance->notice->Object()) : std::nullopt;
}

void GameUI::UpdateNotice() {
    if (TimerService::Check(noticeStopwatchID)) {
        noticeText.clear();
        if (RunCounters::IsBossRush() && GameController::inGameScene) {
            BroadcastNoticeMessage(Globals::TimeFlatToString(Math::ToInt(RunCounters::totalTime)), 0.5f);
        }
    }
    // A dialog that holds the screen, as a beaten boss's parting words, puts the notice away while it shows: the
    // camera frames her who speaks, and the players who wait behind the box may stand where the count of a combo on
    // her hangs.
    SetNoticeText(DialogManager::IsActive() ? std::string_view{} : noticeText);
}

// Once the players and the camera have moved.
void GameUI::LateUpdate() {
    const std::optional<Rect> area = NoticeArea();
    const float shown = area ? ClearOfHud::ShownOverPlayers(*area) : 1;
    notice->color = noticeColor.WithAlpha(noticeColor.a * shown);
    notice->outlineColor = noticeOutline.WithAlpha(noticeOutline.a * shown);
}

void GameUI::SetNoticeText(std::string_view text) {
    notice->SetText(text);
    notice->Object().SetActive(!text.empty());
}

// The bar names the buttons of the device that its player reads. That follows the device in hand, but a partner's own
// pad, pressed last, leaves the player on what it read before; and a player who joins afresh, as each round brings the
// duellists back, finds its device only once it reads. So the bar follows any of these changes.
void GameUI::ChangeGamePadHandle() {
    InputDevice* active = &Input::ActiveDevice();
    const Shared<PlayerInput> reader = P1Hud && P1Hud->player ? P1Hud->player->inputDevice : Shared<PlayerInput>();
    InputDevice* read = reader ? reader->LastDevice() : nullptr;
    const bool activeChanged = std::exchange(lastInputDevice, active) != active;
    const bool readerChanged = std::exchange(lastReader, reader).lock() != reader;
    if (std::exchange(lastReadDevice, read) != read || activeChanged || readerChanged) RefreshCDUI();
}

Ref<LowerHUD> GameUI::ClaimLowerHUD(Player* player) {
    if (!P1Hud || player->playerID != (BattleServerManager::IsClient() ? 1 : 0)) return nullptr;
    P1Hud->Claim(player);
    return P1Hud;
}

void GameUI::ToggleLowerHud(bool show) { PlayInterface::SetLowerHud(show); }

void GameUI::ShowHUD(bool show) {
    // The touch controls and the corner buttons stay away too, whatever device is taken up meanwhile.
    hudPutAway = !show;
    if (instance) show ? PlayInterface::Uncover(*instance) : PlayInterface::Cover(*instance);
    ActionsController::Instance().ShowUI(show);
    if (show) {
        for (const Ref<Canvas>& canvas : hiddenCanvases) {
            if (canvas) canvas->SetEnabled(true);
        }
        return hiddenCanvases.clear();
    }
    std::vector<Ref<Canvas>> canvases;
    if (instance) canvases.push_back(instance->Get<Canvas>());
    for (const Ref<PlayerStatusBar>& bar : Scenes::FindComponents<PlayerStatusBar>())
        canvases.push_back(bar->Get<Canvas>());
    if (const Ref<SceneObject> pause = Scenes::Find("OptionsButton")) canvases.push_back(pause->Get<Canvas>());
    for (const Ref<Canvas>& canvas : canvases) {
        if (!canvas || !canvas->Enabled()) continue;
        canvas->SetEnabled(false);
        hiddenCanvases.push_back(canvas);
    }
}

void GameUI::OnSceneLoaded(const std::string&) {
    if (hudPutAway) ShowHUD(true);
}

void GameUI::RefreshCDUI() {
    if (P1Hud && P1Hud->cooldownUI) P1Hud->cooldownUI->RefreshEntries();
}

void GameUI::IfShowBack(bool show) {
    IfShowJump(show);
    TurnBtnConfig(show);
}

void GameUI::IfShowJump(bool show) {
    btnBack->Object().Parent()->SetActive(show && (Scenes::Active() == "Tutorial" || Scenes::Active() == "Epilogue"));
}

void GameUI::TurnBtnConfig(bool show) { OptionsButton::Show(show); }

void GameUI::AskToSkip() {
    SelectDialogManager::Instance()->Show([] {
        if (Instance()) Instance()->OnSkipTutorial();
    });
}

void GameUI::OnSkipTutorial() {
    IfShowJump(false);
    const Ref<TransportObject> self = BattleServerManager::Self();
    self ? Net::LevelChange(self, "PlayerRoom") : LoadLevel("PlayerRoom");
}
