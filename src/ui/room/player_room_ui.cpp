/*
 * Creates the screens of the player's room and opens the one asked for. The spell book, wardrobe
 * and relic chest each exist twice, for the controller and for touch, and the device class in use
 * decides which is opened or asked about. All of them are made together in Initialize and kept as
 * children of this object, so opening is only a matter of Activate. Each Open call first puts the
 * player in the Paused state.
 */
#include "ui/room/player_room_ui.h"

#include "core/fsm/fsm.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/layout.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "ui/room/relic_chest.h"
#include "ui/room/relic_chest_touch.h"
#include "ui/room/wardrobe.h"
#include "ui/room/wardrobe_touch.h"
#include "ui/spellbook/loadout_ui.h"
#include "ui/spellbook/spell_book_touch.h"
#include "ui/spellbook/spell_book_ui.h"

// The leading colons are needed because, inside the class, this method's name hides the type of
// the same name.
const ::Template* PlayerRoomUI::Template() { return ::Template::Find("UI/PlayerRoomUI"); }

REGISTER_COMPONENT(PlayerRoomUI);

// Returns the current one or makes it on first use. The new object's Awake may already have set
// currentUI to itself, so the assignment at the end then only repeats it.
Ref<PlayerRoomUI> PlayerRoomUI::CurrentUI() {
    if (currentUI) return currentUI;
    const Ref<PlayerRoomUI> made = Instantiate<PlayerRoomUI>(Template());
    made->Object().SetName("PlayerRoomUI");
    return currentUI = made;
}

void PlayerRoomUI::Awake() { Initialize(); }

void PlayerRoomUI::Initialize() {
    // Set before the screens are made, so that one of them calling CurrentUI while it wakes gets
    // this object and doesn't start a second.
    currentUI = this;
    // The controller's screens fill the left half; the chest stands 87 units in from it.
    const auto place = [&](const ::Template* screen, Vec2 offset) {
        const Ref<SceneObject> made = Instantiate(screen, {.parent = &Object()});
        Layout& area = Layout::Of(*made);
        // Anchors run from 0 to 1 of the parent: 0 to 0.5 across is the left half, and 0 to 1 is
        // the full height.
        area.SetAnchor({{0, 0}, {0.5f, 1}});
        // The same offset on both corners shifts the area without resizing it: {87, 0} moves the
        // left and the right edge by 87 each.
        area.SetOffsets(offset, offset);
        made->SetLocalScale(Vec3::One);
        return made;
    };
    // The book and the loadouts are laid out for the whole screen.
    spellBookObjs = Instantiate(SpellBookUI::Template(), {.parent = &Object()});
    spellBook = spellBookObjs->Get<SpellBookUI>();
    spellBookTouch = Instantiate<SpellBookTouchUI>(SpellBookTouchUI::Template(), {.parent = &Object()});
    wardrobeObjs = place(WardrobeUI::Template(), {});
    wardrobes = wardrobeObjs->Get<WardrobeUI>();
    wardrobeTouch = Instantiate<WardrobeTouchUI>(WardrobeTouchUI::Template(), {.parent = &Object()});
    relicChestObjs = place(RelicChestUI::Template(), {87, 0});
    relicChests = relicChestObjs->Get<RelicChestUI>();
    relicChestTouch = Instantiate<RelicChestTouchUI>(RelicChestTouchUI::Template(), {.parent = &Object()});
    // The loadouts have a single screen for both kinds of device, so OpenLoadout and LoadoutIsOpen
    // don't ask Touch.
    loadoutObjs = Instantiate(LoadoutUI::Template(), {.parent = &Object()});
    loadouts = loadoutObjs->Get<LoadoutUI>();
}

// Read afresh on each call, so a change of device takes effect with the next question or opening.
bool PlayerRoomUI::Touch() { return ActionsController::Instance().currentDeviceClass == DeviceClass::TouchScreen; }

// Guards every Open method: without a player it returns false, and no screen opens. Nothing in
// this class takes the player out of Paused again.
bool PlayerRoomUI::Pause(Player* player) {
    if (!player) return false;
    player->fsm->ChangeState("Paused");
    return true;
}

void PlayerRoomUI::OpenSpellBook(Player* player, float x, float y) {
    if (!Pause(player)) return;
    if (Touch()) return spellBookTouch->Activate(player, {x, y});
    spellBook->Activate(player, {x, y});
}

void PlayerRoomUI::OpenWardrobe(Player* player, float x, float y) {
    if (!Pause(player)) return;
    if (Touch()) return wardrobeTouch->Activate(player, {x, y});
    wardrobes->Activate(player, {x, y});
}

void PlayerRoomUI::OpenRelicChest(Player* player, float x, float y) {
    if (!Pause(player)) return;
    // This Activate takes the two coordinates separately, where the other screens take them as one
    // vector.
    if (Touch()) return relicChestTouch->Activate(player, x, y);
    relicChests->Activate(player, {x, y});
}

void PlayerRoomUI::OpenLoadout(Player* player, float x, float y) {
    if (!Pause(player)) return;
    loadouts->Activate(player, {x, y});
}

bool PlayerRoomUI::AnyUIOpen() const {
    return SpellBookIsOpen() || WardrobeIsOpen() || RelicChestIsOpen() || LoadoutIsOpen();
}

// Asks the same one of the pair that OpenSpellBook would use now. A screen that doesn't exist
// counts as closed, here and in the checks below.
bool PlayerRoomUI::SpellBookIsOpen() const {
    if (Touch()) return spellBookTouch && spellBookTouch->isActive;
    return spellBook && spellBook->isActive;
}

bool PlayerRoomUI::WardrobeIsOpen() const {
    if (Touch()) return wardrobeTouch && wardrobeTouch->isActive;
    return wardrobes && wardrobes->isActive;
}

bool PlayerRoomUI::RelicChestIsOpen() const {
    if (Touch()) return relicChestTouch && relicChestTouch->isActive;
    return relicChests && relicChests->isActive;
}

bool PlayerRoomUI::LoadoutIsOpen() const { return loadouts && loadouts->isActive; }

// Tells whether the controller's book is open with its focus on one of the four parts listed. Any
// other focus gives false, and the touch book isn't consulted.
bool PlayerRoomUI::SpellBookElementChosen() const {
    if (!spellBook || !spellBook->isActive) return false;
    using enum SpellBookUI::SBFocus;
    const SpellBookUI::SBFocus focus = spellBook->currentFocus;
    return focus == Overdrive || focus == Spell || focus == Info || focus == Tab;
}
