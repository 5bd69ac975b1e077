// Reaching the screens that end a floor or a run, and the settings' part of the state.

#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/records/run_history_entry.h"
#include "game/save/game_data_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "playtest/script.h"
#include "ui/developer/debug_menu.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/play_interface.h"
#include "ui/hud/unlock_notifier.h"
#include "ui/menus/level_summary.h"
#include "ui/options/options_menu.h"
#include "ui/options/pause_menu.h"
#include "ui/room/player_room_ui.h"
#include "ui/room/run_history.h"

namespace {

Data InterfaceOfPlay() {
    const ActionsController& actions = ActionsController::Instance();
    const Ref<SceneObject> touchButton = Scenes::Find("InputController/Canvas/ClickTouch");
    return Data::Map({{"covered", PlayInterface::Count()},
                      {"lowerHud", GameUI::P1Hud && GameUI::P1Hud->Object().IsActiveSelf()},
                      {"touchControls", actions.touchStick && actions.Stick()->Enabled()},
                      {"pauseButton", OptionsButton::IsShown()},
                      {"touchButton", touchButton && touchButton->IsActiveSelf()}});
}

Data markedInterface;

}  // namespace

// interface mark|same: notes the interface of play as it is, or fails unless it is as it was noted.
PLAYTEST_COMMAND("interface") {
    if (words.Accept("mark")) {
        markedInterface = InterfaceOfPlay();
        return;
    }
    if (!words.Accept("same")) throw ScriptFailure("mark or same");
    const Data now = InterfaceOfPlay();
    if (now.Json() != markedInterface.Json())
        throw ScriptFailure("the interface of play was {} and is {}", markedInterface.Json(), now.Json());
}

// level-summary NEXT_SCENE
PLAYTEST_COMMAND("level-summary") {
    GameScreens::levelSummary->Activate(words.Word());
    Script::RunFrames(1);
}

PLAYTEST_COMMAND("fall-dead") {
    Player& player = Script::LocalPlayer();
    player.health->SetCurrentHealthValue(0);
    player.fsm->ChangeState("Dead");
    Script::RunFrames(1);
}

// volume MUSIC SOUNDS: sets both levels, from 0 to 1, and saves the settings, as the volume page does.
PLAYTEST_COMMAND("volume") {
    GameDataManager::gameSettings.bgmVolume = words.Float();
    GameDataManager::gameSettings.sfxVolume = words.Float();
    GameDataManager::SaveSettings();
}

// Forgets the settings and reads their file, as a restart would.
PLAYTEST_COMMAND("reload-settings") {
    GameDataManager::gameSettings = {};
    if (!GameDataManager::LoadSettings()) throw ScriptFailure("no settings were saved");
}

PLAYTEST_STATE("5 menus") {
    const GameSettings& settings = GameDataManager::gameSettings;
    const GameSettings::InputTouchTemp& layout = settings.inputTouchTemp.at(settings.currentIndex);
    const auto describe = [](const GameSettings::TouchControl& control) {
        return Data::Map(
            {{"x", control.offsetX}, {"y", control.offsetY}, {"size", control.size}, {"fade", control.fade}});
    };
    state.Set("paused", TimeScaleController::paused);
    const Ref<GameUI> ui = GameUI::Instance();
    state.Set("hud", ui && ui->Object().IsActive() && ui->Get<Canvas>()->Enabled());
    // The parts of the interface of play that the screens may cover, and how many screens cover some part now.
    state.Set("interface", InterfaceOfPlay());
    state.Set("settings", Data::Map({{"music", settings.bgmVolume},
                                     {"sounds", settings.sfxVolume},
                                     {"safeDash", settings.useDashInvulnerable},
                                     {"aim", EnumName(settings.ifAttack)},
                                     {"fixedStick", settings.fixJoystickPosition},
                                     {"seconds", settings.ifSkillCount},
                                     {"numbers", settings.numbers},
                                     {"language", EnumName(settings.language)},
                                     {"upKey", settings.inputSettings.GetKeyStr("MoveUp")},
                                     {"downKey", settings.inputSettings.GetKeyStr("MoveDown")},
                                     {"layout", settings.currentIndex},
                                     {"stick", describe(layout.leftStick)},
                                     {"firstButton", describe(layout.skill[0])}}));
}

// Nothing in the game opens these two.
PLAYTEST_COMMAND("pad-pause") {
    PauseMenuUI::Instance()->TogglePause();
    Script::RunFrames(1);
}

PLAYTEST_COMMAND("volume-page") {
    Script::RequireObject("PadMenus")->Find("VolumePanel")->SetActive(true);
    Script::RunFrames(1);
}

// Nothing in the game opens the developer menu.
PLAYTEST_COMMAND("developer-menu") {
    if (!GameScreens::debugMenu) throw ScriptFailure("there is no developer menu");
    GameScreens::debugMenu->Toggle();
    Script::RunFrames(1);
}

// The trophy shelf of the hub opens the run history for the player at it.
PLAYTEST_COMMAND("run-history") {
    if (!GameScreens::runHistoryUI) throw ScriptFailure("there is no run history");
    Player& player = Script::LocalPlayer();
    GameScreens::runHistoryUI->Toggle(true, &player);
    // The shelf holds its reader still while the screen is open, and the screen's close lets it go.
    player.SetEnabled(false);
    Script::RunFrames(1);
}

// Files the run so far as a finished one, as the end of a run does.
PLAYTEST_COMMAND("record-run") {
    RunHistoryEntry::Save();
    RunHistoryUI::LoadData();
}

// room-screen wardrobe|relic-chest: the player room's characters open them for the player beside them.
PLAYTEST_COMMAND("room-screen") {
    Player& player = Script::LocalPlayer();
    const Ref<PlayerRoomUI> room = PlayerRoomUI::CurrentUI();
    const std::string which = words.Word();
    if (which == "wardrobe") {
        room->OpenWardrobe(&player, player.Position().x, player.Position().y);
    } else if (which == "relic-chest") {
        room->OpenRelicChest(&player, player.Position().x, player.Position().y);
    } else {
        throw ScriptFailure("there is no room screen {}", which);
    }
    Script::RunFrames(1);
}

// unlock-notice KIND ID: the banner for something unlocked for good; KIND is Spell, Signature, Relic, Outfit or
// Achievement.
PLAYTEST_COMMAND("unlock-notice") {
    const auto kind = words.Enum<UnlockNotifier::NoticeType>();
    GameScreens::unlockNotifier->Notify(words.Word(), kind);
}
