/*
 * Runs the paged spell book as a set of focuses: each frame Update hands the movement input to the
 * focused page's handler, then Confirm leads deeper and Cancel leads back. SetFocus makes the
 * change, showing one page, filling it and then setting the cursor, ink icon and overlay to match.
 * The handlers share the current element, skill, page and card indexes, and get their steps from
 * GetNavigationIndex, which may itself turn a page or change the focus. Activate must run before
 * any of this, because it sets the player, the input device and the skill lists; Deactivate drops
 * the player and device again.
 */
#include "ui/spellbook/spell_book_ui.h"

#include "core/assets/asset_lookup.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/actions_controller.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/new_spell_handler.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/player_ui_base.h"
#include "ui/options/pause_menu.h"
#include "ui/spellbook/spell_book_pages.h"

REGISTER_COMPONENT(SpellBookUI);

namespace {

// A grid index runs along the rows, so column is index % 4 and row is index / 4; 12 cards fill a
// page.
constexpr int gridRows = 3, gridColumns = 4, cardsPerPage = gridRows * gridColumns;

// Rounds up: 12 entries give 23 / 12 = 1 page and 13 give 24 / 12 = 2. An empty list gives 0, so
// callers that work out a last page must guard against -1.
int PagesFor(size_t count) { return static_cast<int>((count + cardsPerPage - 1) / cardsPerPage); }

}  // namespace

const Template* SpellBookUI::Template() {
    // Looked up on the first call and kept for later ones. The type is written with a leading ::
    // because inside the class the method's own name hides it.
    static const ::Template* const book = AssetLookup::Get("UI/SpellBookUI");
    return book;
}

// Both counts follow currentElement, so they can change when the element does and are worked out
// afresh on each call.
int SpellBookUI::MaxSpellPageCount() const { return PagesFor(ElementList(false, currentElement).size()); }
int SpellBookUI::MaxOverdrivePageCount() const { return PagesFor(ElementList(true, currentElement).size()); }

// -- Life

void SpellBookUI::Awake() { FindReferences(); }

// Ties the fields to the template by object name, so renaming an object there means renaming it
// here. Parents are found before the children looked up through them, such as genericCursor before
// its three cursors.
void SpellBookUI::FindReferences() {
    playerPage = Find<SBPlayerPageUI>("PlayerPage");
    cardInfoPage = Find<SBCardInfoPageUI>("CardInfoPage");
    spellPage = Find<SBSpellPageUI>("SpellPage");
    elementPage = Find<SBElementPageUI>("ElementPage");
    genericCursor = Find("GenericCursor");
    elementCursor = genericCursor->Find("ElementCursor");
    overdriveCursor = genericCursor->Find("OverdriveCursor");
    spellCursor = genericCursor->Find("SpellCursor");
    elementOverlay = Find("ElementOverlay");
    inkElements = Find("InkElements");
    pageGuides = Find("PageGuides");
    overdrivePage = Find("OverdrivePage");
    for (const ElementType element : arcanaElements) {
        // Chaos has an ink icon but no overlay art, so SetPageElementType leaves every art off
        // while Chaos is the current element.
        if (element != ElementType::Chaos) elePageDict[element] = elementOverlay->Find(EnumName(element));
        eleInkIconDict[element] = inkElements->Find(EnumName(element));
    }
    arcanaObj = Find("Arcana");
    arcanaAnim = arcanaObj->Get<Animator>();
    arcanaSpellIcon = arcanaObj->Find<Image>("SpellIcon");
    defaultXbox = Find("CardInfoPage/Default/xbox");
    externalXbox = Find("CardInfoPage/External/xbox");
    defaultPS = Find("CardInfoPage/Default/ps");
    externalPS = Find("CardInfoPage/External/ps");
    for (const char* guide : {"MoreLeft", "MoreRight"})
        TextManager::AddUIRef("spellBookUI-more", pageGuides->Find<Text>(Format("{}/Text", guide)));
    for (const char* guide : {"SignaturesLeft", "SignaturesRight"})
        TextManager::AddUIRef("spellBookUI-playerSignature", pageGuides->Find<Text>(Format("{}/Text", guide)));
    TextManager::AddUIRef("spellBookUI-switchUpAndDown", Find<Text>("ElementPage/Change/Text"));
    TextManager::AddUIRef("spellBookUI-playerSelect", Find<Text>("ElementPage/SelectPrompt/Text"));
    TextManager::AddUIRef("spellBookUI-cardCancel", Find<Text>("ElementPage/CancelPrompt/Text"));
    TextManager::AddUIRef("spellBookUI-default", Find<Text>("CardInfoPage/Default/Text"));
    TextManager::AddUIRef("spellBookUI-external", Find<Text>("CardInfoPage/External/Text"));
    skillEquipSlots = {{SkillEquipType::Basic, 0},
                       {SkillEquipType::Dash, 1},
                       {SkillEquipType::Optional, 2},
                       {SkillEquipType::Signature, 3}};
}

void SpellBookUI::Start() {
    ActionsController::Instance().OnTouchCallBack.Add(this, &SpellBookUI::OnActiveTouchDevice);
    // The touch controls stay hidden while a menu holds the player, so entering touch mode closes the book too.
    ActionsController::Instance().showAction.Add(this, &SpellBookUI::OnTouchModeEntered);
    // Activate may already have run by now, and an open book must stay open.
    if (!isActive) Deactivate();
}

void SpellBookUI::OnDestroy() {
    // The controller is shared and keeps the handlers it is given; one left behind would be called
    // on a destroyed book.
    ActionsController::Instance().OnTouchCallBack.RemoveAll(this);
    ActionsController::Instance().showAction.RemoveAll(this);
    // A closed book leaves the flag alone.
    if (isActive) Activated = false;
}

void SpellBookUI::OnActiveTouchDevice(bool touchActive) {
    if (touchActive && isActive) CloseAndReset();
}

// Opens the book for one player, starting at the first card of the player page. A null player
// changes nothing, even if the book is already open for someone.
void SpellBookUI::Activate(Player* givenPlayer, Vec2 givenPosition) {
    if (!givenPlayer) return;
    isExternal = false;
    Activated = true;
    Object().SetActive(true);
    arcanaObj->SetActive(false);
    player = givenPlayer;
    inputDev = player->inputDevice.get();
    // The slots and skill lists come before SetFocus, which fills the player page from them at
    // once.
    SetEquipSlots(*player);
    LoadEleSkillDict(*player);
    currentPlayerIndex = 0;
    currentElementIndex = 0;
    elementPage->loaded = false;
    SetFocus(SBFocus::Player);
    isActive = true;
    // Update measures the player's distance from this point and closes the book beyond
    // maxDistance.
    activationPosition = givenPosition;
    // The corner buttons would show around the book, and on a wide screen its foot would lie over the cooldown bar and
    // its top edge across the players' panels. The touch controls are not its to cover: asking for them closes it.
    PlayInterface::Cover(*this, PlayInterface::ForReader(player, Object(), {.touchControls = false}));
}

// Also runs with no player, as when Start closes a book that was never opened, so the player is
// tested before use. The player's state machine is sent back to its default state, or to Idle
// where none is named, and this has to happen before the pointer is cleared.
void SpellBookUI::Deactivate() {
    if (player && player->fsm)
        player->fsm->ChangeState(player->fsm->defaultStateName.empty() ? "Idle" : player->fsm->defaultStateName);
    player = nullptr;
    inputDev = nullptr;
    for (PlayerUIBase* page : std::initializer_list<PlayerUIBase*>{playerPage, elementPage, spellPage, cardInfoPage})
        page->Toggle(false, true);
    overdrivePage->SetActive(false);
    arcanaObj->SetActive(false);
    // Update takes no input while a transition is pending, so one left here would make the next
    // opening deaf.
    pendingTransitions.clear();
    isActive = false;
    PlayInterface::Uncover(*this);
    Object().SetActive(false);
    Activated = false;
}

// Puts the highlight back on card 0, the index from which Activate starts.
void SpellBookUI::CloseAndReset() {
    Deactivate();
    playerPage->SetHighlightedCard(0);
}

// -- Each frame

void SpellBookUI::Update() {
    // The distance test below waits behind these conditions too, so a book does not close for
    // distance during a pause or a transition.
    if (!isActive || PauseMenuUI::HoldsInput() || !pendingTransitions.empty()) return;
    if (!player || !inputDev || Distance(player->Position(), activationPosition) > maxDistance) return CloseAndReset();
    // Compares the device's address with the one the prompts were last drawn for, so the sprites
    // are fetched on a change of device and not every frame.
    if (&inputDev->InputDev() != promptsFor) ShowPrompts();
    switch (currentFocus) {
        case SBFocus::Element: elementPage->HandleElementSelection(*inputDev); break;
        case SBFocus::Overdrive: HandleSpellSelection(true); break;
        case SBFocus::Spell: HandleSpellSelection(false); break;
        case SBFocus::Info: HandleInfoSelection(); break;
        case SBFocus::Player: HandlePlayerSelection(); break;
        case SBFocus::Tab: break;
    }
    // Closing the book clears inputDev, so it is tested again after the handlers and before the
    // buttons are read.
    if (!isActive || !inputDev) return;
    // Confirm acts on the press and Cancel on the release. Either one ends the frame, so the
    // default and external buttons are not read on a page that has just changed.
    if (inputDev->GetButtonDown("Confirm")) return ConfirmSelected();
    if (inputDev->GetButtonUp("Cancel")) return CancelSelected();
    ExternalSkillsUpdate();
}

// Works in two passes so that the other pages are told to hide before the wanted one is told to
// show. Toggle takes the opposite of slide as its second argument.
void SpellBookUI::ShowOnly(SceneObject* page, bool slide) {
    for (PlayerUIBase* each : std::initializer_list<PlayerUIBase*>{playerPage, elementPage, spellPage, cardInfoPage}) {
        if (&each->Object() != page) each->Toggle(false, !slide);
    }
    for (PlayerUIBase* each : std::initializer_list<PlayerUIBase*>{playerPage, elementPage, spellPage, cardInfoPage}) {
        if (&each->Object() == page) each->Toggle(true, !slide);
    }
}

// The one way to change page with its history. previousFocus keeps where the player came from,
// which later decides where Cancel leads from the info page, which form of a skill that page
// shows, and whether the spell grid keeps its card. Calling it with the current focus reloads the
// page and makes previousFocus equal to that focus.
void SpellBookUI::SetFocus(SBFocus focus) {
    // Read before currentFocus is replaced below. Leaving a grid for the element or info page is
    // done without the slide.
    const bool fromGrid = currentFocus == SBFocus::Overdrive || currentFocus == SBFocus::Spell;
    genericCursor->SetActive(true);
    previousFocus = std::exchange(currentFocus, focus);
    pageGuides->SetActive(false);
    switch (focus) {
        case SBFocus::Element:
            ShowOnly(&elementPage->Object(), !fromGrid);
            elementPage->SetElementCounts(*player);
            if (!std::exchange(elementPage->loaded, true)) elementPage->SetElementEntries();
            elementPage->SetElementEntries();
            // The element page owns the choice while it has the focus; the book takes it over
            // here, and both grids start again from their first page.
            currentElement = elementPage->currentElement;
            currentElementIndex = elementPage->currentElementIndex;
            currentSpellPageIndex = currentOverdrivePageIndex = 0;
            break;
        case SBFocus::Overdrive:
            ShowOnly(&spellPage->Object(), false);
            pageGuides->SetActive(true);
            spellPage->SetArcanaType(true);
            if (previousFocus != SBFocus::Info) currentOverdriveIndex = currentSpellPageIndex = 0;
            LoadSpellPage(true);
            break;
        case SBFocus::Spell:
            ShowOnly(&spellPage->Object(), false);
            spellPage->SetArcanaType(false);
            pageGuides->SetActive(true);
            // Coming back from the info page keeps the card that was opened. When the player walks
            // over from the overdrive grid, GetNavigationIndex sets the index after this reset.
            if (previousFocus != SBFocus::Info) currentSpellIndex = 0;
            LoadSpellPage(false);
            break;
        case SBFocus::Info:
            ShowOnly(&cardInfoPage->Object(), !fromGrid);
            LoadInfoPage();
            cardInfoPage->UpdateArcanaType(currentSkill);
            break;
        case SBFocus::Player:
            ShowOnly(&playerPage->Object(), true);
            playerPage->Load(*player, playerSkillSlots);
            break;
        case SBFocus::Tab: break;
    }
    // These three read currentFocus and currentElement, so they come after the page has settled
    // both; LoadInfoPage, for one, may change the element.
    SetCursorType();
    SetInkElementType();
    SetPageElementType();
}

// Turns a held direction into the next index in a grid of rows by cols. It returns the same index
// when nothing moves, and ignoreNavIndexVal when the focus or element has changed and the caller
// must not store a result. At the side edges of the grids it turns the page, or crosses between
// overdrives and spells.
int SpellBookUI::GetNavigationIndex(int index, int rows, int cols, InputDirection direction) {
    using enum InputDirection;
    // Letting go stops both timers and arms the first delay, so the next push moves at once and
    // then waits on navTimer. Further steps, while the direction is still held, wait on
    // autoNavTimer.
    if (direction == None) {
        initNavDelayReset = true;
        navTimer.SetIsRunning(false);
        autoNavTimer.SetIsRunning(false);
        return index;
    }
    // The column test also keeps the remainders below from dividing by zero when the info page has
    // an empty skill list.
    if (navTimer.IsRunning() || autoNavTimer.IsRunning() || cols <= 0) return index;
    const bool atInfo = currentFocus == SBFocus::Info;
    int result = index;
    if (direction == Up) {
        if (index >= cols)
            result = index - cols;
        else if (atInfo)
            SwitchInfoElement(false), result = ignoreNavIndexVal;
    } else if (direction == Down) {
        // With 3 rows of 4, index 7 goes to 11, while 8 to 11 are the last row and stay. The info
        // page has one row, so Down from a card there changes the element instead.
        if (index < cols * (rows - 1))
            result = index + cols;
        else if (atInfo)
            SwitchInfoElement(true), result = ignoreNavIndexVal;
    } else if (direction == Left) {
        // A remainder of 0 is the first column, where a step left has to find another page.
        if (index % cols != 0) {
            result = index - 1;
            if (atInfo) cardInfoPage->PlayArrow("PulseLeft");
        } else if (currentFocus == SBFocus::Overdrive) {
            if (currentOverdrivePageIndex - 1 >= 0) {
                --currentOverdrivePageIndex;
                SetFocus(SBFocus::Overdrive);
                // Lands in the last column of the same row: 4 becomes 7. The parameter is a copy,
                // so SetFocus resetting the stored index does not disturb it.
                result = index + cols - 1;
            }
        } else if (currentFocus == SBFocus::Spell && currentSpellPageIndex > 0) {
            --currentSpellPageIndex;
            LoadSpellPage(false);
            result = index + cols - 1;
        } else if (currentFocus == SBFocus::Spell) {
            SetFocus(SBFocus::Overdrive);
            // The caller is still handling the spell grid and will store the result as the spell
            // index, so the overdrive index has to be set here, after SetFocus. The overdrive page
            // is left as it was.
            result = currentOverdriveIndex = index + cols - 1;
            currentSpellPageIndex = 0;
        }
    } else if (direction == Right) {
        if (index % cols != cols - 1) {
            result = index + 1;
            if (atInfo) cardInfoPage->PlayArrow("PulseRight");
        } else if (currentFocus == SBFocus::Spell) {
            if (currentSpellPageIndex < MaxSpellPageCount() - 1) {
                ++currentSpellPageIndex;
                LoadSpellPage(false);
                // Lands in the first column of the same row: 7 becomes 4.
                result = index - cols + 1;
            }
        } else if (currentFocus == SBFocus::Overdrive) {
            if (currentOverdrivePageIndex + 1 < MaxOverdrivePageCount()) {
                ++currentOverdrivePageIndex;
                SetFocus(SBFocus::Overdrive);
                // The 3 is gridColumns - 1, since this focus is used with the four-column grid: 11
                // becomes 8.
                result = index - 3;
            } else {
                // Stays on the last overdrive page, so that stepping left from the spells returns
                // there. With no pages at all the index is held at 0.
                currentOverdrivePageIndex = std::max(0, MaxOverdrivePageCount() - 1);
                currentSpellPageIndex = 0;
                SetFocus(SBFocus::Spell);
                // Has to follow SetFocus, which resets the spell index to 0. From overdrive card 7
                // the player lands on spell card 4, and the ignored result stops the caller from
                // writing to the overdrive index; the next frame's handler places the cursor.
                currentSpellIndex = currentOverdriveIndex - 3;
                result = ignoreNavIndexVal;
            }
        }
    }
    // Without a move there is no sound and no delay, so a push against an edge does not hold up
    // the next direction.
    if (result == index) return index;
    const bool across = direction == Left || direction == Right;
    Sounds::PlayAudio(atInfo ? (across ? "CardShuffle" : "PaperFlap0") : "MenuMove", 1.0f, true);
    (std::exchange(initNavDelayReset, false) ? navTimer : autoNavTimer).SetIsRunning(true);
    return result;
}

void SpellBookUI::SwitchInfoElement(bool forward) {
    if (CheckElementExist()) {
        const int count = InfoElementCount();
        // Steps round the list, skipping elements without skills. Going back adds count - 1 rather
        // than subtracting 1, which keeps the remainder from turning negative: with 5 elements, 0
        // goes to 4. The loop ends at nothing but a filled entry, hence the check before it.
        do currentElementIndex = (currentElementIndex + (forward ? 1 : count - 1)) % count;
        while (infoEleSkillTupleList[currentElementIndex].second.empty());
    }
    currentElement = infoEleSkillTupleList[currentElementIndex].first;
    cardInfoPage->PlayArrow(forward ? "PulseDown" : "PulseUp");
}

// The page is treated as two rows. The first holds one card for each equip kind, and any index in
// the second stands for all skills together, with no skill chosen, so Confirm leads to the element
// page.
void SpellBookUI::HandlePlayerSelection() {
    currentPlayerIndex = GetNavigationIndex(currentPlayerIndex, 2, SBPlayerPageUI::maxPlayerCardCount,
                                            Geometry::GetInputDirection(inputDev->GetMoveVector()));
    if (currentPlayerIndex >= SBPlayerPageUI::maxPlayerCardCount) {
        currentSkill = nullptr;
        playerPage->SetAllSkillsFocused(true);
    } else {
        playerPage->SetAllSkillsFocused(false);
        // The card index is cast straight to the kind, so the cards must stand in the order of the
        // enum's values.
        playerInfoSelectedType = static_cast<SkillEquipType>(currentPlayerIndex);
        // A kind with nothing equipped gives a null skill, and Confirm then opens the element page
        // as it does for the second row.
        const auto found = plTypeSkillDict.find(playerInfoSelectedType);
        currentSkill = found == plTypeSkillDict.end() ? nullptr : found->second;
    }
    playerPage->SetHighlightedCard(currentPlayerIndex);
}

void SpellBookUI::HandleSpellSelection(bool od) {
    const ElementType element = currentElement;
    if (od) currentSpellPageIndex = 0;
    int& index = od ? currentOverdriveIndex : currentSpellIndex;
    const int page = od ? currentOverdrivePageIndex : currentSpellPageIndex;
    const int result =
        GetNavigationIndex(index, gridRows, gridColumns, Geometry::GetInputDirection(inputDev->GetMoveVector()));
    // The focus has moved to the other grid and its index is already set, so nothing here may
    // overwrite it.
    if (result == ignoreNavIndexVal) return;
    (od ? currentOverdriveIndex : currentSpellIndex) = result;
    SetCursorPosition(*spellPage->cards[result].slot);
    const SkillList& list = ElementList(od, element);
    // Card 2 on page 1 is entry 2 + 1 * 12 = 14.
    const int entry = result + (od ? currentOverdrivePageIndex : page) * cardsPerPage;
    // The cursor may rest on a place past the end of the list; the skill is then null and Confirm
    // answers with the error sound.
    currentSkill = entry < std::ssize(list) ? list[entry] : nullptr;
}

void SpellBookUI::HandleInfoSelection() {
    // Reached through the grids, the page shows a single card and there is nothing to walk
    // through.
    if (!playerInfoSelected) return;
    // One row as wide as the skill list: left and right walk the skills, while up and down go to
    // SwitchInfoElement.
    const int result = GetNavigationIndex(cardInfoPage->currentSpellIndex, 1, static_cast<int>(infoSkillList.size()),
                                          Geometry::GetInputDirection(inputDev->GetMoveVector()));
    if (result != ignoreNavIndexVal) {
        cardInfoPage->currentSpellIndex = result;
        if (!infoSkillList.empty() && result < std::ssize(infoSkillList)) currentSkill = infoSkillList[result];
        cardInfoPage->UpdateInfoCards(infoSkillList, playerInfoSelectedType);
        return;
    }
    // The element has changed. Its first skill must be current before LoadInfoPage runs, because
    // that takes the element from the skill and then looks the skill up in the new list.
    cardInfoPage->currentSpellIndex = 0;
    const SkillList& entry = infoEleSkillTupleList[currentElementIndex].second;
    if (entry.empty()) return;
    currentSkill = entry.front();
    LoadInfoPage();
    SetInfoElementType();
}

void SpellBookUI::ConfirmSelected() {
    // Starts the delay, so a direction still held does not move the choice on the page that opens.
    // CancelSelected does the same.
    navTimer.SetIsRunning(true);
    const auto moveTo = [this](SBFocus focus) {
        SetFocus(focus);
        Sounds::PlayAudio("MenuMove", 1.0f, true);
    };
    switch (currentFocus) {
        case SBFocus::Element:
            // An element with no overdrive unlocked opens on its spells.
            return moveTo(HasOverdriveUnlocked(currentElement) ? SBFocus::Overdrive : SBFocus::Spell);
        case SBFocus::Overdrive:
            // The two grids test different unlocks: a skill may be open as a spell and still be
            // refused here as an overdrive.
            if (currentSkill && currentSkill->signatureUnlocked) return moveTo(SBFocus::Info);
            Sounds::PlayAudio("MenuError", 1.0f, true);
            return;
        case SBFocus::Spell:
            if (currentSkill && currentSkill->isUnlocked) return moveTo(SBFocus::Info);
            Sounds::PlayAudio("MenuError", 1.0f, true);
            return;
        case SBFocus::Info:
            if (pendingTransitions.empty()) AssignPlayerSkill(previousFocus);
            return;
        case SBFocus::Player:
            isExternal = false;
            // Set before moveTo, because SetFocus loads the info page at once and this flag picks
            // its layout. It turns false on the way to the element page, so skills opened from the
            // grids show as one card.
            playerInfoSelected = currentSkill != nullptr;
            return moveTo(currentSkill ? SBFocus::Info : SBFocus::Element);
        case SBFocus::Tab: return;
    }
}

void SpellBookUI::CancelSelected() {
    navTimer.SetIsRunning(true);
    switch (currentFocus) {
        case SBFocus::Element: return SetFocus(SBFocus::Player);
        case SBFocus::Overdrive:
        case SBFocus::Spell: return SetFocus(SBFocus::Element);
        // Returns to the player page or the grid the player came from. previousFocus becomes Info
        // in doing so, which lets the spell grid keep its card.
        case SBFocus::Info: return SetFocus(previousFocus);
        case SBFocus::Player: return CloseAndReset();
        case SBFocus::Tab: return;
    }
}

// -- Filling the pages

void SpellBookUI::LoadSpellPage(bool od) {
    // Fills the grid with one page of the current element's list. A locked skill keeps its place
    // as a gap, so a card's position always gives its entry in the list.
    const int page = od ? currentOverdrivePageIndex : currentSpellPageIndex;
    const SkillList& list = ElementList(od, currentElement);
    // The card count has to agree with cardsPerPage: more cards would repeat entries of the next
    // page, and fewer would leave indexes that HandleSpellSelection can reach without a card.
    for (int card = 0; card < SBSpellPageUI::MaxSpellCount; ++card) {
        const int entry = card + cardsPerPage * page;
        const Player::SkillState* skill = entry < std::ssize(list) ? list[entry].Get() : nullptr;
        const bool shown = skill && (od ? skill->signatureUnlocked : skill->isUnlocked);
        SBSpellPageUI::Card& slot = spellPage->cards[card];
        slot.card->SetActive(shown);
        const NewSpellRecord* record = shown ? Player::NewSpellManager().GetRecord(skill->skillID) : nullptr;
        // A new spell and a new overdrive are marked apart, each from its own flag in the same
        // record.
        slot.newMarker->Object().SetActive(record && (od ? record->sigUnlocked : record->baseUnlocked));
        if (shown) slot.icon->sprite = IconManager::GetSkillIcon(skill->skillID);
    }
    if (previousFocus != SBFocus::Element) Sounds::PlayAudio("PaperFlap0", 1.0f, true);
    SetPageGuides(od, page);
}

// Overdrive pages lie to the left of the spell pages, and the guides name what is on either side.
// With three overdrive pages, the first shows SignaturesRight, the second both signature guides,
// and the last SignaturesLeft with MoreRight, which leads to the spells. The first spell page
// points left to the overdrives, and right if there are more spells.
void SpellBookUI::SetPageGuides(bool od, int page) {
    const int overdrivePages = MaxOverdrivePageCount(), spellPages = MaxSpellPageCount();
    bool moreLeft = false, moreRight = false, signaturesLeft = false, signaturesRight = false;
    if (od) {
        if (page == 0) {
            signaturesRight = overdrivePages > 1;
            moreRight = overdrivePages < 2;
        } else if (page < overdrivePages - 1) {
            signaturesLeft = signaturesRight = true;
        } else {
            signaturesLeft = moreRight = true;
        }
    } else if (page == 0) {
        signaturesLeft = true;
        moreRight = spellPages > 1;
    } else if (page < spellPages - 1) {
        moreLeft = moreRight = true;
    } else {
        moreLeft = true;
    }
    pageGuides->Find("MoreLeft")->SetActive(moreLeft);
    pageGuides->Find("MoreRight")->SetActive(moreRight);
    pageGuides->Find("SignaturesLeft")->SetActive(signaturesLeft);
    pageGuides->Find("SignaturesRight")->SetActive(signaturesRight);
}

// Has two layouts. From a player's slot it shows the list of skills for that kind and element,
// with tabs and arrows; from a grid it shows the one skill on the middle card.
void SpellBookUI::LoadInfoPage() {
    for (auto& card : cardInfoPage->cards) card.object->SetActive(playerInfoSelected);
    // The skill decides the element. With no skill, currentElement keeps its value.
    if (currentSkill) currentElement = currentSkill->element;
    const bool signatureForm =
        playerInfoSelectedType == SkillEquipType::Signature || previousFocus == SBFocus::Overdrive;
    if (playerInfoSelected) {
        LoadInfoSkills(*player, playerInfoSelectedType, currentElement, isExternal);
        const auto found = std::ranges::find(infoSkillList, currentSkill);
        // The search compares with the list for the current kind, element and default or external
        // choice; a skill outside it gives -1, meaning no card is chosen.
        cardInfoPage->currentSpellIndex =
            found == infoSkillList.end() ? -1 : static_cast<int>(found - infoSkillList.begin());
        cardInfoPage->isSignatureType = playerInfoSelectedType == SkillEquipType::Signature;
        cardInfoPage->UpdateInfoCards(infoSkillList, playerInfoSelectedType);
        for (SceneObject* part : {cardInfoPage->arcanaTypesObj.Get(), cardInfoPage->selectArrowsObj.Get(),
                                  cardInfoPage->eleTabsObj.Get(), cardInfoPage->eleTabsSelObj.Get()})
            part->SetActive(true);
        for (auto& card : cardInfoPage->cards)
            card.overdriveImage->Object().SetActive(playerInfoSelectedType == SkillEquipType::Signature);
        for (auto& [element, tab] : cardInfoPage->eleTabDict) {
            const auto entry =
                std::ranges::find(infoEleSkillTupleList, element, &std::pair<ElementType, SkillList>::first);
            const bool listed = entry != infoEleSkillTupleList.end() && !entry->second.empty();
            tab->SetActive(listed);
            // An element without skills loses its tab, and its new marker must go with it. Each
            // tab needs an entry in eleNewTabDict for this lookup.
            if (!listed) cardInfoPage->eleNewTabDict.at(element)->Object().SetActive(false);
        }
    } else {
        for (SceneObject* part : {cardInfoPage->arcanaTypesObj.Get(), cardInfoPage->selectArrowsObj.Get(),
                                  cardInfoPage->eleTabsObj.Get(), cardInfoPage->eleTabsSelObj.Get()})
            part->SetActive(false);
        SBCardInfoPageUI::Card& middle = cardInfoPage->cards[2];
        middle.object->SetActive(true);
        middle.icon->sprite = IconManager::GetSkillIcon(currentSkill ? currentSkill->skillID : "");
        middle.overdriveImage->Object().SetActive(previousFocus == SBFocus::Overdrive);
        const NewSpellRecord* record =
            currentSkill ? Player::NewSpellManager().GetRecord(currentSkill->skillID) : nullptr;
        middle.newMarker->Object().SetActive(
            record && (previousFocus == SBFocus::Overdrive ? record->sigUnlocked : record->baseUnlocked));
        for (auto& [element, marker] : cardInfoPage->eleNewTabDict) marker->Object().SetActive(false);
        cardInfoPage->isSignatureType = signatureForm;
        // A list of one lets UpdateInfoCards serve this layout as well; with no skill the list is
        // empty and the index is -1.
        infoSkillList = currentSkill ? SkillList{currentSkill} : SkillList{};
        cardInfoPage->currentSpellIndex = currentSkill ? 0 : -1;
        // Kept across UpdateInfoCards and put back below, so whatever that call does to the index
        // does not last.
        const int keep = cardInfoPage->currentSpellIndex;
        // Only the middle card shows on this road; its neighbours stay hidden.
        cardInfoPage->UpdateInfoCards(infoSkillList, playerInfoSelectedType);
        for (int card = 0; card < maxInfoCardCount; ++card) cardInfoPage->cards[card].object->SetActive(card == 2);
        cardInfoPage->currentSpellIndex = keep;
    }
    SetInfoElementType();
}

// Every page's prompts, for the device in hand; drawn afresh as the player takes up another.
void SpellBookUI::ShowPrompts() {
    // Remembered for the comparison in Update, which calls this again when the address differs.
    promptsFor = &inputDev->InputDev();
    playerPage->ShowPrompts(inputDev);
    elementPage->Find<Image>("SelectPrompt")->sprite = GameUI::GetInputSprite(inputDev, "Confirm");
    elementPage->Find<Image>("CancelPrompt")->sprite = GameUI::GetInputSprite(inputDev, "Cancel");
    cardInfoPage->swapPrompt->sprite = GameUI::GetInputSprite(inputDev, "Confirm");
    cardInfoPage->backPrompt->sprite = GameUI::GetInputSprite(inputDev, "Cancel");
}

void SpellBookUI::SetInfoElementType() {
    // SetFocus replaces currentFocus before it loads the page, so this test passes on the way in.
    if (currentFocus != SBFocus::Info) return;
    cardInfoPage->ShowMiniElement(currentElement, !infoSkillList.empty());
    cardInfoPage->UpdateTabs(currentElement, playerInfoSelectedType, infoSkillList.empty());
    SetPageElementType();
}

// The default arcana and their variants, switched with the first and third cast buttons.
void SpellBookUI::ExternalSkillsUpdate() {
    const Ref<SceneObject> defaultGroup = defaultXbox->Parent(), externalGroup = externalXbox->Parent();
    // The switch is offered for a page reached from a player's slot, since the grids lead to a
    // single skill with no such choice.
    if (currentFocus != SBFocus::Info || previousFocus != SBFocus::Player) {
        defaultGroup->SetActive(false);
        externalGroup->SetActive(false);
        return;
    }
    defaultGroup->SetActive(true);
    externalGroup->SetActive(true);
    for (Graphic* graphic : defaultGroup->GetAllInChildren<Graphic>()) graphic->color = isExternal ? colorNo : colorYes;
    for (Graphic* graphic : externalGroup->GetAllInChildren<Graphic>())
        graphic->color = isExternal ? colorYes : colorNo;
    if (inputDev->GetButtonDown("Skill0")) {
        // Set before Change, whose LoadInfoPage passes it on when fetching the skills. The return
        // leaves the glyphs to the next frame.
        isExternal = false;
        return Change();
    }
    if (inputDev->GetButtonDown("Skill2")) {
        isExternal = true;
        return Change();
    }
    // The glyphs of the device in hand, a key or a pad's button, drawn on the first picture of each pair.
    defaultPS->SetActive(false);
    externalPS->SetActive(false);
    defaultXbox->SetActive(true);
    externalXbox->SetActive(true);
    defaultXbox->Get<Image>()->sprite = GameUI::GetInputSprite(inputDev, "Slot0");
    externalXbox->Get<Image>()->sprite = GameUI::GetInputSprite(inputDev, "Slot2");
}

// Reloads the info page in place, without SetFocus. That would set previousFocus to Info, which
// would hide this switch and change where Cancel leads.
void SpellBookUI::Change() {
    ShowOnly(&cardInfoPage->Object(), false);
    LoadInfoPage();
    cardInfoPage->UpdateArcanaType(currentSkill);
    SetCursorType();
    SetInkElementType();
    SetPageElementType();
    CheckElementIndex();
}

void SpellBookUI::SetInkElementType() {
    const bool grid = currentFocus == SBFocus::Overdrive || currentFocus == SBFocus::Spell;
    inkElements->SetActive(grid);
    // The icons are set even while their parent is hidden, so the right one is ready when a grid
    // opens.
    for (auto& [element, icon] : eleInkIconDict) icon->SetActive(element == currentElement);
}

void SpellBookUI::SetPageElementType() {
    const bool grid = currentFocus == SBFocus::Overdrive || currentFocus == SBFocus::Spell;
    if (!grid && currentFocus != SBFocus::Info) return elementOverlay->SetActive(false);
    // One overlay serves both the grid and the info page, so it is moved under the background of
    // whichever is open, as its first child and at its origin.
    SceneObject& background = grid ? *spellPage->pageBG : *cardInfoPage->pageBG;
    elementOverlay->SetParent(&background, Keep::LocalPose);
    elementOverlay->SetSiblingIndex(0);
    elementOverlay->SetLocalPosition(Vec2());
    elementOverlay->SetActive(true);
    for (auto& [element, art] : elePageDict) art->SetActive(element == currentElement);
}

void SpellBookUI::SetCursorType() {
    elementCursor->SetActive(currentFocus == SBFocus::Element);
    spellCursor->SetActive(currentFocus == SBFocus::Overdrive || currentFocus == SBFocus::Spell);
    overdriveCursor->SetActive(currentFocus == SBFocus::Player);
    // The parent of the cursors stays hidden until SetCursorPosition gives it a target; otherwise
    // the new cursor would show for a moment at the old page's place.
    genericCursor->SetActive(false);
}

void SpellBookUI::SetCursorPosition(const SceneObject& target) {
    genericCursor->SetActive(true);
    genericCursor->SetPosition(target.Position());
}
