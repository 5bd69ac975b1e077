/*
 * Shows a player's saved builds beside the one now worn, and equips or overwrites them. Activate
 * copies the saved entries into loadoutEntries and paints the cards; Update then drives a choice
 * by buttons through a yes-or-no window, while the two touch components skip that window and call
 * EquipConfig or SaveConfig when a card is dropped. Both ways meet in EquipSelected and
 * SaveCurrent, which work on the entry at curNavIndex. Deactivate ends the visit, writes changed
 * builds to disk and announces a changed relic.
 */
#include "ui/spellbook/loadout_ui.h"

#include "core/assets/asset_lookup.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "fx/sprites/elemental_variants.h"
#include "game/build_messages.h"
#include "game/records/game_vars.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/menu_tools.h"
#include "ui/options/pause_menu.h"

REGISTER_COMPONENT(LoadoutUI);
REGISTER_COMPONENT(LoadOutBtnTouch);
REGISTER_COMPONENT(LoadOutCurBtnTouch);

namespace {

// A missing skill gives an empty ID, so a build can be recorded even when the player lacks one of
// the four arcana.
std::string IdOf(const Ref<Player::SkillState>& skill) { return skill ? skill->skillID : std::string(); }

}  // namespace

const Template* LoadoutUI::Template() {
    // The static local makes the lookup run once, on the first call; later calls return the same
    // pointer.
    static const ::Template* const menu = AssetLookup::Get("UI/LoadoutUI");
    return menu;
}

// -- Life

void LoadoutUI::Awake() {
    if (!instance) instance = this;
    // The parts are found by name, so the template must hold rows Loadout0 up to MaxLoadouts - 1,
    // each with slots Arcana0 to Arcana3.
    for (int index = 0; index < MaxLoadouts; ++index) {
        EntryParts& parts = entries[index];
        parts.row = Find(Format("Entries/Loadout{}", index));
        parts.outfit = parts.row->Find<Image>("Card/Outfit");
        parts.relic = parts.row->Find<Image>("Card/Relic");
        parts.dimmer = parts.row->Find<Image>("Dimmer");
        parts.marker = parts.row->Find("Marker");
        parts.marker2 = parts.row->Find("Marker2");
        for (int arcana = 0; arcana < 4; ++arcana) {
            parts.arcanaBGs[arcana] = parts.row->Find<Image>(Format("Card/Arcana{}", arcana));
            parts.arcanaIcons[arcana] = parts.arcanaBGs[arcana]->Find<Image>("Icon");
        }
    }
    curOutfitImage = Find<Image>("Current/BtnCurrent/Outfit");
    curRelicImage = Find<Image>("Current/BtnCurrent/Relic");
    currentMove = Find<Image>("Current/BtnCurrent/DragMarker/Outfit");
    curGlassFlash = Find<Image>("Current/BtnCurrent/GlassFlash");
    for (int arcana = 0; arcana < 4; ++arcana) {
        curArcanaBGs[arcana] = Find<Image>(Format("Current/BtnCurrent/Arcana{}", arcana));
        curArcanaImages[arcana] = curArcanaBGs[arcana]->Find<Image>("Icon");
    }
    // The order matters: GetArcanaBGIndex returns positions in this list, 0 for the plain slot, 1
    // for Chaos and 2 for gold.
    arcanaBGSprites = {Sprite::Find("UI/Kit/Slot"), Sprite::Find("UI/Loadouts/ChaosSlot"),
                       Sprite::Find("UI/Kit/SlotGold")};
    poseSprites = Sprite::FindFrames("Characters/Player/JokePose");
    btnPrompts = Find("Prompts");
    equipImage = Find<Image>("Prompts/Load");
    saveImage = Find<Image>("Prompts/Save");
    cancelImage = Find<Image>("Prompts/Cancel");
    confirmObj = Find("Confirm");
    confirmText = Find<Text>("Confirm/Question");
    yesText = Find<Text>("Confirm/Yes");
    noText = Find<Text>("Confirm/No");
    closeBtn = Find<Button>("CloseButton");
    closeBtn->onClick.Add(this, &LoadoutUI::CloseClicked);
    for (const auto& [key, path] : {std::pair{"loadoutMenu-equipped", "Current/Title"},
                                    {"loadoutMenu-load", "Prompts/Load/Text"},
                                    {"loadoutMenu-save", "Prompts/Save/Text"},
                                    {"relicChestUI-typeCancel", "Prompts/Cancel/Text"},
                                    {"confirmWindow-confirm", "Confirm/Yes"},
                                    {"confirmWindow-cancel", "Confirm/No"},
                                    {"loadoutMenu-tip", "Current/Description"},
                                    {"loadoutMenu-title", "Window/Title/Text"}})
        TextManager::AddUIRef(key, Find<Text>(path));
    TextManager::AddUIRef("", confirmText);
}

void LoadoutUI::Start() {
    // A menu that Activate opened before its Start ran must stay open.
    if (!isActive) Deactivate();
}

void LoadoutUI::Activate(Player* player, Vec2 position) {
    btnPrompts->SetActive(!ActionsController::Instance().IsTouchMode());
    if (!player) return;
    // The highlight and the poses come before UpdateCurrentLoadout, which copies its picture from
    // the card at curNavIndex.
    HighlightLoadout(0);
    RandomizeAllPoses();
    ToggleConfirmWindow(false);
    Object().SetActive(true);
    // The player must be set before LoadData, which looks up the saved builds by playerID, and
    // before UpdateEntry, which asks the player for the element of each arcana.
    curPlayer = player;
    inputDev = player->inputDevice.get();
    // Kept so that Deactivate can tell whether the relic changed during this visit.
    startRelicID = player->designatedItemID;
    curGlassFlash->SetFadeAlpha(0);
    LoadData();
    for (int index = 0; index < MaxLoadouts; ++index) UpdateEntry(index);
    UpdateCurrentLoadout(nullptr);
    ShowPrompts();
    isDirty = false;
    isActive = true;
    PlayInterface::Cover(*this, PlayInterface::ForReader(player, Object()));
    activationPosition = position;
}

void LoadoutUI::Deactivate() {
    if (curPlayer) {
        curPlayer->fsm->ChangeState(curPlayer->fsm->defaultStateName.empty() ? "Idle"
                                                                             : curPlayer->fsm->defaultStateName);
        // The notice compares the relic at opening with the one at closing, so equipping several
        // builds in one visit gives one notice, and ending on the first relic gives none.
        if (curPlayer->designatedItemID != startRelicID && curPlayer->newItemNoticeUI) {
            const std::string& relic = curPlayer->designatedItemID;
            curPlayer->newItemNoticeUI->Display(TextManager::GetItemName(relic), IconManager::GetItemIcon(relic),
                                                nullptr, false, false, false, true);
            Sounds::PlayAudio("Powerup", 1.0f, true);
        }
    }
    ToggleConfirmWindow(false);
    startRelicID.clear();
    // Cleared only after the state change and the relic notice, which both need the player.
    curPlayer = nullptr;
    inputDev = nullptr;
    isActive = false;
    Object().SetActive(false);
    curNavIndex = 0;
    // SaveCurrent only sets the flag, so several saves in one visit cost a single write here. The
    // exchange clears it, and a second Deactivate writes nothing.
    if (std::exchange(isDirty, false)) GameDataManager::SaveGameVars();
    PlayInterface::Uncover(*this);
}

// The buttons of the device in hand, drawn afresh as the player takes up another; fingers drag the builds instead,
// and the words under the worn build say so.
void LoadoutUI::ShowPrompts() {
    // The address of the device and the touch mode are remembered; Update compares both with the
    // present ones and calls this again when either differs.
    promptsFor = &inputDev->InputDev();
    promptsOnTouch = ActionsController::Instance().IsTouchMode();
    btnPrompts->SetActive(!promptsOnTouch);
    TextManager::AddUIRef(promptsOnTouch ? "loadoutMenu-tipTouch" : "loadoutMenu-tip",
                          Find<Text>("Current/Description"));
    equipImage->sprite = GameUI::GetInputSprite(inputDev, "Confirm");
    saveImage->sprite = GameUI::GetInputSprite(inputDev, "Interact");
    cancelImage->sprite = GameUI::GetInputSprite(inputDev, "Cancel");
}

void LoadoutUI::CloseClicked() {
    // The close button is ignored during a drag, so the menu does not vanish under a card that is
    // still held.
    if (!Dragging()) Deactivate();
}

void LoadoutUI::Update() {
    if (!isActive || PauseMenuUI::HoldsInput()) return;
    if (!curPlayer || Distance(curPlayer->Position(), activationPosition) > maxDistance) return Deactivate();
    if (&inputDev->InputDev() != promptsFor || ActionsController::Instance().IsTouchMode() != promptsOnTouch)
        ShowPrompts();
    // An open question takes the input for itself: neither navigation nor closing by Cancel runs
    // below while one is pending.
    if (confirmingEquip || confirmingSave) return HandleConfirm();
    if (inputDev->GetButtonDown("Confirm")) {
        // Only the flag is set here. HandleConfirm opens the window on the next update and reads
        // answers from the one after, so the press that asks cannot also answer.
        confirmingEquip = true;
    } else if (inputDev->GetButtonDown("Interact")) {
        confirmingSave = true;
    } else if (inputDev->GetButtonUp("Cancel")) {
        // Cancel acts on release here and in HandleConfirm alike. If the window closed on the
        // press instead, the release of that same press would arrive here and close the whole
        // menu.
        Deactivate();
    } else if (Menus::IsController()) {
        HandleNavigation();
    }
}

// -- The entries

void LoadoutUI::LoadData() {
    const GameVars::Loadouts& saved = GameDataManager::gameVars.GetLoadouts(curPlayer->playerID);
    for (int index = 0; index < MaxLoadouts; ++index) {
        LoadoutEntry& entry = loadoutEntries[index];
        if (const std::optional<LoadoutEntry>& stored = saved[index]) {
            // The entry is a copy, so Sanitize changes what the menu shows and equips, not the
            // stored build.
            entry = *stored;
            entry.Sanitize(nullptr);
        } else {
            // Reset for a slot without a saved build; otherwise the entry from an earlier visit,
            // perhaps of another player, would remain.
            entry = LoadoutEntry();
        }
    }
}

// An outfit that the catalogue lacks shows in the colours of the starter.
float LoadoutUI::PaletteOf(const std::string& outfitID) {
    const Shared<Outfit>* outfit = Outfit::OutfitDict().Find(outfitID);
    if (!outfit || !*outfit) outfit = Outfit::OutfitDict().Find("Hope");
    // If the starter is missing as well, palette 0 is used.
    return outfit && *outfit ? static_cast<float>((*outfit)->outfitColorIndex) : 0.0f;
}

// Paints the saved cards and the worn build alike. It sets the outfit's colours but not its
// sprite, because the pose is chosen by RandomizePose or copied from another picture.
void LoadoutUI::ShowBuild(const LoadoutEntry& entry, Image& outfit, Image& relic,
                          const std::array<Ref<Image>, 4>& backs, const std::array<Ref<Image>, 4>& icons) const {
    relic.sprite = IconManager::GetItemIcon(entry.relicID);
    outfit.GetMaterial().paletteIndex = PaletteOf(entry.outfitID);
    for (int arcana = 0; arcana < 4; ++arcana) {
        backs[arcana]->sprite = arcanaBGSprites[static_cast<size_t>(GetArcanaBGIndex(arcana, entry.arcanaIDs[arcana]))];
        icons[arcana]->sprite = IconManager::GetSkillIcon(entry.arcanaIDs[arcana]);
    }
}

void LoadoutUI::UpdateEntry(int index) {
    EntryParts& parts = entries[index];
    ShowBuild(loadoutEntries[index], *parts.outfit, *parts.relic, parts.arcanaBGs, parts.arcanaIcons);
}

int LoadoutUI::GetArcanaBGIndex(int slot, const std::string& arcanaID) const {
    // The fourth slot is gold whatever it holds. Among the others, slot 1 with a Chaos arcana
    // gives 1, while an arcana for which GetSkill finds nothing gives 0.
    if (slot == 3) return 2;
    if (!curPlayer) return 0;
    const Ref<Player::SkillState> skill = curPlayer->GetSkill(arcanaID);
    return skill && skill->element == ElementType::Chaos ? 1 : 0;
}

// The order basic, dash, standard, signature is the meaning of arcanaIDs throughout; EquipSelected
// reads them back by the same positions. The player must be present, as it is not checked here.
void LoadoutUI::TakeCurrentBuild(LoadoutEntry& entry) const {
    entry.outfitID = curPlayer->outfitID;
    entry.relicID = curPlayer->designatedItemID;
    entry.arcanaIDs = {IdOf(curPlayer->GetBasicSkill()), IdOf(curPlayer->GetDashSkill()),
                       IdOf(curPlayer->GetAnyStandardSkill()), IdOf(curPlayer->GetSignatureSkill())};
}

// Given an entry, the worn side shows that build; given null, it is read from the player.
// EquipSelected relies on the first form to fill curLoadout before it changes the player.
void LoadoutUI::UpdateCurrentLoadout(const LoadoutEntry* entry) {
    if (entry) {
        // If the outfit is in use, the player keeps the present one, while the relic and arcana
        // still come from the entry.
        const bool taken = curPlayer && Outfit::OutfitIsInUse(entry->outfitID, curPlayer->playerID);
        const std::string outfit = taken ? curPlayer->outfitID : entry->outfitID;
        curLoadout = *entry;
        curLoadout.outfitID = outfit;
    } else if (!curPlayer) {
        curLoadout.Reset();
        return;
    } else {
        TakeCurrentBuild(curLoadout);
    }
    const Image& shown = *entries[curNavIndex].outfit;
    // The picture that moves with the finger must be updated too, since ShowBuild below colours
    // only the standing one.
    for (Image* picture : {curOutfitImage.Get(), currentMove.Get()}) {
        picture->sprite = shown.sprite;
        picture->SetNativeSize();
        picture->GetMaterial().paletteIndex = PaletteOf(curLoadout.outfitID);
    }
    ShowBuild(curLoadout, *curOutfitImage, *curRelicImage, curArcanaBGs, curArcanaImages);
}

// Moves the choice itself as well as the marks: equipping, saving and the place of the confirm
// window all follow curNavIndex. The index must lie from 0 to MaxLoadouts - 1.
void LoadoutUI::HighlightLoadout(int index) {
    curNavIndex = index;
    for (int entry = 0; entry < MaxLoadouts; ++entry) {
        entries[entry].marker->SetActive(entry == index);
        entries[entry].marker2->SetActive(entry == index);
        entries[entry].dimmer->color = dimmerColor;
        entries[entry].dimmer->Object().SetActive(entry != index);
    }
}

void LoadoutUI::RandomizeAllPoses() {
    RandomizePose(*curOutfitImage);
    for (EntryParts& parts : entries) RandomizePose(*parts.outfit);
}

void LoadoutUI::RandomizePose(Image& picture) {
    // Without pose frames the picture keeps the sprite it has, and Range is not asked to draw from
    // nothing.
    if (poseSprites.empty()) return;
    picture.sprite = poseSprites[static_cast<size_t>(Random::Looks().Range(0, static_cast<int>(poseSprites.size())))];
    picture.SetNativeSize();
}

// -- The yes or no

void LoadoutUI::ToggleConfirmWindow(bool show) {
    // Every opening starts on No, so pressing Confirm twice in haste changes nothing. The colours
    // are more than looks: HandleConfirm reads the selected answer from them.
    noText->color = GameNumbers::uiSelectedColor;
    yesText->color = GameNumbers::uiNotSelectedColor;
    confirmText->SetText(TextManager::GetUIText(confirmingEquip ? "loadoutMenu-load" : "loadoutMenu-save"));
    if (show) {
        const Vec2 row = entries[curNavIndex].row->Position();
        // Only the height follows the chosen row; the window keeps its own x, which Mirror may
        // have moved.
        confirmObj->SetPosition(Vec2(confirmObj->Position().x, row.y));
        Sounds::PlayAudio("Equip", 1.0f, true);
        confirmObj->SetActive(true);
        confirmVisible = true;
        return;
    }
    confirmObj->SetActive(false);
    // Clearing both request flags is what hands the input back to the normal branch of Update.
    confirmVisible = confirmingEquip = confirmingSave = false;
}

void LoadoutUI::HandleConfirm() {
    if (!confirmVisible) return ToggleConfirmWindow(true);
    if (inputDev->GetButtonDown("Confirm")) {
        // The action must run before the window is closed, because closing clears confirmingEquip,
        // which decides here between equipping and saving.
        if (yesText->color == GameNumbers::uiSelectedColor) confirmingEquip ? EquipSelected() : SaveCurrent();
        return ToggleConfirmWindow(false);
    }
    if (inputDev->GetButtonUp("Cancel")) return ToggleConfirmWindow(false);
    const bool up = inputDev->DirectionWasPressed(InputDirection::Up),
               down = inputDev->DirectionWasPressed(InputDirection::Down);
    if (!up && !down) return;
    Menus::PlayMoveSound();
    const bool yesSelected = yesText->color == GameNumbers::uiSelectedColor;
    // Down goes from No to Yes and Up goes back. A press beyond either end leaves the choice
    // alone, though the move sound has already played.
    if ((down && yesSelected) || (up && !yesSelected)) return;
    std::swap(yesText->color, noText->color);
}

void LoadoutUI::HandleNavigation() {
    const InputDirection direction = Geometry::GetInputDirection(inputDev->GetMoveVector());
    if (direction == InputDirection::None) {
        // Letting go stops both timers and restores the longer path, so the next push moves at
        // once and then waits on navTimer again.
        initNavDelayReset = true;
        navTimer.SetIsRunning(false);
        autoNavTimer.SetIsRunning(false);
        return;
    }
    // While the stick is held, the first step starts navTimer and later steps start autoNavTimer;
    // no step is taken while either runs.
    if (navTimer.IsRunning() || autoNavTimer.IsRunning()) return;
    const bool forward = direction == InputDirection::Down || direction == InputDirection::Right;
    Menus::PlayMoveSound();
    (std::exchange(initNavDelayReset, false) ? navTimer : autoNavTimer).SetIsRunning(true);
    // Adding MaxLoadouts - 1 steps back without a negative remainder: from 0 it lands on the last
    // entry, and from 1 on 0.
    HighlightLoadout((curNavIndex + (forward ? 1 : MaxLoadouts - 1)) % MaxLoadouts);
    // The worn build has not changed, but it takes over the pose of the newly chosen card.
    UpdateCurrentLoadout(nullptr);
}

// -- Loading and saving

void LoadoutUI::EquipSelected() {
    UpdateCurrentLoadout(&loadoutEntries[curNavIndex]);
    Sounds::PlayAudio("Equip", 1.0f, true);
    if (!curPlayer) return;
    Player& player = *curPlayer;
    player.EquipOutfit(curLoadout.outfitID);
    // The old items go before the new relic is given; in the other order the clearing could take
    // the new relic too.
    player.inventory->ClearInventory(Inventory::Spared{false, false, false, false});
    player.GiveDesignatedItem(curLoadout.relicID);

    // A new arcana takes the slot where the old one of its kind sat. With the dash skill in slot
    // 2, the new dash goes to slot 2; with no dash skill, or a negative slot, it goes to 1.
    const auto slotOf = [](const Ref<Player::SkillState>& skill, int fallback) {
        return skill && skill->skillSlot >= 0 ? skill->skillSlot : fallback;
    };
    // The four slots are read before the loop below reassigns them, since afterwards the old
    // layout could no longer be asked for.
    const int basicSlot = slotOf(player.GetBasicSkill(), 0), dashSlot = slotOf(player.GetDashSkill(), 1);
    const int stdSlot = slotOf(player.GetAnyStandardSkill(), 2), sigSlot = slotOf(player.GetSignatureSkill(), 3);
    // The old signature skill loses its mark and its empowerment while it can still be found, so
    // that it does not carry them on beside the new one.
    if (const Ref<Player::SkillState> tempSkill = player.GetSignatureSkill()) {
        tempSkill->isSignature = false;
        tempSkill->SetEmpowered(false, EmpowerStatMods::DefaultEmpowerMod());
    }
    // This pass covers every slot and so must precede the four assignments, which it would
    // otherwise overwrite.
    for (int slot = 0; slot < Player::maxSkillCount; ++slot) player.AssignSkillSlot(slot, "");
    player.AssignSkillSlot(basicSlot, curLoadout.arcanaIDs[0]);
    player.AssignSkillSlot(dashSlot, curLoadout.arcanaIDs[1]);
    player.AssignSkillSlot(stdSlot, curLoadout.arcanaIDs[2]);
    player.AssignSkillSlot(sigSlot, curLoadout.arcanaIDs[3], true, true);
    // Saved once the whole build has changed, so that the file never holds the new outfit with the old arcana.
    GameDataManager::Save(true, true);
    // The other device of two dresses and arms its copy of the player alike.
    if (!curLoadout.outfitID.empty()) BuildMessages::SocketSendChangeWardrobe(curLoadout.outfitID);
    if (!curLoadout.relicID.empty()) BuildMessages::SocketSendChangeItem(curLoadout.relicID);
    BuildMessages::SocketSendChangeSkill();
    if (player.lowerHUD && player.lowerHUD->cooldownUI) player.lowerHUD->cooldownUI->RefreshEntries();
    // The flash starts at full white and fades out over a quarter of a second; Activate sets it
    // clear so that none is left from an earlier visit.
    curGlassFlash->Object().SetActive(true);
    curGlassFlash->color = Color::White;
    curGlassFlash->SetFadeAlpha(1);
    curGlassFlash->CrossFadeAlpha(0, 0.25f, true);
    ActionsController::Instance().ShowUI(false);
}

void LoadoutUI::SaveCurrent() {
    Sounds::PlayAudio("CameraShutter", 1.0f, true);
    Image& picture = *entries[curNavIndex].outfit;
    // The card takes the pose of the worn build, so the saved picture matches the one it was taken
    // from.
    picture.sprite = curOutfitImage->sprite;
    picture.SetNativeSize();
    LoadoutEntry& entry = loadoutEntries[curNavIndex];
    TakeCurrentBuild(entry);
    // A client leaves gameVars alone, but its card and its entry in this menu still change. The
    // call is handed a copy, so the entry stays whole for UpdateEntry.
    if (!BattleServerManager::IsClient())
        GameDataManager::gameVars.SetLoadoutEntry(LoadoutEntry(entry), curNavIndex, curPlayer->playerID);
    UpdateEntry(curNavIndex);
    isDirty = true;
}

// Dropping a card is the confirmation itself, so no question is asked. The index is set first
// because EquipSelected works on curNavIndex.
void LoadoutUI::EquipConfig(int index) {
    curNavIndex = index;
    EquipSelected();
}

void LoadoutUI::SaveConfig(int index) {
    curNavIndex = index;
    SaveCurrent();
}

// Turns the screen about, for a player on the right.
void LoadoutUI::Mirror() {
    for (const char* part : {"Current", "Confirm"}) {
        Layout& layout = Layout::Of(*Find(part));
        layout.SetAnchor({{1, 0.5f}, {1, 0.5f}});
        // With the anchor now at the right edge, x changes sign and moves by half the width more:
        // a part at 100 that is 40 wide goes to -120. This is meant to run once, as a second call
        // would turn the markers back but leave the anchors on the right.
        layout.SetAt({-layout.At().x - layout.Size().x / 2, layout.At().y});
    }
    for (EntryParts& parts : entries)
        for (SceneObject* marker : {parts.marker.Get(), parts.marker2.Get()})
            marker->SetLocalScale(Vec2(-marker->LocalScale().x, 1));
}

// -- Dragging on a touch screen

namespace {

// Inactive objects are included in the search, so the menu is found even while it is hidden. The
// callers check for null.
Ref<LoadoutUI> MenuAbove(const SceneObject& object) { return object.GetInParents<LoadoutUI>(Inactive::Include); }

// The panel of the card that a finger drags is drawn over the other panel, so that the card passes over the place where
// it is dropped: the entries over the worn build, or the worn build over the entries.
void DrawOver(SceneObject& panel, const SceneObject* other) {
    // Only panels under the same parent can be compared by index. With the panel at 1 and the
    // other at 2, the panel moves to 2; if it is already the later one, nothing changes.
    if (other && other->Parent() == panel.Parent() && panel.SiblingIndex() < other->SiblingIndex())
        panel.SetSiblingIndex(other->SiblingIndex());
}

}  // namespace

void LoadOutBtnTouch::Awake() {
    const std::string& name = Object().Name();
    // The last character of a nine-letter name is the entry's digit: BtnClick3 gives 3, and a bare
    // BtnClick gives 0. This holds for one digit only.
    index = name.size() > 8 ? name.back() - '0' : 0;
}

void LoadOutBtnTouch::OnEnable() { currentSelectOriginal = Object().Parent()->LocalPosition3(); }

void LoadOutBtnTouch::OnPointerDown(const PointerEvent&) {
    const Ref<LoadoutUI> menu = MenuAbove(Object());
    // A second finger cannot start another drag while one is under way.
    if (!menu || menu->Dragging()) return;
    menu->currentSelect = this;
    ifCanMove = true;
    // Taken again at each touch, so the card goes back to where it stood when this drag began.
    currentSelectOriginal = Object().Parent()->LocalPosition3();
    menu->BeginEquipConfig(index);
    raisedObject = Object().Parent()->Parent();
    if (raisedObject && raisedObject->Parent()) {
        // As the last child, the row is drawn over its sister rows while its card passes across
        // them.
        raisedObject->SetSiblingIndex(raisedObject->Parent()->ChildCount() - 1);
        DrawOver(*raisedObject->Parent(), menu->Find("Current").Get());
    }
}

void LoadOutBtnTouch::OnDrag(const PointerEvent& event) {
    const Ref<LoadoutUI> menu = MenuAbove(Object());
    if (menu && menu->currentSelect == this && ifCanMove) Object().Parent()->SetPosition(event.position);
}

void LoadOutBtnTouch::OnPointerUp(const PointerEvent& event) {
    const Ref<LoadoutUI> menu = MenuAbove(Object());
    if (!menu || menu->currentSelect != this) return;
    ifCanMove = false;
    // The card goes home wherever it was dropped, and before the ray is cast, so that it does not
    // lie under the finger itself.
    Object().Parent()->SetLocalPosition(currentSelectOriginal);
    menu->currentSelect = nullptr;
    for (const Ref<Graphic>& hit : Interface::RayCast(event.position)) {
        // Each hit is looked at, so a picture lying over the worn build does not block the drop. A
        // drop elsewhere changes nothing.
        if (hit->Object().Name() == "BtnCurrent") return menu->EquipConfig(index);
    }
}

void LoadOutCurBtnTouch::OnEnable() { currentSelectOriginal = Object().LocalPosition3(); }

void LoadOutCurBtnTouch::OnPointerDown(const PointerEvent&) {
    const Ref<LoadoutUI> menu = MenuAbove(Object());
    if (!menu || menu->Dragging()) return;
    menu->currentBtnSelect = this;
    ifCanMove = true;
    currentSelectOriginal = Object().LocalPosition3();
    // Here the button stays in place and its first child is shown and follows the finger; without
    // a child there is nothing to move.
    if (Object().ChildCount() > 0) Object().Child(0)->SetActive(true);
    if (Object().Parent()) DrawOver(*Object().Parent(), menu->Find("Entries").Get());
}

void LoadOutCurBtnTouch::OnDrag(const PointerEvent& event) {
    const Ref<LoadoutUI> menu = MenuAbove(Object());
    if (menu && menu->currentBtnSelect == this && ifCanMove && Object().ChildCount() > 0)
        Object().Child(0)->SetPosition(event.position);
}

void LoadOutCurBtnTouch::OnPointerUp(const PointerEvent& event) {
    const Ref<LoadoutUI> menu = MenuAbove(Object());
    if (!menu || menu->currentBtnSelect != this) return;
    ifCanMove = false;
    menu->currentBtnSelect = nullptr;
    if (Object().ChildCount() > 0) {
        // The child goes back to the button's own origin and is hidden before the ray is cast,
        // whether or not the drop counts.
        Object().Child(0)->SetLocalPosition(Vec2());
        Object().Child(0)->SetActive(false);
    }
    for (const Ref<Graphic>& hit : Interface::RayCast(event.position)) {
        const std::string& name = hit->Object().Name();
        // Exactly one character may follow the prefix: dropping on BtnClick2 saves the worn build
        // into entry 2.
        if (name.starts_with("BtnClick") && name.size() == 9) {
            const int index = name.back() - '0';
            menu->BeginEquipConfig(index);
            return menu->SaveConfig(index);
        }
    }
}
