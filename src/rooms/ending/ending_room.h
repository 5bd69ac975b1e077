#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class BossNpc;
class Collider;
class Fields;
class ParticleEffect;
class Routine;
class SceneObject;

// The parade after the last fight. A crowd cheers behind the stage; when a player walks into the stage's trigger, the
// camera turns to the last boss, the keepers of the halls appear one after another, and the last boss speaks, summons
// the winner's relic and hands it over and, while any chaos arcana is still locked, grants one. Returning winners who
// have seen it all may skip what is left with Cancel. The ending altar of the same scene takes the players home and
// silences the crowd. Each device runs the parade on its own contact.
class EndingRoomEventHandler : public Component {
public:
    static constexpr std::string_view winItemID = "PlayerWin";

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Drives the current dialog; false once it has closed, and from then on if a Cancel skipped the rest.
    bool IsInDialog();

    // Shared with the ending altar, which stops the crowd.
    static inline bool playCrowdAudio = false;
    static inline Ref<AudioSource> crowdAudio;

    bool playAllDialog = true, allowDialogSkip = false;
    std::string currentDialogID, currentChaosID;

private:
    Routine SpawnBosses();
    Routine SpawnAirBoss();
    Routine SpawnEarthBoss();
    Routine SpawnFireBoss();
    Routine SpawnIceBoss();
    Routine SpawnLightningBoss();
    Routine WaitForDialog(std::string dialogID);

    // -- Set by the scene
    Vec2 cameraLockPosition;
    bool overrideCameraLocks = false, overrideVertLockValue = false, overrideHoriLockValue = false;
    Vec2 bossCameraOffset;
    Ref<SceneObject> playerWinItemTrans, playerWinItemSpriteTrans;
    Ref<Animator> playerWinItemAnim;

    Ref<SceneObject> finalBossObj, airBossObj, fireBossObj, iceBossObj, earthBossObj, lightBossAObj, lightBossBObj;
    Ref<BossNpc> finalBoss, airBoss, fireBoss, iceBoss, earthBoss, lightBossA, lightBossB;
    Ref<Animator> iceWheelAnim;
    Ref<Collider> triggerCollider;
    Ref<ParticleEffect> sparkle;
};
