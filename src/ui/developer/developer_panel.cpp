/*
 * Wires the touch panel's buttons to the developer menu, to the choice of special room and to
 * level loading. Awake makes the first panel the lasting instance and connects the handlers, and
 * Start then hides it. Holding the corner button calls IfShow, which flips the visibility of the
 * button container. The handlers look up the menu or game controller when clicked, so a click does
 * nothing while that object is absent.
 */
#include "ui/developer/developer_panel.h"

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/flow/next_level_loader.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "level/level.h"
#include "player/player.h"
#include "services/widgets/my_button.h"
#include "ui/developer/debug_menu.h"

REGISTER_COMPONENT(DebugManager);
REGISTER_COMPONENT(DebugMenuOpen);

namespace {

// The operations run on the developer menu that the game made.
template <void (DebugMenu::*operation)()>
void OnMenu() {
    if (GameScreens::debugMenu) ((*GameScreens::debugMenu).*operation)();
}

// The room number is a template argument, so each button gets a plain function without captured
// state.
template <int room>
void ForceRoom() {
    DebugManager::ShowRoom(room);
}

void LoadDevHub() { LoadLevel("DevHub"); }

}  // namespace

// The strings are the keys of the stored fields and must match the stored data, whatever the
// members are called.
void DebugManager::Bind(Fields& f) {
    f("btnGod", btnGod)("btnMoney", btnMoney)("btnBoss", btnBoss)("multilingual", multilingual);
    f("misPor", miscPortalBtn);  // as stored
    f("btnShufflerRoom", btnShufflerRoom)("btnDoctorRoom", btnDoctorRoom)("btnCollectorRoom", btnCollectorRoom);
    f("btnTailorRoom", btnTailorRoom)("btnBankerRoom", btnBankerRoom)("btnPinataRoom", btnPinataRoom);
    f("btnCursedStoreRoom", btnCursedStoreRoom)("btnResetRoom", btnResetRoom)("btnItemDrop", btnItemDrop);
    f("btnSkillDrop", btnSkillDrop)("btnUnlockEverything", btnUnlockEverything)("btnGodShow", btnGodShow);
    f("devMenu", devMenu);
}

void DebugManager::Awake() {
    // A second panel, for instance from a scene loaded again, stops here and its buttons stay
    // unconnected.
    if (instance) return;
    instance = this;
    // Keeps the root, and so the whole tree around this panel, alive when scenes change.
    Object().Root().SurviveLoads();
    btnGod->onClick.Add(&OnMenu<&DebugMenu::GodMode>);
    btnMoney->onClick.Add(&OnMenu<&DebugMenu::Money>);
    btnBoss->onClick.Add(&OnMenu<&DebugMenu::SkipStage>);
    miscPortalBtn->onClick.Add(&DebugManager::GoToMiscPortal);
    // Rooms 0 to 6 follow the order of these lines, and -1 lifts the choice.
    btnShufflerRoom->onClick.Add(&ForceRoom<0>);
    btnDoctorRoom->onClick.Add(&ForceRoom<1>);
    btnCollectorRoom->onClick.Add(&ForceRoom<2>);
    btnTailorRoom->onClick.Add(&ForceRoom<3>);
    btnBankerRoom->onClick.Add(&ForceRoom<4>);
    btnPinataRoom->onClick.Add(&ForceRoom<5>);
    btnCursedStoreRoom->onClick.Add(&ForceRoom<6>);
    btnResetRoom->onClick.Add(&ForceRoom<-1>);
    btnItemDrop->onClick.Add(&OnMenu<&DebugMenu::DropItem>);
    btnSkillDrop->onClick.Add(&OnMenu<&DebugMenu::DropSkill>);
    btnUnlockEverything->onClick.Add(&OnMenu<&DebugMenu::UnlockEverything>);
    devMenu->onClick.Add(&LoadDevHub);
    // The corner button starts out invisible; IfShow makes it white while the panel is open.
    btnGodShow->Get<Image>()->color = Color::Clear;
    btnGodShow->my_longPressTime = showHoldTime;
    btnGodShow->OnLongPress.Add(this, &DebugManager::IfShow);
}

void DebugManager::Start() {
    if (instance != this) return;
    multilingual->SetActive(false);
    Container()->SetActive(false);
    // Hides the panel's own object too. IfShow does not activate that object again.
    Object().SetActive(false);
}

// The container is whatever holds `btnBoss`, so moving that button in the hierarchy changes what
// is shown and hidden.
Ref<SceneObject> DebugManager::Container() const { return btnBoss->Object().Parent(); }

void DebugManager::IfShow() {
    // Visibility is read from the container itself, so there is no separate flag to keep in step.
    const bool show = !Container()->IsActiveSelf();
    Container()->SetActive(show);
    multilingual->SetActive(show);
    btnGodShow->Get<Image>()->color = show ? Color::White : Color::Clear;
}

void DebugManager::ShowRoom(int temp) {
    if (const Ref<GameController> controller = GameController::Instance()) controller->spawnRoom = temp;
}

void DebugManager::GoToMiscPortal() {
    if (!NextLevelLoader::InTierScene()) return;
    // Slots in the list can be null.
    for (Player* player : Roster::activePlayers) {
        if (player) player->Object().SetPosition(Level::miscRoomPortalInPosition - Vec2(0, 3));
    }
}

void DebugMenuOpen::Update() {
    // GodMode is a switch, so the flag is tested first; without the test it would flip on every
    // frame.
    if (!DebugMenu::godModeOn && GameScreens::debugMenu) GameScreens::debugMenu->GodMode();
}
