/*
 * Shows one category's relics at a time in a fixed row of reusable entries, which are filled block
 * by block as the view reaches them. Opening reads the relic lists and presses the offense button;
 * that goes through ChooseCategory to ConfirmSelected, which clears the row, selects the first
 * entry and fills what is in view. Scrolling fills further blocks, and flagScroll remembers which
 * are done. Taps come back from the entries to OutClick, which either moves the selection or takes
 * the relic and closes. The category, the selected index and the selected entry are shared by
 * these steps and have to change together.
 */
#include "ui/room/relic_chest_touch.h"

#include "core/fsm/fsm.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_view.h"
#include "engine/ui/widgets/widget.h"
#include "engine/ui/widgets/widget_event.h"
#include "game/build_messages.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "input/paged_scroll.h"
#include "player/player.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "ui/hud/icon_manager.h"
#include "ui/hud/play_interface.h"
#include "ui/room/relic_chest.h"

const ::Template* RelicChestTouchUI::Template() { return ::Template::Find("UI/RelicChest/RelicChestTouchUI"); }

REGISTER_COMPONENT(RelicChestTouchUI);
REGISTER_COMPONENT(RelicItem);

namespace {

// The names are looked up under this object in Awake, so they have to match the template's.
constexpr std::pair<ItemCategory, const char*> categoryButtonNames[] = {
    {ItemCategory::Offense, "BtnAttack"}, {ItemCategory::Defense, "BtnDefense"}, {ItemCategory::Misc, "BtnOther"}};

}  // namespace

// -- An entry

void RelicItem::Awake() {
    btnClick = Get<Button>();
    cursor = Find("Cursor");
    iconBg = Find<Image>("BG/Icon");
    newMarker = Find<Image>("BG/NewMarker");
    btnClick->onClick.Add(this, &RelicItem::ClickBtnFunc);
    cursor->SetActive(false);
}

// The entry knows only its place in the row; the chest finds the relic by that index in its
// current list. Without a chest the tap does nothing.
void RelicItem::ClickBtnFunc() {
    if (const Ref<RelicChestTouchUI> chest = RelicChestTouchUI::Instance()) chest->OutClick(index, *this);
}

void RelicItem::SetSelected(bool selected) { cursor->SetActive(selected); }

// -- The chest

void RelicChestTouchUI::Awake() {
    // The first chest to wake stays the one that the entries report to.
    if (!instance) instance = this;
    for (const auto& [category, name] : categoryButtonNames) {
        const Ref<Button> button = Find<Button>(name);
        categoryButtons[category] = button;
        const ItemCategory chosen = category;
        button->onClick.Add(this, [this, chosen] { ChooseCategory(chosen); });
        TextManager::AddUIRef("", button->Find<Text>("Count"));
    }
    closeBtn = Find<Button>("CloseButton");
    closeBtn->onClick.Add(this, &RelicChestTouchUI::Deactivate);
    scrollRect = Find<ScrollView>("SelectionPage/Relics");
    content = Find("SelectionPage/Relics/Viewport/Content");
    scrollPageTool = scrollRect->Object().Get<ScrollPageTool>();
    title = Find("Title");
    selectTitle = Find<Text>("SelectionPage/Title");
    selectInfoTitle = Find<Text>("SelectionPage/Info/BGImage/Title");
    selectInfoText = Find<Text>("SelectionPage/Info/BGImage/Text");
    selectInfoBG = Find<Image>("SelectionPage/Info/SelectBg");
    selectCounterText = Find<Text>("SelectionPage/TypeCount");
    for (Text* text : {selectTitle.Get(), selectInfoTitle.Get(), selectInfoText.Get(), selectCounterText.Get()})
        TextManager::AddUIRef("", text);
    // The two info texts are also listed among the relic chest's text refs. The loop above has to
    // come first, since it registers the refs that are looked up here.
    for (Text* text : {selectInfoTitle.Get(), selectInfoText.Get()}) {
        TextManager::relicChestUITextRefs.push_back(TextManager::GetUITextRef(text));
        TextManager::SetUITextFromDict(text);
    }
    // The whole row of 72 is made once and reused for every category. An entry's index is its
    // place in the row and stays the same; only the relic shown there changes.
    for (int index = 0; index < pageCount; ++index) {
        const Ref<RelicItem> entry =
            Instantiate<RelicItem>(::Template::Find("UI/RelicChest/RelicItem"), {.parent = content.Get()});
        entry->Object().SetLocalScale(Vec3::One);
        entry->index = index;
        entries.push_back(entry);
    }
    scrollRect->onScrolled.Add(this, &RelicChestTouchUI::OnScrolled);
}

void RelicChestTouchUI::Start() {
    // An Activate that came before the first Start has already set isActive, and closing here
    // would undo that opening.
    if (!isActive) Deactivate();
}

void RelicChestTouchUI::OnEnable() {
    // The title is unset until Awake has found it. The language is read anew at each enabling, so
    // a change of language shows the next time the chest opens.
    if (!title) return;
    const bool chinese = GameDataManager::gameSettings.language == Language::Chinese;
    title->Find("CNText")->SetActive(chinese);
    title->Find("ENText")->SetActive(!chinese);
}

void RelicChestTouchUI::Activate(Player* player, float, float) {
    if (!player) return;
    currentPlayer = player;
    currentID.reset();
    currentCategory = ItemCategory::Offense;
    currentSelectionIndex = 0;
    // The pause button would show under its close button, and the players' panels under its top edge.
    isActive = true;
    PlayInterface::Cover(*this, PlayInterface::ForReader(player, Object()));
    // The lists are read again at each opening. This has to come before the counts and the press
    // of the offense button below, which both work from them.
    categoryInfoDict = RelicChestUI::ListRelics();
    for (const auto& [category, button] : categoryButtons)
        button->Find<Text>("Count")->SetText(RelicChestUI::CountString(categoryInfoDict, category));
    Object().SetActive(true);
    // Opening runs the same path as a tap on the button, so the row, the button highlights and the
    // info box are set up in one place.
    categoryButtons.at(ItemCategory::Offense)->onClick();
    LoadDefault();
}

// Every way out ends here: the close button, taking a relic, and Start. Start comes without a
// player, so there is then no choice to announce and no state to change. The player has to be used
// before it is cleared below.
void RelicChestTouchUI::Deactivate() {
    if (currentPlayer) {
        RelicChestUI::AnnounceChoice(*currentPlayer, currentID);
        currentPlayer->fsm->ChangeState(
            currentPlayer->fsm->defaultStateName.empty() ? "Idle" : currentPlayer->fsm->defaultStateName);
    }
    isActive = false;
    currentPlayer = nullptr;
    Object().SetActive(false);
    PlayInterface::Uncover(*this);
}

const std::vector<std::string>& RelicChestTouchUI::CurrentList() const {
    // An empty list that outlives the call, so that a category without an entry can still be
    // returned by reference.
    static const std::vector<std::string> none;
    const RelicChestUI::CategoryInfo* info = categoryInfoDict.Find(currentCategory);
    return info ? info->idList : none;
}

// ConfirmSelected has to run first, because ShowBtnSelectBg copies the icon that it gives the
// first entry.
void RelicChestTouchUI::ChooseCategory(ItemCategory category) {
    currentCategory = category;
    ConfirmSelected();
    ShowBtnSelectBg();
}

void RelicChestTouchUI::LoadDefault() {
    if (currentClick) currentClick->SetSelected(false);
    currentClick = entries.front();
    currentClick->SetSelected(true);
    currentSelectionIndex = 0;
}

void RelicChestTouchUI::ConfirmSelected() {
    if (currentClick) currentClick->SetSelected(false);
    flagScroll.fill(false);
    // Entries past the category's list are put away, and those of blocks not filled yet show nothing of the last one.
    const int listed = static_cast<int>(CurrentList().size());
    for (RelicItem* entry : entries) {
        entry->Object().SetActive(entry->index < listed);
        entry->iconBg->sprite = nullptr;
        entry->newMarker->Object().SetActive(false);
    }
    // The index has to be back at 0 before the block is loaded, since loading ends in
    // HandleNavigation, which reads the relic at that index.
    LoadDefault();
    scrollRect->SetScrollPosition({0, 0});
    LoadSelectionPage(0);
    FillVisibleBlocks();
    HandleNavigation();
}

// The category's list is as long as the registry has it; entries past its end are put away.
void RelicChestTouchUI::LoadSelectionPage(int temp) {
    // A block is a run of 18 entries: block 1 covers indices 18 to 35. With a list of 20 relics it
    // shows entries 18 and 19 and puts the other sixteen away.
    if (temp < 0 || temp >= blockCount || !categoryInfoDict.contains(currentCategory)) return;
    flagScroll[static_cast<size_t>(temp)] = true;
    const std::vector<std::string>& list = CurrentList();
    for (int index = temp * blockSize; index < (temp + 1) * blockSize; ++index) {
        RelicItem& entry = *entries[static_cast<size_t>(index)];
        const bool shown = index < std::ssize(list);
        entry.Object().SetActive(shown);
        if (!shown) continue;
        const std::string& id = list[static_cast<size_t>(index)];
        // A locked relic keeps its place in the row, but its own icon is not asked for.
        entry.iconBg->sprite = IconManager::GetItemIcon(Item::IsUnlocked(id, false) ? id : "");
        entry.newMarker->Object().SetActive(RelicChestUI::IsNewRelic(currentCategory, id));
    }
    selectTitle->SetText(RelicChestUI::CategoryTitle(currentCategory));
    selectCounterText->SetText(RelicChestUI::CountString(categoryInfoDict, currentCategory));
    HandleNavigation();
}

void RelicChestTouchUI::OnScrolled(Vec2) { FillVisibleBlocks(); }

// Every block up to the far edge of the view is filled, so a jump along the list never shows an empty or stale
// entry in the blocks it passed over.
void RelicChestTouchUI::FillVisibleBlocks() {
    const int listed = static_cast<int>(CurrentList().size());
    // Without this an empty list would reach the clamp below with an upper bound of -1, under its
    // lower bound.
    if (listed == 0) return;
    const float share = std::clamp(scrollRect->VisibleShare().x, 0.0f, 1.0f);
    const float position = std::clamp(scrollRect->ScrollPosition().x, 0.0f, 1.0f);
    // The position runs from 0 to 1 over the part of the list that does not fit the view. With a
    // quarter in view and the position at 0.5, the far edge is 0.5 * 0.75 + 0.25 = 0.625. Of 40
    // relics that is the 25th, entry 24, which lies in block 1.
    const float farEdge = position * (1 - share) + share;
    const int lastEntry =
        std::clamp(static_cast<int>(std::ceil(farEdge * static_cast<float>(listed))) - 1, 0, listed - 1);
    // Block 0 is left out because ConfirmSelected loads it itself. The second bound keeps a list
    // longer than the row within its four blocks.
    for (int block = 1; block <= lastEntry / blockSize && block < blockCount; ++block)
        if (!flagScroll[static_cast<size_t>(block)]) LoadSelectionPage(block);
}

void RelicChestTouchUI::HandleNavigation() {
    const std::vector<std::string>& list = CurrentList();
    // In an empty category index 0 is already past the end, so an empty ID is passed on instead of
    // reading the list.
    RelicChestUI::ShowRelicInfo(
        currentSelectionIndex < std::ssize(list) ? list[static_cast<size_t>(currentSelectionIndex)] : "",
        *selectInfoTitle, *selectInfoText);
}

void RelicChestTouchUI::ShowBtnSelectBg() {
    for (const auto& [category, button] : categoryButtons)
        button->Find("Select")->SetActive(category == currentCategory);
    selectInfoBG->sprite = entries.front()->iconBg->sprite;
    HandleNavigation();
    if (scrollPageTool) scrollPageTool->ChangePage();
}

void RelicChestTouchUI::OutClick(int index, RelicItem& relicItem) {
    // The first entry is selected as soon as a category opens, so a single tap on it takes it; any
    // other entry needs one tap to select and another to take.
    if (currentClick != &relicItem) {
        if (currentClick) currentClick->SetSelected(false);
        currentClick = &relicItem;
        relicItem.SetSelected(true);
        currentSelectionIndex = index;
        HandleNavigation();
        selectInfoBG->sprite = relicItem.iconBg->sprite;
        return;
    }
    // The relic has to be given first: Deactivate announces currentID and then lets go of the
    // player. The chest closes even if the relic was refused.
    AssignPlayerItem();
    Deactivate();
}

void RelicChestTouchUI::AssignPlayerItem() {
    const std::vector<std::string>& list = CurrentList();
    if (!currentPlayer || currentSelectionIndex >= std::ssize(list)) return;
    const std::string& id = list[static_cast<size_t>(currentSelectionIndex)];
    // On refusal currentID stays as it was and no message is sent, so only a relic really given
    // counts as the choice.
    if (!RelicChestUI::GiveStartingRelic(*currentPlayer, id)) return;
    currentID = id;
    BuildMessages::SocketSendChangeItem(id);
}
