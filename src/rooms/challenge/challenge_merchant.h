#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/shared.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "player/player.h"

class CircleCollider;
class Collider;
class Fields;
class Image;
class PlayerInput;
class SceneObject;
class SurvivalRoom;
class Text;
struct Vec2;

// A stranger who offers the players a fight in the room behind it. Asked at the stand and accepted, it steps away and
// the room's waves begin: beat them all, or do it without a scratch, or without arcana, for a chest of its own.
// Losing sends it away for good. Its children: "Sprite", "Canvas/QuestionBox", "ChallengeRoom" and "MinimapBox".
class ChallengeMerchant : public Component {
public:
    NESTED_ENUM(ChallengeType, StraightSurvival, NoDamage, SkillRemoval);
    NESTED_ENUM(ChallengeStatus, NotStarted, InProgress, Completed, Failed);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The question box's own buttons.
    void PlayerPressedConfirm() { playerConfirm = true; }
    void PlayerPressedExit() { playerExit = true; }

    ChallengeStatus CheckChallengeStatus();
    void HandleChallengeComplete();
    // Takes the players' arcana away for the challenge, or gives them back.
    void EditPlayerSkills(bool remove);
    // What is still to come and still standing in the challenge room.
    int GetEnemyCount() const;
    void ToggleNPC(bool on, bool includeOverheadImage);
    void SetUIButtonsToMatchInputDev();
    std::string QuestionText() const;

    // Whether that player, standing within reach, may still take the challenge: nobody has taken it or asked for it.
    bool OffersTo(const Player& taker) const;
    // The challenge begins, the challenger stepping away: on both devices, at the host's word in a two-device game.
    void Take();
    // The end of a challenge, won or lost: on both devices, at the host's word in a two-device game.
    void End(bool won);
    // The challenger who stands at that place, give or take half a unit, on this device.
    static Ref<ChallengeMerchant> At(Vec2 place);

    ChallengeType challengeType = ChallengeType::StraightSurvival;
    ChallengeStatus status = ChallengeStatus::NotStarted;
    std::string rewardLootTableName = "TreasureChestChallenge";

    Ref<Text> challengeTypeText;
    Ref<SceneObject> spriteObject, questionBox, minimapBox, challengeRoom;
    Ref<Image> acceptIconImage, refuseIconImage;
    std::vector<Ref<CircleCollider>> circColliders;
    Shared<PlayerInput> currentInput;
    Ref<Player> playerScript;
    std::vector<Ref<SurvivalRoom>> survivalRooms;
    // By slot index plus six times the player's id.
    std::map<int, Ref<Player::SkillState>> removedSkills;
    std::vector<bool> playerDead;
    bool playerConfirm = false, playerExit = false;
    // Taken on this device; on the host, given to a player, its own or the guest's, so that nobody takes it twice, and
    // its end told.
    bool taken = false, promised = false, endTold = false;

private:
    static constexpr float enemyClearance = 8;

    void Release();
    void Ask();
    void Accept();
    void CloseQuestion();
};
