#pragma once

#include "core/stats/stat_mod.h"
#include "engine/base/ref.h"
#include "rooms/boss/boss_room.h"

class Fields;
class FinalBoss;
class Light;
class Routine;
class SceneObject;
class Torch;

// The last hall of a run. The boss already sits on its throne here; the way in lights the hall's torches row by row
// and walks the players up, the arena is summoned round the throne, which dissolves, and the room stages the boss's
// forms: the chaos form, the element form that follows its fall and, when the players broke every lamp of the hall
// before the fight, a third, super form. The way out takes each player through a portal of chaos to the summary of
// the run and on to "Ending".
class FinalBossRoomEventHandler : public BossRoomEventHandler {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Every existing player who is not dead; turning it on also clears their harm over time, and keeps their buffs.
    static void SetPlayerInvulStatus(bool status);

    Ref<FinalBoss> finalBoss;
    bool secondFormStarted = false, thirdFormStarted = false;
    bool superModeAvailable = false;

protected:
    Routine BossIntro() override;
    Routine BossOutro() override;
    Routine ActivateExitPortal() override;

private:
    Routine ChaosIntro();
    Routine SuperIntro();
    Routine SummonArena();
    // Whether the point where the object stands is in the camera's view.
    static bool InView(const SceneObject& object);
    Routine ShowBarOnceInView();
    // On a guest at the end of a boss rush, takes up the run's times as the host's ended.
    Routine TakeUpTheHostsTimes();
    // Row by row from the far end, and then the four by the throne.
    Routine LightTorches();
    Routine WalkUp();
    void GatherTorches();
    bool AllLampsBroken() const;
    std::vector<Ref<SceneObject>> Lamps() const;

    // -- Set by the scene
    Ref<Light> stageLight;
    Ref<SceneObject> lightContainer, playerSpawnObj;
    std::string bossChaosIntroDialogID, bossSuperIntroDialogID;

    std::vector<Ref<Torch>> rowTorches, finalTorches;
    // Evade is worth a fifth while the super form fights.
    NumVarStatMod evadeDownMod{"SuperBoss", -0.8f, 10, VarStatModType::LateMultiplicative};
};
