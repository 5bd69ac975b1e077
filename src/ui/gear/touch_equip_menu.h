#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "player/player.h"
#include "ui/gear/equip_menu_base.h"

class Fields;
class Image;
class OutfitMenuTouch;
class SceneObject;
class Text;
class TouchSkillDrag;

// The equipment menu of the touch panel: an arcana is dragged onto another slot, or onto the reserve, under the rules
// of the gamepad menu. Closing it tells the other device of the new slots.
class TouchEquipMenu : public EquipMenuBase {
public:
    static constexpr Color selectedFrame{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color draggedFrame{1, 0, 0, 1}, dropFrame{0, 1, 1, 1};

    static Ref<TouchEquipMenu> Instance() { return instance; }
    // The slot that an object of the menu stands for: "Skill3" is slot 2, "StockSkill" the reserve; -1 for others.
    static int SlotOfName(std::string_view name);
    static std::string GetSkillType(const Player::SkillState& skill);

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;

    void LoadEquipMenu(bool resetIndices);
    void SetFocus(bool status, int incIndex) override;
    void SwapFocus(bool takeFocus, bool giveNavIndex, int givenMenu) override;
    void SelectSlot(int index) override;
    void SkillClicked(int slotNumber) override;
    void SkillHovered(int slotNumber);
    void SetImageWhite();
    // Marks the dragged slot and the slots it may be dropped on.
    void SetCurrentMove(int draggedIndex);
    void Pause(bool pause);
    bool AcceptsDrop(std::string_view name) const;

    Ref<OutfitMenuTouch> outfitMenuTouch;
    Ref<TouchSkillDrag> currentSelect;

private:
    void FindReferences() override;
    void OnExited() override;
    void OnExchanged() override;

    static inline Ref<TouchEquipMenu> instance;
    std::vector<std::string> canSwapSkill;
    std::array<Ref<Image>, maxSkillCount + 1> empoweredBacks;
    std::array<Ref<Text>, maxSkillCount + 1> kindLabels;
};

// Lets a slot of the touch menu be picked up and dropped on another.
class TouchSkillDrag : public Component, public PressHandler, public DragHandler {
public:
    void Start() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    TouchEquipMenu* Menu() const;
    void PutBack();

    bool ifCanMove = false;
    bool ifSwap = false;
    Vec3 currentSelectOriginal;
    std::string currentName;
    Ref<SceneObject> raisedObject;
    int pointerId = -1;
};
