/*
 * Runs the chest screen: a first page with three drawers, and a second with the relics of the
 * drawer chosen. Activate takes a player, builds the listing and opens the first page; from then
 * on Update moves the selection, then reads Confirm and Cancel. SetFocus switches pages, and a
 * relic goes through AssignPlayerItem before its icon flies back to the first page. The methods
 * share the fields for page, slot and category, so a page has to be loaded again when these
 * change. Deactivate announces the choice and lets the player go. The static methods work without
 * a chest object.
 */
#include "ui/room/relic_chest.h"

#include "core/combat/health.h"
#include "core/directions.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/language.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/build_messages.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/item_notice.h"
#include "ui/hud/play_interface.h"
#include "ui/menus/player_ui_base.h"
#include "ui/options/pause_menu.h"

const ::Template* RelicChestUI::Template() { return ::Template::Find("UI/RelicChest/RelicChestUI"); }
const ::Template* RelicChestUI::RelicChestUIDrawerTemplate() {
    return ::Template::Find("UI/RelicChest/RelicChestUIDrawer");
}

REGISTER_COMPONENT(RelicChestUIDrawer);
REGISTER_COMPONENT(RelicChestUI);

namespace {

// The order is that of the rows on the first page, as SetCursorPosition turns a row number into a
// category through this array. The keys below are looked up by the enum's value instead, so the
// two orders must agree.
constexpr std::array categories{ItemCategory::Offense, ItemCategory::Defense, ItemCategory::Misc};
constexpr std::array typeKeys{"relicChestUI-typeOffense", "relicChestUI-typeDefense", "relicChestUI-typeMisc"};
// Both are layout coordinates: the point where the flying icon lands, and the shift added to its
// start.
constexpr Vec2 flyingIconTarget{22, -226}, flyingIconNudge{-12, -12};
constexpr float flyTime = 0.15f, pulseTime = 1.25f;

// The enum's value doubles as the index into typeKeys, both sprite arrays, Player::newItems and
// the drawers made in Awake. These arrays have three entries for the three categories, so a new
// category or another enum order touches them all.
size_t IndexOf(ItemCategory category) { return static_cast<size_t>(category); }

// Player::newItems is static, so a relic is marked as new for the game as a whole and not for one
// player.
bool IsNew(ItemCategory category, const std::string& id) {
    const std::vector<std::string>& fresh = Player::newItems.at(IndexOf(category));
    return std::ranges::find(fresh, id) != fresh.end();
}

}  // namespace

// -- A drawer

void RelicChestUIDrawer::Bind(Fields& f) { f("iconSprites", iconSprites); }

void RelicChestUIDrawer::Awake() {
    typeText = Find<Text>("InternalItems/Text");
    typeIcon = Find<Image>("InternalItems/Icon");
    typeCounter = Find<Text>("InternalItems/Count");
    newCatMarker = Find("InternalItems/NewMarker");
    leftHandle = Find<Image>("InternalItems/LeftHandle");
    rightHandle = Find<Image>("InternalItems/RightHandle");
    bgImage = Get<Image>();
    anim = Get<Animator>();
    TextManager::AddUIRef("", typeText);
    TextManager::AddUIRef("", typeCounter);
}

// LoadTypePage calls this again whenever it fills the first page, which is how the count stays
// current. The category is kept because Show needs it to decide on the marker.
void RelicChestUIDrawer::Initialize(ItemCategory itemCat, const std::string& countStr) {
    category = itemCat;
    typeIcon->sprite = iconSprites.at(IndexOf(itemCat));
    TextManager::AddUIRef(IndexOf(itemCat) < typeKeys.size() ? typeKeys[IndexOf(itemCat)] : "", typeText, false);
    typeCounter->SetText(countStr);
}

// SetCursorPosition calls this every frame for the selected drawer; without the check on opened
// the animation would start over each time and never get anywhere. With forcePlay it plays
// regardless, which LoadTypePage uses with a time of 1 to put the drawer straight into its final
// pose.
void RelicChestUIDrawer::Open(float normalizedTime, bool forcePlay) {
    if (!forcePlay && opened) return;
    opened = true;
    anim->Play("Open", normalizedTime);
}

// A drawer begins with opened false, so an unforced Close on a new one plays nothing. LoadTypePage
// therefore forces it.
void RelicChestUIDrawer::Close(float normalizedTime, bool forcePlay) {
    if (!forcePlay && !opened) return;
    opened = false;
    anim->Play("Close", normalizedTime);
}

void RelicChestUIDrawer::Toggle() { opened ? Close() : Open(); }

// Switches the graphics one by one and leaves the drawer's object active, so that LoadTypePage can
// still pose the drawer while the flying relic keeps it hidden.
void RelicChestUIDrawer::Show(bool visible) {
    for (Graphic* part : {static_cast<Graphic*>(typeText.Get()), static_cast<Graphic*>(typeIcon.Get()),
                          static_cast<Graphic*>(typeCounter.Get()), static_cast<Graphic*>(leftHandle.Get()),
                          static_cast<Graphic*>(rightHandle.Get()), static_cast<Graphic*>(bgImage.Get())}) {
        part->SetEnabled(visible);
    }
    // The marker is an object of its own and depends on more than visibility: a drawer that is
    // shown but has no new relics must not get one.
    newCatMarker->SetActive(visible && !Player::newItems.at(IndexOf(category)).empty());
}

// -- The chest

void RelicChestUI::Bind(Fields& f) { f("typeSprites", typeSprites); }

// Looks up the parts by their paths in the template, so renaming an object there means changing it
// here. The drawers are not in the template; they are instantiated under the first page.
void RelicChestUI::Awake() {
    const Ref<SceneObject> typePage = Find("TypePage");
    typePageAnim = typePage->Get<Animator>();
    typeUIBase = typePage->Get<PlayerUIBase>();
    typeBG = typePage->Find<Image>("BGImage");
    currentIcon = typePage->Find<Image>("CurrentRelic/Icon");
    currentIconBG = typePage->Find<Image>("CurrentRelic/IconBG");
    currentText = typePage->Find<Text>("CurrentRelic/Text");
    currentConfirmIcon = typePage->Find<Image>("CurrentRelic/ConfirmIcon");
    currentCancelIcon = typePage->Find<Image>("CurrentRelic/CancelIcon");
    TextManager::AddUIRef("relicChestUI-typeSelect", typePage->Find<Text>("CurrentRelic/ConfirmText"));
    TextManager::AddUIRef("relicChestUI-typeCancel", typePage->Find<Text>("CurrentRelic/CancelText"));

    const Ref<SceneObject> page = Find("SelectionPage");
    selectRelicUIBase = page->Get<PlayerUIBase>();
    selectCursor = page->Find<Image>("Cursor");
    selectTypeIcon = page->Find<Image>("TypeIcon");
    selectTitle = page->Find<Text>("Title");
    selectCounterText = page->Find<Text>("TypeCount");
    selectMoreText = page->Find<Text>("MoreText");
    // The three arrays run in parallel: slot i is the object Relic{i} with its icon and marker,
    // from Relic0 to Relic23. LoadSelectionPage and the cursor rely on that.
    for (int i = 0; i < relicCountPerPage; ++i) {
        selectRelicTrans[static_cast<size_t>(i)] = page->Find(Format("Relics/Relic{}", i));
        selectIcons[static_cast<size_t>(i)] = page->Find<Image>(Format("Relics/Relic{}/Icon", i));
        newRelicMarkers[static_cast<size_t>(i)] = page->Find(Format("Relics/Relic{}/NewMarker", i));
    }
    selectInfoTitle = page->Find<Text>("Info/BGImage/Title");
    selectInfoText = page->Find<Text>("Info/BGImage/Text");
    selectConfirmIcon = page->Find<Image>("Info/BGImage/ConfirmIcon");
    selectCancelIcon = page->Find<Image>("Info/BGImage/CancelIcon");
    selectConfirmText = page->Find<Text>("Info/BGImage/ConfirmText");
    TextManager::AddUIRef("relicChestUI-selectionSelect", selectConfirmText);
    TextManager::AddUIRef("relicChestUI-selectionCancel", page->Find<Text>("Info/BGImage/CancelText"));
    relicSelectTrans = Find("RelicSelectIcon");
    relicSelectIcon = Find<Image>("RelicSelectIcon/Icon");
    title = Find("TypePage/Title");

    // Misc at the bottom, Offense at the top; the dictionary keeps the order of the categories.
    std::array<Ref<RelicChestUIDrawer>, categoryCount> made;
    for (const ItemCategory category : {ItemCategory::Misc, ItemCategory::Defense, ItemCategory::Offense}) {
        const Ref<RelicChestUIDrawer> drawer =
            Instantiate<RelicChestUIDrawer>(RelicChestUIDrawerTemplate(), {.parent = typePage});
        drawer->Object().SetName(Format("{} ({})", drawer->Object().Name(), category));
        Layout& area = Layout::Of(drawer->Object());
        // The offset is negative, so a higher index sits lower: index 0 gives y = -89, index 1
        // gives -124 and index 2 gives -159.
        area.SetAt({0, baseDrawerYPos + static_cast<float>(IndexOf(category)) * drawerYOffset});
        made[IndexOf(category)] = drawer;
    }
    for (const ItemCategory category : categories) drawerDict[category] = made[IndexOf(category)];

    // These labels get no fixed key, since their text is set in code as the pages load.
    for (const Ref<Text>& label : {currentText, selectTitle, selectInfoTitle, selectInfoText, selectCounterText}) {
        TextManager::AddUIRef("", label);
    }
    TextManager::AddUIRef("spellBookUI-more", selectMoreText);
    for (const Ref<Text>& label : {selectInfoTitle, selectInfoText}) {
        TextManager::relicChestUITextRefs.push_back(TextManager::GetUITextRef(label));
        TextManager::SetUITextFromDict(label.Get());
    }
}

void RelicChestUI::Start() { Deactivate(); }

// Both pages get this same name, for example RelicChestUI1 for the player with ID 1, so a single
// lock check in Update covers a transition of either page.
std::string RelicChestUI::TransitionGroup() const {
    return Format("RelicChestUI{}", currentPlayer ? currentPlayer->playerID : 0);
}

// The reference points into categoryInfoDict and must not be kept across LoadPlayerRelics, which
// replaces the whole dictionary.
const std::vector<std::string>& RelicChestUI::CurrentList() const {
    return categoryInfoDict.at(currentCategory).idList;
}

namespace {

// Being cursed outweighs the exception: an ordinary combineOnly relic is left out, PlayerWin with
// combineOnly is listed, and a cursed PlayerWin would not be. Lists and ListRelics both ask here,
// so they can't disagree.
bool Listed(const std::string& id, const Item& item) {
    return !item.isCursed && (!item.combineOnly || id == RelicChestUI::playerWinItemID);
}

}  // namespace

// An unknown ID and an entry without an item both give false.
bool RelicChestUI::Lists(const std::string& itemID) {
    const Shared<Item>* found = LootManager::completeItemDict().Find(itemID);
    return found && *found && Listed(itemID, **found);
}

// The three categories are entered before any relic, so that one without relics still has an entry
// for CurrentList to find and the order does not depend on which relic comes first. Locked relics
// go into idList too; only unlockedCount tells them apart, so it never exceeds the list's size.
OrderedMap<ItemCategory, RelicChestUI::CategoryInfo> RelicChestUI::ListRelics() {
    OrderedMap<ItemCategory, CategoryInfo> listing;
    for (const ItemCategory category : categories) listing[category] = CategoryInfo();
    for (const auto& [id, item] : LootManager::completeItemDict()) {
        if (!Listed(id, *item)) continue;
        CategoryInfo& info = listing[item->category];
        info.idList.push_back(id);
        if (Item::IsUnlocked(id, false)) ++info.unlockedCount;
    }
    return listing;
}

// Five unlocked relics out of thirty give "5/30"; a category the listing lacks gives "0/0".
std::string RelicChestUI::CountString(const OrderedMap<ItemCategory, CategoryInfo>& listing, ItemCategory givenCat) {
    const CategoryInfo* info = listing.Find(givenCat);
    return info ? Format("{}/{}", info->unlockedCount, info->idList.size()) : "0/0";
}

// The two texts are joined without a separator, so any space between them has to come from the
// texts themselves.
std::string RelicChestUI::CategoryTitle(ItemCategory givenCat) {
    return TextManager::GetUIText("relicChestUI-type") + TextManager::GetUIText(typeKeys.at(IndexOf(givenCat)));
}

bool RelicChestUI::IsNewRelic(ItemCategory givenCat, const std::string& itemID) { return IsNew(givenCat, itemID); }

// Activate calls this, so the counts are those of the moment the chest opened, while the slots ask
// Item::IsUnlocked anew on each page load.
void RelicChestUI::LoadPlayerRelics() { categoryInfoDict = ListRelics(); }

std::string RelicChestUI::GetCountString(ItemCategory givenCat) const {
    return CountString(categoryInfoDict, givenCat);
}

// The order matters. The player comes first because the transition group is named after them, and
// the input device and the listing must be in place before SetFocus, which loads the first page
// with its button prompts and counts. Clearing currentID keeps a choice from an earlier visit from
// being announced again.
void RelicChestUI::Activate(Player* player, Vec2 position) {
    if (!player) return;
    // Start calls Deactivate, so if it ran after this method it would shut the chest that had just
    // been opened.
    EnsureStarted();  // Made this frame, it has not had its first yet.
    Object().SetActive(true);
    currentPlayer = player;
    inputDev = player->inputDevice;
    const bool chinese = GameDataManager::gameSettings.language == Language::Chinese;
    title->Find("CNText")->SetActive(chinese);
    title->Find("ENText")->SetActive(!chinese);
    LoadPlayerRelics();
    currentID.reset();
    currentTypeIndex = previousTypeIndex = currentSelectionIndex = currentPage = 0;
    currentCategory = ItemCategory::Offense;
    typeUIBase->transitionGroupID = selectRelicUIBase->transitionGroupID = TransitionGroup();
    isActive = true;
    SetFocus(RCFocus::TypePage, true);
    // It takes half the view and leaves the corners be; where it reaches over a player's panel, as a relic row under
    // it, that goes while it is open.
    PlayInterface::Cover(*this, {.cornerButtons = false, .frame = &Object()});
    activationPosition = position;
}

// Start also calls this, with no player yet, and then it only resets state. It toggles off the
// first page alone, so the second must have been left before. As currentPlayer is cleared at the
// end, a repeated call announces nothing.
void RelicChestUI::Deactivate() {
    if (currentPlayer) {
        AnnounceChoice(*currentPlayer, currentID);
        currentPlayer->fsm->ChangeState(currentPlayer->fsm->defaultStateName);
        typeUIBase->Toggle(false);
    }
    isActive = false;
    PlayInterface::Uncover(*this);
    currentPlayer = nullptr;
    inputDev = {};
}

// The distance is checked before the transition lock, so walking away closes the chest even while
// a page is changing. Navigation runs before the buttons, so Confirm acts on the slot the cursor
// reached in this very frame.
void RelicChestUI::Update() {
    if (!isActive || PauseMenuUI::HoldsInput()) return;
    // A distance of exactly 4 still keeps the chest open. SetFocus goes back to the first page
    // beforehand, because Deactivate does not close the second.
    if (!currentPlayer || (currentPlayer->Position() - activationPosition).Length() > maxDistance) {
        if (currentPlayer) SetFocus(RCFocus::TypePage, true);
        return Deactivate();
    }
    if (PlayerUIBase::GetLock(TransitionGroup())) return;
    HandleNavigation();
    if (!inputDev) return;
    // A player who takes up another device reads its buttons on both pages.
    if (&inputDev->InputDev() != promptsFor) {
        promptsFor = &inputDev->InputDev();
        ShowPrompts(currentConfirmIcon, currentCancelIcon);
        ShowPrompts(selectConfirmIcon, selectCancelIcon);
    }
    if (inputDev->GetButtonDown("Confirm")) {
        ConfirmSelected();
    } else if (inputDev->GetButtonUp("Cancel")) {
        CancelSelected();
    } else {
        HandleMorePulse();
    }
}

// The drawers form a grid of three rows and one column, the relics one of four rows and six
// columns, and both go through GetNavigationIndex.
void RelicChestUI::HandleNavigation() {
    const Vec2 move = inputDev ? inputDev->GetMoveVector() : Vec2();
    const int direction = static_cast<int>(Geometry::GetInputDirection(move));
    previousTypeIndex = currentTypeIndex;
    if (currentFocus == RCFocus::TypePage) {
        currentTypeIndex = GetNavigationIndex(currentTypeIndex, categoryCount, 1, direction);
        // Another drawer may hold fewer relics, so its page starts from the beginning. Going back
        // and into the same drawer again keeps the page and slot.
        if (currentTypeIndex != previousTypeIndex) currentSelectionIndex = currentPage = 0;
    } else {
        tempIndex = GetNavigationIndex(currentSelectionIndex, relicRowCount, relicColCount, direction);
        // The grid has 24 slots, but the last page may fill fewer. With 30 relics it has 6: Down
        // from slot 2 gives 8, which is refused, and the cursor stays. After a page turn
        // LoadSelectionPage has already put currentSelectionIndex on a valid slot, so a refusal is
        // harmless there too.
        if (tempIndex != ignoreNavIndexVal && tempIndex < currentRelicsOnPageCount &&
            tempIndex != currentSelectionIndex) {
            currentSelectionIndex = tempIndex;
            LoadSelectionItemInfo(CurrentList().at(static_cast<size_t>(currentStartIndex + currentSelectionIndex)));
        }
        // Both numbers count from 0, hence the added 1: the first of two pages reads (1/2).
        selectMoreText->SetText(
            Format("{} ({}/{})", TextManager::GetUIText("spellBookUI-more"), currentPage + 1, maxPageCount + 1));
    }
    SetCursorPosition();
}

// Returns the slot after one step, or givenIndex when nothing moves. The first step of a held
// direction starts navTimer (0.25) and the later ones autoNavTimer (0.125), so a held stick waits
// once and then repeats faster. Only releasing it brings the longer wait back; changing direction
// does not.
int RelicChestUI::GetNavigationIndex(int givenIndex, int givenRowCount, int givenColCount, int givenInputDir) {
    using enum InputDirection;
    const auto direction = static_cast<InputDirection>(givenInputDir);
    if (direction == None) {
        initNavDelayReset = true;
        navTimer.SetIsRunning(false);
        autoNavTimer.SetIsRunning(false);
        return givenIndex;
    }
    if (navTimer.IsRunning() || autoNavTimer.IsRunning()) return givenIndex;
    const bool selection = currentFocus == RCFocus::SelectionPage;
    const int column = givenIndex % givenColCount;
    int next = givenIndex;
    switch (direction) {
        case Up: next = givenIndex < givenColCount ? givenIndex : givenIndex - givenColCount; break;
        case Down:
            // In the relic grid slots 18 to 23 are the bottom row, as 6 * (4 - 1) = 18, and Down
            // leaves them where they are.
            next = givenIndex >= givenColCount * (givenRowCount - 1) ? givenIndex : givenIndex + givenColCount;
            break;
        case Left:
            if (column > 0) {
                next = givenIndex - 1;
            } else if (selection && currentPage > 0) {
                // Turning back lands in the last column of the same row: slot 6 becomes 6 + 6 - 1
                // = 11. An earlier page is always full, so that slot exists. LoadSelectionPage may
                // change currentSelectionIndex, but givenIndex is a copy and still holds the old
                // slot.
                --currentPage;
                LoadSelectionPage();
                next = givenIndex + givenColCount - 1;
            }
            break;
        case Right:
            if (column < givenColCount - 1) {
                next = givenIndex + 1;
            } else if (selection && currentPage < maxPageCount) {
                ++currentPage;
                LoadSelectionPage();
                // Turning forward lands in the first column of the same row: slot 11 becomes 11 -
                // 6 + 1 = 6. On a short last page that slot may be empty, which HandleNavigation
                // checks.
                next = givenIndex - givenColCount + 1;
            }
            break;
        default: break;
    }
    // A step against an edge makes no sound and starts no timer.
    if (next == givenIndex) return givenIndex;
    Sounds::PlayAudio(selection ? "MenuMove" : "RelicChestOpen", 1, true);
    (std::exchange(initNavDelayReset, false) ? navTimer : autoNavTimer).SetIsRunning(true);
    return next;
}

// On the first page this is where currentCategory follows the row, so it must run before
// ConfirmSelected loads the relics. On the second it brings back the cursor that SetFocus hid,
// which happens only once Update gets past the transition lock.
void RelicChestUI::SetCursorPosition() {
    if (currentFocus == RCFocus::TypePage) {
        currentCategory = categories.at(static_cast<size_t>(std::clamp(currentTypeIndex, 0, categoryCount - 1)));
        for (const auto& [category, drawer] : drawerDict)
            category == currentCategory ? drawer->Open() : drawer->Close();
        return;
    }
    selectCursor->Object().SetActive(true);
    selectCursor->Object().SetPosition(selectIcons.at(static_cast<size_t>(currentSelectionIndex))->Object().Position());
}

void RelicChestUI::ShowPrompts(const Ref<Image>& confirm, const Ref<Image>& cancel) const {
    confirm->sprite = GameUI::GetInputSprite(inputDev.get(), "Confirm");
    cancel->sprite = GameUI::GetInputSprite(inputDev.get(), "Cancel");
}

// With animMode the drawers are hidden behind the flying relic, so their markers are left alone;
// Show sets them when the drawers return.
void RelicChestUI::LoadTypePage(bool animMode) {
    const std::string designated = currentPlayer ? currentPlayer->designatedItemID : "";
    currentIcon->sprite = IconManager::GetItemIcon(designated);
    currentText->SetText(TextManager::GetItemName(designated));
    for (const auto& [category, drawer] : drawerDict) {
        drawer->Initialize(category, GetCountString(category));
        category == currentCategory ? drawer->Open(1, true) : drawer->Close(1, true);
        if (!animMode) drawer->newCatMarker->SetActive(!Player::newItems.at(IndexOf(category)).empty());
    }
    ShowPrompts(currentConfirmIcon, currentCancelIcon);
}

void RelicChestUI::LoadSelectionPage() {
    const std::vector<std::string>& list = CurrentList();
    currentSelectionListCount = static_cast<int>(list.size());
    // Holds the index of the last page, not the number of pages. Subtracting 1 keeps 24 relics on
    // one page (23 / 24 = 0) while 25 need a second (24 / 24 = 1); an empty list gives 0.
    maxPageCount = std::max(currentSelectionListCount - 1, 0) / relicCountPerPage;
    // For 30 relics, page 1 has 30 - 24 = 6 of them and starts at list index 24.
    currentRelicsOnPageCount =
        std::clamp(currentSelectionListCount - currentPage * relicCountPerPage, 0, relicCountPerPage);
    currentStartIndex = currentPage * relicCountPerPage;
    for (int i = 0; i < relicCountPerPage; ++i) {
        const auto slot = static_cast<size_t>(i);
        const bool shown = i < currentRelicsOnPageCount;
        selectRelicTrans[slot]->SetActive(shown);
        if (!shown) continue;
        const std::string& id = list[static_cast<size_t>(currentStartIndex + i)];
        // A locked relic keeps its slot, but its own icon is never asked for.
        selectIcons[slot]->sprite = IconManager::GetItemIcon(Item::IsUnlocked(id, false) ? id : "");
        newRelicMarkers[slot]->SetActive(IsNew(currentCategory, id));
    }
    selectTitle->SetText(CategoryTitle(currentCategory));
    selectCounterText->SetText(GetCountString(currentCategory));
    selectTypeIcon->sprite = typeSprites.at(IndexOf(currentCategory));
    ShowPrompts(selectConfirmIcon, selectCancelIcon);
    selectMoreText->Object().SetActive(currentPage < maxPageCount);
    // Turning to a shorter page can leave the old slot past its end; the selection then goes to
    // the first slot.
    if (currentSelectionIndex >= currentRelicsOnPageCount) currentSelectionIndex = 0;
    currentSelectionIndex = std::min(currentSelectionIndex, std::max(currentRelicsOnPageCount - 1, 0));
    if (currentRelicsOnPageCount > 0) {
        LoadSelectionItemInfo(list[static_cast<size_t>(currentStartIndex + currentSelectionIndex)]);
    } else {
        LoadSelectionItemInfo("");
    }
}

// An empty ID, as from an empty category, gets the locked texts without asking whether it is
// unlocked.
void RelicChestUI::ShowRelicInfo(const std::string& itemID, Text& infoTitle, Text& infoText) {
    if (!itemID.empty() && Item::IsUnlocked(itemID, false)) {
        infoTitle.SetText(TextManager::GetItemName(itemID));
        infoText.SetText(TextManager::GetItemDescription(itemID));
        return;
    }
    infoTitle.SetText(TextManager::GetUIText("relicChestUI-selectionLockedTitle"));
    infoText.SetText(TextManager::GetUIText("relicChestUI-selectionLockedText"));
}

void RelicChestUI::LoadSelectionItemInfo(const std::string& itemID) {
    ShowRelicInfo(itemID, *selectInfoTitle, *selectInfoText);
    // A relic not found yet offers nothing to take: the button only sounds its refusal.
    const bool takeable = !itemID.empty() && Item::IsUnlocked(itemID, false);
    selectConfirmIcon->Object().SetActive(takeable);
    selectConfirmText->Object().SetActive(takeable);
}

// Without a choice, or for a player without a notice, neither the notice nor the sound comes.
void RelicChestUI::AnnounceChoice(Player& player, const std::optional<std::string>& chosenID) {
    if (!chosenID || !player.newItemNoticeUI) return;
    player.newItemNoticeUI->Display(TextManager::GetItemName(*chosenID), IconManager::GetItemIcon(*chosenID), nullptr,
                                    false, false, false, true);
    Sounds::PlayAudio("Powerup");
}

void RelicChestUI::ConfirmSelected() {
    if (currentFocus == RCFocus::TypePage) {
        // The page is filled before SetFocus brings it up.
        LoadSelectionPage();
        return SetFocus(RCFocus::SelectionPage);
    }
    // A refused relic leaves the second page open, so the player can pick another.
    if (!AssignPlayerItem()) return;
    SetFocus(RCFocus::TypePage, false, true);
    Sounds::PlayAudio("WoodPickUp", 1, true);
}

void RelicChestUI::CancelSelected() {
    if (currentFocus == RCFocus::SelectionPage) return SetFocus(RCFocus::TypePage);
    Deactivate();
}

// The lock is tested first, so a refusal changes nothing about the player.
bool RelicChestUI::GiveStartingRelic(Player& player, const std::string& itemID) {
    if (!Item::IsUnlocked(itemID, false)) {
        Sounds::PlayErrorAudio();
        return false;
    }
    // The old relic has to go before designatedItemID is overwritten, as that field is what names
    // it.
    player.inventory->RemoveItem(player.designatedItemID, false, false);
    player.designatedItemID = itemID;
    player.GiveDesignatedItem(itemID);
    GameDataManager::Save(true, true);
    player.health->RestoreHealth(9999, false, false, true, true);
    return true;
}

// The slot counts within its page, so the page's start is added: slot 3 on page 1 is list index 24
// + 3 = 27. An empty category fails the range check and returns without a sound. The message is
// sent, and currentID set for the notice on closing, only once the relic has really been given.
bool RelicChestUI::AssignPlayerItem() {
    const int index = currentStartIndex + currentSelectionIndex;
    const std::vector<std::string>& list = CurrentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    const std::string& id = list[static_cast<size_t>(index)];
    if (!GiveStartingRelic(*currentPlayer, id)) return false;
    BuildMessages::SocketSendChangeItem(id);
    currentID = id;
    return true;
}

// Going to the first page has two forms: the plain one, and the flight of a chosen relic. The
// flight needs relicSelected without activateCall; if both are set, the plain form wins.
void RelicChestUI::SetFocus(RCFocus givenFocus, bool activateCall, bool relicSelected) {
    selectCursor->Object().SetActive(false);
    if (givenFocus == RCFocus::SelectionPage) {
        Sounds::PlayAudio("RelicChestOpenFull", 1, true);
        currentFocus = RCFocus::SelectionPage;
        typeUIBase->Toggle(false, true);
        selectRelicUIBase->Toggle(true, true);
        return;
    }
    currentFocus = RCFocus::TypePage;
    if (activateCall || !relicSelected) {
        typeUIBase->Toggle(true, activateCall);
        LoadTypePage(false);
        selectRelicUIBase->Toggle(false);
        return;
    }
    // The chosen relic flies from its slot into the chest once the page is back.
    Layout& flying = Layout::Of(*relicSelectTrans);
    // The cursor was hidden at the top, but still stands at the chosen slot, so it gives the start
    // of the flight.
    relicSelectTrans->SetPosition(selectCursor->Object().Position());
    flying.SetAt(flying.At() + flyingIconNudge);
    // AssignPlayerItem has run by now, so designatedItemID already names the new relic.
    relicSelectIcon->sprite = IconManager::GetItemIcon(currentPlayer ? currentPlayer->designatedItemID : "");
    relicSelectTrans->SetActive(true);
    // The icon of the current relic stays hidden until the flight ends, so the new one does not
    // show in the chest before it has arrived.
    currentIcon->SetEnabled(false);
    typeBG->SetEnabled(false);
    for (const auto& [category, drawer] : drawerDict) drawer->Show(false);
    // The handler is added before Toggle so that the end of this very transition starts the
    // flight.
    typeUIBase->toggleEndEventHandlers.Add(this, &RelicChestUI::RelicSelectCallback);
    typeUIBase->Toggle(true);
    selectRelicUIBase->Toggle(false);
}

void RelicChestUI::RelicSelectCallback() { StartRoutine(PlayRelicSelectAnim()); }

Routine RelicChestUI::PlayRelicSelectAnim() {
    // The handler stays for one transition only; left in place, each later toggle of the page
    // would start the flight again.
    typeUIBase->toggleEndEventHandlers.Remove(this, &RelicChestUI::RelicSelectCallback);
    LoadTypePage(true);
    relicSelectTrans->SetActive(true);
    Stopwatch flight(flyTime);
    flight.SetIsRunning(true);
    Layout& flying = Layout::Of(*relicSelectTrans);
    const Vec2 start = flying.At();
    while (flight.IsRunning()) {
        // The clamp keeps the icon from overshooting its target on the last frame. Starting from
        // (100, -100), it is at (61, -163) when t is 0.5.
        flying.SetAt(Lerp(start, flyingIconTarget, std::clamp(flight.TimePercentage(), 0.0f, 1.0f)));
        co_await NextFrame();
    }
    typeBG->SetEnabled(true);
    for (const auto& [category, drawer] : drawerDict) drawer->Show(true);
    relicSelectTrans->SetActive(false);
    currentIcon->SetEnabled(true);
    typePageAnim->Play("RelicSelected", 0);
    Sounds::PlayConfirmAudio();
}

// Each run of the timer fades the label one way, and the next goes back. The first call flips
// pulseBright to true, so the pulse begins from dim to bright; halfway the red part is (0.345 +
// 0.545) / 2 = 0.445. The frame that restarts the timer leaves the colour as it was.
void RelicChestUI::HandleMorePulse() {
    if (!selectMoreText->Object().IsActiveSelf()) return;
    if (!morePulseTimer) morePulseTimer.emplace(pulseTime);
    if (!morePulseTimer->IsRunning()) {
        pulseBright = !pulseBright;
        morePulseTimer->SetIsRunning(true);
        return;
    }
    const float t = std::clamp(morePulseTimer->TimePercentage(), 0.0f, 1.0f);
    selectMoreText->color =
        pulseBright ? Lerp(textColorDim, textColorBright, t) : Lerp(textColorBright, textColorDim, t);
}
