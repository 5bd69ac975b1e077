#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "relics/item_category.h"

class Fields;
class Image;
class SceneObject;
class Sprite;
class Template;

// A row of twelve slots under a player's status bar, showing the relics that charge, wait or run, each coloured by
// its state. Relics report to it through the two statics, by player id.
class ItemStatusBar : public Component {
public:
    using ItemState = ::ItemState;

    static constexpr int maxItemCount = 12;
    static constexpr Color disabledColor{0.4f, 0.4f, 0.4f, 0.7f}, readyColor{1, 1, 1, 0.8f},
        activeBGColor{208 / 255.0f, 247 / 255.0f, 1, 0.4f},
        activeBorderColor{219 / 255.0f, 249 / 255.0f, 1, 115 / 255.0f},
        defaultBorderColor{109 / 255.0f, 109 / 255.0f, 109 / 255.0f, 80 / 255.0f}, defaultBGColor{0, 0, 0, 0.31f};

    // The slots of one status bar and the relics that they show.
    class ItemWindow {
    public:
        struct ItemInfo {
            std::string itemID;
            int index = 0;  // The slot it was drawn in last.
            ItemState itemState = ItemState::Disabled;

            void SetInfo(std::string id, int slot, ItemState state);
        };

        struct ItemObj {
            ItemState itemState = ItemState::Disabled;
            Ref<SceneObject> obj;
            Ref<Image> iconImage, iconBG, iconBorder;
            Ref<ItemStatusBar> parentItemStatusBar;

            void SetObjVars(ItemState state, const Sprite* sprite);
            void Clear();
        };

        ItemWindow() = default;
        ItemWindow(SceneObject& slots, ItemStatusBar& owner) { Initialize(slots, owner); }

        // The second player's slots fill from the right.
        void Initialize(SceneObject& slots, ItemStatusBar& owner);
        void UpdateItem(const std::string& itemID, ItemState state);
        void RemoveItem(const std::string& itemID);
        void Rearrange();
        int ItemsCount() const { return static_cast<int>(itemsDict.size()); }

        int playerID = -1;
        // In the order shown: a new relic takes the place of the one removed last.
        OrderedMap<std::string, ItemInfo> itemsDict;
        std::array<ItemObj, maxItemCount> itemObjs;
    };

    static const ::Template* Template();

    static void UpdateItem(int playerID, const std::string& itemID, ItemState state);
    static void RemoveItem(int playerID, const std::string& itemID);

    void Bind(Fields& f) override;
    void Awake() override;

    const Sprite* defaultBG = nullptr;
    const Sprite* activeBG = nullptr;
    int playerID = -1;
    ItemWindow itemWindow;
};
