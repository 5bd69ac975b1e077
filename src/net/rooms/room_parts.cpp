/*
 * Wires up the small panels of the two-player rooms and holds helpers for their screens. The help
 * panel and the room panel find their widgets by child path, then attach click handlers that use
 * the refs just found. A start click runs through the shared camera and statistics reset into the
 * level load. The helpers keep no state of their own and work on what they are passed or on the
 * game's globals.
 */
#include "net/rooms/room_parts.h"

#include "core/language.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "net/records.h"
#include "net/room_discovery.h"

REGISTER_COMPONENT(InternetInfoTips);
REGISTER_COMPONENT(GameRoom);
REGISTER_COMPONENT(RoomItemInfo);

void InternetInfoTips::Awake() {
    title = Find<Text>("Window/Title/Text");
    description = Find<Text>("Window/Description");
    closeButton = Find<Button>("Window/Close");
    TextManager::AddUIRef("twoPlayerMode-connectionHelpTitle", title.Get());
    TextManager::AddUIRef("twoPlayerMode-connectionHelpDescription", description.Get());
    closeButton->onClick.Add(this, [this] { Object().SetActive(false); });
}

void GameRoom::Start() {
    createBtn = Find<Button>("Create");
    joinBtn = Find<Button>("Join");
    startBtn = Find<Button>("Start");
    // A click on either button hides both, so only one choice can be made.
    for (const Ref<Button>& button : {createBtn, joinBtn}) {
        button->onClick.Add(this, [this] {
            createBtn->Object().SetActive(false);
            joinBtn->Object().SetActive(false);
        });
    }
    startBtn->onClick.Add(this, &GameRoom::StartGame);
    startBtn->Object().SetActive(false);
}

void GameRoom::StartGame() {
    RoomScreens::PrepareCoopStart();
    startBtn->Object().SetActive(false);
    Object().SetActive(false);
    Roster::coopOn = true;
    LoadLevel("PvP");
}

void RoomItemInfo::Show(const CreateRoomInfo& room) {
    // A room of neither mode leaves the label's earlier text in place.
    if (room.model_Type == Model_Type::pve) model->SetText(TextManager::GetUIText("twoPlayerMode-PVE"));
    if (room.model_Type == Model_Type::pvp) model->SetText(TextManager::GetUIText("twoPlayerMode-PVP"));
    // Markup goes off before the name is set, so tags typed into a host's name show as plain
    // characters.
    nameHost->markup = false;
    nameHost->SetText(room.name);
}

namespace RoomScreens {

void ShowChosen(const Ref<Button>& button, bool chosen) {
    button->Object().Child(0)->SetActive(chosen);
    button->Object().Child(1)->SetActive(!chosen);
}

void ShowHelpInLanguage(const Ref<Button>& help) {
    // The setting is read at each call, so a changed language shows only after the next one.
    const bool chinese = GameDataManager::gameSettings.language == Language::Chinese;
    help->Find("CN_help")->SetActive(chinese);
    help->Find("EN_help")->SetActive(!chinese);
}

void PrepareCoopStart() {
    // Without a camera only this part is skipped; the statistics are still cleared.
    if (const Ref<CameraController> camera = GameScreens::cameraController) {
        camera->disablePlayerTracking = false;
        camera->spawnPos = Vec2::Zero;
        camera->lockToSpawnPos = false;
    }
    GameController::ClearLevelStats(true);
}

Ref<Text> LabelOf(const Ref<Button>& button) { return button->Find<Text>("Text"); }

// Repeated calls are harmless: with {A, B}, listing C at the front gives {C, A, B}, and listing it
// again changes nothing, not even its place.
void ListLabel(std::vector<Ref<Text>>& options, const Ref<Button>& button, bool listed, bool atFront) {
    const Ref<Text> label = LabelOf(button);
    const auto found = std::ranges::find(options, label);
    // Erasing invalidates the iterator, but the next test needs the opposite flag and never reads
    // it then.
    if (!listed && found != options.end()) options.erase(found);
    if (listed && found == options.end()) options.insert(atFront ? options.begin() : options.end(), label);
}

}  // namespace RoomScreens
