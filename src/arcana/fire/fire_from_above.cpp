// The fire arcana that fall on the ground ahead.

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/fire/meteor_rain.h"
#include "areaeffects/fire/meteor_strike.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_fire.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// One meteor and, empowered, a rain of small ones. The ultimate rings them with a storm.
class SummonMeteorStrikeState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonMeteorStrike";
    SKILL_LEVELS(Level, plain, empowered, rain);

    SummonMeteorStrikeState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0.05f, 0.5f, 0.7f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const bool left = parent->facingDirection == FacingDirection::Left;
        const bool right = parent->facingDirection == FacingDirection::Right;
        // The big meteor and the rain get mirrored clips, so they slant in from opposite sides:
        // facing left, the meteor uses DropRight and the rain DropLeft. Facing any other way than
        // left or right, both use the straight Drop.
        dropDirStr = left ? "DropRight" : right ? "DropLeft" : "Drop";
        rainDirStr = left ? "DropLeft" : right ? "DropRight" : "Drop";
        // Both infos and both clip names must be filled before anything below is created, since
        // the meteors and clouds read them from the state.
        mainInfo =
            AttackInfo::GetInfoFromData(parent, skillData, IsEmpowered() ? Level::empowered : Level::plain, isUltimate);
        // Built even for a plain cast, because the storm of the ultimate uses it for its clouds
        // without the cast being empowered.
        rainInfo = AttackInfo::GetInfoFromData(parent, skillData, 3, isUltimate);

        // Up to 3.5 ahead along the aim, cut short by walls. Only walls are tested here, so an
        // obstacle does not hold the meteor back.
        const Vec2 dropPosition =
            SpaceQueries::GetSafeLinecastVector(parent->Position(), inputVector, 3.5f, ChaosCollisions::layerAllWall);
        CreateMeteorStrike(dropPosition);
        if (IsEmpowered()) CreateMeteorCloud(dropPosition, 5, false);
        // Runs over many frames. The centre and the aim are passed by value, so the storm keeps
        // its place when the caster turns or moves on.
        if (isUltimate) StartRoutine(CreateMeteorStorm(dropPosition, inputVector));
    }

    void ConcludeSkill() override {
        // The time is tested first, so the flag is not used up by calls before 0.3. After that the
        // effects play once, and the base call below still runs every time.
        if (AnimTime() >= 0.3f && !std::exchange(run->effectsPlayed, true)) {
            const Vec2 feet = parent->Position();
            EmitDustCircle(10, 0.25f, feet);
            EmitEffect("SmokeEmitter", {3, feet + inputVector});
            Sounds::PlayAudioWithDistance("SummonRock", feet);
            ShakeCamera(0.3f);
        }
        SkillState::ConcludeSkill();
    }

private:
    void CreateMeteorStrike(Vec2 position) const {
        const auto meteor = PoolManager::GetPoolItem<MeteorStrike>()->Initialize(position, !mainInfo->isUltimate);
        meteor->attack->SetAttackInfo(*mainInfo);
        meteor->anim->SetSpeed(1.25f);
        meteor->forceAnimDirection = dropDirStr;
    }

    // The cloud shares rainInfo instead of building its own. Only storm clouds get the reduced
    // effects and the caster's position, which is read as each cloud is made and so may differ
    // between them.
    void CreateMeteorCloud(Vec2 position, int count, bool inStorm) const {
        const auto cloud = Place<MeteorRainCloud>(position);
        cloud->SetSkillInfo(rainInfo, rainDirStr, count);
        cloud->useReducedEffects = inStorm;
        if (inStorm) cloud->playerPos = parent->Position();
    }

    // Lays twelve spokes 30 degrees apart, one each frame, and collects a point for every cloud.
    // That is up to twelve at the rim and six halfway out, 18 in all. Then a meteor falls on each
    // point in random order, one or two every 0.1 seconds, so a full storm takes between 9 and 18
    // waves.
    Routine CreateMeteorStorm(Vec2 center, Vec2 direction) {
        constexpr int spokes = 12;
        // Its own draws, as a cast begun before it ends would seed the cast's afresh.
        Rng draws(CastDraws().Next());
        std::vector<Vec2> points;
        for (int i = 0; i < spokes; ++i) {
            const Vec2 spoke = Geometry::GetRotatedCircleVector(spokes, i, direction);
            const Vec2 outer =
                SpaceQueries::GetFailSafeLinecastVector(center, spoke, 10, ChaosCollisions::layerAllWall);
            // Every second spoke also gets a cloud at half the reach, which fills the middle
            // without crowding it. emplace_back returns the new point, so the cloud and the later
            // meteor share exactly the same spot.
            if (i % 2 == 0) CreateMeteorCloud(points.emplace_back(center + spoke * 5), 12, true);
            // When the cast gives back the centre there is no room on this spoke, and skipping it
            // keeps the storm from piling up on the main meteor.
            if (outer != center) CreateMeteorCloud(points.emplace_back(outer), 12, true);
            // One spoke a frame spreads the cost of making the clouds.
            co_await NextFrame();
        }
        draws.Shuffle(points);
        while (!points.empty()) {
            // The number is drawn once per wave, even odds for one or two. The second test for
            // empty matters when two are drawn and a single point is left.
            for (int count = draws.Value() < 0.5f ? 2 : 1; count > 0 && !points.empty(); --count) {
                CreateMeteorStrike(points.back());
                points.pop_back();
            }
            co_await Seconds(0.1f);
        }
    }

    std::string dropDirStr, rainDirStr;
    Shared<AttackInfo> mainInfo, rainInfo;
    struct Run {
        bool effectsPlayed = false;  // The dust and the shake as the meteor lands.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(SummonMeteorStrikeState);

// Five fireballs, each lobbed a step farther than the last.
class UseFireBombard : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFireBombard";
    SKILL_LEVELS(Level, puff, pillars, pillarsEmpowered);

    UseFireBombard(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.75f, 0.85f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void ExecuteSkill() override {
        constexpr float heldPose = 0.6f;
        // ExecuteSkill is called again and again while the throwing lasts, so only the first call
        // may start the timer; starting it each time would never let it finish.
        if (!std::exchange(run->atkStarted, true)) throwTimer.BeginTicks(throwCount, 0.1f);
        const StopwatchState state = throwTimer.Tick();
        // The post-increment hands Throw the indices 0 to 4 in turn.
        if (state == StopwatchState::Ready) Throw(run->thrown++);
        // Jumps back to 0.6 whenever the animation passes it, which holds the slam pose until all
        // the balls are out.
        if (AnimTime() >= heldPose) PlayAnim(OnEnterAnimStr(), heldPose);
        // Stays false until the timer is done, so the skill does not move on early. The last call
        // marks the ground a second time and returns before the dash cancel, which is open only
        // while throwing.
        cast->skillExecuted = state == StopwatchState::Done;
        if (cast->skillExecuted) return MarkGround();
        CancelToDash(true);
    }

private:
    static constexpr int throwCount = 5;

    Vec2 SpawnPosition() const { return parent->Position() + inputVector; }

    void Throw(int index) {
        // The base ExecuteSkill is not called, so the cast is announced here, on the first ball
        // alone; otherwise one cast would count as five.
        if (index == 0) {
            AnnounceSkillExecuteEvent();
            ShakeCamera();
            MarkGround();
        }
        // The middle three scatter to alternate sides.
        const bool onLine = index == 0 || index == throwCount - 1;
        // Index 1 and 3 go to the negative side and index 2 to the positive, each by up to 0.75.
        // The first and last take no draw at all, so a cast uses three.
        const float aside = onLine ? 0 : CastDraws().Range(0.0f, 0.75f) * (index % 2 == 0 ? 1.0f : -1.0f);
        // The ranges run 3, 4, 5, 6, 7.
        CreateThrownFireball(3 + static_cast<float>(index), inputVector.Perpendicular() * aside);
    }

    void MarkGround() const {
        const EmitOptions mark{1, SpawnPosition(), ParticleEffectOverrides::StartLifeTimeTwo};
        EmitEffect("FloorCrackEmitter", mark);
        EmitEffect("BurnMarkMedEmitter", mark);
    }

    void CreateThrownFireball(float range, Vec2 landOffset) const {
        const Vec2 start = SpawnPosition();
        // The puff at the caster's hands pushes foes along the aim instead of outward from its
        // centre.
        FlameBurst::CreateBurst(start, parent->skillCategory, skillID, 1, 1, false)->attack->knockbackOverwriteVector =
            inputVector;
        // Takes its jitter from Random::Looks rather than CastDraws, so this purely visual roll
        // does not shift the draws that decide where the balls land.
        FireExplosion::SpawnExplosion(start + Random::Looks().InsideUnitCircle() * 0.35f, 0.75f, 0.5f, 5, 5);

        const auto ball = Place<ThrownFireball>(start + Vec2(0, 0.25f));
        ball->spriteStartPosition = Vec2::Up;
        ball->useCastCircle = false;
        // Height and flight time both grow with the range: 1.5 and 0.1875 at range 3, 3.5 and
        // 0.4375 at range 7. Their ratio to the distance is fixed, so every ball has the same arc
        // and ground speed, and the farther ones land later.
        ball->throwHeight = 0.5f * range;
        ball->baseFlightTime = 0.0625f * range;
        ball->targetPosition = start + inputVector * range + landOffset;
        // The absolute value plus one keeps the rotation pointing upward whatever the aim: (1, 0)
        // becomes (1, 1), and straight down, (0, -1), becomes (0, 2).
        ball->Initialize(parent->skillCategory, skillID, IsEmpowered() ? Level::pillarsEmpowered : Level::pillars,
                         Geometry::GetRotationVector({inputVector.x, std::abs(inputVector.y) + 1}));
        ball->atkRadius = 1.75f;
        ball->atkDuration = 0.25f;
        ball->atkVector = inputVector;
    }

    struct Run {
        bool atkStarted = false;
        int thrown = 0;
    };
    StateTimer throwTimer{*this};
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFireBombard);
