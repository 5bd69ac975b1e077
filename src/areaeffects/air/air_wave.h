#pragma once

#include "areaeffects/waves/wave.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class Routine;
class SceneObject;
class Template;

// A run of wind shockwaves. Walls and obstacles stop it, pits and low walls do not; while `durationStopwatchID` runs,
// a wave that stops sends another back from half a step short of where it stopped, so that it bounces between walls.
//
//     const auto wave = Spawning::MakeCopy<AirWave>(AirWave::Template(), nullptr, origin);
//     wave->SetSkillData(skillCategory, skillID);
//     wave->moveVector = direction;
//     wave->SetColumnCount(10);
class AirWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void StopWave(bool stop = true) override;

    int durationStopwatchID = noTimer;  // While it runs, each stop sends a wave back.
    bool useChimes = true;
    Vec2 startPosition, endPosition;
    Ref<AirWave> respawnWave;

protected:
    void ActivateWave() override;

private:
    static constexpr float columnDelay = 0.02f;

    Routine ColumnGust(Ref<SceneObject> column);
    void Respawn();

    bool respawnQueued = false;
};
