#pragma once

#include <array>
#include <optional>

#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "relics/item_category.h"

class Animator;
class Fields;
class Image;
class InputDevice;
class Player;
class PlayerInput;
class PlayerUIBase;
class Routine;
class SceneObject;
class Sprite;
class Template;
class Text;

// One of the chest's three drawers: a category of relics with its count.
class RelicChestUIDrawer : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;

    void Initialize(ItemCategory itemCat, const std::string& countStr);
    void Open(float normalizedTime = 0, bool forcePlay = false);
    void Close(float normalizedTime = 0, bool forcePlay = false);
    void Toggle();
    void Show(bool visible);

    bool opened = false;
    ItemCategory category = ItemCategory::Offense;
    std::array<const Sprite*, 3> iconSprites{};
    Ref<SceneObject> newCatMarker;

private:
    Ref<Text> typeText, typeCounter;
    Ref<Image> typeIcon, leftHandle, rightHandle, bgImage;
    Ref<Animator> anim;
};

// The player room's chest, where a player chooses the relic that starts every run: three drawers, one for each
// category, and a page of 24 relics of the drawer opened. Relics not yet unlocked show as unknown.
class RelicChestUI : public Component {
public:
    NESTED_ENUM(RCFocus, TypePage, SelectionPage);

    // What one drawer lists.
    struct CategoryInfo {
        CategoryInfo() { Reset(); }
        void Reset() {
            idList = {};
            unlockedCount = 0;
        }
        std::vector<std::string> idList;
        int unlockedCount = 0;
    };

    static constexpr int relicCountPerPage = 24, relicRowCount = 4, relicColCount = 6, categoryCount = 3;
    static constexpr int ignoreNavIndexVal = -1;
    static constexpr float maxDistance = 4;
    static constexpr Color textColorBright{0.545f, 0.498f, 0.451f, 1}, textColorDim{0.345f, 0.298f, 0.251f, 1};
    // The one relic that only combining gives and the chest still lists.
    static constexpr const char* playerWinItemID = "PlayerWin";

    static const ::Template* Template();
    static const ::Template* RelicChestUIDrawerTemplate();

    // What both chests share: the listing, in the registry's order, without cursed relics or those that only
    // combining gives; a category's title and count; a relic's name and text, or the locked ones; whether it is new.
    static OrderedMap<ItemCategory, CategoryInfo> ListRelics();
    // Whether the listing holds that relic of the game, locked or not.
    static bool Lists(const std::string& itemID);
    static std::string CountString(const OrderedMap<ItemCategory, CategoryInfo>& listing, ItemCategory givenCat);
    static std::string CategoryTitle(ItemCategory givenCat);
    static void ShowRelicInfo(const std::string& itemID, Text& infoTitle, Text& infoText);
    static bool IsNewRelic(ItemCategory givenCat, const std::string& itemID);
    // Makes an unlocked relic the one the player starts with, saves and heals; a locked one is refused with a sound.
    static bool GiveStartingRelic(Player& player, const std::string& itemID);
    // The notice of the relic chosen, as a chest closes.
    static void AnnounceChoice(Player& player, const std::optional<std::string>& chosenID);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Activate(Player* player, Vec2 position);
    void Deactivate();
    void SetFocus(RCFocus givenFocus, bool activateCall = false, bool relicSelected = false);
    void HandleNavigation();
    int GetNavigationIndex(int givenIndex, int givenRowCount, int givenColCount, int givenInputDir);
    void SetCursorPosition();
    void ConfirmSelected();
    void CancelSelected();
    bool AssignPlayerItem();
    void LoadPlayerRelics();
    std::string GetCountString(ItemCategory givenCat) const;
    void LoadTypePage(bool animMode);
    void LoadSelectionPage();
    void LoadSelectionItemInfo(const std::string& itemID);
    void HandleMorePulse();
    void RelicSelectCallback();

    std::string TransitionGroup() const;
    RCFocus Focus() const { return currentFocus; }
    int CurrentSelectionIndex() const { return currentSelectionIndex; }
    int CurrentPage() const { return currentPage; }
    ItemCategory CurrentCategory() const { return currentCategory; }
    const OrderedMap<ItemCategory, CategoryInfo>& Listing() const { return categoryInfoDict; }

    bool isActive = false;
    std::array<const Sprite*, 3> typeSprites{};

private:
    Routine PlayRelicSelectAnim();
    const std::vector<std::string>& CurrentList() const;
    void ShowPrompts(const Ref<Image>& confirm, const Ref<Image>& cancel) const;

    Ref<Player> currentPlayer;
    Shared<PlayerInput> inputDev;
    const InputDevice* promptsFor = nullptr;  // What the prompts were drawn for.
    bool initNavDelayReset = true, pulseBright = false;
    Stopwatch navTimer{0.25f}, autoNavTimer{0.125f};
    std::optional<Stopwatch> morePulseTimer;
    RCFocus currentFocus = RCFocus::TypePage;
    ItemCategory currentCategory = ItemCategory::Offense;
    int previousTypeIndex = 0, currentTypeIndex = 0, currentSelectionIndex = 0, tempIndex = 0;
    int currentPage = 0, maxPageCount = 0, currentSelectionListCount = 0, currentRelicsOnPageCount = 0,
        currentStartIndex = 0;
    OrderedMap<ItemCategory, CategoryInfo> categoryInfoDict;
    std::optional<std::string> currentID;
    Vec2 activationPosition;

    // The chest's parts.
    Ref<Animator> typePageAnim;
    Ref<PlayerUIBase> typeUIBase, selectRelicUIBase;
    Ref<Image> typeBG, currentIconBG, currentIcon, currentConfirmIcon, currentCancelIcon;
    Ref<Text> currentText;
    OrderedMap<ItemCategory, Ref<RelicChestUIDrawer>> drawerDict;
    Ref<Image> selectCursor, selectTypeIcon, selectConfirmIcon, selectCancelIcon;
    Ref<Text> selectTitle, selectInfoTitle, selectInfoText, selectCounterText, selectMoreText, selectConfirmText;
    std::array<Ref<SceneObject>, relicCountPerPage> selectRelicTrans, newRelicMarkers;
    std::array<Ref<Image>, relicCountPerPage> selectIcons;
    Ref<SceneObject> relicSelectTrans, title;
    Ref<Image> relicSelectIcon;

    static constexpr float baseDrawerYPos = -89, drawerYOffset = -35;
};
