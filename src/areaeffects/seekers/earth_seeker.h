#pragma once

#include "areaeffects/seekers/seeker.h"
#include "core/fsm/state.h"

class SceneObject;
class Template;
struct Vec2;

// A lump of living rock that trails its owner, then leaps onto its prey and bursts. An empowered one leaves a pool of
// poison where it lands.
class EarthSeeker : public Seeker {
public:
    class EarthSeekerIdleState;

    static const ::Template* Template();

    void Start() override;
    void OnDead() override;
    void PlaySeekerAudio() override;

    float jumpRangeSq = 20;  // It leaps from within this squared distance.
    float jumpHeight = 2.25f;
    float jumpTime = 0.25f;

protected:
    void InitFSM() override;
};

class EarthSeeker::EarthSeekerIdleState : public State<EarthSeeker, Seeker::SeekerIdleState> {
public:
    using State::State;

    void Update() override;
    void CreateBurst(Vec2 position) const;

    bool jumpCompleted = false;

protected:
    void MoveToward(const SceneObject& destination) override;
};
