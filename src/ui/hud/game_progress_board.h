#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class Graphic;
class Image;
class Routine;
class SceneObject;
class Template;

// The map of the run on the loading screen: the start, each tier's floors and boss, then the last boss. Stops behind
// the players are dimmed, and each player's piece hops from the stop just left to the next one. On the host of a game
// on two devices it also tells the guest the order of the tiers.
class GameProgressBoard : public Component {
public:
    // The message that carries the run's tiers to the other device.
    struct GameProgress {
        std::vector<std::string> tierName;
    };

    static constexpr int AbsMaxStagesPerTier = 3, AbsMaxTierCount = 6;
    static constexpr Color disabledColor{0, 0, 0, 0.66f}, defaultColor{1, 1, 1, 0};

    static const ::Template* GamePieceTemplate();

    // The order of tiers that the older room layer received, taken only if it names the five elements alone and has no
    // more names than the run has tiers. False if it was refused.
    static bool ApplyReceivedTierNames(const std::vector<std::string>& names);

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    void Enable();
    void Disable();
    // Ignored until the board has set itself up.
    void InitializeTierOrders();
    void SetPlayerColors();
    void ToggleFade(bool fadeIn, float duration);

    bool Visible() const { return visible; }
    bool PieceFinishedMoving() const { return pieceFinishedMoving; }
    // What the host last told the guest.
    const std::vector<std::string>& SentTierNames() const { return gameProgress.tierName; }

    std::vector<Vec2> stagePositions, bossRushStagePositions;
    std::array<Vec2, 2> coopPieceOffset{Vec2(5, -5), Vec2(-5, 5)};

private:
    struct Piece {
        Ref<SceneObject> obj;
        Ref<Animator> anim;
        Ref<Image> playerImage, crownImage;
    };
    struct Stop {
        Ref<SceneObject> marker;
        Ref<Image> dimmer;
    };

    Piece MakePiece(const char* name);
    Stop StopAt(std::string_view path) const;
    void PlaceStop(int index, const Stop& stop);
    void SetPlayerPiece();
    Routine MovePlayerPiece(int s);
    Vec2 LocalPositionOf(int index) const;
    void HideBossMarkers();

    bool ready = false, visible = false, pieceFinishedMoving = false;
    Piece p1Piece, p2Piece;
    int curMaxStagesPerTier = 3, curMaxTierCount = 3, curFinalStageIndex = 10, curTotalStageCount = 11;
    const std::vector<Vec2>* curStagePositions = &stagePositions;
    std::array<Stop, 20> stagesInOrder;
    std::array<Ref<SceneObject>, AbsMaxTierCount> bossesInOrder;
    OrderedMap<std::string, std::array<Stop, 2>> levelMarkers;
    OrderedMap<std::string, Stop> bossCircles;
    Stop startCircle, finalBossCircle;
    std::vector<Ref<Graphic>> graphicComps;
    Ref<SceneObject> startText;
    Vec2 startPos, endPos;
    GameProgress gameProgress;
};
