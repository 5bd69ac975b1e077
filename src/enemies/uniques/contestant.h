#pragma once

#include "core/timers/timer_id.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class DustEmitter;
class Fields;
class HealthBar;
class SceneObject;
class Template;

// The rival spell caster. It runs and dashes like a player, with a stock of dashes, slips aside from the players'
// shots, slashes twice with the wind and casts a tornado, a thrown sword and a fireball of the players' own arcana,
// each on a cooldown of its own. With `targetEnemyGroup` it fights for the players.
class Contestant : public Enemy {
public:
    class ContestantIdleState;
    class ContestantChaseState;
    class ContestantGoBackState;
    class AttackState;
    class DashState;
    class CastState;
    class TornadoState;
    class SwordThrowState;
    class FireballState;
    class ContestantHurtState;
    class ContestantFallState;
    class ContestantDeadState;

    static const ::Template* Template();

    static constexpr std::string_view playerCategory = "Player";
    // Where its arcana take their numbers: the players' own rows on their side, else the enemies' rows of the same
    // names, whose blows strike the players (the players' rows strike only enemies).
    std::string_view ArcanaCategory() const {
        return targetEnemyGroup ? playerCategory : std::string_view(skillCategory);
    }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void InitElement() override;

    void HandleCooldowns();
    // Aims the dash by the object (or the target), with a little swerve, and says whether it ends clear of pits.
    bool CalculateDashVector(bool dashingTowards, const SceneObject* targetTransform = nullptr);
    // Dashes over a pit that lies just ahead, and says whether it will.
    bool DashOverPits();
    void TrackFollowTransform();
    void DestroyContestant();

    // -- Set by the template

    bool targetEnemyGroup = false;
    bool forceChaseState = false;
    Ref<SceneObject> followTransform;
    float useTornadoRange = 2.5f, tornadoCooldown = 6;
    float useSwordThrowMinRange = 5, useSwordThrowMaxRange = 8, swordThrowCooldown = 5;
    float useFireBallMaxRange = 6, fireballCooldown = 8;
    int maxDashCharges = 4;
    float dashPause = 0.5f, dashCooldown = 1.2f, pitDashCooldown = 0.2f;

    // -- State

    int tornadoStopwatchID = noTimer, swordThrowStopwatchID = noTimer, fireballStopwatchID = noTimer;
    bool tornadoReady = false, swordThrowReady = false, fireballReady = false;
    bool dashAvailable = true;
    int dashCharges = 4;
    int dashPauseStopwatchID = noTimer, dashStopwatchID = noTimer, pitDashStopwatchID = noTimer;
    Ref<HealthBar> healthBar;
    Ref<DustEmitter> dustEmitter;
    Vec2 destinationVector;

protected:
    void InitFSM() override;

private:
    // Whether the stretch where a dash along the direction comes down, 4.8 to 6.3 ahead, is free of pits.
    bool LandingIsClear(Vec2 direction) const;
    void PlayFacing(std::string_view baseName) const;
};
