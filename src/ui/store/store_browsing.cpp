/*
 * Runs the store's two browsing views: a wheel of elements steered by the stick's direction, and a
 * scrolling grid of one element's arcana stepped through with the stick. Their load methods
 * rebuild the entries from the player's skillsDict, and their Update methods turn stick and clicks
 * into selectedElement or selectedSkill. Neither changes the view itself: a click sets
 * elementClicked or skillClicked, which also freezes that view's Update until MainWindow has read
 * the choice. Both stand still without focus, without an input device or while the pause screen
 * holds input.
 */
#include "ui/store/store_browsing.h"

#include <algorithm>
#include <cmath>

#include "core/assets/asset_lookup.h"
#include "core/directions.h"
#include "core/skills/stat_data.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_view.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "ui/hud/icon_manager.h"
#include "ui/options/pause_menu.h"
#include "ui/store/main_window.h"
#include "ui/store/skill_store_grid.h"
#include "ui/store/skill_store_purchase.h"

REGISTER_COMPONENT(ElementEntryUI);
REGISTER_COMPONENT(ElementSelectionUI);
REGISTER_COMPONENT(SkillEntryUI);
REGISTER_COMPONENT(SkillSelectionUI);

namespace {

// The element's name as the players read it.
std::string ElementTitle(std::string_view element) {
    // The enum name completes the text key, so Fire looks up "spellBookUI-elementFire".
    return Format("<b>{}</b>", TextManager::GetUIText(Format("spellBookUI-element{}", element)));
}

// The store window above the object decides, and it is found even while inactive. An object
// outside such a window takes no clicks.
bool ClicksCount(const SceneObject& object) {
    const Ref<MainWindow> window = object.GetInParents<MainWindow>(Inactive::Include);
    return window && window->ClicksCount();
}

}  // namespace

// -- The element wheel

void ElementEntryUI::Bind(Fields& f) {
    f("element", element);
    f.Method("ElementSelected", this, &ElementEntryUI::ElementSelected);
}

const Template* ElementSelectionUI::EntryTemplate() {
    static const Template* const entry = AssetLookup::Get("UI/SkillStore/ElementEntryTemplate");
    return entry;
}

void ElementSelectionUI::Bind(Fields& f) {
    f("chaosSprite", chaosSprite)("fireSprite", fireSprite)("waterSprite", waterSprite)("airSprite", airSprite);
    f("lightningSprite", lightningSprite)("earthSprite", earthSprite);
}

void ElementSelectionUI::FindChildren() {
    // MainWindow may call LoadElements before Start has run, so both come through here and the
    // first one does the work.
    if (std::exchange(childrenFound, true)) return;
    elementsParent = Find("Elements");
    cursorTrans = Find("Elements/Cursor");
    elementTitleText = Find<Text>("Description/Title");
    elementDescriptionText = Find<Text>("Description/Text");
    TextManager::AddUIRef("", elementTitleText);
    TextManager::AddUIRef("", elementDescriptionText);
    elementDescriptionText->SetText("");
    // Remembered before a selection first moves the cursor; ShowNoSelection puts it back here.
    cursorOrigin = Layout::Of(*cursorTrans).At();
    // Keyed by the enum's names, because LoadElements and MainWindow's HandleSkillView look
    // sprites up with EnumName.
    elementSprites = {{"Chaos", chaosSprite}, {"Fire", fireSprite},           {"Water", waterSprite},
                      {"Air", airSprite},     {"Lightning", lightningSprite}, {"Earth", earthSprite}};
}

void ElementSelectionUI::Start() { FindChildren(); }

void ElementSelectionUI::LoadElements() {
    FindChildren();
    elementCounts.clear();
    elementTotals.clear();
    elementEntryLocations.clear();
    elementEntriesList.clear();
    for (const Ref<SceneObject>& child : elementsParent->Children())
        if (child != cursorTrans) child->DestroyNow();

    // A sixth of the screen's height apart, as far as the wheel, its tokens and the counts below them fit the window:
    // on a phone held upright a sixth of the screen spread them far beyond it.
    constexpr float countBelow = 12, wheelHigh = 2.75f, wheelWide = 2.48f;
    // The factors follow from the layout below, where tokens 0.75 d wide sit on a circle of radius
    // d. From top to bottom that takes 2 d + 0.75 d = 2.75 d; six tokens reach 0.866 d to either
    // side, so the width is 1.73 d + 0.75 d = 2.48 d. On a screen 1920 high with room 372 wide,
    // the sixth would be 320, but the width allows only 372 / 2.48 = 150.
    const Rect room = Layout::AreaOf(*elementsParent);
    const float d = std::min(
        {Layout::AreaOf(Object().Root()).height / 6, (room.height - countBelow) / wheelHigh, room.width / wheelWide});
    // The cursor's size doubles as the wheel's radius: Update multiplies the stick by it to reach
    // the same circle as the entries. Resizing the cursor alone would spoil the choice of the
    // nearest entry.
    Layout::Of(*cursorTrans).SetSize({d, d});
    for (const auto& [id, skill] : currentPlayer->skillsDict) {
        if (!skill) continue;
        ++elementTotals[skill->element];
        // Taking the reference creates the count at 0, so an element with nothing owned still
        // reads as, say, "0/5".
        int& owned = elementCounts[skill->element];
        if (skill->currentLevel > 0) ++owned;
    }
    const int count = static_cast<int>(elementTotals.size());
    int index = 0;
    for (const auto& [element, total] : elementTotals) {
        // Starts at the top and goes clockwise; six elements stand at 90, 30, -30 degrees and so
        // on. With no elements the loop never runs, so the division by count is not reached.
        const float angle = 90 - 360.0f / static_cast<float>(count) * static_cast<float>(index++);
        const Vec2 location = Vec2(std::cos(angle * Math::DegToRad), std::sin(angle * Math::DegToRad)) * d;
        const Ref<SceneObject> entry = Instantiate(EntryTemplate(), {.parent = elementsParent.Get()});
        const std::string name(EnumName(element));
        // Update builds the title from this name, so it has to stay the plain enum name.
        entry->SetName(name);
        Layout& layout = Layout::Of(*entry);
        layout.SetSize({0.75f * d, 0.75f * d});
        layout.SetAt(location);
        elementEntryLocations.emplace_back(location, entry);
        const auto sprite = elementSprites.find(name);
        entry->Find<Image>("Icon")->sprite = sprite == elementSprites.end() ? nullptr : sprite->second;
        const Ref<Text> progression = entry->Find<Text>("Progression");
        TextManager::AddUIRef("", progression);
        progression->SetText(Format("{}/{}", elementCounts[element], total));
        const Ref<ElementEntryUI> ui = entry->Get<ElementEntryUI>();
        ui->element = element;
        ui->wasPressed = false;
        elementEntriesList.push_back(ui);
    }
    // The cursor is drawn over the entries.
    cursorTrans->SetSiblingIndex(static_cast<int>(elementsParent->Children().size()) - 1);
    // Lifts the freeze that a click on the last visit left behind; without this the wheel would
    // not react again.
    elementClicked = false;
    selectedElement = nullptr;
    ShowNoSelection();
}

void ElementSelectionUI::ShowNoSelection() {
    // Update comes here whenever the stick rests, so letting go drops the choice, and Confirm in
    // MainWindow then does nothing.
    selectedElement = nullptr;
    elementTitleText->SetText(TextManager::GetUIText("skillStore-selectElement"));
    Layout::Of(*cursorTrans).SetAt(cursorOrigin);
}

void ElementSelectionUI::Update() {
    // After a click the selection must survive until MainWindow reads it. If Update went on, a
    // resting stick would clear it in the next frame.
    if (!hasFocus || elementClicked || !currentPlayer || !currentPlayer->inputDevice || PauseMenuUI::HoldsInput())
        return;
    const auto select = [this](const Ref<SceneObject>& entry) {
        selectedElement = entry;
        cursorTrans->SetActive(true);
        Layout::Of(*cursorTrans).SetAt(Layout::Of(*entry).At());
        elementTitleText->SetText(ElementTitle(entry->Name()));
    };
    cursorVector = currentPlayer->inputDevice->GetMoveVector();
    if (cursorVector.Length() < 0.5f) {
        ShowNoSelection();
    } else {
        float best = 9999;
        Ref<SceneObject> nearest;
        for (const auto& [location, entry] : elementEntryLocations) {
            // The stick is scaled to the wheel and compared with the stored places. With a radius
            // of 180, a stick at (0, 0.6) points to (0, 108): 72 from the top entry at (0, 180),
            // but about 157 from its neighbour at (156, 90).
            const float distance = Distance(location, cursorVector * Layout::Of(*cursorTrans).Size().x);
            if (distance < best) best = distance, nearest = entry;
        }
        if (nearest) select(nearest);
    }
    // Clicks are handled after the stick, so a click overrides what the stick, or its rest, has
    // just selected.
    if (!ClicksCount(Object())) return;
    for (const Ref<ElementEntryUI>& entry : elementEntriesList) {
        // Reading a press also clears it. The loop does not stop at the first, so of several
        // presses in one frame the last in the list wins.
        if (!std::exchange(entry->wasPressed, false)) continue;
        select(&entry->Object());
        elementClicked = true;
    }
}

// -- The arcana grid

void SkillEntryUI::Bind(Fields& f) { f.Method("SkillSelected", this, &SkillEntryUI::SkillSelected); }

const Template* SkillSelectionUI::EntryTemplate() { return AssetLookup::Get("UI/SkillStore/SkillEntryTemplate"); }

std::string SkillSelectionUI::LevelText(const Player::SkillState& skill) {
    if (skill.currentLevel < 1) return TextManager::GetUIText("skillStore-notOwned");
    return Format("{}{}", TextManager::GetUIText("skillStore-level"), skill.currentLevel);
}

std::string SkillSelectionUI::PriceText(const Player::SkillState& skill) {
    if (skill.currentLevel >= SkillStats::maxSkillLevel) return TextManager::GetUIText("skillStore-max");
    // The highest level has been dealt with above, so the 0 appears only for an arcana without a
    // stat row.
    return Format("{}", SkillStorePurchase::NextLevelCost(skill).value_or(0));
}

void SkillSelectionUI::FindChildren() {
    if (std::exchange(childrenFound, true)) return;
    TitleText = Find<Text>("TitleBar/ElementName");
    TitleIcon = Find<Image>("TitleBar/ElementIcon");
    skillsParent = Find("SkillsWindow/SkillsList");
    skillsScrollRect = Find<ScrollView>("SkillsWindow");
    TextManager::AddUIRef("", TitleText);
}

void SkillSelectionUI::Start() { FindChildren(); }

void SkillSelectionUI::FillEntry(const Player::SkillState& skill, SceneObject& entry) const {
    // Compares addresses, not IDs: the entry is highlighted only for the very object that is
    // selected.
    entry.Find<Image>("Background")->color = &skill == selectedSkill.Get() ? selectedColor : defaultColor;
    entry.Find<Image>("Icon")->sprite = IconManager::GetSkillIcon(skill.skillID);
    const auto label = [&](std::string_view path, const std::string& text) {
        const Ref<Text> made = entry.Find<Text>(path);
        TextManager::AddUIRef("", made);
        made->SetText(text);
    };
    label("Name", TextManager::GetSkillName(skill.skillID));
    label("Level", LevelText(skill));
    label("Gold", PriceText(skill));
    // The coin goes with a price, not with the highest level.
    entry.Find("Coin")->SetActive(skill.currentLevel < SkillStats::maxSkillLevel);
    entry.Find<Text>("Gold")->color =
        skill.currentLevel < SkillStats::maxSkillLevel ? Color::FromBytes(255, 214, 102) : Color{1, 0.725f, 0, 1};
}

void SkillSelectionUI::PlaceEntry(SceneObject& entry, int index, int rows) const {
    const auto column = static_cast<float>(index % skillsPerRow), row = static_cast<float>(index / skillsPerRow);
    const auto perRow = static_cast<float>(skillsPerRow), shown = static_cast<float>(rows);
    Layout& layout = Layout::Of(entry);
    // Anchors are fractions of the list with y growing upward, hence the 1 minus. Entry 7 in 4
    // rows has column 1 and row 2, so it spans x from 1/3 to 2/3 and y from 0.25 to 0.5. The zero
    // offsets make it fill that cell exactly.
    layout.SetAnchor({{column / perRow, 1 - (row + 1) / shown}, {(column + 1) / perRow, 1 - row / shown}});
    layout.SetOffsets(Vec2::Zero, Vec2::Zero);
}

void SkillSelectionUI::LoadSkills(bool keepPosition) {
    FindChildren();
    TitleText->SetText(ElementTitle(elementType));
    TitleIcon->sprite = elementSprite;
    for (const auto& [skill, entry] : skillsList)
        if (entry) entry->DestroyNow();
    skillsList.clear();
    skillEntriesList.clear();
    elementSkillList.clear();
    for (const auto& [id, skill] : currentPlayer->skillsDict)
        if (skill && EnumName(skill->element) == elementType) elementSkillList.push_back(skill);

    // The list is as tall as its rows, three of which fill the window.
    const int filled = SkillStoreGrid::RowsFor(static_cast<int>(elementSkillList.size()));
    // A short list is still laid out as three rows, or its entries would be stretched: 5 arcana
    // fill 2 rows and leave the third empty.
    const int rows = std::max(filled, skillsPerColumn);
    skillsScrollRect->Object().Find("Bar")->SetActive(filled > skillsPerColumn);
    Layout& list = Layout::Of(*skillsParent);
    // A row is a third of the window high, so in a window of 600 four rows make a list of 800, of
    // which 200 is scrolled out of view.
    list.SetSize({list.Size().x, Layout::AreaOf(skillsScrollRect->Object()).height /
                                     static_cast<float>(skillsPerColumn) * static_cast<float>(rows)});
    const Template* entryTemplate = EntryTemplate();
    // skillsList, skillEntriesList and elementSkillList are filled in step, so one index means the
    // same arcana in all three. Update relies on this when it turns a pressed entry's index into a
    // selection.
    for (int i = 0; i < std::ssize(elementSkillList); ++i) {
        const Ref<Player::SkillState>& skill = elementSkillList[static_cast<size_t>(i)];
        const Ref<SceneObject> entry = Instantiate(entryTemplate, {.parent = skillsParent.Get()});
        skillsList.emplace_back(skill, entry);
        const Ref<SkillEntryUI> ui = entry->Get<SkillEntryUI>();
        ui->skill = skill;
        skillEntriesList.push_back(ui);
        FillEntry(*skill, *entry);
        PlaceEntry(*entry, i, rows);
    }
    if (!keepPosition) {
        currentIndex = prevIndex = 0;
        skillsScrollRect->SetScrollPosition({0, 1});
    }
    // A kept index may lie beyond a list that has become shorter. The inner max keeps the upper
    // bound from falling to -1 when the list is empty; SelectSkill(0) then clears the selection.
    currentIndex = std::clamp(currentIndex, 0, std::max(0, static_cast<int>(skillsList.size()) - 1));
    SelectSkill(currentIndex);
    // Treats the stick as already used, so the tilt that picked the element on the wheel does not
    // move the grid before it has come back to rest.
    inputReceived = true;
    skillClicked = false;
}

void SkillSelectionUI::SelectSkill(int index) {
    if (index < 0 || index >= std::ssize(skillsList)) {
        selectedSkill = nullptr;
        return;
    }
    selectedSkill = skillsList[static_cast<size_t>(index)].first;
    const auto paint = [this](int at, bool selected) {
        if (at < 0 || at >= std::ssize(skillsList)) return;
        SceneObject& entry = *skillsList[static_cast<size_t>(at)].second;
        entry.Find<Image>("Background")->color = selected ? selectedColor : defaultColor;
        entry.Find("Cursor")->SetActive(selected);
    };
    // The old entry is cleared before the new one is painted. After a fresh load both indexes are
    // 0, and the other order would leave the selected entry without its highlight.
    paint(prevIndex, false);
    paint(index, true);
    const int count = static_cast<int>(skillsList.size());
    const float current = skillsScrollRect->ScrollPosition().y;
    // Up to six entries fill two rows at most and need no scrolling, so the list is pinned to the
    // top.
    if (count > 2 * skillsPerRow) {
        const int rows = SkillStoreGrid::RowsFor(count);
        skillsScrollRect->SetScrollPosition({0, SkillStoreGrid::ScrollFor(current, index / skillsPerRow, rows)});
    } else {
        skillsScrollRect->SetScrollPosition({0, 1});
    }
}

// Refreshes one arcana's texts and colours in place, without rebuilding the grid or moving the
// selection. An arcana that is not listed changes nothing.
void SkillSelectionUI::UpdateSkill(const Player::SkillState& skill) {
    for (const auto& [each, entry] : skillsList)
        if (each.Get() == &skill && entry) FillEntry(skill, *entry);
}

void SkillSelectionUI::Update() {
    if (!hasFocus || skillClicked || !currentPlayer || !currentPlayer->inputDevice || PauseMenuUI::HoldsInput()) return;
    if (ClicksCount(Object())) {
        for (int i = 0; i < std::ssize(skillEntriesList); ++i) {
            if (!std::exchange(skillEntriesList[static_cast<size_t>(i)]->wasPressed, false)) continue;
            // The old index goes to prevIndex, where SelectSkill finds the entry whose highlight
            // it has to remove.
            prevIndex = std::exchange(currentIndex, i);
            SelectSkill(currentIndex);
            // Holds the grid still from here on; MainWindow clears the flag when it opens the
            // options.
            skillClicked = true;
            return;
        }
    }
    HandleStick();
}

void SkillSelectionUI::HandleStick() {
    cursorVector = currentPlayer->inputDevice->GetMoveVector();
    // One push of the stick makes one step, however long it is held. A step needs more than 0.3
    // and the next is allowed only after a drop below 0.2, so a stick trembling around 0.25
    // neither steps nor counts as released.
    if (inputReceived) {
        if (cursorVector.Length() < 0.2f) inputReceived = false;
        return;
    }
    if (cursorVector.Length() <= 0.3f || skillsList.empty()) return;
    Sounds::PlayAudio("MenuMove", 1.0f, true);
    inputReceived = true;
    prevIndex = currentIndex;
    // The stronger axis decides, and a tie goes to the vertical: (0.5, 0.5) moves up.
    const InputDirection direction = std::abs(cursorVector.x) > std::abs(cursorVector.y)
                                         ? (cursorVector.x > 0 ? InputDirection::Right : InputDirection::Left)
                                         : (cursorVector.y > 0 ? InputDirection::Up : InputDirection::Down);
    currentIndex = SkillStoreGrid::Step(currentIndex, static_cast<int>(skillsList.size()), direction);
    SelectSkill(currentIndex);
}
