/*
 * Fills the spell book's pages from the player's skills and moves their highlights. Each page
 * looks up its child objects by name in Awake, and the other methods write sprites, texts and
 * visibility through those stored references, so Awake has to run first. The pages share a base
 * that lists a running transition in the owning SpellBookUI's pendingTransitions and paces held
 * navigation with two timers. The element page writes its choice back to that SpellBookUI, while
 * the details page arranges its cards around currentSpellIndex.
 */
#include "ui/spellbook/spell_book_pages.h"

#include <algorithm>

#include "core/directions.h"
#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/new_spell_handler.h"
#include "ui/menus/player_ui_base.h"
#include "ui/spellbook/spell_book_rules.h"
#include "ui/spellbook/spell_book_ui.h"

REGISTER_COMPONENT(SBPlayerPageUI);
REGISTER_COMPONENT(SBElementPageUI);
REGISTER_COMPONENT(SBSpellPageUI);
REGISTER_COMPONENT(SBCardInfoPageUI);
REGISTER_COMPONENT(SpellBookArcana);

namespace {

// Accepts a null reference, so a child that was not found is skipped.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// -- The base of the pages

void SBPlayerUI::Awake() {
    PlayerUIBase::Awake();
    // A page that wants another duration sets it after calling this Awake, as the build page does
    // with 0.2; set before, it would be overwritten here.
    timeToHide = 0.18f;
}

void SBPlayerUI::Start() {
    // Inactive parents are searched too, so the book is found even while it is hidden. Until this
    // line has run sbRef is null and the two transition hooks do nothing.
    sbRef = Object().GetInParents<SpellBookUI>(Inactive::Include);
    PlayerUIBase::Start();
}

// Lists the page as moving. The equip animation polls this list by name, so each push needs the
// matching removal in PostToggleOverTime or that wait would not end.
void SBPlayerUI::PreToggleOverTime() {
    if (sbRef) sbRef->pendingTransitions.push_back(transitionID);
}

// Removes one entry rather than all with this name, so overlapping toggles of the same page stay
// listed until the last one finishes. A name that is not listed is ignored.
void SBPlayerUI::PostToggleOverTime() {
    if (!sbRef) return;
    const auto found = std::ranges::find(sbRef->pendingTransitions, transitionID);
    if (found != sbRef->pendingTransitions.end()) sbRef->pendingTransitions.erase(found);
}

// Tells whether a step may be taken now. Returning to neutral stops both timers and arms
// navDelayReset, so the next push acts at once; while a direction is held, neither delay may still
// be running.
bool SBPlayerUI::PreHandleSelection(InputDirection inputDir) {
    if (inputDir != InputDirection::None) return !navTimer.IsRunning() && !autoNavTimer.IsRunning();
    navDelayReset = true;
    navTimer.SetIsRunning(false);
    autoNavTimer.SetIsRunning(false);
    return false;
}

// Call this after a step has really been taken. The first step after neutral starts navTimer and
// later ones start autoNavTimer; the exchange reads and clears navDelayReset together, so the
// first delay is used once per push.
void SBPlayerUI::PostHandleSelection() {
    Sounds::PlayAudio("MenuMove", 1.0f, true);
    (std::exchange(navDelayReset, false) ? navTimer : autoNavTimer).SetIsRunning(true);
}

// -- The build

void SBPlayerPageUI::Awake() {
    SBPlayerUI::Awake();
    // The equip animation waits for this exact string. Renamed here alone, the card would fly to a
    // build page that is still moving.
    transitionID = "PlayerPageTransition";
    timeToHide = 0.2f;
    hideHorizontal = false;
    static constexpr const char* typeKeys[] = {"spellBookUI-playerBasic", "spellBookUI-playerMove",
                                               "spellBookUI-playerStandard", "spellBookUI-playerSignature"};
    // typeKeys holds four keys, so maxPlayerCardCount must not exceed four without adding more.
    for (int index = 0; index < maxPlayerCardCount; ++index) {
        Card& card = cards[index];
        card.object = Find(Format("EquippedSkills/CardSlot{}", index));
        card.animator = card.object->Get<Animator>();
        card.background = card.object->Find<Image>("ArcanaBG");
        card.highlight = card.object->Find<Image>("Highlight");
        card.newMarker = card.object->Find<Image>("NewMarker");
        card.icon = card.object->Find<Image>("SpellIcon");
        card.typeText = card.object->Find<Text>("TypeText");
        TextManager::AddUIRef(typeKeys[index], card.typeText);
    }
    allSkillsFocusedObj = Find("AllSkills/Open");
    allSkillsUnfocusedObj = Find("AllSkills/Closed");
    TextManager::AddUIRef("spellBookUI-playerAllArcana", Find<Text>("AllSkills/Text"));
    selectPrompt = Find<Image>("SelectPrompt");
    cancelPrompt = Find<Image>("CancelPrompt");
    TextManager::AddUIRef("spellBookUI-playerSelect", Find<Text>("SelectPrompt/Text"));
    TextManager::AddUIRef("spellBookUI-playerCancel", Find<Text>("CancelPrompt/Text"));
}

void SBPlayerPageUI::Start() {
    SBPlayerUI::Start();
    SetHighlightedCard(0);
}

void SBPlayerPageUI::OnEnable() {
    // The fourth card has its own idle clip, which is started again each time the page is enabled.
    if (cards[3].animator) cards[3].animator->Play("IdleSig");
}

// Lights one card and dims the rest in the same pass, so no earlier highlight has to be
// remembered. An index outside the cards leaves them all dimmed.
void SBPlayerPageUI::SetHighlightedCard(int cardIndex) {
    for (int index = 0; index < maxPlayerCardCount; ++index) {
        const bool lit = index == cardIndex;
        Card& card = cards[index];
        card.highlight->Object().SetActive(lit);
        card.background->color = card.icon->color = lit ? Color::White : unSelectedColor;
        card.typeText->color = lit ? GameNumbers::uiSelectedColor : GameNumbers::uiNotSelectedColor;
        // The card's index is cast straight to SkillEquipType, so the order of the cards and the
        // values of the enum have to agree. Load relies on the same match.
        card.newMarker->Object().SetActive(
            Player::NewSpellManager().GetUnlockCount(static_cast<SkillEquipType>(index)) > 0);
    }
}

void SBPlayerPageUI::SetAllSkillsFocused(bool focused) {
    allSkillsFocusedObj->SetActive(focused);
    allSkillsUnfocusedObj->SetActive(!focused);
}

// The map leads from a card's type to an index into assignedSkills. A type with no mapping and a
// slot with no skill both end as a null skill, whose card asks for the icon of an empty ID, so the
// former icon is not simply left standing.
void SBPlayerPageUI::Load(Player& player, const OrderedMap<SkillEquipType, int>& playerSkillSlots) {
    for (int index = 0; index < maxPlayerCardCount; ++index) {
        const auto found = playerSkillSlots.find(static_cast<SkillEquipType>(index));
        const Player::SkillState* skill = found == playerSkillSlots.end()
                                              ? nullptr
                                              : player.assignedSkills.at(static_cast<size_t>(found->second)).Get();
        cards[index].icon->sprite = IconManager::GetSkillIcon(skill ? skill->skillID : "");
    }
    ShowPrompts(player.inputDevice.get());
}

void SBPlayerPageUI::ShowPrompts(PlayerInput* device) {
    selectPrompt->sprite = GameUI::GetInputSprite(device, "Confirm");
    cancelPrompt->sprite = GameUI::GetInputSprite(device, "Cancel");
}

// -- The elements

void SBElementPageUI::Awake() {
    SBPlayerUI::Awake();
    transitionID = "ElementPageTransition";
    const Ref<SceneObject> elements = Find("Elements");
    selectionBGTrans = elements->Find("SelectionBG");
    // The enum's name is also the name of the child row and the tail of the text key, so renaming
    // an element touches the scene and the texts as well.
    for (const ElementType element : arcanaElements) {
        const Ref<SceneObject> row = elements->Find(EnumName(element));
        Entry& entry = entries[element];
        entry.icon = row->Find("ElementIcon");
        entry.selectedIcon = row->Find("ElementSelIcon");
        entry.newMarker = row->Find<Image>("NewMarker");
        entry.text = row->Find<Text>("ElementText");
        entry.counter = row->Find<Text>("ElementCounter");
        TextManager::AddUIRef(Format("spellBookUI-element{}", EnumName(element)), entry.text);
        TextManager::AddUIRef("", entry.counter);
    }
}

void SBElementPageUI::SetElementEntries() {
    for (auto& [element, entry] : entries) {
        const bool current = element == currentElement;
        entry.selectedIcon->SetActive(current);
        entry.text->color = entry.counter->color = current ? GameNumbers::uiSelectedColor : SpellBookUI::uiTxtColor;
        // The icon's parent is the whole row, so the background lines up with the row and not with
        // the icon inside it.
        if (current) selectionBGTrans->SetPosition(entry.icon->Parent()->Position());
    }
}

// Shows unlocked against listed skills: five listed IDs with two unlocked read 2/5. An ID the
// player has no skill for still counts towards the total, and an element with no list reads 0/0.
void SBElementPageUI::SetElementCounts(Player& player) {
    for (auto& [element, entry] : entries) {
        const auto listed = Player::ElementSkillDict().find(element);
        int total = 0, owned = 0;
        if (listed != Player::ElementSkillDict().end()) {
            for (const std::string& id : listed->second) {
                ++total;
                const Ref<Player::SkillState> skill = player.GetSkill(id);
                owned += skill && skill->isUnlocked;
            }
        }
        entry.counter->SetText(Format("{}/{}", owned, total));
        entry.newMarker->Object().SetActive(Player::NewSpellManager().GetUnlockCount(element) >= 1);
    }
}

void SBElementPageUI::HandleElementSelection(PlayerInput& inputDev) {
    const InputDirection direction = Geometry::GetInputDirection(inputDev.GetMoveVector());
    if (!PreHandleSelection(direction)) return;
    // A sideways push leaves before PostHandleSelection, so it starts no delay and a following Up
    // or Down is not held back.
    if (direction != InputDirection::Up && direction != InputDirection::Down) return;
    // Up adds 5 instead of subtracting 1 because % on a negative number gives a negative result in
    // C++. With an elementCount of 6, index 0 goes to 5 and index 3 to 8 % 6 = 2; the 5 must stay
    // one less than that count.
    currentElementIndex =
        (currentElementIndex + (direction == InputDirection::Down ? 1 : 5)) % SpellBookUI::elementCount;
    currentElement = Globals::IntToElement(currentElementIndex);
    // The book keeps its own copy of the choice, and both halves are written together so that the
    // index and the element cannot disagree.
    if (sbRef) {
        sbRef->currentElement = currentElement;
        sbRef->currentElementIndex = currentElementIndex;
    }
    SetElementEntries();
    PostHandleSelection();
}

// -- The card grid

void SBSpellPageUI::Awake() {
    SBPlayerUI::Awake();
    transitionID = "SpellPageTransition";
    pageBG = Find("BackgroundImage");
    for (int index = 0; index < MaxSpellCount; ++index) {
        Card& card = cards[index];
        card.slot = Find(Format("CardSlot{}", index));
        card.card = card.slot->Find("Card");
        card.front = card.card->Find<Image>("CardImage");
        card.icon = card.card->Find<Image>("CardIcon");
        card.newMarker = card.slot->Find<Image>("NewMarker");
    }
    // The order matters: SetArcanaType takes entry 0 for ordinary arcana and entry 1 for signature
    // ones.
    arcanaFrontSprites = {Sprite::Find("UI/SpellBook/CardFront"), Sprite::Find("UI/SpellBook/CardFrontSignature")};
}

void SBSpellPageUI::SetArcanaType(bool isOverdrive) {
    for (Card& card : cards) card.front->sprite = arcanaFrontSprites[isOverdrive ? 1 : 0];
}

// -- The details

void SBCardInfoPageUI::Awake() {
    SBPlayerUI::Awake();
    transitionID = "InfoPageTransition";
    const Ref<SceneObject> infoTrans = Find("InfoArea");
    for (int index = 0; index < SpellBookUI::maxInfoCardCount; ++index) {
        Card& card = cards[index];
        card.object = infoTrans->Find(Format("Card{}", index));
        card.overdriveImage = card.object->Find<Image>("OverdriveImage");
        card.icon = card.object->Find<Image>("SpellIcon");
        card.newMarker = card.object->Find<Image>("NewMarker");
    }
    titleText = Find<Text>("Title");
    descText = Find<Text>("Description");
    swapPrompt = Find<Image>("SwapPrompt");
    backPrompt = Find<Image>("BackPrompt");
    pageBG = Find("BackgroundImage");
    selectArrowsObj = Find("SelectArrows");
    arrowAnim = selectArrowsObj->Get<Animator>();
    eleTabsObj = Find("EleTabs");
    eleTabsSelObj = Find("EleSelTabs");
    arcanaTypesObj = Find("ArcanaTypes");
    // Four sets of children are keyed by the same element name: the plain tab, the selected tab,
    // the marker for new arcana and the small icon.
    for (const ElementType element : arcanaElements) {
        const std::string name = EnumName(element);
        eleTabDict[element] = eleTabsObj->Find(name);
        eleTabSelDict[element] = eleTabsSelObj->Find(name);
        eleNewTabDict[element] = eleTabsObj->Find<Image>(Format("EleNewTabMarkers/{}", name));
        miniEleIconDict[element] = Find(Format("MiniElementIcons/{}", name));
    }
    // The child names differ from the enum here: Dash is shown by Movement and Optional by
    // Standard.
    equipTypeDict[SkillEquipType::Basic] = arcanaTypesObj->Find("Basic");
    equipTypeDict[SkillEquipType::Dash] = arcanaTypesObj->Find("Movement");
    equipTypeDict[SkillEquipType::Optional] = arcanaTypesObj->Find("Standard");
    equipTypeDict[SkillEquipType::Signature] = arcanaTypesObj->Find("Signature");
    static constexpr std::pair<const char*, const char*> typeKeys[] = {{"Basic", "spellBookUI-playerBasic"},
                                                                       {"Movement", "spellBookUI-playerMove"},
                                                                       {"Standard", "spellBookUI-playerStandard"},
                                                                       {"Signature", "spellBookUI-playerSignature"}};
    for (const auto& [name, key] : typeKeys)
        TextManager::AddUIRef(key, arcanaTypesObj->Find<Text>(Format("{}/Text", name)));
    // The children are numbered from 1 and the array from 0, so Flag1 is skillFlags[0].
    for (int flag = 0; flag < SpellBookUI::MaxSkillFlags; ++flag)
        skillFlags[flag] = Find<Image>(Format("SkillFlags/Flag{}", flag + 1));
    TextManager::AddUIRef("spellBookUI-cardSelect", Find<Text>("SwapPrompt/Text"));
    TextManager::AddUIRef("spellBookUI-cardCancel", Find<Text>("BackPrompt/Text"));
    TextManager::AddUIRef("", titleText);
    TextManager::AddUIRef("", descText);
    for (Text* text : {titleText.Get(), descText.Get()}) {
        // Both texts were registered just above, which has to come first because their references
        // are fetched back here.
        TextManager::spellBookUITextRefs.push_back(TextManager::GetUITextRef(text));
        TextManager::SetUITextFromDict(text);
    }
}

// Shows a window of the list with the selected entry on card 2. The listed references are followed
// without a null check, so the list must hold real skills.
void SBCardInfoPageUI::UpdateInfoCards(const std::vector<Ref<Player::SkillState>>& list, SkillEquipType kind) {
    const int count = static_cast<int>(list.size());
    for (int index = 0; index < SpellBookUI::maxInfoCardCount; ++index) {
        // With currentSpellIndex 0, cards 0 and 1 come out as entries -2 and -1 and are hidden,
        // card 2 shows entry 0 and card 3 shows entry 1 if there is one.
        const int entry = currentSpellIndex + index - 2;
        const bool shown = entry >= 0 && entry < count;
        cards[index].object->SetActive(shown);
        // The test of shown comes first and stops the evaluation, which keeps list[entry] from
        // being read outside the list.
        cards[index].newMarker->Object().SetActive(shown &&
                                                   Player::NewSpellManager().HasRecord(list[entry]->skillID, kind));
        if (shown) cards[index].icon->sprite = IconManager::GetSkillIcon(list[entry]->skillID);
    }
    // Also covers an empty list, where index 0 is already past the end. Texts and flags are
    // emptied so that those of the last skill do not linger.
    if (currentSpellIndex < 0 || currentSpellIndex >= count) {
        titleText->SetText("");
        descText->SetText("");
        return SetSkillFlagImages(nullptr);
    }
    const Player::SkillState& skill = *list[currentSpellIndex];
    titleText->SetText(TextManager::GetSkillName(skill.skillID));
    descText->SetText(
        TextManager::GetSkillDescription(skill.skillID, isSignatureType, skill.element == ElementType::Chaos));
    SetSkillFlagImages(&skill);
}

// forceHide puts out every selected tab, but the markers for new arcana are still refreshed for
// the given kind.
void SBCardInfoPageUI::UpdateTabs(ElementType newElement, SkillEquipType kind, bool forceHide) {
    for (auto& [element, tab] : eleTabSelDict) SetShown(tab, element == newElement && !forceHide);
    for (auto& [element, marker] : eleNewTabDict)
        marker->Object().SetActive(Player::NewSpellManager().GetUnlockCount(kind, element) >= 1);
}

void SBCardInfoPageUI::SetSkillFlagImages(const Player::SkillState* skill) {
    // All flags go dark first, since the next skill may have fewer than the last and the loop
    // below only turns images on.
    for (const Ref<Image>& flag : skillFlags) flag->Object().SetActive(false);
    if (!skill) return;
    std::vector<int> skillFlagList;
    SpellBookUI::SetSkillFlagList(*skill, skillFlagList);
    // The list arrives in ascending order and is shown highest first: flags 0 and 4 become 4 and
    // 0, so the first image shows Melee and the second Basic.
    std::ranges::reverse(skillFlagList);
    for (int index = 0; index < SpellBookUI::MaxSkillFlags && index < std::ssize(skillFlagList); ++index) {
        skillFlags[index]->sprite = SpellBookUI::SkillFlagSprite(skillFlagList[index]);
        skillFlags[index]->Object().SetActive(true);
    }
}

// With no skill the optional is empty and equals no type, so every type label is hidden.
void SBCardInfoPageUI::UpdateArcanaType(const Player::SkillState* skill) {
    const std::optional<SkillEquipType> kind = skill ? std::optional(SpellBookUI::KindOf(*skill)) : std::nullopt;
    for (auto& [type, object] : equipTypeDict) object->SetActive(kind == type);
}

// Passing false for shown hides all the icons, whichever element is given.
void SBCardInfoPageUI::ShowMiniElement(ElementType element, bool shown) {
    for (auto& [type, icon] : miniEleIconDict) icon->SetActive(shown && type == element);
}

void SBCardInfoPageUI::PlayArrow(std::string_view clip) {
    // The clip is started from its beginning, so quick repeated steps each replay it; while the
    // arrows are hidden the call does nothing.
    if (arrowAnim && selectArrowsObj->IsActive()) arrowAnim->Play(clip, 0);
}

void SpellBookArcana::Bind(Fields& f) { f("arcanaBGImages", arcanaBGImages)("arcanaImg", arcanaImg); }

// An index outside the list, or a missing image, leaves the present background as it is.
void SpellBookArcana::SetBG(int spriteIndex) {
    if (arcanaImg && spriteIndex >= 0 && spriteIndex < std::ssize(arcanaBGImages))
        arcanaImg->sprite = arcanaBGImages[spriteIndex];
}
