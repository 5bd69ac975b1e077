/*
 * Runs the touch version of the spell book: tabs pick a kind and an element, cards list the
 * matching arcana, and a second tap on a selected card equips it. Activate loads the player's
 * lists and then clicks the first kind tab, which fills the page through ChooseKind, Change and
 * LoadInfoPage. A card's click passes its arcana to the page for the texts and to the book for
 * selection, and AssignPlayerSkill writes the choice into the build and saves. While open, the
 * book also labels and lights the on-screen skill buttons, and moves aside for them. Deactivate
 * undoes this and drops the player.
 */
#include "ui/spellbook/spell_book_touch.h"

#include <algorithm>
#include <optional>

#include "core/assets/asset_lookup.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/touch_controls.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_rules.h"
#include "engine/ui/text.h"
#include "engine/ui/upright_layout.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/build_messages.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/paged_scroll.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/lower_hud.h"
#include "ui/hud/new_spell_handler.h"
#include "ui/hud/play_interface.h"
#include "ui/options/pause_menu.h"
#include "ui/spellbook/spell_book_rules.h"
#include "ui/spellbook/spell_book_ui.h"

REGISTER_COMPONENT(SpellBookTouchUI);
REGISTER_COMPONENT(SpellBookTouchCardUI);
REGISTER_COMPONENT(CardInfoPageUITouch);
REGISTER_COMPONENT(CheckWord);

namespace {

// The index doubles as the SkillEquipType value: ChooseKind casts it straight to the enum. The
// order here, in kindKeys and in the slots array of SkillTagHigh must therefore agree with the
// enum.
constexpr const char* kindTabNames[] = {"BtnBasic", "BtnDash", "BtnOpt", "BtnSig"};
constexpr const char* kindKeys[] = {"spellBookUI-playerBasic", "spellBookUI-playerMove", "spellBookUI-playerStandard",
                                    "spellBookUI-playerSignature"};
constexpr int cardsPerRow = 5;
constexpr float cardStride = 34;  // A card and the gap after it.

// Decides which of the two labels on each kind tab is shown; Activate asks once per opening.
bool WritesInSquares() {
    using enum Language;
    const Language language = TextManager::currentLanguage;
    return language == Chinese || language == ChineseTraditional || language == Japanese || language == Korean;
}

}  // namespace

// -- The details

void CardInfoPageUITouch::Awake() {
    // The first page to wake stays the shared instance, through which the cards reach their texts.
    if (!instance) instance = this;
    titleText = Find<Text>("TitleText");
    descText = Find<Text>("DescriptionText");
    selectArrowsObj = Find("SelectArrows");
    eleTabsObj = Find("ElementTabs");
    eleTabsSelObj = Find("SelectedElementTabs");
    arcanaTypesObj = Find("ArcanaTypes");
    content = Find("Cards/Viewport/Content");
    scrollPageTool = Object().GetInChildren<ScrollPageTool>(Inactive::Include);
    for (int index = 0; index < SpellBookLists::elementCount; ++index) {
        const ElementType element = SpellBookLists::ElementAt(index);
        const std::string name = EnumName(element);
        eleTabDict[element] = eleTabsObj->Find(name);
        eleTabSelDict[element] = eleTabsSelObj->Find(name);
        eleNewTabDict[element] = Find<Image>(Format("NewElementMarkers/{}", name));
        miniEleIconDict[element] = Find(Format("ElementIcons/{}", name));
    }
    // The flag objects are numbered from 1, the array from 0.
    for (int flag = 0; flag < std::ssize(skillFlags); ++flag)
        skillFlags[flag] = Find<Image>(Format("SkillFlags/Flag{}", flag + 1));
    for (Text* text : {titleText.Get(), descText.Get()}) {
        TextManager::AddUIRef("", text);
        TextManager::spellBookUITextRefs.push_back(TextManager::GetUITextRef(text));
        TextManager::SetUITextFromDict(text);
    }
}

// Null blanks both texts and hides the flags, which is how an empty list is shown.
void CardInfoPageUITouch::SetTexts(const Player::SkillState* skill, bool signatureForm) {
    titleText->SetText(skill ? TextManager::GetSkillName(skill->skillID) : "");
    descText->SetText(
        skill ? TextManager::GetSkillDescription(skill->skillID, signatureForm, skill->element == ElementType::Chaos)
              : "");
    SetSkillFlagImages(skill);
}

// Lays out the cards for a list and reuses those already made. It selects nothing; the book does
// that afterwards.
void CardInfoPageUITouch::UpdateInfoCards(const SpellBookLists::SkillList& list, SkillEquipType kind) {
    const int count = static_cast<int>(list.size());
    if (count == 0) SetTexts(nullptr, false);
    const int rows = count > cardsPerRow ? 2 : 1;
    // The extra width for a second row, from the columns needed with an odd count rounded up: 13
    // cards need 14 / 2 = 7 columns, two more than 5, so 2 * 34 = 68. Ten cards fit exactly and
    // add 0.
    const float widen = rows == 1 ? 0 : (static_cast<float>((count + count % 2) / 2) - cardsPerRow) * cardStride;
    if (const Ref<GridLayout> grid = content->Get<GridLayout>()) grid->rows = rows;
    Layout& area = Layout::Of(*content);
    const Vec2 view = Layout::Of(*content->Parent()).Size();
    area.SetSize(Vec2(view.x + widen, view.y));
    // Puts the content back at its origin, so a scroll offset from the previous list does not
    // carry over.
    area.SetAt({});
    // The pool only grows. After a list of 12, a list of 3 keeps all twelve cards and the loop
    // below switches nine off.
    while (std::ssize(spellBookCards) < count) {
        spellBookCards.push_back(
            Instantiate<SpellBookTouchCardUI>(AssetLookup::Get("UI/SpellBookTouchCardUI"), {.parent = content.Get()}));
        ++maxLen;
    }
    for (int index = 0; index < std::ssize(spellBookCards); ++index) {
        SpellBookTouchCardUI& card = *spellBookCards[index];
        card.Object().SetActive(index < count);
        if (index < count) card.RefreshUI(list[index], kind);
    }
    if (scrollPageTool) {
        scrollPageTool->InitManager(count, Vec2(4, static_cast<float>(rows)));
        scrollPageTool->ShowButtonPage(rows == 2);
    }
}

// The highlight depends on the chosen element, but the markers cover the whole kind: an element is
// marked once it has at least one new arcana of that kind. forceHide leaves no tab highlighted.
void CardInfoPageUITouch::UpdateTabs(ElementType newElement, SkillEquipType kind, bool forceHide) {
    for (auto& [element, tab] : eleTabSelDict) tab->SetActive(element == newElement && !forceHide);
    for (auto& [element, marker] : eleNewTabDict)
        marker->Object().SetActive(Player::NewSpellManager().GetUnlockCount(kind, element) >= 1);
}

// LoadInfoPage calls this after UpdateTabs, because it takes back the marker of an element whose
// list is empty. The at() lookups rely on the entries using the same six elements that Awake
// registered.
void CardInfoPageUITouch::ShowElementTabs(
    const std::vector<std::pair<ElementType, SpellBookLists::SkillList>>& entries) {
    for (SceneObject* part : {arcanaTypesObj.Get(), selectArrowsObj.Get(), eleTabsObj.Get(), eleTabsSelObj.Get()})
        part->SetActive(true);
    for (const auto& [element, list] : entries) {
        eleTabDict.at(element)->SetActive(!list.empty());
        if (list.empty()) eleNewTabDict.at(element)->Object().SetActive(false);
    }
}

// The images are shared by all arcana, so they are all hidden before the new ones are set.
void CardInfoPageUITouch::SetSkillFlagImages(const Player::SkillState* skill) {
    for (const Ref<Image>& flag : skillFlags) flag->Object().SetActive(false);
    if (!skill) return;
    std::vector<int> flags;
    SpellBookUI::SetSkillFlagList(*skill, flags);
    // Reversed, so the last flag takes the first image: three flags 2, 5, 7 appear as 7, 5, 2. The
    // loop stops at the shorter of the two lists, and flags beyond the images are dropped.
    std::ranges::reverse(flags);
    for (int index = 0; index < std::ssize(skillFlags) && index < std::ssize(flags); ++index) {
        skillFlags[index]->sprite = SpellBookUI::SkillFlagSprite(flags[index]);
        skillFlags[index]->Object().SetActive(true);
    }
}

void CardInfoPageUITouch::UpdateArcanaType() {
    for (const Ref<SceneObject>& kind : arcanaTypesObj->Children()) kind->SetActive(false);
}

// At most one icon is left on; with shown false, none.
void CardInfoPageUITouch::ShowMiniElement(ElementType element, bool shown) {
    for (auto& [type, icon] : miniEleIconDict) icon->SetActive(shown && type == element);
}

// -- A card

void SpellBookTouchCardUI::Awake() {
    btnClick = Object().Get<Button>();
    selectBg = Find("SelectBg");
    newMarker = Find("NewMarker");
    spellIcon = Find<Image>("SpellIcon");
    overdriveImage = Find("OverdriveImage");
    btnClick->onClick.Add(this, &SpellBookTouchCardUI::CurrentClick);
    selectBg->SetActive(false);
    overdriveImage->SetActive(false);
}

// Cards are reused for other lists, so everything that depends on the arcana is set again here.
// The selection highlight is not: it belongs to the card object, and the book clears it through
// Select. The skill must not be null.
void SpellBookTouchCardUI::RefreshUI(Player::SkillState* skill, SkillEquipType kind) {
    curSkill = skill;
    currentSkillEquipType = kind;
    spellIcon->sprite = IconManager::GetSkillIcon(skill->skillID);
    newMarker->SetActive(Player::NewSpellManager().HasRecord(skill->skillID, kind));
    overdriveImage->SetActive(kind == SkillEquipType::Signature);
}

void SpellBookTouchCardUI::SetSelected(bool selected) { selectBg->SetActive(selected); }

// Runs for a tap and also when the book preselects the first card.
void SpellBookTouchCardUI::CurrentClick() {
    const Ref<SpellBookTouchUI> book = Object().GetInParents<SpellBookTouchUI>(Inactive::Include);
    if (!book || !curSkill) return;
    if (const Ref<CardInfoPageUITouch> page = CardInfoPageUITouch::Instance())
        page->SetTexts(curSkill, currentSkillEquipType == SkillEquipType::Signature);
    // Has to come before ConfirmSelected, which may equip at once and takes the arcana from
    // currentSkill.
    book->currentSkill = curSkill;
    book->ConfirmSelected(*this);
}

// -- The book

const Template* SpellBookTouchUI::Template() {
    // Looked up on the first call and kept for later ones.
    static const ::Template* const book = AssetLookup::Get("UI/SpellBookTouchUI");
    return book;
}

// Tests the flags in the same order as KindOf, so a button's label agrees with the kind its arcana
// is filed under.
std::string SpellBookTouchUI::GetSkillType(const Player::SkillState& skill) {
    if (skill.isBasic) return TextManager::GetUIText("spellBookUI-playerBasic");
    if (skill.isDash) return TextManager::GetUIText("spellBookUI-playerMove");
    if (skill.isSignature) return TextManager::GetUIText("spellBookUI-playerSignature");
    return TextManager::GetUIText("spellBookUI-playerStandard");
}

void SpellBookTouchUI::Awake() {
    if (!instance) instance = this;
    infoPage = Find<CardInfoPageUITouch>("CardInfoPage");
    for (int kind = 0; kind < 4; ++kind) {
        kindTabs[kind] = Find<Button>(kindTabNames[kind]);
        // The loop index is captured by value, so each tab keeps its own kind.
        kindTabs[kind]->onClick.Add(this, [this, kind] { ChooseKind(kind); });
        for (const char* label : {"Bg/Text", "SelectBg/Text", "Bg/Text1", "SelectBg/Text1"})
            TextManager::AddUIRef(kindKeys[kind], kindTabs[kind]->Find<Text>(label));
    }
    for (int index = 0; index < elementCount; ++index) {
        elementTabs[index] = Find<Button>(Format("CardInfoPage/ElementTabs/{}", EnumName(ElementAt(index))));
        elementTabs[index]->onClick.Add(this, [this, index] { ChooseElement(index); });
    }
    btnClose = Find<Button>("BtnClose");
    btnClose->onClick.Add(this, &SpellBookTouchUI::Deactivate);
    btnExternal = Find<Button>("BtnExternal");
    btnExternal->onClick.Add(this, &SpellBookTouchUI::SwitchExternal);
    TextManager::AddUIRef("spellBookUI-countText", Find<Text>("CardInfoPage/CountText"));
    TextManager::AddUIRef("spellBookUI-prompts", Find<Text>("Describe"));
    TextManager::AddUIRef("spellBookUI-external", Find<Text>("BtnExternal/Text"));
    currentElementCount = Find<Text>("CardInfoPage/Count");
    TextManager::AddUIRef("", currentElementCount);
    // Remembers where each part stands so that it can be shifted and put back. The backdrop is
    // left out and stays in place when the book moves aside.
    for (const Ref<SceneObject>& part : Object().Children())
        if (part->Name() != "Backdrop") parts.emplace_back(part, Layout::Of(*part).At());
}

void SpellBookTouchUI::Start() {
    skillButtonBGColor = {0, 1, 0, 1};
    // A book that was activated before its Start ran stays open.
    if (!isActive) Deactivate();
}

// Without a player it returns before anything is opened. Otherwise the build and the lists must be
// loaded before the first tab is clicked, since that click reads both.
void SpellBookTouchUI::Activate(Player* givenPlayer, Vec2 givenPosition) {
    isExternal = false;
    ChangeShow();
    if (!givenPlayer) return;
    Object().SetActive(true);
    ifChange = false;
    player = givenPlayer;
    SetEquipSlots(*player);
    LoadEleSkillDict(*player);
    currentElementIndex = 0;
    // The pause button would show under its close button, and the players' panels under its top edge. The skill
    // buttons stay, to name the kind in each slot.
    isActive = true;
    PlayInterface::Cover(*this,
                         PlayInterface::ForReader(player, Object(), {.lowerHud = false, .touchControls = false}));
    ActionsController::Instance().HideTouchStick();
    // Update measures the player's distance from this point.
    activationPosition = givenPosition;
    BgActive(true);
    // Goes through the tab's own listener, so opening takes the same path as a tap on the first
    // kind.
    kindTabs[0]->onClick();
    // Exactly one of Text and Text1 is shown, in both the plain and the selected look of a tab.
    const bool squares = WritesInSquares();
    for (const Ref<Button>& tab : kindTabs) {
        for (const char* part : {"Bg", "SelectBg"}) {
            tab->Find(Format("{}/Text", part))->SetActive(squares);
            tab->Find(Format("{}/Text1", part))->SetActive(!squares);
        }
    }
}

// Also called by Start on a book that was never opened, so it has to work without a player.
void SpellBookTouchUI::Deactivate() {
    // Sends the player back to the default state, or to Idle when no default is named. This must
    // happen before the player is cleared below.
    if (player && player->fsm)
        player->fsm->ChangeState(player->fsm->defaultStateName.empty() ? "Idle" : player->fsm->defaultStateName);
    StopGlow();
    const bool wasOpen = std::exchange(isActive, false);
    BgActive(false);
    player = nullptr;
    Object().SetActive(false);
    // A book that was not open leaves the stick as another screen set it.
    if (wasOpen && ActionsController::Instance().IsTouchMode()) ActionsController::Instance().ShowTouchStick();
    PlayInterface::Uncover(*this);
    // Zero means no position: LateUpdate stops moving the notice, and the next equip measures its
    // place afresh.
    cardShowPosition = {};
}

// Closes the book when its player is gone or has moved more than maxDistance from where it was
// opened. While the pause menu holds the input, this check waits.
void SpellBookTouchUI::Update() {
    if (!isActive || PauseMenuUI::HoldsInput()) return;
    if (!player || Distance(player->Position(), activationPosition) > maxDistance) Deactivate();
}

// The notice of an equip stays beside the book while it is open.
void SpellBookTouchUI::LateUpdate() {
    if (cardShowPosition != Vec3() && player && player->newItemNoticeUI)
        player->newItemNoticeUI->Object().SetPosition(cardShowPosition);
    if (isActive) StandClearOfSkillButtons();
}

// The skill buttons name the kind in each slot while the book is open, so on a screen wide enough the book stands
// aside, to their left, by as little as leaves them whole. Where the screen is too narrow for that it goes as far as
// its edge, if that uncovers a button whole, and else it stays in the middle.
void SpellBookTouchUI::StandClearOfSkillButtons() {
    // Each part's home is where its form for the screen's shape puts it: held upright, the book draws its parts closer.
    for (auto& [part, home] : parts) {
        if (const Ref<UprightLayout> upright = part->Get<UprightLayout>()) home = upright->FormAt();
        // All parts go home before anything is measured, so the shift is worked out anew on each
        // call and does not add up over frames.
        Layout::Of(*part).SetAt(home);
    }
    const Ref<SceneObject> window = Find("Window");
    const std::optional<Rect> drawn = ClearOfHud::ShownArea(window.Get());
    // With no drawn window there is nothing to measure, and a width of zero would break the
    // division below; the parts then stay at home.
    if (!drawn || Layout::Of(*window).Size().x <= 0) return;
    Rect book = *drawn;
    // The close button counts as part of the book, so it is kept clear of the skill buttons as
    // well.
    if (const std::optional<Rect> close = ClearOfHud::ShownArea(btnClose ? &btnClose->Object() : nullptr))
        book = book.Joined(*close);
    // Drawn areas are measured on screen, positions in layout units. This ratio turns the gap of 2
    // units into screen pixels here and the final shift back into units at the end.
    const float pixelsPerUnit = drawn->width / Layout::Of(*window).Size().x;
    const float gap = 2 * pixelsPerUnit;
    // How far left the book must stand to leave each button beside it whole.
    std::vector<float> shifts;
    for (const ClearOfHud::Disc& button : ClearOfHud::OnScreenControls()) {
        // Beside means that the button's centre lies right of the book's centre and that the two
        // overlap in height.
        const bool beside = button.center.x > book.Center().x && button.center.y - button.radius < book.Max().y &&
                            button.center.y + button.radius > book.y;
        // With the book's right edge at 900, a gap of 4 and a button at 920 with radius 40, the
        // shift is 904 - 880 = 24. A result of zero or less means the button is already clear.
        if (beside) shifts.push_back(book.Max().x + gap - (button.center.x - button.radius));
    }
    const float room = std::max(book.x - gap, 0.0f);
    const float wanted = shifts.empty() ? 0 : std::ranges::max(shifts);
    // Limited by the space on the left: a book starting at 100 with a gap of 4 can move 96.
    const float shift = std::min(wanted, room);
    const auto uncovered = [&](float by) { return std::ranges::count_if(shifts, [by](float s) { return s <= by; }); };
    // Moves only if that uncovers more buttons than standing still. With 96 of room, shifts of 24
    // and 150 free one button, so the book moves the full 96; shifts of 120 and 150 free none, so
    // it stays.
    if (shift <= 0 || uncovered(shift) == uncovered(0)) return;
    for (auto& [part, home] : parts) Layout::Of(*part).SetAt(home - Vec2(shift / pixelsPerUnit, 0));
}

void SpellBookTouchUI::ChooseKind(int kind) {
    playerInfoSelectedType = static_cast<SkillEquipType>(kind);
    SkillTagHigh(playerInfoSelectedType);
    Change();
}

// The equipped arcana of the kind is only a starting point, giving the page its element. If the
// list has cards, LoadInfoPage replaces it with the first one listed.
void SpellBookTouchUI::Change() {
    const auto found = plTypeSkillDict.find(playerInfoSelectedType);
    currentSkill = found == plTypeSkillDict.end() ? nullptr : found->second;
    LoadInfoPage();
    infoPage->UpdateArcanaType();
    for (int kind = 0; kind < 4; ++kind)
        kindTabs[kind]->Find("SelectBg")->SetActive(kind == static_cast<int>(playerInfoSelectedType));
    ShowBgEnvironment();
    infoPage->SetSkillFlagImages(currentSkill);
    SetElementCounts();
}

void SpellBookTouchUI::LoadInfoPage() {
    if (currentSkill) currentElement = currentSkill->element;
    LoadInfoSkills(*player, playerInfoSelectedType, currentElement, isExternal);
    // The equipped arcana's element may have nothing in the external set. The first load fills the
    // lists that CheckElementIndex searches; the second is needed to fill infoSkillList for the
    // element it settled on.
    if (isExternal) {
        CheckElementIndex();
        currentElement = infoEleSkillTupleList[currentElementIndex].first;
        LoadInfoSkills(*player, playerInfoSelectedType, currentElement, isExternal);
    }
    SetInfoElementType();
    infoPage->UpdateInfoCards(infoSkillList, playerInfoSelectedType);
    infoPage->ShowElementTabs(infoEleSkillTupleList);
    if (infoSkillList.empty()) return;
    SpellBookTouchCardUI& first = *infoPage->spellBookCards.front();
    // A click on the card that is already selected would equip it. So if the first card is still
    // selected from before, only its arcana and texts are refreshed; otherwise the selection is
    // cleared and the click just selects.
    if (currentSpellBookTouchCard != &first) {
        Select(nullptr);
        first.CurrentClick();
    } else {
        currentSkill = first.curSkill;
        infoPage->SetTexts(currentSkill, playerInfoSelectedType == SkillEquipType::Signature);
    }
}

void SpellBookTouchUI::ChooseElement(int elementIndex) {
    currentElement = ElementAt(elementIndex);
    // Must come before SetInfoElementType, which reads the reloaded infoSkillList to decide
    // whether the element is highlighted.
    ChangeElementType();
    SetInfoElementType();
}

void SpellBookTouchUI::ChangeElementType() {
    LoadInfoSkills(*player, playerInfoSelectedType, currentElement, isExternal);
    infoPage->UpdateInfoCards(infoSkillList, playerInfoSelectedType);
    const auto entry =
        std::ranges::find(infoEleSkillTupleList, currentElement, &std::pair<ElementType, SkillList>::first);
    // Null for an element without arcana, so the flags of the previous one are hidden below.
    currentSkill = entry != infoEleSkillTupleList.end() && !entry->second.empty() ? entry->second.front() : nullptr;
    if (!infoSkillList.empty()) {
        // Cleared first so that the click below selects the card; on a card still selected it
        // would equip the arcana.
        Select(nullptr);
        infoPage->spellBookCards.front()->CurrentClick();
    }
    ShowBgEnvironment();
    infoPage->SetSkillFlagImages(currentSkill);
    SetElementCounts();
}

void SpellBookTouchUI::SetInfoElementType() {
    infoPage->ShowMiniElement(currentElement, !infoSkillList.empty());
    infoPage->UpdateTabs(currentElement, playerInfoSelectedType, infoSkillList.empty());
}

// Counts all arcana listed for the element, whatever kind or set is being shown. With 12 IDs of
// which 5 are unlocked it reads 5/12. An ID the player has no state for adds to the total only,
// and an element without a list gives 0/0.
void SpellBookTouchUI::SetElementCounts() {
    int total = 0, owned = 0;
    if (const auto listed = Player::ElementSkillDict().find(currentElement);
        listed != Player::ElementSkillDict().end()) {
        for (const std::string& id : listed->second) {
            ++total;
            const Ref<Player::SkillState> skill = player->GetSkill(id);
            owned += skill && skill->isUnlocked;
        }
    }
    currentElementCount->SetText(Format("{}/{}", owned, total));
}

// Chaos has no entry, so choosing it hides all five backgrounds.
void SpellBookTouchUI::ShowBgEnvironment() {
    static constexpr std::pair<ElementType, const char*> backgrounds[] = {{ElementType::Fire, "fire"},
                                                                          {ElementType::Water, "ice"},
                                                                          {ElementType::Air, "wind"},
                                                                          {ElementType::Lightning, "light"},
                                                                          {ElementType::Earth, "floor"}};
    for (const auto& [element, name] : backgrounds)
        Find(Format("CardInfoPage/BackgroundImage/{}", name))->SetActive(element == currentElement);
}

void SpellBookTouchUI::ChangeShow() {
    btnExternal->Find("Yes")->SetActive(isExternal);
    btnExternal->Find("No")->SetActive(!isExternal);
}

// The flag is flipped first, because both the button's look and the reloaded lists depend on it.
void SpellBookTouchUI::SwitchExternal() {
    isExternal = !isExternal;
    ChangeShow();
    Change();
}

// Moves the highlight without equipping. The old card is switched off before the new one is
// switched on, so selecting the same card again leaves it lit.
void SpellBookTouchUI::Select(SpellBookTouchCardUI* card) {
    if (currentSpellBookTouchCard) currentSpellBookTouchCard->SetSelected(false);
    currentSpellBookTouchCard = card;
    if (card) card->SetSelected(true);
}

// The first tap on a card selects it, the second equips its arcana. Code that clicks a card only
// to select it must therefore make sure it is not the current one.
void SpellBookTouchUI::ConfirmSelected(SpellBookTouchCardUI& card) {
    if (currentSpellBookTouchCard == &card) {
        // Lets ShowEffect announce the equip; Activate clears it for each opening.
        ifChange = true;
        card.SetSelected(true);
        return AssignPlayerSkill();
    }
    Select(&card);
}

void SpellBookTouchUI::AssignPlayerSkill() {
    if (!player || !currentSkill) return;
    PutIntoBuild(*player, currentSkill->skillID, playerInfoSelectedType == SkillEquipType::Signature);
    if (player->lowerHUD && player->lowerHUD->cooldownUI) player->lowerHUD->cooldownUI->RefreshEntries();
    // Read again because the slots have just changed; Change looks up the equipped arcana in this
    // result.
    SetEquipSlots(*player);
    BuildMessages::SocketSendChangeSkill();
    GameDataManager::Save(true, true);
    player->health->RestoreHealth(9999, false, false, true);
    // The labels are rewritten for the changed slots. BgActive also recolours the buttons, so
    // SkillTagHigh has to follow it to set its white and start the glow.
    BgActive(true);
    SkillTagHigh(playerInfoSelectedType);
    ShowEffect();
}

void SpellBookTouchUI::ShowEffect() {
    if (!player || !player->newItemNoticeUI) return;
    // Taken once per opening. LateUpdate holds the notice at this spot, so measuring again at the
    // next equip would push it another 7 to the right.
    if (cardShowPosition == Vec3()) cardShowPosition = player->newItemNoticeUI->Object().Position3() + Vec3(7, 0, 0);
    if (!currentSkill || !ifChange) return;
    player->newItemNoticeUI->Display(TextManager::GetSkillName(currentSkill->skillID),
                                     IconManager::GetSkillIcon(currentSkill->skillID), nullptr, true,
                                     currentSkill->isSignature, currentSkill->IsEmpowered(), true);
    Sounds::PlayAudio("Powerup", 1.0f, true);
}

// -- The on-screen skill buttons

void SpellBookTouchUI::BgActive(bool shown) {
    ActionsController& touch = ActionsController::Instance();
    touch.SkillTypeInit();
    for (int slot = 0; slot < ActionsController::buttonCount; ++slot) {
        if (const Ref<SpriteRenderer> back = touch.SkillBackground(slot)) {
            back->Object().SetActive(shown);
            // Takes the colour of the first button but keeps each button's own alpha.
            if (touch.skills[0] && touch.skills[slot])
                back->color = touch.skills[0]->button.idleColor.WithAlpha(touch.skills[slot]->button.idleColor.a);
        }
        // Null when the book closes or the slot is empty, which switches the label off.
        const Player::SkillState* skill =
            shown && player ? player->assignedSkills.at(static_cast<size_t>(slot)).Get() : nullptr;
        touch.SetSkillTypeEnable(slot, skill != nullptr, skill ? GetSkillType(*skill) : "");
    }
}

// Lights the button whose slot holds the given kind and turns the others white. It reads the
// player directly, so one must be set.
void SpellBookTouchUI::SkillTagHigh(SkillEquipType kind) {
    const auto slotOf = [](const Ref<Player::SkillState>& skill) { return skill ? skill->SetSkillSlot() : -1; };
    const int slots[] = {slotOf(player->GetBasicSkill()), slotOf(player->GetDashSkill()),
                         slotOf(player->GetAnyStandardSkill()), slotOf(player->GetSignatureSkill())};
    // The old glow must end before the colours are reset, or it would go on tinting its button.
    StopGlow();
    ActionsController& touch = ActionsController::Instance();
    for (int slot = 0; slot < ActionsController::buttonCount; ++slot)
        if (const Ref<SpriteRenderer> back = touch.SkillBackground(slot)) back->color = Color::White;
    glowSlot = slots[static_cast<int>(kind)];
    // A kind with no arcana in the build has slot -1 and gets no glow.
    if (glowSlot >= 0) glow = StartRoutine(StartBreathingLight(glowSlot));
}

void SpellBookTouchUI::StopGlow() {
    glow.Stop();
    glow = {};
}

// A triangle wave: from nothing to full in two seconds and back in two.
Routine SpellBookTouchUI::StartBreathingLight(int slot) {
    const Color color = skillButtonBGColor;
    while (true) {
        // Looked up on each step, so a button without a background is passed over until it has
        // one.
        if (const Ref<SpriteRenderer> back = ActionsController::Instance().SkillBackground(slot)) {
            const float phase = std::fmod(Time::Now(), 4.0f);
            // At time 5 the phase is 1 and the alpha (2 - 1) / 2 = 0.5; phase 2 gives 1, phase 0
            // gives 0.
            back->color = color.WithAlpha((2 - std::abs(phase - 2)) / 2);
        }
        co_await Seconds(0.01f);
    }
}
