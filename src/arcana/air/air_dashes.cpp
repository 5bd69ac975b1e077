#include "arcana/bases/dash_states.h"
#include "areaeffects/air/air_slide_trap.h"
#include "areaeffects/air/air_trail.h"
#include "areaeffects/air/slicing_field.h"
#include "areaeffects/air/wind_strikes.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/skills/stat_data.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/trails.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// The dash of a new player, which drives a gust ahead of itself. Empowered, it is a slam of wind.
class DashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "Dash";
    SKILL_LEVELS(Level, gust, slam);

    DashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        IsEmpowered() ? Slam() : Gust();
    }

private:
    void Gust() const {
        const auto channel = Place<AirChannel>(parent->AttackOrigin() - inputVector * 0.5f, AimRotation());
        Arm(channel->attack, Level::gust);
        channel->useShockwaveEffect = true;
        channel->targetVector = inputVector;
    }

    void Slam() const {
        const auto slam = Place<WindSlam>(parent->AttackOrigin() + inputVector * 1.5f, AimRotation());
        Arm(slam->attack, Level::slam);
        if (inputVector.x < 0) slam->Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
    }
};

REGISTER_ARCANA(DashState);

// Leaves a knot of wind blades a little ahead of where the dash began, stopped short by walls, which slashes five
// times. Empowered, seven harder slashes.
template <class Field>
class SlicingFieldDashOf : public Player::BaseDashState {
public:
    SKILL_LEVELS(Level, slash, empoweredSlash);

    SlicingFieldDashOf(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        BaseDashState::SetEmpowered(givenStatus, givenMod);
        hitCount = IsEmpowered() ? 7 : 5;
        this->SetSkillLevel(IsEmpowered() ? Level::empoweredSlash : Level::slash);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        const Vec2 currentPosition = parent->AttackOrigin();
        const Vec2 spot = SpaceQueries::GetSafeLinecastVector(currentPosition, inputVector, 2.625f,
                                                              ChaosCollisions::layerAllWallAndObst);
        const auto field = MakeCopy<Field>(Field::Template(), spot);
        SetAttackInfo(field->attack);
        field->attackCount = hitCount;
    }

private:
    int hitCount = 5;
};

class SlicingFieldDash : public SlicingFieldDashOf<SlicingBarrageField> {
public:
    static constexpr std::string_view staticID = "SlicingFieldDash";
    using SlicingFieldDashOf::SlicingFieldDashOf;
};

REGISTER_ARCANA(SlicingFieldDash);

// The slicing field dash as an external variant, made of its own content.
class ExternalDashWind_Test : public SlicingFieldDashOf<SlicingBarrageField_Test> {
public:
    static constexpr std::string_view staticID = "ExternalDashWind_Test";

    ExternalDashWind_Test(std::string id, FSM* fsm, Player* player) : SlicingFieldDashOf(std::move(id), fsm, player) {
        isExternal = true;
    }
};

REGISTER_ARCANA(ExternalDashWind_Test);

// Lines the dash with arrows of wind that hang to either side of its path, nearer the path the later they come, and
// fly after it one by one. Empowered, five arrows instead of three.
class AirChannelDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "AirChannelDash";
    SKILL_LEVELS(Level, arrow, lastGust);

    AirChannelDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isProjectileSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        maxSpawnCount = IsEmpowered() ? 5 : 3;
        BaseDashState::OnEnter();
        hitCompleted = !cooldownReady;
        if (!cooldownReady) return;
        arrowTimer.BeginTicks(maxSpawnCount, 0.02f);
        perpendVec = Geometry::GetPerpendicular(inputVector);
    }

    void FixedUpdate() override {
        BaseDashState::FixedUpdate();
        if (hitCompleted) return;
        const StopwatchState state = arrowTimer.Tick();
        if (state == StopwatchState::Done) hitCompleted = true;
        if (state == StopwatchState::Ready) SpawnArrow(++run->spawnCount, parent->AttackOrigin() + inputVector * 1.5f);
    }

private:
    void SpawnArrow(int i, Vec2 from) {
        const float r = CastDraws().Range(0.2f, 0.3f);
        const Vec2 side = i % 2 == 0 ? perpendVec : -perpendVec;
        const Vec2 calcPos = SpaceQueries::GetSafeLinecastVector(from, side, r * static_cast<float>(maxSpawnCount - i),
                                                                 ChaosCollisions::layerAllWallAndObst);
        const float calcDelay = static_cast<float>(i) * 0.1f + 0.05f;
        const auto arrow = WindArcherChargedArrow::Create(parent, calcPos, parent->skillCategory, skillID, Level::arrow,
                                                          inputVector, 40, 0.3f, 4, calcDelay);
        if (arrow->wallCollider) arrow->wallCollider->SetOffset(Vec2::Zero);
        arrow->Object().SetLocalScale(GameNumbers::ScaleVec0p75);
        EmitTrail("WindTrail", calcPos - inputVector * 2, calcPos + inputVector * 2,
                  {.startLifetime = calcDelay + 0.25f});
    }

    StateTimer arrowTimer{*this};
    int maxSpawnCount = 3;
    struct Run {
        int spawnCount = 0;  // The arrows loosed.
    };
    Fresh<Run> run{*this};
    bool hitCompleted = true;
    Vec2 perpendVec;
};

REGISTER_ARCANA(AirChannelDash);

// Leaves a snare of wind where the dash ends that primes at once and, when a foe steps on it, blasts and hurls a
// vacuum shot back along the dash. Two charges. Empowered, a wider snare that primes faster and lasts longer.
class AirTrapDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "AirTrapDash";
    SKILL_LEVELS(Level, shot, wall, snare);  // The shot, the shot against a wall, and the snare's own blast.

    AirTrapDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isProjectileSkill = true;
        InitChargeSkillSettings(2, 0);
    }

    void OnExit() override {
        BaseDashState::OnExit();
        if (!cooldownReady) return;
        const auto trap = Place<AirSlideTrap>(parent->Position());
        trap->Initialize(parent->skillCategory, skillID, -inputVector, IsEmpowered(), parent);
    }
};

REGISTER_ARCANA(AirTrapDash);

// A hop of wind that lays a lane of wind five and a half units long ahead along its way, which strikes whoever is in it
// eight times while it lasts, pushing them along it. It is cast from an arcana slot, not the dash's, and holds the
// row's charges. The spell book has no page for it, so no player's machine holds it.
class UseAirTrailState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "UseAirTrail";
    static constexpr int maxHitCount = 8;
    static constexpr float trailLength = 5.5f;

    UseAirTrailState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isDash = isMovementSkill = false;
        dashDuration = 0.075f;
        SetAnimTimes(0, 0, 0, 0.4f, 0.5f, 0.7f);
        if (skillData) InitChargeSkillSettings(skillData->GetValue<int>(StatData::spawnStr), 0);
    }

    // Ready as any arcana is, by its cooldown, not always as a dash is.
    bool IsReady() override { return SkillState::IsReady(); }

    void OnEnter() override {
        BaseDashState::OnEnter();
        const Vec2 dashVector = parent->movement->dashVector;
        const auto trail =
            Spawning::MakeCopy<AirTrail>(AirTrail::Template(), parent->Object().Parent().Get(), parent->Position(),
                                         Geometry::GetRotationQuaternion(dashVector));
        if (!trail) return;
        trail->Object().SetLocalScale(Vec3(1, trailLength, 0));
        if (trail->attack) {
            trail->attack->SetAttackInfo(parent->skillCategory, skillID, 1);
            trail->attack->knockbackOverwriteVector = dashVector;
        }
        trail->maxHitCount = maxHitCount;
        if (skillData) trail->duration = skillData->GetValue<float>(StatData::durStr);
    }

    void ExitTransition() override { ExitToSkillOrRunOrIdle(); }
};
