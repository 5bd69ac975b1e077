#pragma once

#include <vector>

#include "core/directions.h"
#include "core/element_type.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "player/player.h"
#include "player/skills/skill_equip_type.h"
#include "ui/spellbook/spell_book_rules.h"

class Animator;
class Image;
class InputDevice;
class PlayerInput;
class Routine;
class SBCardInfoPageUI;
class SBElementPageUI;
class SBPlayerPageUI;
class SBSpellPageUI;
class SceneObject;
class Sprite;
class Template;

// The spell book of a gamepad or the keyboard: the player room's screen where a player chooses the arcana of each
// kind in their build. Four pages slide in turn: the build by kind, the elements, a grid of cards, and one card's
// details, where Confirm equips it.
class SpellBookUI : public Component, public SpellBookLists {
public:
    NESTED_ENUM(SBFocus, Element, Overdrive, Spell, Info, Tab, Player);

    static constexpr Color uiTxtColor{0.4353f, 0.3843f, 0.3569f, 1};
    static constexpr int MaxSkillFlags = 5;
    static constexpr int ignoreNavIndexVal = -1;
    static constexpr int maxInfoCardCount = 5;
    // True while a book is open.
    static inline bool Activated = false;

    static const Template* Template();
    // The kinds that an arcana has, as flag numbers: 0 basic, 1 dash, 2 movement, 3 jump, 4 melee, 5 projectile,
    // 6 buff, 7 summon, in that order.
    static void SetSkillFlagList(const Player::SkillState& skill, std::vector<int>& list);
    static const Sprite* SkillFlagSprite(int flag);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Activate(Player* givenPlayer, Vec2 givenPosition);
    void Deactivate();
    void SetFocus(SBFocus focus);
    void OnActiveTouchDevice(bool touchActive);
    void OnTouchModeEntered() { OnActiveTouchDevice(true); }
    // Puts the chosen arcana into the build. False when it is refused.
    bool AssignPlayerSkill(SBFocus givenFocus);

    int MaxSpellPageCount() const;
    int MaxOverdrivePageCount() const;
    bool IsBusy() const { return !pendingTransitions.empty(); }
    SBCardInfoPageUI& InfoPage() const { return *cardInfoPage; }

    bool isActive = false;
    Ref<Player> player;
    PlayerInput* inputDev = nullptr;
    const InputDevice* promptsFor = nullptr;  // What the prompts were drawn for.
    Vec2 activationPosition;
    float maxDistance = 4;
    SBFocus currentFocus = SBFocus::Player, previousFocus = SBFocus::Player;
    ElementType currentElement = ElementType::Fire;
    Ref<Player::SkillState> currentSkill;
    int currentPlayerIndex = 0;
    int currentOverdriveIndex = 0, currentOverdrivePageIndex = 0;
    int currentSpellIndex = 0, currentSpellPageIndex = 0;
    bool playerInfoSelected = false;
    SkillEquipType playerInfoSelectedType = SkillEquipType::Basic;
    bool isExternal = false;
    std::vector<std::string> pendingTransitions;

private:
    void FindReferences();
    void HandlePlayerSelection();
    void HandleSpellSelection(bool od);
    void HandleInfoSelection();
    int GetNavigationIndex(int index, int rows, int cols, InputDirection direction);
    void SwitchInfoElement(bool forward);
    void ConfirmSelected();
    void CancelSelected();
    void LoadSpellPage(bool od);
    void SetPageGuides(bool od, int page);
    void LoadInfoPage();
    void ExternalSkillsUpdate();
    void ShowPrompts();
    void Change();
    void SetInkElementType();
    void SetPageElementType();
    void SetInfoElementType();
    void SetCursorType();
    void SetCursorPosition(const SceneObject& target);
    void ShowOnly(SceneObject* page, bool slide);
    void CloseAndReset();
    Routine PlayArcanaEquipAnimation(std::string skillID, int equipSlot);

    Stopwatch navTimer{0.25f}, autoNavTimer{0.125f};
    bool initNavDelayReset = true;
    int maxOverdriveCount = 6;
    Color colorYes = Color::White, colorNo{0.5f, 0.5f, 0.5f, 1};

    // What the book finds in its template.
    Ref<SBPlayerPageUI> playerPage;
    Ref<SBCardInfoPageUI> cardInfoPage;
    Ref<SBSpellPageUI> spellPage;
    Ref<SBElementPageUI> elementPage;
    Ref<SceneObject> genericCursor, elementCursor, overdriveCursor, spellCursor;
    Ref<SceneObject> elementOverlay, inkElements, pageGuides, overdrivePage;
    OrderedMap<ElementType, Ref<SceneObject>> elePageDict, eleInkIconDict;
    Ref<SceneObject> arcanaObj;
    Ref<Animator> arcanaAnim;
    Ref<Image> arcanaSpellIcon;
    Ref<SceneObject> defaultXbox, externalXbox, defaultPS, externalPS;
    OrderedMap<SkillEquipType, int> skillEquipSlots;
};
