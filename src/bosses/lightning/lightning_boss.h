#pragma once

#include <array>

#include "bosses/boss.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class LightningBossBat;
class LightningGirl;
class Routine;
class SortSpriteLayer;

// Tolvec, the Storm Ringer: a hulking bell-founder in brass plate who fights beside his partner, Vesk, a sprite of
// lightning who teleports, dashes, floats and drums at his word. He carries the health and the pattern; she has no
// health of her own, and blows on her land on him. Each skill says which of the two can be struck.
class LightningBoss : public Boss {
public:
    // lightning_boss.cpp
    class LightningBossIntroState;
    class LightningBossOutroState;
    class LightningBossIdleState;
    class LightningBossReadyState;
    class LightningBossHurtState;
    class LightningBossDeadState;
    class LightningBossDashState;
    // lightning_boss_skills.h
    class LightningBossTeleStrikeState;
    class LightningBossShockNetState;
    class LightningBossSkyJavelinState;
    class LightningBossThunderDrumState;
    class LightningBossShrinkBoxState;
    class LightningBossShockBlenderState;
    class LightningBossChainSpinState;

    static constexpr int streamPoolSize = 50, warningPoolSize = 50, orbPoolSize = 10;
    static constexpr float skillDashTime = 0.1f;

    // The arena's points for him ("Guy") and for her ("Girl"), set as a boss is first set up.
    static inline Vec3 IntroGuyPos, IntroGirlPos, TeleStrikeGuyPos, TeleStrikeGirlPos, DrumGuyPos, DrumGirlPos,
        BlenderGuyPos, BlenderGirlPos, ChainGirlPos;

    // The burst of brass and sparks with which he breaks out of a pose.
    static void EmitStatueMetalBreak(Vec2 point);

    void Bind(Fields& f) override;
    void Awake() override;
    void InitComponents() override;
    void Start() override;

    // Made when there is none.
    LightningGirl& Partner();
    bool HasPartner() const;
    // Which of the two can be struck, and stand on the floor.
    void SetColliderStatus(bool bossStatus, bool partnerStatus);
    void MoveToLocation(Vec2 point);
    void MovePartnerToBoss();
    // A line of ions along which lightning is about to strike, from his pool; none once he is dead.
    void CreateWarning(Vec2 start, Vec2 end, float duration);
    // A bolt of his from his pool: `count` strikes `interval` apart along the segment.
    void CreateStream(std::string_view skillID, Vec2 start, Vec2 end, int count, float interval, float width,
                      int skillLevel);
    // Dashes to the point (the stage's middle when none is given) and enters the skill again there; false when he is
    // there already or has just dashed.
    bool DashToPosition(std::string_view queuedStateName, std::optional<Vec3> target, float dashTime);
    void DropHammerEffect();
    // The target's place, led along its motion; zero with no target.
    Vec2 GetTrackingPosition();
    Vec3 StageCenter3() const { return {stageCenter, 0}; }

    Ref<LightningGirl> lightningGirl;
    // Four columns of points across the arena, and its corners: upper left, lower left, upper right, lower right.
    std::optional<std::array<std::vector<Vec2>, 4>> gridArray;
    std::vector<Vec2> cornerList;
    Ref<SortSpriteLayer> jumpSpriteSorter;
    Ref<LightningBossDashState> dashState;
    Ref<BossSkillState> teleState, netState, javelinState, drumState, boxState, chainState, blenderState;
    Ref<LightningBossBat> bossBat;

protected:
    void InitAudio() override;
    void InitFSM() override;

private:
    void CreateStreamPool();
    void CreateShockBurstOrbPool();
    // Builds the grid over the frames that follow, once per boss.
    Routine CreateGrid();
};
