#pragma once

#include <array>
#include <optional>
#include <stack>

#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "game/records/run_history_entry.h"

class Button;
class Fields;
class Graphic;
class Image;
class InputDevice;
class Player;
class PlayerInput;
class SceneObject;
class Sprite;
class Template;
class Text;

// One mode's record on the run history: the build, how far and how fast, and the run's modifiers.
class RunHistoryEntryUI {
public:
    void LoadRefs(SceneObject& parent);
    void Load(const RunHistoryEntry& runEntry, const class RunHistoryUI& runHistoryUI);
    void Reset();

    GameMode gameMode = GameMode::Standard;
    Ref<SceneObject> statsObj, trophyObj, outfitUpgradeObj, newRecordMarker;
    Ref<Text> titleText, noRecordText, stageText, timeText;
    Ref<Image> outfitIcon, coopCrownImage;
    std::array<Ref<Image>, 7> arcanaIcons, arcanaBGs;
    std::array<Ref<Image>, 12> relicIcons, relicBGs;
    std::array<Ref<Image>, 6> runModIcons;
    bool initialized = false;
    std::stack<int> runModIndices;
};

// The best run of each mode, with the build it ended with; the trophy shelf at home opens it. From here the whole
// history can be erased, after three questions, and the achievements looked at.
class RunHistoryUI : public Component {
public:
    static constexpr int resetConfirmReq = 3;
    static constexpr float maxDistance = 4, fadeTime = 0.18f;
    static constexpr Color arcanaDisabledBGColor{0.8f, 0.8f, 0.8f, 1}, cursedItemBGColor{0.51f, 0.11f, 0.11f, 0.3f},
        cursedItemOutlineColor{0.1843f, 0.1137f, 0.1137f, 1};

    static const ::Template* Template();
    static Ref<RunHistoryUI> Instance() { return instance; }
    // Takes the three records from the saved game vars.
    static void LoadData();

    static inline std::array<std::optional<RunHistoryEntry>, 3> runEntryData;
    // A record of that mode that has not been looked at yet.
    static inline std::array<bool, 3> newRecordFlags{};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // The shelf is the object that opened it, whose trophies follow a reset.
    void Toggle(bool show, Player* givenPlayer = nullptr, SceneObject* givenShelf = nullptr);
    void Load();
    void ResetEntries();
    void ResetRunHistory();
    void HandleConfirm();
    void ChangeClickBg();
    void ResetClickBg();
    bool IsActive() const { return isActive; }

    std::array<const Sprite*, 3> arcanaSprites{};
    std::array<const Sprite*, 7> runModSprites{};
    bool isControl = true;

private:
    friend class AchievementUI;
    void ShowAchievements();
    void AskToReset();

    static inline Ref<RunHistoryUI> instance;

    std::array<RunHistoryEntryUI, 3> entries;
    std::vector<Ref<Graphic>> graphicComps;
    bool isActive = false;
    Ref<Player> currentPlayer;
    Shared<PlayerInput> inputDev;
    const InputDevice* promptsFor = nullptr;  // What the prompt was drawn for.
    Vec2 activationPosition;
    Ref<SceneObject> shelfRef;
    Ref<SceneObject> overlay, resetPrompt, achievementUI;
    Ref<Text> resetText, LText;
    Ref<Image> resetImage;
    Ref<Button> leftButton, closeBtn, resetBtn;
    const Sprite* clickBg0 = nullptr;
    const Sprite* clickBg1 = nullptr;
    bool confirmationRequested = false, confirmationStatus = false;
    bool readerWasFree = true;  // Whether the player could move as the question came.
    int confirmCount = 0;
};
