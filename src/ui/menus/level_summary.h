#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/time/time_scale_independent_update.h"

class Animator;
class Button;
class Fields;
class Image;
class Player;
class Text;

// The panel between two floors. It stops the game, scores each player's floor, crowns the better of two, writes the
// checkpoint, and loads the next scene on Confirm.
class LevelSummary : public TimeScaleIndependentUpdate {
public:
    // One player's points for the floor.
    struct Score {
        static Score Of(Player& player, int spentSum, bool wonDuel);
        int Total() const { return std::max(0, damage + enemies + health + gold + versus); }

        int damage = 0, enemies = 0, health = 0, gold = 0, versus = 0;
    };

    static constexpr int pvpPointAmount = 500, healthBonusAmount = 500, goldBonusAmount = 500;
    static constexpr int enemiesDefeatedMulti = 25;
    static constexpr float buttonDelay = 1.5f, crownDelay = 0.5f;

    static Ref<LevelSummary> Instance() { return instance; }
    // Who won the last floor of two: 1 the first player, -1 the second, 0 a draw.
    int Player1Wins() const { return player1Wins; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnSceneLoaded(const std::string&) override { Object().SetActive(false); }

    void Activate(std::string nextLevel);
    void SetValues(float givenTime, std::string_view givenMap, int givenGold, int givenPlat);
    // The players' columns and the title. With two players it also awards the win token.
    void SetValue();
    // Continue was pressed. With two devices only the host's press counts, and it comes back as NetDeactivate.
    void Deactivate();
    void NetDeactivate();
    // 1 gives the first player a token, -1 the second, and a tie both.
    static void DetermineWinner(int winnerValue);
    void PlayIdleAnim();
    void Reset();

    static inline Ref<LevelSummary> instance;
    bool activated = false;
    std::string nextLevelName;

private:
    struct PlayerStatRef {
        Ref<SceneObject> column;
        Ref<Text> buildName, baseStat, pvpStat, totalStat;
        Ref<Animator> crownAnim;
    };

    void FillColumn(Player& player, const Score& score);
    void ShowContinuePrompt();
    void PlayProgressAnim();
    void TryContinue();
    void HandleCrown();

    Ref<Button> btnClick;
    Ref<Text> titleText, timeValue, mapValue, goldValue, platValue, continueText;
    Ref<Image> continueImage;
    Ref<Animator> anim;
    Ref<SceneObject> pvpStatsObj;
    std::array<PlayerStatRef, 2> playerStatRefs;
    Vec2 firstColumnPlace;

    bool frameSkipped = false, crownAnimPlayed = false, showPvpStat = false;
    float buttonDelayTimer = buttonDelay, crownDelayTimer = crownDelay;
    int player1Wins = 0;
};
