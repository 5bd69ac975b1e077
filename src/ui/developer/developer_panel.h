#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class Fields;
class MyButton;
class SceneObject;

// The developers' panel for touch screens: holding a hidden corner for 2 s shows or hides buttons that run the
// developer menu's operations, force the next floors' special room, or go to the developer hub.
class DebugManager : public Component {
public:
    static constexpr float showHoldTime = 2;

    static Ref<DebugManager> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    void IfShow();
    // The kind of special room that every following floor gets; -1 leaves it to chance again.
    static void ShowRoom(int temp);
    // Puts the players by the special room's way in, on a floor of a tier.
    static void GoToMiscPortal();

    Ref<Button> btnGod, btnMoney, btnBoss, miscPortalBtn, btnItemDrop, btnSkillDrop, btnUnlockEverything, devMenu;
    Ref<Button> btnShufflerRoom, btnDoctorRoom, btnCollectorRoom, btnTailorRoom, btnBankerRoom, btnPinataRoom,
        btnCursedStoreRoom, btnResetRoom;
    Ref<MyButton> btnGodShow;
    Ref<SceneObject> multilingual;

private:
    Ref<SceneObject> Container() const;

    static inline Ref<DebugManager> instance;
};

// Keeps god mode on for as long as it exists.
class DebugMenuOpen : public Component {
public:
    void Update() override;
};
