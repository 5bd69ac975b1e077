#pragma once

#include "bosses/boss.h"
#include "engine/base/ref.h"

class AudioSource;
class DustEmitter;
class LeafEmitter;
class SceneObject;
class ThrownItem;
struct Vec2;

// Dunmor, the Cairn Builder: a hulk of mossy quarry stone who gardens with his fists.
class EarthBoss : public Boss {
public:
    // earth_boss.cpp
    class EarthBossIntroState;
    class EarthBossOutroState;
    class EarthBossIdleState;
    class EarthBossReadyState;
    class EarthBossDeadState;
    // earth_boss_skills.h
    class EarthBossLeapAttackState;
    class EarthBossRockThrowState;
    class EarthBossDrillAttackState;
    class EarthBossPoisonBombState;
    class EarthBossEarthPillarState;
    class EarthBossEarthClapState;
    class EarthBossWallWaveState;

    // Raises a ring of eight pillars about the point, which crumble `delay` after they have risen. Gives the time until
    // they stand and that delay has passed.
    static float SpawnIntroPillars(Vec2 position, SceneObject* parent, float delay);

    void Awake() override;
    void InitComponents() override;
    void Start() override;

    // The dust, grit and crack of a sudden start or landing.
    void SpawnMovementBurstEffects(Vec2 direction, bool playBurst, bool playAudio) const;
    void PlayEarthLoop(bool status);
    // A trail of falling leaves, at so many a second.
    void SetLeafEmitter(bool status, int emissionRate);

    Ref<DustEmitter> dustEmitter;
    Ref<ThrownItem> throwScript;
    Ref<LeafEmitter> leafEmitter;
    Ref<EarthBossLeapAttackState> leapState;
    Ref<EarthBossRockThrowState> rockState;
    Ref<EarthBossDrillAttackState> drillState;
    Ref<EarthBossEarthClapState> clapState;
    Ref<EarthBossWallWaveState> wallState;
    Ref<EarthBossPoisonBombState> poisonState;
    Ref<EarthBossEarthPillarState> pillarState;

protected:
    void InitAudio() override;
    void InitFSM() override;

private:
    Ref<AudioSource> earthLoopAudio;
};
