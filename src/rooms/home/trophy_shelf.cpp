/*
 * Shows a trophy for each mode with a stored run and, through trigger contacts, opens and closes
 * the run history screen. The conditions are tested again on each stay event, so a player can
 * arrive first and turn to face up later. While the screen is open, activated is set and curPlayer
 * holds its reader; every way of closing goes through Disable, which resets both.
 */
#include "rooms/home/trophy_shelf.h"

#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/records/run_history_entry.h"
#include "player/player.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/options/pause_menu.h"
#include "ui/room/player_room_ui.h"
#include "ui/room/run_history.h"

REGISTER_COMPONENT(TrophyShelf);

void TrophyShelf::Bind(Fields& f) {
    f("trophyStandard", trophyStandard)("trophySpeed", trophySpeed)("trophyEndless", trophyEndless);
}

void TrophyShelf::Start() {
    RunHistoryUI::LoadData();
    UpdateTrophies();
}

void TrophyShelf::UpdateTrophies() const {
    const Ref<SceneObject> trophies[] = {trophyStandard, trophySpeed, trophyEndless};
    // The array's order must match the indexes of runEntryData: 0 standard, 1 speed, 2 endless.
    for (size_t mode = 0; mode < std::size(trophies); ++mode)
        trophies[mode]->SetActive(RunHistoryUI::runEntryData[mode].has_value());
}

bool TrophyShelf::SomethingElseIsOpen() {
    const bool roomMenu = PlayerRoomUI::CurrentUIExists() && PlayerRoomUI::CurrentUI()->AnyUIOpen();
    return roomMenu || DialogManager::IsActive() || PauseMenuUI::IsPaused();
}

Player* TrophyShelf::PlayerOf(Collider& other) {
    if (other.Object().Name() != GameNumbers::allyFCStr || other.Tag() != "Player") return nullptr;
    const Ref<SceneObject> parent = other.Object().Parent();
    return parent ? parent->Get<Player>().Get() : nullptr;
}

void TrophyShelf::OnTriggerStay(Collider& other) {
    if (other.Tag() == "Player" && SomethingElseIsOpen()) return Disable();
    if (!activated) {
        Player* player = PlayerOf(other);
        const Ref<RunHistoryUI> screen = RunHistoryUI::Instance();
        if (!player || !screen || player->facingDirection != FacingDirection::Up) return;
        curPlayer = player;
        screen->Toggle(true, player, &Object());
        // Held still while it reads, not frozen in its stride.
        if (player->IsInState("Run")) player->fsm->ChangeState("Idle");
        player->SetEnabled(false);
        activated = true;
    } else if (!curPlayer || curPlayer->facingDirection != FacingDirection::Up) {
        Disable();
    }
}

void TrophyShelf::OnTriggerExit(Collider& other) {
    // PlayerOf gives null for anything but a player's feet, so an empty curPlayer is ruled out
    // before the comparison. Another player stepping off leaves the screen open for its reader.
    if (activated && curPlayer && PlayerOf(other) == curPlayer.Get()) Disable();
}

void TrophyShelf::Disable() {
    if (activated) {
        if (const Ref<RunHistoryUI> screen = RunHistoryUI::Instance()) screen->Toggle(false);
    }
    curPlayer = nullptr;
    RunHistoryUI::newRecordFlags = {};
    activated = false;
}

void TrophyShelf::OnDestroy() {
    // Disable also clears newRecordFlags, so a shelf that is not in use leaves them as they are.
    if (activated) Disable();
}
