// The chaos dashes: one that brings doubles of its caster, one that calls phantom mages beside it, and one that steps
// through a portal.

#include "allies/phantoms/phantoms.h"
#include "arcana/bases/dash_states.h"
#include "areaeffects/chaos/chaos_clones.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/geometry.h"
#include "core/motion/fall.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/emitters.h"
#include "game/sound/sounds.h"
#include "level/pathfinding/pathfinder.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Dashes behind a slash of chaos. With its cooldown ready, two doubles slide out at either side, dash ahead of the
// caster, and then copy its dashes, three dashes each, before they vanish.
class ChaosCloneDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "ChaosCloneDash";
    SKILL_LEVELS(Level, slash, cloneSlash);

    ChaosCloneDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
        empoweredStat.Initialize(true);
        showEffects = playSFX = false;
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void OnEnter() override {
        BaseDashState::OnEnter();
        CreateDashAttack();
        if (!cooldownReady) return;
        const Vec2 side = Geometry::GetPerpendicular(inputVector);
        CreateClone(side);
        CreateClone(-side);
    }

    void OnExit() override {
        BaseDashState::OnExit();
        Sounds::PlayAt("ChaosFade", parent->Position());
        if (currentChaosDashAttack) currentChaosDashAttack->Stop();
    }

private:
    // The slash rides at the caster's front for the dash.
    void CreateDashAttack() {
        currentChaosDashAttack = MakeCopy<ChaosDashAttack>(ChaosDashAttack::Template(), parent->AttackOrigin(),
                                                           Geometry::GetRotationQuaternion(inputVector));
        if (!currentChaosDashAttack) return;
        currentChaosDashAttack->followTrans = parent->attackOriginTrans;
        if (currentChaosDashAttack->attack) {
            SetAttackInfo(currentChaosDashAttack->attack.Get());
            currentChaosDashAttack->attack->knockbackOverwriteVector = inputVector;
        }
        Sounds::PlayAt("ChaosDash", parent->AttackOrigin());
    }

    // A double that sets off 45 degrees to that side of the dash.
    void CreateClone(Vec2 side) {
        const Vec2 way = side + inputVector;
        const auto clone = MakeCopy<ChaosClone>(ChaosClone::Template(), parent->Position());
        if (!clone) return;
        clone->Initialize(parent, skillID, way.Length() <= 1e-5f ? Vec2() : way.Normalized(), parent->facingDirection);
    }

    Ref<ChaosDashAttack> currentChaosDashAttack;
};

REGISTER_ARCANA(ChaosCloneDash);

// A dash that, with its cooldown ready, calls two phantom mages at the caster's sides, who cast three fans of fireballs
// along it. Always empowered.
class PhantomMageDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "PhantomMageDash";
    SKILL_LEVELS(Level, fireball);

    PhantomMageDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        empoweredStat.Initialize(true);
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        const Vec2 spot = parent->Position();
        const Vec2 side = Geometry::GetPerpendicular(inputVector);
        const bool facingUp = parent->facingDirection == FacingDirection::Up;
        const bool facingDown = parent->facingDirection == FacingDirection::Down;
        for (const bool first : {true, false}) {
            const Vec2 at = SpaceQueries::GetSafeLinecastVector(spot, first ? side : -side, sideRange,
                                                                ChaosCollisions::layerAllWallAndObst);
            PhantomMage::Create(parent, at.x, at.y, inputVector.x, inputVector.y, parent->skillCategory, skillID,
                                facingUp || facingDown, first ? facingUp : facingDown);
        }
        Sounds::PlayAt("ChaosBeamStart", spot);
    }

private:
    static constexpr float sideRange = 1.5f;
};

REGISTER_ARCANA(PhantomMageDash);

// Steps through a portal to a point 6 units along the aim, or short of the first wall where that point is blocked or
// cannot be reached on foot. For the eighth of a second between the portals nothing can strike the caster, and it
// cannot fall. It deals no damage. Always empowered.
class ChaosDashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "ChaosDash";
    static constexpr float teleportRange = 6;

    ChaosDashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        empoweredStat.Initialize(true);
        showEffects = playSFX = false;
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void OnEnter() override {
        BaseDashState::OnEnter();
        startPosition = parent->Position();
        endPosition = LandingPoint(startPosition, inputVector);
        SpawnTeleportEffect(true);
        Sounds::PlayAudioWithDistance("ChaosBeamStart", startPosition, nullptr, Sounds::standardMaxDistance, 0.2f,
                                      Sounds::StandardPitchRange());
        teleportStopwatch.SetIsRunning(true);
        ToggleColliders(false);
    }

    void FixedUpdate() override {
        if (finishedDashing) return;
        teleLerpValue = teleportStopwatch.TimePercentage();
        if (teleLerpValue >= 1) {
            finishedDashing = true;
            parent->rigidbody2D->MoveTo(endPosition);
            return;
        }
        parent->rigidbody2D->MoveTo(startPosition + (endPosition - startPosition) * Math::Clamp01(teleLerpValue));
    }

    void DashFinished() override {
        BaseDashState::DashFinished();
        SpawnTeleportEffect(false);
        Sounds::PlayAudioWithDistance("EnemyDead", parent->Position(), nullptr, Sounds::standardMaxDistance, 0.35f,
                                      Random::Looks().Range(1.1f, 1.2f));
        ToggleColliders(true);
    }

    // Where a step from the start along the aim lands: the full range where there is room and a way on foot, else
    // just short of the first wall on the line, and the start itself when that is within a unit.
    static Vec2 LandingPoint(Vec2 start, Vec2 aim) {
        const LayerMask walls = ChaosCollisions::layerAllWallAndObst;
        const Vec2 end = start + aim * teleportRange;
        if (SpaceQueries::CheckCircle(end, 0.25f, walls) &&
            Pathfinder::GetPath(Pathfinder::connectedNodeMap, start, end, walls))
            return end;
        const Vec2 shortOfWall = SpaceQueries::GetLinecastVector(start, end, walls) - aim * 0.3f;
        return Distance(shortOfWall, start) <= 1 ? start : shortOfWall;
    }

private:
    void SpawnTeleportEffect(bool atStart) const {
        effectPosition = parent->AttackOrigin();
        PhantomFX::Portal(effectPosition, atStart ? "Depart" : "Spawn", 0,
                          atStart ? Random::Looks().Range(0.0f, 360.0f) : 0);
        if (!atStart) ChaosBurst::Spawn(effectPosition, 3);
        Sounds::PlayAudioWithDistance("Teleport", effectPosition, nullptr, Sounds::standardMaxDistance, 0.075f, 1);
    }

    // Between the portals it can be neither struck nor made to fall, and it is not seen.
    void ToggleColliders(bool on) const {
        parent->hurtBoxObj->SetActive(on);
        parent->floorContact->SetActive(on);
        if (parent->fall) parent->fall->ignoreFall.Modify(noFallMod, !on);
        on ? parent->Show() : parent->Hide();
    }

    Stopwatch teleportStopwatch{0.125f};
    float teleLerpValue = 0;
    Vec2 startPosition, endPosition;
    mutable Vec2 effectPosition;
    BoolVarStatMod noFallMod{staticID, true};
};

REGISTER_ARCANA(ChaosDashState);
