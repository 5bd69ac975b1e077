#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Button;
class Image;
class RunHistoryUI;
class SceneObject;
class Text;

// The achievements beside the run history: a grid of nineteen, each lit or dark, and the one chosen with its name,
// what it asks and the day it was earned.
class AchievementUI : public Component {
public:
    static constexpr int achievementCount = 19;
    // The grid, in the order that it is stepped through.
    static constexpr std::array<const char*, achievementCount> buttonNames{
        "CompleteTutorial", "StartCoopRun",    "DefeatFireBoss",   "DefeatEarthBoss",  "DefeatIceBoss",
        "DefeatFinalBoss",  "HitSpellCombo",   "PerfectBoss",      "UnlockHalfArcana", "UnlockAllArcana",
        "UnlockHalfRelics", "UnlockAllRelics", "UnlockAllOutfits", "DefeatPinata",     "MaxGems",
        "DestroyPaintings", "SpeedRun",        "HoldFourCursed",   "UnlockThreeChaos"};
    static constexpr const char* lockedName = "   ? ? ?   ";

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Init();
    void InitAchievement(Button& button);
    void showAchievementInfo(const std::string& id, Button& button);
    void SetSetAchievementText(const std::string& id, bool unlock);
    void SetAchievementIcon(Button& button, bool unlock);
    void ControllerHandle();
    void HandleValueUpdates(int index);
    void HandleNavigation(int forcedIndex);
    void SelectOption(int index);
    void OnEnableUpdateAchievement();
    int CurrentIndex() const { return currentIndex; }

private:
    void BackToHistory();
    static std::string IdOf(const Button& button);

    std::array<Ref<Button>, achievementCount> achievementButtons;
    std::vector<Ref<Button>> buttons;
    Ref<Text> achievementName, description, date, RText;
    Ref<Image> chooseAchievement;
    Ref<SceneObject> chooseCursor, title, readPrompt;
    Ref<Image> readImage;
    Ref<Button> rightButton, closeBtn;
    Ref<RunHistoryUI> runHistoryUI;
    int currentIndex = 0;
    bool inputReceived = false;
};
