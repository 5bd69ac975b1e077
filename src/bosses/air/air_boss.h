#pragma once

#include "bosses/boss.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Collider;
class Fields;
class FollowTransform;
class ParticleSystem;
class SceneObject;
class TargetLine;
class Template;
struct Vec2;

// Whinn, the Vane Dancer: a lithe dancer of the high terraces in a weathervane's crest and long sky-blue sashes, who
// dashes, chases and slides through the arena on the wind. A little ball of wind spins over his palm while he taunts,
// and a gust gathers round him and bursts before each pattern.
class AirBoss : public Boss {
public:
    // air_boss.cpp
    class AirBossIntroState;
    class AirBossOutroState;
    class AirBossIdleState;
    class AirBossReadyState;
    // air_boss_skills.h
    class AirBossAirRailState;
    class AirBossGaleBlastState;
    class AirBossTornadoDashState;
    class AirBossTwisterSlideState;
    class AirBossVortexState;
    class AirBossPressureWaveState;
    class AirBossWindArrowBallState;

    static const ::Template* ReadyEffectTemplate();
    static const ::Template* SpawnEffectTemplate();
    static const ::Template* AirBallTemplate();

    // The gust in which he appears and leaves; the ending shows it about his figure too. The parent is not used.
    static void PlaySpawnEffects(Vec2 position, SceneObject* parentTransform = nullptr);

    void Awake() override;
    void InitComponents() override;
    void Start() override;

    // Shows or hides the ball of wind over his palm.
    void ToggleAirBall(bool spawning);
    bool AirBallShown() const;

    Ref<TargetLine> targetLine;  // The aim of his plain air rail.
    Ref<BossSkillState> galeState, tornadoState, pressureState, twisterState, vortexState, starState, railState;
    Ref<Animator> readyEffect;
    Ref<Animator> airBallAnim;
    Ref<FollowTransform> airBallFollow;
    Ref<SceneObject> ballPosTrans;

protected:
    void InitAudio() override;
    void InitFSM() override;
};

// A flock of birds that flies up from the terrace's edge the first time a player walks past it.
class AirBossBirdTrigger : public Component {
public:
    void Bind(Fields& f) override;
    void OnTriggerEnter(Collider& other) override;

    bool triggered = false;
    Ref<ParticleSystem> birdEmitter;

private:
    static constexpr int flockSize = 10;
};
