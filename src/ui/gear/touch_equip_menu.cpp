/*
 * Runs the arcana slots of the touch panel, where a drag amounts to two clicks: a press clicks the
 * slot picked up, and the release clicks the slot it ends on. SkillClicked only selects the slot
 * and sets menuClicked; a later Update hands it to ConfirmAtSelection. While a slot is held, the
 * menu's currentSelect points at its TouchSkillDrag, which keeps other pointers out and tells
 * Update to leave the frames' colours to the drag. LoadEquipMenu has to run before any click
 * counts, as it finds the slots' images.
 */
#include "ui/gear/touch_equip_menu.h"

#include "core/fsm/fsm.h"
#include "core/util/collections.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "game/build_messages.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/gear/equip_menu_base.h"
#include "ui/gear/inventory_menu.h"
#include "ui/gear/outfit_menu.h"
#include "ui/hud/lower_hud.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(TouchEquipMenu);
REGISTER_COMPONENT(TouchSkillDrag);

int TouchEquipMenu::SlotOfName(std::string_view name) {
    if (name == "StockSkill") return stockIndex;
    // The length is checked before name[5] is read, so a bare "Skill" is refused without reading
    // past its end, and so is "Skill10". "Skill0" passes here but fails the range below.
    if (!name.starts_with("Skill") || name.size() != 6) return -1;
    const int number = name[5] - '0';
    return number >= 1 && number <= maxSkillCount ? number - 1 : -1;
}

std::string TouchEquipMenu::GetSkillType(const Player::SkillState& skill) {
    // The first flag that is set decides, so a skill that is both basic and signature is called
    // basic.
    if (skill.isBasic) return TextManager::GetUIText("spellBookUI-playerBasic");
    if (skill.isDash) return TextManager::GetUIText("spellBookUI-playerMove");
    if (skill.isSignature) return TextManager::GetUIText("spellBookUI-playerSignature");
    return TextManager::GetUIText("spellBookUI-playerStandard");
}

void TouchEquipMenu::Bind(Fields& f) {
    f.Method("SkillClicked", this, &TouchEquipMenu::SkillClicked)
        .Method("SkillHovered", this, &TouchEquipMenu::SkillHovered);
}

void TouchEquipMenu::Awake() {
    if (!instance) instance = this;
    // The slots that a drop may land on. The numbered ones are the slots 2, 4 and 5 that
    // SetCurrentMove colours, so the two lists have to change together.
    canSwapSkill = {"Skill3", "Skill5", "Skill6", "StockSkill"};
}

bool TouchEquipMenu::AcceptsDrop(std::string_view name) const { return Contains(canSwapSkill, name); }

void TouchEquipMenu::FindReferences() {
    for (int slot = 0; slot <= maxSkillCount; ++slot) {
        skillBorders[slot] = Find<Image>(slot < maxSkillCount ? Format("EquipBar/Skills/Skill{}", slot + 1)
                                                              : "StockSkillBar/StockSkill");
        skillIcons[slot] = skillBorders[slot]->Find<Image>("SkillIcon");
        // The order of the icon's children matters: the first is the backing for empowered skills,
        // the second the label of the kind.
        empoweredBacks[slot] = skillIcons[slot]->Object().Child(0)->Get<Image>();
        kindLabels[slot] = skillIcons[slot]->Object().Child(1)->Get<Text>();
        TextManager::AddUIRef("", kindLabels[slot]);
    }
    stockSkillBar = Find("StockSkillBar");
    TextManager::AddUIRef("playerMenu-spellsTitle", Find<Text>("TitleBar/Text"));
    TextManager::AddUIRef("playerMenu-reserve", Find<Text>("StockSkillBar/Text"));
    referencesFound = true;
}

void TouchEquipMenu::LoadEquipMenu(bool resetIndices) {
    if (!referencesFound) FindReferences();
    // Cleared before the focus is taken, since that leads to SelectSlot, which would dim the
    // refused targets if a swap still seemed to be on.
    currentlySwapping = false;
    SwapFocus(true, false, 0);
    player->fsm->ChangeState("Paused");
    LoadSlots(resetIndices);
    for (int slot = 0; slot <= maxSkillCount; ++slot) {
        const Player::SkillState* skill = SkillAt(slot);
        if (!skill) continue;
        empoweredBacks[slot]->SetEnabled(ActionsController::SetSkillBGSprite(skill->isSignature, skill->IsEmpowered()));
        kindLabels[slot]->SetText(GetSkillType(*skill));
    }
    // Taking the focus above selected a slot before the slots were loaded; this paints the frame
    // and writes the info text again from what they hold now.
    SelectSlot(navigationIndex);
    Sounds::PlayMenuAudio(true);
}

void TouchEquipMenu::OnExited() { BuildMessages::SocketSendChangeSkill(); }

void TouchEquipMenu::OnExchanged() {
    EquipMenuBase::OnExchanged();
    ActionsController::Instance().HideSprite();
    // Loads the whole panel again, so that backings and kind labels follow the arcana that changed
    // places.
    LoadEquipMenu(false);
}

void TouchEquipMenu::Update() {
    if (!player || !hasFocus || !referencesFound || !player->inputDevice) return;
    const float alpha = Pulse();
    // While it is dragged the slot is marked as a drag.
    if (currentlySwapping && skillToSwapIndex >= 0 && !currentSelect)
        skillBorders[skillToSwapIndex]->color = skillToSwapColor.WithAlpha(alpha);
    // Once a quick swap is complete nothing below runs, so a click still waiting is not confirmed.
    if (quickSwapCompleted) return parentHUD->IfActiveTouchMes();
    if (HandleQuickSwap()) return;
    if (!currentlySwapping && !currentSelect) {
        // The reserve is whitened first, so that it still ends in the selection colour when it is
        // the selected slot itself.
        skillBorders[stockIndex]->color = Color::White;
        skillBorders[navigationIndex]->color = selectedFrame;
    }
    if (menuClicked) ConfirmAtSelection();
}

void TouchEquipMenu::SelectSlot(int index) {
    if (currentlySwapping)
        DimRefusedTargets();
    else
        PaintIdleFrames();
    navigationIndex = index;
    // The slot picked for the swap keeps its own colour. The index is not checked here, so callers
    // must pass a slot that exists.
    if (index != skillToSwapIndex) skillBorders[index]->color = selectedFrame;
    if (hasFocus) WriteInfoText();
}

void TouchEquipMenu::SetFocus(bool status, int incIndex) {
    hasFocus = status;
    if (!status || !referencesFound) return;
    // A negative index keeps the present selection, and so does any index while there is a reserve
    // skill. Otherwise it wraps round: maxSkillCount becomes slot 0.
    if (incIndex >= 0 && !HasStockSkill()) navigationIndex = incIndex % maxSkillCount;
    if (navigationIndex >= 0) SelectSlot(navigationIndex);
}

void TouchEquipMenu::SwapFocus(bool takeFocus, bool giveNavIndex, int givenMenu) {
    if (takeFocus) {
        SetFocus(true, -1);
        if (outfitMenuTouch) outfitMenuTouch->SetFocus(false, -1);
        if (inventoryMenu) inventoryMenu->SetFocus(false, -1);
        return;
    }
    SetFocus(false, -1);
    // Only menu 0, the relics, is given the focus from here. It gets -1 in place of a slot number
    // unless one is asked for and there is no reserve skill.
    if (givenMenu == 0 && inventoryMenu)
        inventoryMenu->SetFocus(true, giveNavIndex && !HasStockSkill() ? navigationIndex : -1);
}

void TouchEquipMenu::SkillClicked(int slotNumber) {
    // This also drops the -1 that SlotOfName gives for an object that is no slot.
    if (!player || !referencesFound || slotNumber < 0 || slotNumber > stockIndex) return;
    if (!hasFocus) SwapFocus(true, false, 0);
    SelectSlot(slotNumber);
    menuClicked = true;
}

// Selects without confirming: a swap under way and a click that still waits are both dropped.
void TouchEquipMenu::SkillHovered(int slotNumber) {
    if (!player || !referencesFound || slotNumber < 0 || slotNumber > stockIndex) return;
    if (!hasFocus) SwapFocus(true, false, 0);
    SelectSlot(slotNumber);
    currentlySwapping = false;
    menuClicked = false;
}

void TouchEquipMenu::SetImageWhite() {
    for (const Ref<Image>& frame : skillBorders)
        if (frame) frame->color = Color::White;
}

void TouchEquipMenu::SetCurrentMove(int draggedIndex) {
    static constexpr int targets[] = {2, 4, 5};
    // Dragging a slot other than these three recolours nothing.
    if (!Contains(targets, draggedIndex)) return;
    for (const int slot : targets) skillBorders[slot]->color = slot == draggedIndex ? draggedFrame : dropFrame;
}

void TouchEquipMenu::Pause(bool pause) { Menus::FreezeGame(pause); }

// -- Dragging

TouchEquipMenu* TouchSkillDrag::Menu() const { return Object().GetInParents<TouchEquipMenu>(Inactive::Include).Get(); }

void TouchSkillDrag::Start() {
    currentName = Object().Name();
    currentSelectOriginal = Object().LocalPosition3();
    raisedObject = Object().Parent();
}

void TouchSkillDrag::OnEnable() { currentSelectOriginal = Object().LocalPosition3(); }

void TouchSkillDrag::OnPointerDown(const PointerEvent& event) {
    TouchEquipMenu* menu = Menu();
    // One drag at a time: a second finger is ignored until the first lets go.
    if (!menu || menu->currentSelect || !menu->player) return;
    currentName = Object().Name();
    // Noted at each press, so that PutBack returns the slot to where this drag began.
    currentSelectOriginal = Object().LocalPosition3();
    menu->currentSelect = this;
    pointerId = event.pointerId;
    ifCanMove = true;
    menu->SkillClicked(TouchEquipMenu::SlotOfName(currentName));
    if (currentName != "StockSkill" && raisedObject)
        raisedObject->SetSiblingIndex(raisedObject->Parent()->ChildCount() - 1);
    ifSwap = true;
}

void TouchSkillDrag::OnDrag(const PointerEvent& event) {
    TouchEquipMenu* menu = Menu();
    if (!menu || menu->currentSelect != this || !ifCanMove || event.pointerId != pointerId) return;
    menu->SetCurrentMove(TouchEquipMenu::SlotOfName(currentName));
    Object().SetPosition(event.position);
}

void TouchSkillDrag::OnPointerUp(const PointerEvent& event) {
    TouchEquipMenu* menu = Menu();
    if (!menu || menu->currentSelect != this || event.pointerId != pointerId) return;
    ifCanMove = false;
    // Unless a slot that accepts the drop is found below, the release clicks the slot that was
    // picked up again.
    int target = TouchEquipMenu::SlotOfName(currentName);
    if (ifSwap) {
        for (const Ref<Graphic>& hit : Interface::RayCast(event.position)) {
            const std::string& name = hit->Object().Name();
            // The dragged slot may lie under the pointer itself, so its own name is passed over.
            // The last test keeps out objects of the same name that belong to another menu.
            if (name != currentName && menu->AcceptsDrop(name) && hit->Object().IsUnder(menu->Object())) {
                target = TouchEquipMenu::SlotOfName(name);
                break;
            }
        }
    }
    menu->SkillClicked(target);
    PutBack();
    // Takes off the drag colours; Update marks the selected slot again once currentSelect is empty
    // and no swap is on.
    menu->SetImageWhite();
    ifSwap = false;
    menu->currentSelect = nullptr;
    pointerId = -1;
}

void TouchSkillDrag::PutBack() { Object().SetLocalPosition(currentSelectOriginal); }
