#pragma once

#include <array>
#include <optional>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "relics/item_category.h"
#include "ui/room/relic_chest.h"

class Button;
class Image;
class Player;
class RelicItem;
class SceneObject;
class ScrollPageTool;
class ScrollView;
class Template;
class Text;
struct Vec2;

// The relic chest of a touch screen: three category buttons over one sliding row of the category's relics. A tap
// reads a relic; a second tap on it takes it, and the chest closes. The rules are those of the gamepad chest.
class RelicChestTouchUI : public Component {
public:
    static constexpr int pageCount = 72, blockSize = 18, blockCount = pageCount / blockSize;

    static Ref<RelicChestTouchUI> Instance() { return instance; }
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void Activate(Player* player, float x, float y);
    void Deactivate();
    // Back to the first relic of the category, with the list at its start.
    void ConfirmSelected();
    void LoadSelectionPage(int temp);
    void OutClick(int index, RelicItem& relicItem);
    void ChooseCategory(ItemCategory category);

    bool isActive = false;
    ItemCategory currentCategory = ItemCategory::Offense;
    int currentSelectionIndex = 0;
    std::optional<std::string> currentID;
    std::array<bool, blockCount> flagScroll{};

private:
    void LoadDefault();
    void ShowBtnSelectBg();
    void HandleNavigation();
    void AssignPlayerItem();
    void OnScrolled(Vec2 position);
    void FillVisibleBlocks();
    const std::vector<std::string>& CurrentList() const;

    static inline Ref<RelicChestTouchUI> instance;
    Ref<Player> currentPlayer;
    OrderedMap<ItemCategory, RelicChestUI::CategoryInfo> categoryInfoDict;
    OrderedMap<ItemCategory, Ref<Button>> categoryButtons;
    Ref<Button> closeBtn;
    Ref<ScrollView> scrollRect;
    Ref<SceneObject> content, title;
    Ref<ScrollPageTool> scrollPageTool;
    Ref<Text> selectTitle, selectInfoTitle, selectInfoText, selectCounterText;
    Ref<Image> selectInfoBG;
    std::vector<Ref<RelicItem>> entries;
    Ref<RelicItem> currentClick;
};

// One relic of the touch chest.
class RelicItem : public Component {
public:
    void Awake() override;
    void ClickBtnFunc();
    void SetSelected(bool selected);

    int index = 0;
    Ref<Image> iconBg, newMarker;

private:
    Ref<Button> btnClick;
    Ref<SceneObject> cursor;
};
