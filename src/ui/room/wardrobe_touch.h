#pragma once

#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Button;
class Image;
class Outfit;
class Player;
class Template;
class Text;
class WardrobeUIOutfitTouch;

// The wardrobe of a touch screen: the outfits in a grid of buttons. A first touch shows an outfit, a second puts it
// on and closes the wardrobe. What it shows and allows is that of the gamepad wardrobe.
class WardrobeTouchUI : public Component {
public:
    static constexpr Color curOutfitOutlineColor{1, 1, 1, 0.75f}, outfitOutlineColor{0.207f, 0.18824f, 0.16863f, 1};
    static constexpr float maxDistance = 4;

    static Ref<WardrobeTouchUI> Instance() { return instance; }
    static const ::Template* Template();
    static const ::Template* OutfitTemplate();
    // Whether any player present wears it now.
    static bool IfSame(const std::string& outfitID);

    void Awake() override;
    void Start() override;
    void Update() override;

    void Activate(Player* givenPlayer, Vec2 position);
    void Deactivate();
    void OutClick(int index, WardrobeUIOutfitTouch& button);

    bool isActive = false;
    int currentOutfitIndex = 0;

private:
    struct OutfitItem {
        Ref<WardrobeUIOutfitTouch> button;
        Ref<Image> outfit, bg, locked, selection;
        Ref<Animator> anim;
    };

    void BuildGrid();
    void LoadOutfits();
    void UpdateOutfits(int index);
    void HandleOutfitOutlines(int index);
    void AssignOutfit(const Outfit& outfit, int index);

    static inline Ref<WardrobeTouchUI> instance;
    Ref<Player> player;
    Vec2 activationPosition;
    std::vector<Shared<Outfit>> availableOutfitList;
    std::vector<OutfitItem> items;
    std::vector<Ref<Image>> playerImages;
    Ref<Text> infoTitleText, infoDescText;
    Ref<Button> cancelBtn;
    Ref<WardrobeUIOutfitTouch> currentClick;
    int currentPlayerImageIndex = 0;
};

// One outfit of the touch wardrobe.
class WardrobeUIOutfitTouch : public Component {
public:
    void Awake() override;
    void ClickBtnFunc();

    int index = 0;

private:
    Ref<Button> btnClick;
};
