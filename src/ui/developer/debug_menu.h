#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Text;
struct Vec2;

// The developers' cheat menu: a list of options steered by pad or keys, each named after what it does. It pauses and
// blurs the game while it is open, and every option closes it again. Its operations are public, for the touch panel.
class DebugMenu : public Component {
public:
    static constexpr Color selectedColor{1, 1, 1, 1}, notSelectedColor{1, 1, 1, 0.6f};

    static Ref<DebugMenu> Instance() { return instance; }
    // With a spawn portal's flash, as enemies arrive in the game.
    static void SpawnEnemy(const std::string& enemyName, Vec2 position);

    void Awake() override;
    void Update() override;

    void Toggle();
    void SelectOption(int index, bool playSound = true);
    void ConfirmOption(int index);
    void HandleNavigation();
    int CurrentIndex() const { return currentIndex; }
    int OptionsCount() const { return optionsCount; }
    bool Paused() const { return paused; }

    void ReloadScene();
    void SkipStage();
    void GodMode();
    void MaxDiff();
    void NoClip();
    void Money();
    void DropItem();
    void DropSkill();
    void HideUI();
    void ForceCoop();
    void WrathOfTheDeveloper();
    void UnlockEverything();
    void UnlockAllItems();
    void UnlockAttackItems();
    void UnlockDefenseItems();
    void UnlockClothes();
    void UnlockSomeSkillData();
    void PrintGameData();
    void ClearSettings();
    void ClearGameData();
    void ToggleCameraLock();
    void DevHub();
    void GotoSpellStore();
    void GotoItemStore();
    void SpawnWardrobe();

    static inline bool godModeOn = false;
    std::string wantItem = "MaxHealthUpOnTakeDamage";
    std::string wantSkill = "UseFireMinion";
    bool noClipOn = false, maxDiff = false;

private:
    void GoTo(std::string_view merchant) const;
    void UnlockSkills(bool onlyAirAndEarth);

    static inline Ref<DebugMenu> instance;

    std::vector<Ref<Text>> menuOptions;
    int currentIndex = 0, previousIndex = 0, inputVal = 0, inputOffsetVal = 0, optionsCount = 0;
    bool inputReceived = false, paused = false, uiHidden = false;
};
