#pragma once

#include "allies/ally_draws.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"

class CastBar;
class Fields;
class Light;
class Player;
class SceneObject;
class Template;
struct Vec2;

// A gun that stands where it was summoned and fires barrages of laser bolts at the nearest hostile that it can see,
// glaring before each. A player's lives for a while, shown by a bar; an enemy's (`isEnemy` in its template) until
// it is destroyed.
//
//     const auto turret = Instantiate<Turret>(Turret::Template(), {.position = spot});
//     turret->skillCategory = player->skillCategory;
//     turret->parentPlayer = player;
//     turret->skillID = "SummonTurret";
//     turret->draws.SeedFrom(CastDraws());
class Turret : public Entity {
public:
    class SpawnState;
    class IdleState;
    class AttackState;
    class TurretDeadState;

    // One side's numbers.
    struct TurretProperties {
        void Bind(Fields& f);

        std::string propType;
        float attackRange = 8;
        int shotsPerBarrage = 3;
        float barrageDelayTime = 1.5f;
        float attackWarningTime = 0.5f;
        float shotDelayTime = 0.2f;
        float barrageAccuracy = 0.1f;
        float lifeTime = 10;
    };

    static const ::Template* Template();
    static constexpr Color ogLightColor{56 / 255.0f, 87 / 255.0f, 139 / 255.0f, 1};
    static constexpr Color redLightColor{112 / 255.0f, 22 / 255.0f, 22 / 255.0f, 1};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void InitComponents() override;

    // Takes its side's names, lists and numbers.
    void InitAlignment();
    // The nearest hostile within reach that it can see, or none.
    void TrackClosestTarget();
    // Leans the iris towards the point; the zero point centres it.
    void LookAtTarget(Vec2 position);

    // -- Set by the template

    std::vector<TurretProperties> turretProperties;  // The enemy side's, then the player's.
    bool isEnemy = false;

    // -- Set by the creator

    Ref<Player> parentPlayer;
    std::string skillID;
    AllyDraws draws;  // How its shots stray: on two devices, from the cast that summoned it.

    // -- State

    TurretProperties curTurretProp;
    TargetInfo closestTargetInfo;
    int barrageDelayStopwatchID = noTimer;  // The rest after a barrage, before it looks for the next.
    int lifeTimeStopwatchID = noTimer;
    Ref<CastBar> durationBar;
    const ::Template* laserBoltTemplate = nullptr;
    Ref<SceneObject> turretIris;
    Ref<SceneObject> hurtBox;
    Ref<Light> eyeLight;

private:
    void InitFSM();
    ObjectList& OwnList() const;
};
